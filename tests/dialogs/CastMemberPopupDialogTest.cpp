/*
 * Exercises a popup dialog made from a background image and one image button: its fixed settings,
 * the scaling it plays when shown, and its close. Showing starts the scaling, which passes full
 * size, may hold there, and then settles. The tests drive it by running frames with a chosen
 * number of milliseconds and reading the scale after each.
 */
#include <gtest/gtest.h>

#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/dialogs/DialogTestSupport.h"

using namespace dialog_support;

namespace {

using Log = std::vector<std::string>;

// Owns the images that the popups borrow through raw pointers, so a popup must be gone before the
// fixture's images are.
class CastMemberPopupDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The background is a single 200 by 120 frame, which also becomes the popup's size. The
        // button strip holds four frames of 60 by 30.
        _back = std::make_unique<Image>(WriteStrip("bubble", 200, 120, {Blue}), nullptr);
        _button = std::make_unique<Image>(WriteStrip("done", 60, 30, {Red, Green, Blue, Yellow}), nullptr);
    }
    // Returns an unshown popup that the test must delete. Its button has id 1, the number expected
    // in the click log.
    CastMemberPopupDialog* NewPopup()
    {
        auto* popup = new CastMemberPopupDialog(_cast, 9, &_listener);
        popup->InitBackground(_back.get(), false);
        popup->InitButton(_button.get(), Point(70, 80), 1, ExitOk);
        return popup;
    }

    std::unique_ptr<Image> _back;
    std::unique_ptr<Image> _button;
};

TEST_F(CastMemberPopupDialogTest, ItIsAnImageDialogThatFadesCastsAShadowAndDrags)
{
    CastMemberPopupDialog* popup = NewPopup();
    EXPECT_EQ(popup->GetClassMemberType(), MemberTypeDialogImage);
    EXPECT_EQ(popup->GetAttributes(), nullptr);
    EXPECT_EQ(popup->GetFadeInTime(), 200);
    EXPECT_EQ(popup->GetFadeOutTime(), 200);
    EXPECT_TRUE(popup->AllowDragging());
    EXPECT_EQ(popup->GetShadowPos().x, 7);
    EXPECT_EQ(popup->GetShadowPos().y, 7);
    // No standard buttons are requested, so the one counted below is the image button from
    // InitButton.
    popup->Show(0, 0, 100, 100, false);
    EXPECT_EQ(popup->GetW(), 200);
    EXPECT_EQ(popup->GetH(), 120);
    EXPECT_EQ(popup->GetButtons().size(), 1u);
    delete popup;
}

// Each step moves the clock on by its time, runs one frame and then expects the scale.
TEST_F(CastMemberPopupDialogTest, ItGrowsPastFullSizeHoldsAndSettles)
{
    struct Step {
        unsigned int ms;
        float scale;
    };
    struct Case {
        const char* name;
        // When false, InitScaleToOnShow is not called and the popup's own defaults are tested; the
        // zeros in that row are not used.
        bool init;
        float start, overshoot;
        int firstTime, pause, secondTime;
        std::vector<Step> steps;
    };
    // By default the scale climbs from 0.1 to 1.1 in 200 ms, 0.6 being halfway, then falls to 1.0
    // in 150 ms. A pause holds the peak, a pause of 1 or less adds no wait, and one of 5000 ends
    // after 1000 ms. Zero times still pass through the peak, one frame each.
    const Case cases[] = {
        {"defaults", false, 0, 0, 0, 0, 0, {{0, 0.1f}, {100, 0.6f}, {100, 1.1f}, {75, 1.05f}, {75, 1.0f}}},
        {"pause", true, 0.1f, 1.1f, 200, 100, 150, {{0, 0.1f}, {200, 1.1f}, {99, 1.1f}, {1, 1.1f}, {150, 1.0f}}},
        {"pause of 1", true, 0.1f, 1.1f, 200, 1, 150, {{0, 0.1f}, {200, 1.1f}, {150, 1.0f}}},
        {"negative pause", true, 0.1f, 1.1f, 200, -40, 150, {{0, 0.1f}, {200, 1.1f}, {150, 1.0f}}},
        {"long pause", true, 0.5f, 1.2f, 200, 5000, 150,
         {{0, 0.5f}, {200, 1.2f}, {999, 1.2f}, {1, 1.2f}, {150, 1.0f}}},
        {"zero times", true, 0.2f, 1.3f, 0, 0, 0, {{0, 0.2f}, {1, 1.3f}, {1, 1.0f}}},
    };
    for (const Case& c : cases) {
        CastMemberPopupDialog* popup = NewPopup();
        if (c.init) {
            popup->InitScaleToOnShow(c.start, c.overshoot, c.firstTime, c.pause, c.secondTime);
        }
        popup->Show(0, 0, 100, 100, false);
        // The starting scale must be set by Show itself, so the popup does not appear at full size
        // for its first frame.
        EXPECT_NEAR(popup->GetScale(), c.steps[0].scale, 0.001f) << c.name << " on show";
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Frame(c.steps[i].ms);
            EXPECT_NEAR(popup->GetScale(), c.steps[i].scale, 0.001f) << c.name << " step " << i;
        }
        EXPECT_TRUE(popup->ScaleIsFullSize()) << c.name;
        // Further frames must not start the scaling again.
        Frames(20);
        EXPECT_TRUE(popup->ScaleIsFullSize()) << c.name << " stays";
        delete popup;
        Frames(2);
    }
}

TEST_F(CastMemberPopupDialogTest, OnceAtFullSizeCuesOnlyFinishTheClose)
{
    CastMemberPopupDialog* popup = NewPopup();
    popup->Show(0, 0, 100, 100, false);
    Frames(25);
    ASSERT_TRUE(popup->ScaleIsFullSize());
    // Stray scale and time cues change nothing now.
    popup->Cue(popup, CueScaleEnded, 0);
    popup->Cue(popup, CueTime, 0);
    Frames(20);
    EXPECT_TRUE(popup->ScaleIsFullSize());

    DialogItem* done = popup->GetEnterItem();
    ASSERT_NE(done, nullptr);
    Click(ScreenX(popup, done) + 10, ScreenY(popup, done) + 10);
    // The click is reported at once, while the popup is still fading out; "detached" follows after
    // the fade. Dialogs without that fade log the two the other way round.
    EXPECT_EQ(_listener.log, (Log{"clicked 1 1"}));
    Frames(15);
    EXPECT_EQ(_listener.log, (Log{"clicked 1 1", "detached"}));
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    delete popup;
}

// A refused Show must not start the scaling, or the popup would be left at its small starting
// scale.
TEST_F(CastMemberPopupDialogTest, AShowTheCastRefusesLeavesTheScaleAlone)
{
    CastMemberPopupDialog* popup = NewPopup();
    popup->Show(0, 0, 100, 100, true);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(popup->ScaleIsFullSize());
    Frames(5);
    EXPECT_TRUE(popup->ScaleIsFullSize());
    delete popup;
}

} // namespace
