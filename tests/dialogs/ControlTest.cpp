/*
 * Tests the base Control and the button, background and animation built on it, from reading a
 * section to what the dialog then shows. Load takes in the values and says whether the section was
 * usable; a picture is merely named at that point and is decoded when first asked for. AddTo
 * passes the result to a dialog as an item or, for the background, as settings of the dialog
 * itself. Animations are then stepped by calling Animate with chosen times, which makes their
 * timing exact. The fixture's _dialog and _listener carry over between the passes of a loop, so
 * passes make a new dialog and clear the log where it is compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/Control.h"
#include "framework/dialogs/ControlAnimation.h"
#include "framework/dialogs/ControlBackground.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/GameTime.h"
#include "framework/media/Image.h"
#include "tests/dialogs/ControlTestSupport.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/TestSupport.h"

using namespace dialog_support;
using testing_support::DebugLogContains;

namespace {

using Log = std::vector<std::string>;

TEST_F(ControlTest, PlaceIdAndPinComeFromTheSectionAndBadValuesKeepTheDefaults)
{
    struct Case {
        const char* section;
        Point pos;
        int id;
        int pin;
        const char* logged;
    };
    // A value is taken whole or not at all: "4x" is not read as 4, and "1,2,3" is not cut down to
    // its first two numbers. A fraction does count as a number and loses its decimals, so 2.9
    // gives id 2. Defaults are -1,-1 for the place and 0 for id and pin.
    for (const Case& c : std::vector<Case>{
             {"pos=10,20\nid=5\npin=3\n", Point(10, 20), 5, 3, ""},
             {"id=2.9\n", Point(-1, -1), 2, 0, "c/pos does not exist"},
             {"pos=abc\n", Point(-1, -1), 0, 0, "pos does not represent a Point"},
             {"pos=1,2,3\nid=abc\npin=4x\n", Point(-1, -1), 0, 0, "id \"abc\" is no number, keeps 0"},
             {"pin=4x\n", Point(-1, -1), 0, 0, "pin \"4x\" is no number, keeps 0"}}) {
        SCOPED_TRACE(c.section);
        Control control;
        // Load still returns true with bad values, as each has a default to fall back on. Only the
        // null configuration at the end of the test makes it fail.
        EXPECT_TRUE(control.Load(Layout(std::string("[c]\n") + c.section), "c"));
        EXPECT_EQ(control.GetPosition(), c.pos);
        EXPECT_EQ(control.GetId(), c.id);
        EXPECT_EQ(control.GetPin(), c.pin);
        EXPECT_TRUE(DebugLogContains(c.logged));
    }
    Control control;
    EXPECT_FALSE(control.Load(nullptr, "c"));
}

TEST_F(ControlTest, AnImageTheSectionDoesNotNameOrThatDoesNotLoadKeepsThePreviousOne)
{
    std::string strip = WriteStrip("strip", 10, 10, {Red, Green, Blue, Yellow});
    ConfigFile* file = Layout("[a]\nimg=" + strip + "\n[b]\n[c]\nimg=gone.bmp\n");
    Control control;
    Image* first = control.NewImage(file, nullptr, "a", "img", false, 1, 1);
    ASSERT_NE(first, nullptr);
    // The strip holds four pictures of 10 side by side, so the loaded image is 40 wide.
    EXPECT_EQ(first->GetW(), 40);
    // Section b has no img key and section c names a file that is not there; both calls return the
    // very pointer passed in, and just the second case is logged.
    EXPECT_EQ(control.NewImage(file, first, "b", "img", false, 1, 1), first);
    EXPECT_EQ(control.NewImage(file, first, "c", "img", false, 1, 1), first);
    EXPECT_TRUE(DebugLogContains("c/img names an image that does not load, keeps the previous one"));
    // The image belongs to the caller, not to the control. The later calls returned the same
    // pointer, so it is deleted once.
    delete first;
}

// The button's id comes from its section unless the dialog gives one; added plainly it
// closes as Cancel.
TEST_F(ControlTest, AButtonFromItsSectionClosesTheDialogWithItsIdAndExit)
{
    std::string strip = WriteStrip("button", 40, 20, {Red, Green, Blue, Yellow});
    struct Case {
        int id;
        int exit;
    };
    // An id of -1 stands for the plain AddTo, which should give the section's 12 and ExitCancel;
    // the other row passes 9 and ExitOk itself.
    for (const Case& c : std::vector<Case>{{-1, ExitCancel}, {9, ExitOk}}) {
        SCOPED_TRACE(c.id);
        ControlButton button;
        ASSERT_TRUE(button.Load(Layout("[b]\npos=30,40\nid=12\nimg=" + strip + "\n"), "b"));
        CastMemberDialog* dialog = NewDialog();
        if (c.id < 0) {
            button.AddTo(dialog);
        } else {
            button.AddTo(dialog, c.id, c.exit);
        }
        DialogItem* item = button.GetItem();
        ASSERT_NE(item, nullptr);
        int id = c.id < 0 ? 12 : c.id;
        EXPECT_EQ(item->GetKind(), ItemButton);
        EXPECT_EQ(item->GetID(), id);
        EXPECT_EQ(button.GetId(), id);
        EXPECT_EQ(item->GetExit(), c.exit);
        // The strip is 160 wide with four pictures, so a frame width of 40 shows that the button
        // divided it.
        EXPECT_EQ(item->GetFrameWidth(), 40);
        EXPECT_EQ(item->GetX(), 30);
        EXPECT_EQ(item->GetY(), 40);
        // The listener outlives the pass, so entries from the previous button would otherwise be
        // compared too.
        _listener.log.clear();
        ShowAndSettle(dialog);
        Click(ScreenX(dialog, item) + 5, ScreenY(dialog, item) + 5);
        // The order is part of the check: the dialog is detached first and the click reported
        // after it.
        EXPECT_EQ(_listener.log, (Log{"detached", "clicked " + std::to_string(id) + " 0"}));
    }
}

TEST_F(ControlTest, AButtonWithoutAnImageAddsNothing)
{
    // A named picture is looked at when the button is first shown: Load only says it is named.
    for (auto [section, named] : {std::pair{"[b]\npos=1,1\n", false}, {"[b]\nimg=gone.gif\n", true}}) {
        SCOPED_TRACE(section);
        ControlButton button;
        // A file that does not exist still gives true here. The failure comes out in AddTo, which
        // then leaves both the control's item and the dialog's list empty.
        EXPECT_EQ(button.Load(Layout(section), "b"), named);
        CastMemberDialog* dialog = NewDialog();
        button.AddTo(dialog);
        EXPECT_EQ(button.GetItem(), nullptr);
        EXPECT_TRUE(dialog->GetItems().empty());
    }
}

// A layout's pictures wait for the first dialog that shows them: a screen's dialogs may never open.
TEST_F(ControlTest, AControlsPictureIsDecodedWhenADialogFirstAsksForIt)
{
    struct Case {
        const char* name;
        // The animation takes its picture from "openanim" whatever its own section.
        const char* section;
        // make and image belong together: image casts the Control down to the type that make
        // created, so a new row has to use the same class in both.
        std::function<Control*()> make;
        std::function<Image*(Control&)> image;
    };
    const std::vector<Case> cases{
        {"background", "bg", [] { return new ControlBackground; },
         [](Control& c) { return static_cast<ControlBackground&>(c).GetImage(); }},
        {"button", "bt", [] { return new ControlButton; },
         [](Control& c) { return static_cast<ControlButton&>(c).GetImage(); }},
        {"animation", "openanim", [] { return new ControlAnimation; },
         [](Control& c) { return static_cast<ControlAnimation&>(c).GetImage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section = c.section;
        std::string back = WriteStrip("back", 50, 30, {Blue});
        ConfigFile* file = Layout("[" + section + "]\nimg=" + back + "\n");
        std::unique_ptr<Control> control(c.make());
        ASSERT_TRUE(control->Load(file, section));
        // Replaced on disk after the read: what the first dialog shows is the file as it is then.
        std::string moved = WriteStrip("back", 50, 30, {Green});
        // The control remembers a path, so the green strip has to land on the same one. Under
        // another name the control would show the old blue file and the test would prove nothing
        // about when it is read.
        ASSERT_EQ(moved, back);
        Image* image = c.image(*control);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetW(), 50);
        const Color shown = image->GetCanvas()->GetPixel(10, 10);
        // Green with little blue means the second file was decoded. Had Load decoded the picture
        // already, the pixel would still be blue.
        EXPECT_TRUE(shown.g > 150 && shown.b < 60) << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
        EXPECT_EQ(c.image(*control), image) << "decoded once";

        // A picture that is gone by its first showing is a missing one: logged, and no image.
        ConfigFile* goneFile = Layout("[" + section + "]\nimg=" + WriteStrip("gone", 8, 8, {Red}) + "\n");
        std::unique_ptr<Control> late(c.make());
        ASSERT_TRUE(late->Load(goneFile, section));
        // Deleted after Load succeeded and before the first GetImage, which is the moment the file
        // is needed.
        std::filesystem::remove("gone.bmp");
        EXPECT_EQ(c.image(*late), nullptr);
        EXPECT_TRUE(DebugLogContains(section + "/img names an image that does not load"));
    }
}

TEST_F(ControlTest, TheBackgroundGivesTheDialogItsShadowAndFadesAndAddsNoItem)
{
    std::string back = WriteStrip("back", 50, 30, {Blue});
    ControlBackground background;
    ASSERT_TRUE(background.Load(
        Layout("[bg]\nimg=" + back + "\nminsize=120,80\nshadow=4,5\nfadetime=250\n"), "bg"));
    EXPECT_EQ(background.GetMinSize(), Point(120, 80));
    ShadowDialog* dialog = NewDialog();
    background.AddTo(dialog);
    EXPECT_EQ(dialog->shadow, Point(4, 5));
    // The section gives the shadow's offset only; the strength of 64 comes from the control.
    EXPECT_EQ(dialog->shadowAlpha, 64);
    // The one fadetime serves for both fading in and fading out.
    EXPECT_EQ(dialog->GetFadeInTime(), 250);
    EXPECT_EQ(dialog->GetFadeOutTime(), 250);
    EXPECT_TRUE(dialog->GetItems().empty());
    EXPECT_EQ(background.GetItem(), nullptr);

    ControlBackground bare;
    // False because no image is named. The other keys are still read, and each bad or missing one
    // keeps its default: 7,7 for the shadow, 60,20 for the smallest size and -1 for the fade.
    EXPECT_FALSE(bare.Load(Layout("[bg]\nshadow=1\nfadetime=soon\n"), "bg"));
    EXPECT_EQ(bare.GetShadow(), Point(7, 7));
    EXPECT_EQ(bare.GetMinSize(), Point(60, 20));
    EXPECT_EQ(bare.GetFadeTime(), -1);
    EXPECT_TRUE(DebugLogContains("shadow does not represent a Point"));
    EXPECT_TRUE(DebugLogContains("fadetime=soon is not a number; -1 kept"));
    bare.AddTo(NewDialog());
    EXPECT_EQ(_dialog->shadow, Point(7, 7));
    // The -1 that stands for no fade time is not passed on as a duration; the dialog's time is 0.
    EXPECT_EQ(_dialog->GetFadeInTime(), 0);
}

class AnimationTest : public ControlTest {
protected:
    // Two frames of 10 x 10 unless the timing says otherwise.
    bool Load(const std::string& timing)
    {
        std::string strip = WriteStrip("anim", 10, 10, {Red, Green, Blue});
        // The control's own section gives the place, while picture and timing sit in "openanim",
        // so a test's timing lines have to follow that heading.
        return _animation.Load(Layout("[a]\npos=5,6\n[openanim]\nimg=" + strip + "\n" + timing), "a");
    }
    unsigned int Clock() { return static_cast<unsigned int>(_stage->GetGameTime()->Time()); }
    // Frames after each step time, from the time it was added.
    std::vector<int> StepsAt(unsigned int start, const std::vector<unsigned int>& offsets)
    {
        std::vector<int> frames;
        for (unsigned int offset : offsets) {
            // The time is handed in directly and the game clock does not move, so the offsets
            // should rise from call to call. A missing item is recorded as -1, which no real frame
            // can be confused with.
            _animation.Animate(start + offset);
            frames.push_back(_animation.GetItem() ? _animation.GetItem()->GetFrame() : -1);
        }
        return frames;
    }

    ControlAnimation _animation;
};

// Two frames, 100 ms, one loop: frame 1 after 100 ms, back on frame 0 with the sound after 200,
// then it rests until it is reset.
TEST_F(AnimationTest, StepsOnTheGameClockPlaysItsSoundLeavingFrameOneAndRestsOnFrameZero)
{
    testing_support::NamedSounds sounds({"AU_OPEN"});
    ASSERT_TRUE(Load("frames=2\nspeed=100\nloops=1\nsound=AU_OPEN\n"));
    // Moves the clock off 0 before the animation is added. An animation that counted from 0
    // instead of from its own start would then step too early and fail the checks at 99 and 100.
    _ticks->Advance(777);
    _animation.AddTo(NewDialog());
    ASSERT_NE(_animation.GetItem(), nullptr);
    EXPECT_EQ(_animation.GetItem()->GetKind(), ItemImage);
    EXPECT_EQ(_animation.GetItem()->GetFrameCount(), 2);
    EXPECT_EQ(_animation.GetItem()->GetX(), 5);
    unsigned int start = Clock();
    EXPECT_GT(start, 0u);
    // 99 is one millisecond short of the first step, 100 takes it, and 150 is halfway to the next,
    // so frame 1 stays.
    EXPECT_EQ(StepsAt(start, {99, 100, 150}), (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(sounds.Take().empty());
    EXPECT_EQ(StepsAt(start, {200}), (std::vector<int>{0}));
    // Take also empties the record: the same comparison after the reset expects one sound again,
    // not two.
    EXPECT_EQ(sounds.Take(), (Log{"AU_OPEN"}));
    EXPECT_FALSE(_animation.IsRunning());
    EXPECT_EQ(StepsAt(start, {300, 400, 900}), (std::vector<int>{0, 0, 0}));

    // The reset sets a new start 1000 after the old one, so 1099 is again one short of a step,
    // 1100 shows frame 1, 1200 returns to 0 with the sound, and 1300 changes nothing.
    _animation.Reset(static_cast<int>(start + 1000));
    EXPECT_EQ(StepsAt(start, {1099, 1100, 1200, 1300}), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(sounds.Take(), (Log{"AU_OPEN"}));
}

TEST_F(AnimationTest, ThreeFramesTwiceRunSixStepsAndTheSoundNoneStaysSilent)
{
    // "none" is set up as a sound that could be recorded, so an empty record means that the
    // animation chose not to play it.
    testing_support::NamedSounds sounds({"none"});
    ASSERT_TRUE(Load("frames=3\nspeed=50\nloops=2\nsound=none\n"));
    _animation.AddTo(NewDialog());
    unsigned int start = Clock();
    // Each loop of three frames steps to 1, 2 and back to 0. Two loops at 50 ms end at 300, and
    // the extra call at 350 finds the animation at rest.
    EXPECT_EQ(StepsAt(start, {50, 100, 150, 200, 250, 300, 350}), (std::vector<int>{1, 2, 0, 1, 2, 0, 0}));
    EXPECT_FALSE(_animation.IsRunning());
    EXPECT_TRUE(sounds.Take().empty());
}

// No frames, no frame time or no loops leave nothing to step through: the animation stands on
// its first frame and says why; without an image there is no item and nothing steps.
TEST_F(AnimationTest, TimingsBelowOneStandStillAndSayWhy)
{
    // The first three rows spoil one value each and the last spoils two with negative numbers.
    // Zero has to be caught as well as anything below it.
    for (const char* timing : {"frames=0\n", "speed=0\n", "loops=0\n", "frames=-3\nspeed=-1\n"}) {
        SCOPED_TRACE(timing);
        ControlAnimation animation;
        std::string strip = WriteStrip("anim", 10, 10, {Red, Green});
        ASSERT_TRUE(animation.Load(Layout(std::string("[a]\n[openanim]\nimg=") + strip + "\n" + timing), "a"));
        animation.AddTo(NewDialog());
        ASSERT_NE(animation.GetItem(), nullptr);
        std::vector<int> shown;
        // Five times, 100 apart from 0 to 400, give any wrong step a chance to show.
        for (unsigned int t = 0; t < 500; t += 100) {
            animation.Animate(Clock() + t);
            shown.push_back(animation.GetItem()->GetFrame());
        }
        EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_TRUE(DebugLogContains("give no steps, the animation stands"));
    }
    ControlAnimation blind;
    EXPECT_FALSE(blind.Load(Layout("[a]\n[openanim]\nframes=2\n"), "a"));
    blind.AddTo(NewDialog());
    EXPECT_EQ(blind.GetItem(), nullptr);
    // With no image there is no item to update, so Animate has to cope with a null one and leave
    // the frame at 0.
    blind.Animate(Clock() + 500);
    EXPECT_EQ(blind.GetFrame(), 0);
}

} // namespace
