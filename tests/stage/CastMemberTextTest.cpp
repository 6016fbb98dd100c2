/*
 * Exercises a text member on two levels. Built without a cast, it gives its size, justification
 * offset, input flags and edges directly, and can be painted alone onto a canvas whose pixels are
 * counted by colour. Inside a stage, whole frames go to the screen, and the drawing tests compare
 * that screen with the same scene rendered anew, which exposes pixels left behind by partial
 * repainting. Expected widths come from the font's own measurement, so they follow whatever font
 * the fixture loads. Stage tests open the screen first, because the stage is constructed with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/stage/StageListeners.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::FakeTicks;
using testing_support::PixelAt;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;

namespace {

const Color White(255, 255, 255, 255);
const Color Yellow(255, 255, 0, 255);
const Color Black(0, 0, 0, 255);
const Color Navy(20, 30, 90, 255);

// Has to measure more than 110 pixels in the test font, which the edge test asserts, so that it
// runs well past members 60 pixels wide.
const std::string LongText = "A text much wider than its member";

class CastMemberTextTest : public FontStageTest {
protected:
    CastMemberTextTest() : FontStageTest(20) {}

    // A member outside any cast, for what needs no stage.
    std::unique_ptr<CastMemberText> Loose(const std::string& text, Color color, Color highlight, int minWidth)
    {
        // With a null cast nothing else holds the member, so the returned pointer is its sole
        // owner.
        return std::make_unique<CastMemberText>(nullptr, text, font.get(), color, highlight, Black, minWidth, 0, 0,
                                                1);
    }
};

// Keeps every click as an (id, button) pair in order of arrival, so a test can check both the
// values and that no further click came in.
class RecordingListener : public ButtonListener {
public:
    void ButtonClicked(int id, int button) override { clicks.emplace_back(id, button); }
    std::vector<std::pair<int, int>> clicks;
};

bool Inside(const Rectangle& r, int x, int y)
{
    // The right and bottom edges are excluded: with x 96 and w 24, columns 96 to 119 are inside
    // and 120 is not.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The two counts overlap: a pixel outside both rectangles raises both.
struct Changed {
    int outside = 0;
    int outsideMember = 0;
};

// Counts the pixels of drawn that differ from background outside the total rect and outside the
// member's own rect.
Changed Differences(SDL_Surface* drawn, SDL_Surface* background, const Rectangle& total, const Rectangle& member)
{
    // The loops run over the size of drawn, so background must be at least as large.
    Changed changed;
    for (int y = 0; y < drawn->h; ++y) {
        for (int x = 0; x < drawn->w; ++x) {
            Color a = PixelAt(drawn, x, y);
            Color b = PixelAt(background, x, y);
            // Alpha is left out of the comparison; only a visible change of red, green or blue
            // counts.
            if (a.r == b.r && a.g == b.g && a.b == b.b) {
                continue;
            }
            if (!Inside(total, x, y)) {
                ++changed.outside;
            }
            if (!Inside(member, x, y)) {
                ++changed.outsideMember;
            }
        }
    }
    return changed;
}

} // namespace

// Each case after the first alters a single channel of the highlight, alpha included, which shows
// that one differing channel is enough to make the member take input and clicks.
TEST_F(CastMemberTextTest, TakesInputOnlyWithADistinctHighlightUntilSetColor2)
{
    struct Case {
        Color highlight;
        bool input;
    };
    const std::vector<Case> cases = {
        {White, false},
        {Color(254, 255, 255, 255), true},
        {Color(255, 254, 255, 255), true},
        {Color(255, 255, 254, 255), true},
        {Color(255, 255, 255, 128), true},
    };
    for (const Case& c : cases) {
        auto member = Loose("Play", White, c.highlight, 1);
        EXPECT_EQ(member->AllowInput(), c.input) << int(c.highlight.r) << "," << int(c.highlight.a);
        EXPECT_EQ(member->AllowClicks(), c.input);
    }

    auto member = Loose("Play", White, White, 1);
    member->SetColor2(White);
    EXPECT_TRUE(member->AllowInput()) << "SetColor2 turns input on whatever the colour";
    EXPECT_TRUE(member->AllowClicks());
}

TEST_F(CastMemberTextTest, MeasuresTheTextAndSizesTheMemberFromIt)
{
    auto narrow = Loose("Score", White, White, 1);
    Dimension size = font->TextDim("Score");
    // With a width of zero the comparisons below would say nothing about real measuring.
    ASSERT_GT(size.w, 0);
    EXPECT_EQ(narrow->GetTextSize().w, size.w);
    EXPECT_EQ(narrow->GetW(), size.w);
    EXPECT_EQ(narrow->GetH(), size.h + 1 + 1) << "text height, shadow distance and one more";

    // The width is the larger of text width and minimum width: a minimum of 1 gives way to the
    // text, while 300 wins over it.
    auto wide = Loose("Score", White, White, 300);
    EXPECT_EQ(wide->GetW(), 300);

    // An empty text adds no width of its own, so the raised minimum alone decides the result.
    auto atLeastOne = Loose("", White, White, -20);
    EXPECT_EQ(atLeastOne->GetW(), 1) << "a minimum width below 1 counts as 1";
}

TEST_F(CastMemberTextTest, JustifyOffsetPlacesTheTextInTheMemberWidth)
{
    auto member = Loose("Level", White, White, 101);
    const int w = font->TextDim("Level").w;
    ASSERT_LT(w, 101);
    struct Case {
        int justify;
        int shadowDistance;
        int offset;
    };
    // Centring halves the free space, and right justification also leaves room for the shadow
    // distance. If the text were 40 wide, the centre offset would be 61 / 2 = 30, the right one 60
    // at distance 1 and 57 at distance 4. The values 0 and 7 give the same offset as left.
    const std::vector<Case> cases = {
        {JustifyLeft, 1, 0},
        {JustifyCentre, 1, (101 - w) / 2},
        {JustifyRight, 1, 101 - 1 - w},
        {JustifyRight, 4, 101 - 4 - w},
        {0, 1, 0},
        {7, 1, 0},
    };
    for (const Case& c : cases) {
        member->Justify(c.justify);
        member->SetShadowDist(c.shadowDistance);
        EXPECT_EQ(member->JustifyOffset(), c.offset) << "justify " << c.justify << ", shadow " << c.shadowDistance;
    }
    EXPECT_EQ(member->GetW(), 101) << "justifying never resizes";
}

TEST_F(CastMemberTextTest, CentredTextWiderThanTheMemberStartsLeftOfIt)
{
    // A minimum width of 1 makes the member exactly as wide as "Hi", and the long text set
    // afterwards has to overflow it.
    auto member = Loose("Hi", White, White, 1);
    const int memberWidth = member->GetW();
    member->SetText(LongText);
    EXPECT_EQ(member->GetW(), memberWidth) << "SetText keeps the member's size";
    member->Justify(JustifyCentre);
    const int excess = memberWidth - font->TextDim(LongText).w;
    // The division of a negative excess rounds toward zero: -101 gives -50, not -51. Replacing it
    // with a shift or a floor would move the text by one pixel.
    EXPECT_EQ(member->JustifyOffset(), excess / 2);
    EXPECT_LT(member->JustifyOffset(), 0);
}

TEST_F(CastMemberTextTest, SetTextNumberGroupsThousandsOnlyWhenAsked)
{
    struct Case {
        int number;
        bool grouping;
        std::string text;
    };
    // Both sides of the grouping limit are covered: 1000 is the smallest positive number that gets
    // a comma, 999 the largest that does not.
    const std::vector<Case> cases = {
        {1234567, true, "1,234,567"},
        {1234567, false, "1234567"},
        {1000, true, "1,000"},
        {999, true, "999"},
        {0, false, "0"},
    };
    auto member = Loose("", White, White, 200);
    for (const Case& c : cases) {
        member->SetTextNumber(c.number, c.grouping);
        EXPECT_EQ(member->GetText(), c.text);
        // The text size has to follow each new number, since the justification offset and the
        // total screen rectangle depend on it.
        EXPECT_EQ(member->GetTextSize().w, font->TextDim(c.text).w) << c.text << " is measured";
    }
}

TEST_F(CastMemberTextTest, ClickGoesToTheListenerWithTheMemberId)
{
    auto member = Loose("Quit", White, Yellow, 1);
    member->SetID(42);
    EXPECT_FALSE(member->Clicked(nullptr, 1)) << "without a listener a click does nothing";

    RecordingListener listener;
    member->SetButtonListener(&listener);
    // Clicked returns false even when the listener has been told, so its result cannot be used to
    // learn whether a click was delivered.
    EXPECT_FALSE(member->Clicked(nullptr, 3));
    EXPECT_EQ(listener.clicks, (std::vector<std::pair<int, int>>{{42, 3}}));

    // Null detaches the listener. It is a local declared after the member and therefore destroyed
    // first, so detaching also leaves the member no pointer to a dead object.
    member->SetButtonListener(nullptr);
    EXPECT_FALSE(member->Clicked(nullptr, 1));
    EXPECT_EQ(listener.clicks.size(), 1u);
}

TEST_F(CastMemberTextTest, MouseSwitchesBetweenNormalAndHighlight)
{
    ASSERT_NE(OpenScreen(), nullptr);
    TestHost host;
    RecordingManager stage(&host, _screen, false);
    auto* member = new CastMemberText(stage.GetCast(), "Options", font.get(), White, Yellow, Black, 1, 100, 100, 1);

    struct Step {
        const char* event;
        std::function<void()> send;
        bool highlight;
        // Whether the event alone must leave the member dirty.
        bool repaint;
    };
    // The steps share one member, so each starts from the highlight state the one before it left,
    // and reordering them changes what is expected. A second exit changes nothing and asks for no
    // repaint, whereas OnMouseOver asks for one even when the highlight is already showing.
    const std::vector<Step> steps = {
        {"down", [&] { member->OnMouseDown(0, 0, 1); }, true, true},
        {"exit", [&] { member->OnMouseExit(0, 0); }, false, true},
        {"exit again", [&] { member->OnMouseExit(0, 0); }, false, false},
        {"enter", [&] { member->OnMouseEnter(0, 0); }, true, true},
        {"up", [&] { member->OnMouseUp(0, 0, 1); }, false, true},
        {"over", [&] { member->OnMouseOver(0, 0, true); }, true, true},
        {"over again", [&] { member->OnMouseOver(0, 0, true); }, true, true},
        {"gone", [&] { member->OnMouseOver(0, 0, false); }, false, true},
    };
    for (const Step& step : steps) {
        // Clears what construction or the previous step left behind, so that the flag read below
        // belongs to this step.
        member->ResetDirty();
        step.send();
        EXPECT_EQ(member->ShowsHighlight(), step.highlight) << step.event;
        EXPECT_EQ(member->IsDirty(), step.repaint) << step.event;
    }

    // Turns the highlight on first; otherwise the check after SetText would pass without SetText
    // having reset anything.
    member->OnMouseDown(0, 0, 1);
    member->SetText("Options!");
    EXPECT_FALSE(member->ShowsHighlight()) << "a rebuilt text shows its normal surface";
}

TEST_F(CastMemberTextTest, TotalScreenRectCoversTextLongerThanTheMember)
{
    const int memberWidth = 60;
    const int textW = font->TextDim(LongText).w;
    // The margin of 50 keeps the text edge clear of the member edge in every case, so a rectangle
    // that covered only the member could not pass.
    ASSERT_GT(textW, memberWidth + 50);
    // Edges relative to the member's x.
    struct Case {
        const char* name;
        std::function<void(CastMemberText&)> setup;
        int left;
        int right;
    };
    // The shadow copies widen the text by the shadow distance, or by 2 in all with the extra
    // shadow at distance 1. The drop shadow is that of the text alone. For a text 300 wide, an
    // offset of -3 puts it at -3 to 297, so the left edge is its own but the right edge stays with
    // the copies at 301; an offset of 5 takes it to 305, past the copies. Right justified, the
    // text starts at 60 - 1 - 300 = -241 and its shadow ends at 60.
    const std::vector<Case> cases = {
        {"left", [](CastMemberText&) {}, 0, textW + 1},
        {"extra shadow", [](CastMemberText& m) { m.SetExtraShadow(true); }, 0, textW + 2},
        {"no shadow", [](CastMemberText& m) { m.SetNoShadow(true); }, 0, textW},
        {"shadow distance 3", [](CastMemberText& m) { m.SetShadowDist(3); }, 0, textW + 3},
        {"right", [](CastMemberText& m) { m.Justify(JustifyRight); }, memberWidth - 1 - textW, memberWidth},
        {"drop shadow left", [](CastMemberText& m) { m.SetDropShadow(-3, 2, Black, 128); }, -3, textW + 1},
        {"drop shadow right", [](CastMemberText& m) { m.SetDropShadow(5, 5, Black, 128); }, 0, textW + 5},
    };
    for (const Case& c : cases) {
        auto member = std::make_unique<CastMemberText>(nullptr, "Hi", font.get(), White, White, Black, memberWidth,
                                                       200, 100, 1);
        // The constructor would widen the member to fit a long text, whereas SetText keeps its
        // size, so the text has to be replaced afterwards to overflow.
        member->SetText(LongText);
        c.setup(*member);
        ASSERT_EQ(member->GetW(), memberWidth) << c.name;
        Rectangle total = member->GetTotalScreenRect();
        EXPECT_EQ(total.x, 200 + c.left) << c.name;
        EXPECT_EQ(total.x + total.w, 200 + c.right) << c.name;
        // The vertical edges are only bounded: the rectangle may reach above the member, but must
        // hold the text height and one row more.
        EXPECT_LE(total.y, 100) << c.name;
        EXPECT_GE(total.y + total.h, 100 + member->GetTextSize().h + 1) << c.name;
    }
}

// What one member paints onto a black canvas, counted: pixels that look like the text (bright
// and grey), like the red shadow copies, and like the drop shadow (lighter than black, blue).
struct PaintCount {
    int text = 0;
    int shadowCopy = 0;
    int dropShadow = 0;
    // Counts every pixel that is not black, including blended ones that fit none of the three
    // classes above, so zero here means nothing was painted at all.
    int any = 0;
};

// Paints the member directly, without a stage or cast, so the result depends on the member's own
// state and the drop shadow switch. The black background lets each layer be told by colour alone,
// and the counts of two calls can be compared exactly.
PaintCount PaintAlone(CastMemberText& member)
{
    Canvas canvas(testing_support::NewSurface32(400, 80));
    canvas.Clear(Color(0, 0, 0, 255));
    member.Paint(&canvas);
    PaintCount count;
    SDL_Surface* s = canvas.GetSurface();
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            Color c = PixelAt(s, x, y);
            // Each comparison adds 0 or 1. The limits leave gaps between the classes, so pixels
            // blended at the edges of letters may count only as any. A copy in 220, 20, 20 passes
            // the red test, and a blue pixel with hardly any red passes the last one.
            count.any += (c.r | c.g | c.b) != 0;
            count.text += c.r > 200 && c.g > 200 && c.b > 200;
            count.shadowCopy += c.r > 100 && c.g < 60 && c.b < 60;
            count.dropShadow += c.b > 50 && c.r < 30;
        }
    }
    return count;
}

// Every text drawn by the stage lies inside the member's total screen rectangle and reaches the
// screen whole; a shorter text or the member's removal leaves no trace of the longer one.
TEST_F(CastMemberTextTest, StagePaintsTheWholeTextAndNothingOutsideItsTotalScreenRect)
{
    struct Case {
        const char* name;
        std::function<void(CastMemberText&)> setup;
        bool dropShadows;
    };
    const std::vector<Case> cases = {
        {"left", [](CastMemberText&) {}, false},
        {"extra shadow", [](CastMemberText& m) { m.SetExtraShadow(true); }, false},
        {"right", [](CastMemberText& m) { m.Justify(JustifyRight); }, false},
        {"centre", [](CastMemberText& m) { m.Justify(JustifyCentre); }, false},
        {"shadow distance 4", [](CastMemberText& m) { m.SetShadowDist(4); }, false},
        {"shadow up left",
         [](CastMemberText& m) {
             m.SetShadowDist(-3);
             m.SetExtraShadow(true);
         },
         false},
        {"drop shadow up left", [](CastMemberText& m) { m.SetDropShadow(-4, -3, Black, 160); }, true},
        {"drop shadow down right",
         [](CastMemberText& m) {
             m.SetExtraShadow(true);
             m.SetDropShadow(6, 5, Black, 160);
         },
         true},
        {"two lines", [](CastMemberText& m) { m.SetText("First line\nsecond line, longer"); }, false},
    };
    ASSERT_NE(OpenScreen(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is static and keeps its value from one case to the next, so each case sets it
        // explicitly, off as well as on.
        Application::AllowDropShadows(c.dropShadows);
        TestHost host;
        RecordingManager stage(&host, _screen, false);
        Cast* cast = stage.GetCast();
        SolidBackground background(cast, _screen, Navy);
        auto* member = new CastMemberText(cast, "Hi", font.get(), White, Yellow, Color(200, 40, 40, 255), 60, 300,
                                          200, 1);
        // Set before the case's setup, because the case with two lines replaces this text with its
        // own.
        member->SetText(LongText);
        c.setup(*member);
        stage.DoIt();
        // In the second frame nothing has changed, so the picture compared below must also survive
        // an idle frame.
        stage.DoIt();

        // The fresh rendering shows what the stage should look like now, while the screen was
        // reached through successive frames. A difference between them means that a frame
        // repainted too little or too much.
        SurfacePtr scratch(RenderFromScratch(stage, background.plain.get()));
        Rectangle total = member->GetTotalScreenRect();
        Changed changed = Differences(scratch.get(), background.plain.get(), total, member->GetRect());
        EXPECT_EQ(changed.outside, 0) << "pixels drawn outside the total screen rect";
        // Guards against an empty check: if the text stayed within the member, the count above
        // would be zero for any total rectangle at least that large.
        EXPECT_GT(changed.outsideMember, 0) << "the text reaches past the member";
        EXPECT_TRUE(SurfacesMatch(scratch.get(), _screen, 0, std::string("long-") + c.name, false));

        // The shorter text covers less, so the area of the long one has to be repainted from the
        // background although the member no longer reaches it.
        member->SetText("Hi");
        stage.DoIt();
        scratch.reset(RenderFromScratch(stage, background.plain.get()));
        EXPECT_TRUE(SurfacesMatch(scratch.get(), _screen, 0, std::string("short-") + c.name, false));

        // Brings the overflow back before the member goes, so that its removal has more to clear
        // than the member's own rectangle.
        member->SetText(LongText);
        stage.DoIt();
        // Deleting the member also takes it out of the cast; the next frame must then restore the
        // plain background where it stood.
        delete member;
        stage.DoIt();
        EXPECT_TRUE(SurfacesMatch(background.plain.get(), _screen, 0, std::string("deleted-") + c.name, false));
        // The background is a local declared after the stage and is destroyed before it, so the
        // cast has to let go of it first.
        cast->SetBackground(nullptr);
    }
}

// A change of shadow or justification on a text already shown moves what it paints: the old
// shadow copies and the old place of the text go, whether or not a new text follows.
TEST_F(CastMemberTextTest, RestylingAShownTextLeavesNoTraceOfTheOldLook)
{
    struct Case {
        const char* name;
        std::function<void(CastMemberText&)> before;
        std::function<void(CastMemberText&)> restyle;
    };
    // The first function shapes the look that is already on screen, the second changes it. Going
    // from distance 1 to 0, for example, the painted width shrinks from text width + 1 to text
    // width, and the column that only the shadow copy covered has to be cleared.
    const std::vector<Case> cases = {
        {"shadow distance 0", [](CastMemberText&) {}, [](CastMemberText& m) { m.SetShadowDist(0); }},
        {"shadow distance 4", [](CastMemberText&) {}, [](CastMemberText& m) { m.SetShadowDist(4); }},
        {"extra shadow off", [](CastMemberText& m) { m.SetExtraShadow(true); },
         [](CastMemberText& m) { m.SetExtraShadow(false); }},
        {"extra shadow on", [](CastMemberText&) {}, [](CastMemberText& m) { m.SetExtraShadow(true); }},
        {"no shadow", [](CastMemberText&) {}, [](CastMemberText& m) { m.SetNoShadow(true); }},
        {"shadow back", [](CastMemberText& m) { m.SetNoShadow(true); },
         [](CastMemberText& m) { m.SetNoShadow(false); }},
        {"centred", [](CastMemberText&) {}, [](CastMemberText& m) { m.Justify(JustifyCentre); }},
        {"right to left", [](CastMemberText& m) { m.Justify(JustifyRight); },
         [](CastMemberText& m) { m.Justify(JustifyLeft); }},
    };
    ASSERT_NE(OpenScreen(), nullptr);
    for (const Case& c : cases) {
        // With true, the same text is set again within the same frame. The area painted before the
        // restyling must then still be cleared, although a second change has followed the first.
        for (bool newText : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (newText ? ", then the text set again" : ""));
            TestHost host;
            RecordingManager stage(&host, _screen, false);
            Cast* cast = stage.GetCast();
            SolidBackground background(cast, _screen, Navy);
            // Sized for a short text, so the long one reaches past the member.
            auto* member = new CastMemberText(cast, "Hi", font.get(), White, White, Color(200, 40, 40, 255), 60,
                                              300, 200, 1);
            member->SetText(LongText);
            c.before(*member);
            // The old look has to be on screen before the restyling, otherwise there would be no
            // trace to leave.
            stage.DoIt();
            stage.DoIt();

            c.restyle(*member);
            if (newText) {
                member->SetText(LongText);
            }
            stage.DoIt();
            SurfacePtr scratch(RenderFromScratch(stage, background.plain.get()));
            EXPECT_TRUE(SurfacesMatch(scratch.get(), _screen, 0, std::string("restyled-") + c.name, false));
            cast->SetBackground(nullptr);
        }
    }
}

TEST_F(CastMemberTextTest, ShadowCopiesFollowTheirFlagsAndAFadeReachesEverySurface)
{
    auto member = std::make_unique<CastMemberText>(nullptr, "Shadows", font.get(), White, Yellow,
                                                   Color(220, 20, 20, 255), 1, 10, 10, 1);
    // White text, red copies and a blue drop shadow keep the three layers apart for the colour
    // limits in PaintAlone.
    member->SetDropShadow(4, 4, Color(0, 0, 255, 255), 200);

    PaintCount plain = PaintAlone(*member);
    EXPECT_GT(plain.text, 0);
    EXPECT_GT(plain.shadowCopy, 0) << "the shadow copies stay with drop shadows switched off";
    EXPECT_EQ(plain.dropShadow, 0);

    member->SetNoShadow(true);
    PaintCount noShadow = PaintAlone(*member);
    EXPECT_EQ(noShadow.shadowCopy, 0);
    EXPECT_GT(noShadow.text, 0);

    // Both kinds of shadow are on from here, and this full look is the reference for the
    // comparison after the fade.
    member->SetNoShadow(false);
    Application::AllowDropShadows(true);
    PaintCount dropped = PaintAlone(*member);
    EXPECT_GT(dropped.dropShadow, 0);
    EXPECT_GT(dropped.shadowCopy, 0);

    member->SetAlpha(0);
    EXPECT_EQ(PaintAlone(*member).any, 0) << "a member faded out paints nothing, drop shadow included";
    // The counts must return exactly to those before the fade, so fading to 0 may not wear away
    // any of the surfaces. They are compared with dropped rather than plain because drop shadows
    // are still allowed.
    member->SetAlpha(255);
    PaintCount back = PaintAlone(*member);
    EXPECT_EQ(back.text, dropped.text);
    EXPECT_EQ(back.shadowCopy, dropped.shadowCopy);
    EXPECT_EQ(back.dropShadow, dropped.dropShadow);
}

TEST_F(CastMemberTextTest, FrameRateTextShowsTheMeasuredAndAverageRatesAndGoesWithTheCast)
{
    // Stands before the stage so that all its frames run on the fake clock and the measured rate
    // does not depend on the speed of the machine.
    FakeTicks ticks;
    ASSERT_NE(OpenScreen(), nullptr);
    TestHost host;
    host.showFps = true;
    host.font = font.get();
    host.averageFps = 37;
    RecordingManager stage(&host, _screen, false);
    Cast* cast = stage.GetCast();

    // The first frame with showFps set creates the text in the cast; no test code adds it.
    stage.DoIt();
    CastMemberText* fps = cast->GetFPSText();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->GetFont(), font.get());
    // Frames 25 ms apart need 20 steps to cover 500 ms, and the limit of 30, or 750 ms, ends the
    // loop even if no rate is ever reported.
    for (int frame = 0; frame < 30 && host.reportedFps.empty(); ++frame) {
        ticks.Advance(25);
        stage.DoIt();
    }
    ASSERT_FALSE(host.reportedFps.empty()) << "a rate is measured after 500 ms";
    // The rate is written into the text that already exists, so the pointer taken after the first
    // frame still holds.
    ASSERT_EQ(cast->GetFPSText(), fps);
    EXPECT_EQ(fps->GetText(), "FPS: " + std::to_string(host.reportedFps.back()) + ", Ave: 37");
    EXPECT_GT(host.reportedFps.back(), 0);

    // Removed with the rest, the frame-rate text deletes itself at the end of the frame; the
    // leak check of the sanitizer build holds it to that.
    cast->RemoveAll();
    // The cast forgets the text at once, but the object lives until the frame below ends, after
    // which fps must no longer be used.
    EXPECT_EQ(cast->GetFPSText(), nullptr);
    // Switched off before the next frame, which would otherwise put a new text into the emptied
    // cast and spoil the count of 0.
    host.showFps = false;
    stage.DoIt();
    EXPECT_EQ(cast->Size(), 0);
    EXPECT_EQ(cast->GetFPSText(), nullptr);
}
