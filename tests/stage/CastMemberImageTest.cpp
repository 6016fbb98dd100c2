#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/stage/StageListeners.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;
using testing_support::DebugLogLines;
using testing_support::PixelAt;
using testing_support::SurfaceFromPattern;
using testing_support::SurfacePtr;
using testing_support::SurfacesMatch;
using testing_support::SurfaceToPattern;

namespace {

const Color Background(90, 90, 90);
const Color Key(255, 0, 255);

// 'o' is the background, 's' a black shadow of alpha 128 over it, 'k' the key colour.
const std::map<char, Color> Palette = {
    {'o', Background},          {'s', Color(45, 45, 45)},  {'k', Key},
    {'.', Color(0, 0, 0)},      {'r', Color(255, 0, 0)},   {'g', Color(0, 255, 0)},
    {'b', Color(0, 0, 255)},    {'y', Color(255, 255, 0)}, {'w', Color(255, 255, 255)},
    {'c', Color(0, 255, 255)},  {'h', Color(128, 0, 0)},   {'n', Color(0, 0, 128)},
};

// The colours of the frames of a strip, frame 0 first.
const std::string FrameColours = "rgbywchn";

// A picture with a border of the key colour around its shape and the key at (3, 4) inside it.
const std::vector<std::string> Keyed = {
    "kkkkkkkk",
    "krrrrrrk",
    "krggggrk",
    "krgbbgrk",
    "krgkbgrk",
    "krrrrrrk",
};

class RecordingButtons : public ButtonListener {
public:
    void ButtonClicked(int id, int button) override { clicks.emplace_back(id, button); }
    std::vector<std::pair<int, int>> clicks;
};

// A member whose scaled copy the test can look at.
class ScaledCopyProbe : public CastMemberImage {
public:
    using CastMemberImage::CastMemberImage;
    SDL_Surface* Copy() { return _scaledSurface; }
};

class CastMemberImageTest : public MemberClockTest {
protected:
    void SetUp() override
    {
        MemberClockTest::SetUp();
        Canvas::SetDefaultPixelFormat(_screen->format);
        Application::AllowDropShadows(true);
        SDL_PixelFormat* f = _screen->format;
        _plain.reset(SDL_CreateRGBSurface(0, 800, 600, 32, f->Rmask, f->Gmask, f->Bmask, 0));
        SDL_FillRect(_plain.get(), nullptr, SDL_MapRGB(_plain->format, Background.r, Background.g, Background.b));
        _background = std::make_unique<Image>(new Canvas(SDL_ConvertSurface(_plain.get(), f, 0)),
                                              Rectangle(0, 0, 800, 600));
        _cast->SetBackground(_background.get());
    }

    void TearDown() override
    {
        // The members go with the stage, and every view before the grid it is on.
        _stage.reset();
        _images.clear();
        _grids.clear();
        _background.reset();
        Canvas::SetDefaultPixelFormat(nullptr);
        Application::AllowDropShadows(false);
        MemberClockTest::TearDown();
    }

    // A grid cut from a picture of all its frames, in the screen's format; it lives as long as
    // the test.
    ImageResource* Grid(const std::vector<std::string>& rows, int columns, int gridRows)
    {
        SurfacePtr pattern(SurfaceFromPattern(rows, Palette));
        auto grid = std::make_unique<ImageResource>(pattern->w / columns, pattern->h / gridRows, columns, gridRows);
        SDL_BlitSurface(pattern.get(), nullptr, grid->GetSurface(), nullptr);
        _grids.push_back(std::move(grid));
        return _grids.back().get();
    }

    // A one-row strip of frames w x h, frame i filled with FrameColours[i].
    ImageResource* Strip(int frames, int w = 6, int h = 4)
    {
        std::vector<std::string> rows(static_cast<size_t>(h));
        for (std::string& row : rows) {
            for (int f = 0; f < frames; ++f) {
                row += std::string(static_cast<size_t>(w), FrameColours[static_cast<size_t>(f)]);
            }
        }
        return Grid(rows, frames, 1);
    }

    // An image of its own on frame (0, 0) of the grid, kept by the test as a caller would.
    Image* ImageOn(ImageResource* grid)
    {
        _images.push_back(std::make_unique<Image>(grid, 0, 0));
        return _images.back().get();
    }

    // The frame of a strip the screen shows at (x, y), or -1.
    int FrameShownAt(int x, int y)
    {
        Color c = PixelAt(_screen, x, y);
        for (size_t i = 0; i < FrameColours.size(); ++i) {
            const Color& f = Palette.at(FrameColours[i]);
            if (c.r == f.r && c.g == f.g && c.b == f.b) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The part of the screen at (x, y) the size of the pattern, compared with it.
    ::testing::AssertionResult ScreenShows(int x, int y, const std::vector<std::string>& rows, const std::string& name,
                                           int tolerance = 2)
    {
        SurfacePtr expected(SurfaceFromPattern(rows, Palette));
        SurfacePtr part(testing_support::NewSurface32(expected->w, expected->h));
        SDL_Rect from{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(expected->w),
                      static_cast<Uint16>(expected->h)};
        SDL_BlitSurface(_screen, &from, part.get(), nullptr);
        ::testing::AssertionResult result = SurfacesMatch(expected.get(), part.get(), tolerance, name, false);
        if (!result) {
            for (const std::string& row : SurfaceToPattern(part.get(), Palette, tolerance)) {
                result << "\n  " << row;
            }
        }
        return result;
    }

    // Every pixel of the screen against a render of the cast from scratch (made in the
    // screen's format: rows compare first, the pixel report runs only on a difference).
    ::testing::AssertionResult ScreenIsFresh(const std::string& name)
    {
        SurfacePtr fresh(RenderFromScratch(*_stage, _plain.get()));
        bool same = true;
        auto row = [](SDL_Surface* surface, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        };
        for (int y = 0; y < fresh->h && same; ++y) {
            const Uint32* a = row(fresh.get(), y);
            const Uint32* b = row(_screen, y);
            for (int x = 0; x < fresh->w; ++x) {
                if ((a[x] ^ b[x]) & 0x00FFFFFF) {
                    same = false;
                    break;
                }
            }
        }
        return same ? ::testing::AssertionSuccess() : SurfacesMatch(fresh.get(), _screen, 0, name, false);
    }

    SurfacePtr _plain;
    std::unique_ptr<Image> _background;
    std::vector<std::unique_ptr<ImageResource>> _grids;
    std::vector<std::unique_ptr<Image>> _images;
};

// Loops step along row 0 on the game clock: one step per tick at most, the start delay before
// the first, the end pause after each pass, and a count of passes that ends back on frame 0.
TEST_F(CastMemberImageTest, LoopsStepFramesOnTheGameClock)
{
    struct Step {
        unsigned int ms;
        int frame;
        bool looping;
    };
    struct Case {
        const char* name;
        int frames;
        std::vector<int> sequence;
        int speed, times, startDelay, endPause;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"two passes", 4, {}, 100, 2, 0, 0,
         {{99, 0, true}, {1, 1, true}, {100, 2, true}, {100, 3, true}, {100, 0, true},
          {100, 1, true}, {100, 2, true}, {100, 3, true}, {100, 0, false}, {500, 0, false}}},
        {"delay and pause", 4, {}, 100, -1, 50, 300,
         {{149, 0, true}, {1, 1, true}, {100, 2, true}, {100, 3, true}, {100, 0, true},
          {399, 0, true}, {1, 1, true}, {100, 2, true}}},
        {"one tick one step", 4, {}, 10, -1, 0, 0, {{35, 1, true}, {35, 2, true}}},
        {"zero passes stop after one step", 4, {}, 100, 0, 0, 0, {{99, 0, true}, {1, 0, false}, {100, 0, false}}},
        {"sequence", 8, {2, 5, 7}, 80, -1, 0, 0,
         {{79, 0, true}, {1, 5, true}, {80, 7, true}, {80, 2, true}, {80, 5, true}, {80, 7, true},
          {80, 2, true}}},
        {"one frame", 1, {}, 100, -1, 0, 0, {{100, 0, false}, {100, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastMemberImage* m = new CastMemberImage(_cast, 100, 100, 5, Strip(c.frames), 0, 0);
        Frame(10);
        if (!c.sequence.empty()) {
            m->NewFrameSequence(c.sequence.data(), static_cast<int>(c.sequence.size()));
        }
        m->Loop(c.speed, c.times, c.startDelay, c.endPause);
        int at = 0;
        for (const Step& s : c.steps) {
            Frame(s.ms);
            at += static_cast<int>(s.ms);
            EXPECT_EQ(m->GetFrame(), s.frame) << "at " << at << " ms";
            EXPECT_EQ(FrameShownAt(102, 102), s.frame) << "at " << at << " ms";
            EXPECT_EQ(m->GetLooping(), s.looping) << "at " << at << " ms";
        }
        delete m;
    }
}

// The member keeps a copy of the sequence: the caller's array may go at once.
TEST_F(CastMemberImageTest, FrameSequenceIsTheMembersOwnCopy)
{
    CastMemberImage* m = new CastMemberImage(_cast, 100, 100, 5, Strip(8), 0, 0);
    EXPECT_EQ(m->GetFrameSequenceString(), "None");
    EXPECT_EQ(m->GetFrameSequence(), nullptr);
    int* sequence = new int[3]{2, 5, 7};
    m->NewFrameSequence(sequence, 3);
    delete[] sequence;
    EXPECT_EQ(m->GetFrameSequenceString(), "2,5,7");
    m->Loop(80);
    Frame(80);
    Frame(80);
    EXPECT_EQ(m->GetFrame(), 7);
    ASSERT_NE(m->GetFrameSequence(), nullptr);
    EXPECT_EQ(m->GetFrameSequence()[2], 7);

    m->NewFrameSequence(nullptr, 3);
    EXPECT_EQ(m->GetFrameSequenceString(), "None");
    Frame(80);
    EXPECT_EQ(m->GetFrame(), 0) << "without a sequence the loop goes on from the shown column";
}

// Mirroring flips what the member shows at once, along either axis and across frame changes.
TEST_F(CastMemberImageTest, MirroredFramesShowFlipped)
{
    ImageResource* grid = Grid({"rgbkkk", "kkkkkk", "yyyyyy",
                                "wwwwww", "kkkkkk", "rgbkkk"}, 2, 2);
    CastMemberImage* m = new CastMemberImage(_cast, 100, 100, 5, grid, 0, 0);
    Color key = Key;
    m->UseTransparency(key);
    Frame(10);
    EXPECT_TRUE(ScreenShows(100, 100, {"rgbo", "oooo", "yyyo"}, "plain"));
    m->MirrorHorizontal(true);
    Frame(10);
    EXPECT_TRUE(ScreenShows(100, 100, {"bgro", "oooo", "yyyo"}, "mirrored"));
    m->MirrorVertical(true);
    Frame(10);
    EXPECT_TRUE(ScreenShows(100, 100, {"yyyo", "oooo", "bgro"}, "turned"));
    m->SetFrame(0, 1);
    Frame(10);
    EXPECT_TRUE(ScreenShows(100, 100, {"bgro", "oooo", "wwwo"}, "turned second row"));
    m->MirrorHorizontal(false);
    m->MirrorVertical(false);
    Frame(10);
    EXPECT_TRUE(ScreenShows(100, 100, {"wwwo", "oooo", "rgbo"}, "second row"));
    EXPECT_TRUE(ScreenIsFresh("mirrored"));
}

// A keyed pixel lets a press through to what lies beneath; an opaque neighbour takes it; with
// per-pixel accuracy off the whole rectangle takes presses.
TEST_F(CastMemberImageTest, PerPixelHitsFollowTheKey)
{
    RecordingButtons buttons;
    CastMemberImage* under = new CastMemberImage(_cast, 150, 90, 7, Strip(1, 80, 40), 0, 0);
    CastMemberImage* top = new CastMemberImage(_cast, 200, 100, 3, Grid(Keyed, 1, 1), 0, 0);
    Color key = Key;
    top->UseTransparency(key);
    for (CastMemberImage* m : {under, top}) {
        m->AllowInput(true);
        m->AllowClicks(true);
        m->SetButtonListener(&buttons);
    }
    under->SetID(1);
    top->SetID(2);
    Frame(10);

    struct Case {
        int x, y;
        bool perPixel;
        int taker;
    };
    const Case cases[] = {
        {203, 104, true, 1}, {204, 104, true, 2}, {203, 103, true, 2}, {205, 100, true, 1},
        {203, 104, false, 2}, {205, 100, false, 2}, {208, 104, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.perPixel ? " per pixel" : " whole rectangle"));
        top->UsePerPixelAccuracy(c.perPixel);
        buttons.clicks.clear();
        _stage->MouseDown(c.x, c.y, 1);
        _stage->MouseUp(c.x, c.y, 1);
        Frame(10);
        ASSERT_EQ(buttons.clicks.size(), 1u);
        EXPECT_EQ(buttons.clicks[0].first, c.taker);
        EXPECT_EQ(top->OnPixel(c.x, c.y), c.taker == 2);
    }
}

// Without a colour key a picture takes presses on every pixel, black ones included; a picture
// with its own alpha lets presses through where it is fully transparent, as it is drawn.
TEST_F(CastMemberImageTest, APictureWithoutAKeyIsHitOnEveryPixelItShows)
{
    std::map<char, Color> palette = Palette;
    palette['t'] = Color(0, 0, 0, 0);
    palette['q'] = Color(255, 0, 0, 0);
    const std::vector<std::string> picture = {
        "..rr",
        ".trr",
        "rrqr",
        "rrrr",
    };
    // A one-frame grid of the picture, with an alpha channel of its own or in the screen's format.
    auto gridOf = [&](bool alpha) {
        SurfacePtr pattern(SurfaceFromPattern(picture, palette, alpha, alpha ? nullptr : _screen->format));
        Canvas::SetDefaultPixelFormat(pattern->format);
        auto grid = std::make_unique<ImageResource>(4, 4, 1, 1);
        Canvas::SetDefaultPixelFormat(_screen->format);
        SDL_SetAlpha(pattern.get(), 0, 255);
        SDL_BlitSurface(pattern.get(), nullptr, grid->GetSurface(), nullptr);
        _grids.push_back(std::move(grid));
        return _grids.back().get();
    };
    ImageResource* opaque = gridOf(false);
    ImageResource* alpha = gridOf(true);
    ASSERT_TRUE(alpha->GetSurface()->format->Amask != 0 && (alpha->GetSurface()->flags & SDL_SRCALPHA));
    struct Case {
        const char* name;
        ImageResource* grid;
        int x, y;
        bool hit;
    };
    const Case cases[] = {
        {"black corner", opaque, 0, 0, true},
        {"black inside", opaque, 1, 1, true},
        {"red", opaque, 3, 3, true},
        {"black, opaque", alpha, 0, 0, true},
        {"transparent black", alpha, 1, 1, false},
        {"transparent red", alpha, 2, 2, false},
        {"red, opaque", alpha, 3, 3, true},
    };
    RecordingButtons buttons;
    CastMemberImage* under = new CastMemberImage(_cast, 150, 90, 7, Strip(1, 80, 40), 0, 0);
    under->SetID(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastMemberImage* top = new CastMemberImage(_cast, 200, 100, 3, c.grid, 0, 0);
        top->SetID(2);
        for (CastMemberImage* m : {under, top}) {
            m->AllowInput(true);
            m->AllowClicks(true);
            m->SetButtonListener(&buttons);
        }
        Frame(10);
        EXPECT_EQ(top->OnPixel(200 + c.x, 100 + c.y), c.hit);
        buttons.clicks.clear();
        _stage->MouseDown(200 + c.x, 100 + c.y, 1);
        _stage->MouseUp(200 + c.x, 100 + c.y, 1);
        Frame(10);
        ASSERT_EQ(buttons.clicks.size(), 1u);
        EXPECT_EQ(buttons.clicks[0].first, c.hit ? 2 : 1);
        delete top;
    }
}

// A click reports the member's id and the mouse button; without a listener it is harmless.
TEST_F(CastMemberImageTest, ClicksReachTheButtonListener)
{
    RecordingButtons buttons;
    CastMemberImage* m = new CastMemberImage(_cast, 300, 300, 5, Strip(2, 20, 20), 0, 0);
    m->AllowInput(true);
    m->AllowClicks(true);
    m->SetID(42);
    Frame(10);
    _stage->MouseDown(305, 305, 1);
    _stage->MouseUp(305, 305, 1);
    Frame(10);
    m->SetButtonListener(&buttons);
    for (int button : {1, 3}) {
        _stage->MouseDown(310, 310, button);
        _stage->MouseUp(312, 309, button);
        Frame(10);
    }
    _stage->MouseDown(330, 330, 1);
    _stage->MouseUp(330, 330, 1);
    Frame(10);
    EXPECT_EQ(buttons.clicks, (std::vector<std::pair<int, int>>{{42, 1}, {42, 3}}));
}

// A member stays on screen after a drop: one that had to be pushed back is refused (no cue,
// back at its own priority) and stays where it was pushed; one wholly on screen, flush with an
// edge or not, is accepted and stays at the drag priority.
TEST_F(CastMemberImageTest, DropsAreKeptOnScreen)
{
    struct Case {
        int dropX, dropY;
        int endX, endY;
        bool accepted;
    };
    const Case cases[] = {
        {750, 580, 700, 550, false}, {10, 10, 10, 10, true}, {700, 550, 700, 550, true},
        {-30, -20, 0, 0, false},     {701, 300, 700, 300, false}, {300, 551, 300, 550, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dropped at " << c.dropX << "," << c.dropY);
        CastMemberImage* m = new CastMemberImage(_cast, 400, 300, 5, Strip(1, 100, 50), 0, 0);
        m->AllowInput(true);
        m->AllowDragging(true);
        m->SetCueListener(&_cues);
        _cues.heard.clear();
        Frame(10);
        _stage->MouseDown(410, 310, 1);
        Frame(10);
        _stage->MouseDrag(c.dropX + 10, c.dropY + 10);
        Frame(10);
        _stage->MouseUp(c.dropX + 10, c.dropY + 10, 1);
        Frame(10);
        Frame(500);
        EXPECT_EQ(m->GetX(), c.endX);
        EXPECT_EQ(m->GetY(), c.endY);
        EXPECT_FALSE(m->IsMoving());
        EXPECT_EQ(_cues.Codes(), c.accepted ? std::vector<int>{CueDropped} : std::vector<int>{});
        EXPECT_EQ(m->GetPriority(), c.accepted ? static_cast<int>(PriorityDragged) : 5);
        EXPECT_TRUE(ScreenIsFresh("dropped"));
        delete m;
    }
}

// SetScale(2) centres a copy twice the size on the member: the box, hits and pixels follow it.
TEST_F(CastMemberImageTest, ScaledCopyIsCentredOnTheMember)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 40; ++y) {
        rows.push_back(std::string(20, y < 20 ? 'r' : 'b') + std::string(20, y < 20 ? 'g' : 'y'));
    }
    rows[4][3] = 'k';
    CastMemberImage* m = new CastMemberImage(_cast, 100, 100, 5, Grid(rows, 1, 1), 0, 0);
    Color key = Key;
    m->UseTransparency(key);
    m->UseSmoothing(false);
    Frame(10);
    m->SetScale(2.0f);
    Frame(10);
    Rectangle& box = m->GetScaledRect();
    EXPECT_EQ(box, Rectangle(80, 80, 80, 80));
    EXPECT_TRUE(m->Contains(85, 85));
    EXPECT_FALSE(m->Contains(79, 85));
    EXPECT_TRUE(m->Contains(159, 159));
    EXPECT_FALSE(m->Contains(160, 159));

    std::vector<std::string> doubled;
    doubled.push_back(std::string(82, 'o'));
    for (const std::string& row : rows) {
        std::string wide = "o";
        for (char ch : row) {
            wide += std::string(2, ch == 'k' ? 'o' : ch);
        }
        wide += "o";
        doubled.push_back(wide);
        doubled.push_back(wide);
    }
    doubled.push_back(std::string(82, 'o'));
    EXPECT_TRUE(ScreenShows(79, 79, doubled, "doubled"));
    EXPECT_FALSE(m->OnPixel(80 + 7, 80 + 9)) << "the keyed pixel, doubled";
    EXPECT_TRUE(m->OnPixel(80 + 8, 80 + 9));
    EXPECT_TRUE(ScreenIsFresh("scaled"));

    m->SetScale(1.0f);
    Frame(10);
    EXPECT_EQ(m->GetScaledRect(), Rectangle(100, 100, 40, 40));
    EXPECT_TRUE(ScreenIsFresh("back to full size"));

    m->SetScale(2.0f);
    Frame(10);
    delete m;
    Frame(10);
    EXPECT_TRUE(ScreenShows(80, 80, std::vector<std::string>(80, std::string(80, 'o')), "deleted while scaled"));
}

// Turned and scaled copies match a reference turned point by point: every screen pixel taken
// back to the picture, away from the seams and edges that smoothing blends; outside the picture
// the background shows. The copy stays centred on the member.
TEST_F(CastMemberImageTest, TurnedAndScaledCopiesMatchAReference)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 40; ++y) {
        rows.push_back(std::string(20, y < 20 ? 'r' : 'b') + std::string(20, y < 20 ? 'g' : 'y'));
    }
    ImageResource* grid = Grid(rows, 1, 1);
    struct Case {
        float angle;
        float scale;
    };
    const Case cases[] = {{90.0f, 1.0f}, {45.0f, 1.0f}, {-30.0f, 1.5f}, {0.0f, 0.5f}, {200.0f, 2.0f}};
    for (bool smooth : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "turned " << c.angle << ", scaled " << c.scale
                                            << (smooth ? ", smoothed" : ""));
            CastMemberImage* m = new CastMemberImage(_cast, 200, 200, 5, grid, 0, 0);
            m->UseSmoothing(smooth);
            m->SetScale(c.scale);
            m->RotateTo(c.angle, 0, nullptr);
            Frame(10);
            Rectangle& box = m->GetScaledRect();
            EXPECT_LE(std::abs(box.x + box.w / 2 - 220), 1);
            EXPECT_LE(std::abs(box.y + box.h / 2 - 220), 1);

            // RotateTo turns clockwise on screen; a screen offset r comes from the picture offset
            // R(-angle) r / scale.
            const double a = c.angle * 3.14159265358979 / 180.0;
            const double margin = 2.0;
            int wrong = 0;
            int checked = 0;
            std::string first;
            for (int y = 140; y < 300; ++y) {
                for (int x = 140; x < 300; ++x) {
                    double rx = x + 0.5 - 220.0;
                    double ry = y + 0.5 - 220.0;
                    double sx = (rx * std::cos(a) + ry * std::sin(a)) / c.scale;
                    double sy = (-rx * std::sin(a) + ry * std::cos(a)) / c.scale;
                    double edge = std::max(std::fabs(sx), std::fabs(sy));
                    char expected;
                    if (edge > 20.0 + margin) {
                        expected = 'o';
                    } else if (edge < 20.0 - margin && std::fabs(sx) > margin && std::fabs(sy) > margin) {
                        expected = sy < 0 ? (sx < 0 ? 'r' : 'g') : (sx < 0 ? 'b' : 'y');
                    } else {
                        continue;
                    }
                    ++checked;
                    Color shown = PixelAt(_screen, x, y);
                    const Color& want = Palette.at(expected);
                    if (std::abs(shown.r - want.r) > 8 || std::abs(shown.g - want.g) > 8 ||
                        std::abs(shown.b - want.b) > 8) {
                        if (wrong++ == 0) {
                            first = testing::PrintToString(std::vector<int>{x, y, shown.r, shown.g, shown.b});
                        }
                    }
                }
            }
            EXPECT_GT(checked, 1000);
            EXPECT_EQ(wrong, 0) << "first at x, y, r, g, b = " << first;
            EXPECT_TRUE(ScreenIsFresh("turned"));
            delete m;
            Frame(10);
        }
    }
}

// The shadow falls where the picture is opaque, offset, and only where the picture does not
// cover it; it stays the member's own whichever kind of grid its view is on.
TEST_F(CastMemberImageTest, DropShadowFallsOffsetBehindTheOpaquePixels)
{
    const std::vector<std::string> picture = {"kkkk", "krrk", "krrk", "kkkk"};
    enum Source { FramesOfAStrip, SharedOneFrameGrid, OwnOneFrameGrid };
    struct Case {
        const char* name;
        int dx, dy;
        Source source;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"down right", 1, 1, FramesOfAStrip, {"oooooo", "oooooo", "oorroo", "oorrso", "ooosso", "oooooo"}},
        {"up left", -2, -1, FramesOfAStrip, {"oooooo", "ssoooo", "ssrroo", "oorroo", "oooooo", "oooooo"}},
        {"shared grid", 1, 1, SharedOneFrameGrid, {"oooooo", "oooooo", "oorroo", "oorrso", "ooosso", "oooooo"}},
        {"own grid", 1, 1, OwnOneFrameGrid, {"oooooo", "oooooo", "oorroo", "oorrso", "ooosso", "oooooo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastMemberImage* m = nullptr;
        CastMemberImage* other = nullptr;
        if (c.source == OwnOneFrameGrid) {
            // The member's view deletes this grid with it.
            SurfacePtr pattern(SurfaceFromPattern(picture, Palette));
            ImageResource* own = new ImageResource(4, 4, 1, 1);
            SDL_BlitSurface(pattern.get(), nullptr, own->GetSurface(), nullptr);
            own->AllowImageDelete(true);
            m = new CastMemberImage(_cast, 101, 101, 5, own, 0, 0);
        } else {
            ImageResource* grid = c.source == SharedOneFrameGrid
                                      ? Grid(picture, 1, 1)
                                      : Grid({"kkkkwwww", "krrkwwww", "krrkwwww", "kkkkwwww"}, 2, 1);
            m = new CastMemberImage(_cast, ImageOn(grid), 101, 101, 5);
            other = new CastMemberImage(_cast, ImageOn(grid), 201, 101, 5);
        }
        m->UseTransparency(true);
        m->SetDropShadow(c.dx, c.dy, Color(0, 0, 0), 128);
        Frame(10);
        EXPECT_TRUE(ScreenShows(100, 100, c.shown, "shadow"));
        if (other) {
            EXPECT_TRUE(ScreenShows(200, 100, {"oooooo", "okkkko", "okrrko", "okrrko", "okkkko", "oooooo"},
                                    "other member of the grid"));
        }
        EXPECT_TRUE(ScreenIsFresh("shadowed"));
        delete m;
        delete other;
        Frame(10);
    }
}

// A scaled member's shadow is the shadow of its scaled copy, whether the shadow came before
// the scale or after it.
TEST_F(CastMemberImageTest, DropShadowOfAScaledMemberFollowsTheCopy)
{
    const std::vector<std::string> picture = {"kkkk", "krrk", "krrk", "kkkk"};
    for (bool shadowFirst : {true, false}) {
        SCOPED_TRACE(shadowFirst ? "shadow, then scale" : "scale, then shadow");
        CastMemberImage* m = new CastMemberImage(_cast, ImageOn(Grid(picture, 1, 1)), 104, 104, 5);
        m->UseTransparency(true);
        m->UseSmoothing(false);
        if (shadowFirst) {
            m->SetDropShadow(1, 1, Color(0, 0, 0), 128);
        }
        Frame(10);
        m->SetScale(2.0f);
        if (!shadowFirst) {
            m->SetDropShadow(1, 1, Color(0, 0, 0), 128);
        }
        Frame(10);
        EXPECT_EQ(m->GetScaledRect(), Rectangle(102, 102, 8, 8));
        EXPECT_TRUE(ScreenShows(100, 100,
                                {"oooooooooo", "oooooooooo", "oooooooooo", "oooooooooo", "oooorrrroo", "oooorrrrso",
                                 "oooorrrrso", "oooorrrrso", "ooooosssso", "oooooooooo"},
                                "scaled shadow"));
        EXPECT_TRUE(ScreenIsFresh("scaled shadow"));
        delete m;
        Frame(10);
    }
}

// A change of the look after the scaled copy and the shadow were made shows as it does on a
// member that had the change before they were made.
TEST_F(CastMemberImageTest, ChangesOfTheLookReachTheScaledCopyAndTheShadow)
{
    ImageResource* grid = Grid({"kkkkkkkkkkkkwwwwwwwwwwww",
                                "krrrrrrkkkkkwkkkkkkkkkkw",
                                "krkkkkkkkkkkwkbbbbbbbbkw",
                                "krkkkkkkkgkkwkbkkkkkkbkw",
                                "krkkkkkkkkkkwkbkkkkkkbkw",
                                "krrrrrrrrrkkwkbbbbbbbbkw",
                                "kkkkkkkkkkkkwkkkkkkkkkkw",
                                "kkkkkkkkkkkkwwwwwwwwwwww"},
                               2, 1);
    struct Change {
        const char* name;
        std::function<void(CastMemberImage*)> apply;
    };
    const std::vector<Change> changes = {
        {"next frame", [](CastMemberImage* m) { m->SetFrame(1, 0); }},
        {"mirrored", [](CastMemberImage* m) { m->MirrorHorizontal(true); }},
        {"turned", [](CastMemberImage* m) { m->MirrorVertical(true); }},
        {"key off", [](CastMemberImage* m) { m->UseTransparency(false); }},
        {"key on a colour", [](CastMemberImage* m) {
             Color red(255, 0, 0);
             m->UseTransparency(red);
         }},
        {"faded", [](CastMemberImage* m) { m->SetAlpha(128); }},
        {"another shadow", [](CastMemberImage* m) { m->SetDropShadow(3, 3, Color(0, 0, 160), 200); }},
    };
    for (bool transformed : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << change.name << (transformed ? ", scaled and turned" : ""));
            auto look = [](CastMemberImage* m) {
                Color key = Key;
                m->UseTransparency(key);
                m->SetDropShadow(2, 2, Color(0, 0, 0), 128);
            };
            auto transform = [transformed](CastMemberImage* m) {
                if (transformed) {
                    m->SetScale(1.5f);
                    m->RotateTo(30.0f, 0, nullptr);
                }
            };
            CastMemberImage* late = new CastMemberImage(_cast, 100, 100, 5, grid, 0, 0);
            look(late);
            transform(late);
            Frame(10);
            Frame(10);
            change.apply(late);
            Frame(10);
            CastMemberImage* early = new CastMemberImage(_cast, 400, 100, 5, grid, 0, 0);
            look(early);
            change.apply(early);
            transform(early);
            Frame(10);
            Frame(10);

            SurfacePtr lateShown(testing_support::NewSurface32(60, 50));
            SurfacePtr earlyShown(testing_support::NewSurface32(60, 50));
            SDL_Rect lateArea{80, 80, 60, 50};
            SDL_Rect earlyArea{380, 80, 60, 50};
            SDL_BlitSurface(_screen, &lateArea, lateShown.get(), nullptr);
            SDL_BlitSurface(_screen, &earlyArea, earlyShown.get(), nullptr);
            EXPECT_TRUE(SurfacesMatch(earlyShown.get(), lateShown.get(), 0, "changed late", false));
            EXPECT_TRUE(ScreenIsFresh("changed late"));
            delete late;
            delete early;
            Frame(10);
        }
    }
}

// A scaled copy is drawn run-length encoded; a hit test or a paint onto another surface decodes
// it again, which must stay within the copy's own pixels.
TEST_F(CastMemberImageTest, ScaledCopyDecodesWithinItsPixels)
{
    ScaledCopyProbe* m = new ScaledCopyProbe(_cast, 100, 100, 5, Grid(Keyed, 1, 1), 0, 0);
    Color key = Key;
    m->UseTransparency(key);
    for (float angle : {0.0f, 30.0f}) {
        for (float scale : {1.5f, 2.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", angle " << angle);
            m->RotateTo(angle, 0, nullptr);
            m->SetScale(scale);
            Frame(10);
            SDL_Surface* copy = m->Copy();
            ASSERT_NE(copy, nullptr);
            EXPECT_LE(copy->clip_rect.x + copy->clip_rect.w, copy->w);
            EXPECT_LE(copy->clip_rect.y + copy->clip_rect.h, copy->h);
            EXPECT_TRUE(m->OnPixel(104, 103)) << "the middle of the picture";
            EXPECT_TRUE(ScreenIsFresh("scaled copy drawn again"));
            Frame(10);
        }
    }
}

// Scaling, turning, frame steps, fades and new images, with shadows allowed and not: every
// frame equals a render from scratch, and no shadow outlives the copy it was made from.
TEST_F(CastMemberImageTest, ScalingFramesAndImagesKeepTheScreenFresh)
{
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows" : "no shadows");
        Application::AllowDropShadows(shadows);
        ImageResource* strip = Grid({"kkrrrrkk" "kkggggkk" "kkbbbbkk" "kkyyyykk",
                                     "krrrrrrk" "kggggggk" "kbbbbbbk" "kyyyyyyk",
                                     "rrrkkrrr" "gggkkggg" "bbbkkbbb" "yyykkyyy",
                                     "krrrrrrk" "kggggggk" "kbbbbbbk" "kyyyyyyk",
                                     "kkrrrrkk" "kkggggkk" "kkbbbbkk" "kkyyyykk"},
                                    4, 1);
        Image* keyed = ImageOn(Grid(Keyed, 1, 1));
        Image* stripImage = ImageOn(strip);
        CastMemberImage* a = new CastMemberImage(_cast, 300, 200, 4, strip, 0, 0);
        CastMemberImage* b = new CastMemberImage(_cast, keyed, 310, 204, 6);
        a->UseTransparency(true);
        b->UseTransparency(true);
        a->SetDropShadow(2, 3, Color(0, 0, 0), 128);
        b->SetDropShadow(-2, 1, Color(0, 0, 90), 160);
        a->Loop(30);
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"scaled", [&] { a->SetScale(2.0f); }},
            {"frame set while scaled", [&] { a->SetFrame(2, 0); }},
            {"scaling down", [&] { a->ScaleTo(0.6f, 60, nullptr); }},
            {"turning", [&] { b->Rotate(7.0f, 10); }},
            {"new image while turning", [&] { b->SetImage(stripImage); }},
            {"new image while scaled", [&] { a->SetImage(keyed); }},
            {"scaled again and framed", [&] {
                 a->SetScale(1.3f);
                 b->SetFrame(1, 0);
             }},
            {"no image", [&] { b->SetImage(nullptr); }},
            {"image back", [&] {
                 b->SetImage(keyed);
                 b->UseTransparency(true);
                 b->Show();
             }},
            {"turned to an angle", [&] {
                 a->StopLooping();
                 a->RotateTo(45.0f, 50, nullptr);
             }},
            {"fading", [&] { a->FadeOut(60, 60, nullptr); }},
            {"mirrored while turning", [&] { b->MirrorHorizontal(true); }},
            {"looping while turned", [&] {
                 a->SetImage(stripImage);
                 a->SetScale(1.7f);
                 a->Loop(20);
             }},
        };
        for (const auto& step : steps) {
            step.second();
            for (int frame = 0; frame < 4; ++frame) {
                Frame(15);
                ASSERT_TRUE(ScreenIsFresh("stepped")) << step.first << ", frame " << frame;
            }
        }
        delete a;
        delete b;
        Frame(10);
        ASSERT_TRUE(ScreenIsFresh("gone"));
    }
}

// Paint draws only inside the clip it was given, scaled or not, and gives it back unchanged.
TEST_F(CastMemberImageTest, PaintKeepsTheClipItWasGiven)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        CastMemberImage* m = new CastMemberImage(_cast, 20, 20, 5, Strip(1, 20, 20), 0, 0);
        m->SetDropShadow(3, 3, Color(0, 0, 0), 128);
        if (scale != 1.0f) {
            m->SetScale(scale);
        }
        SDL_PixelFormat* f = _screen->format;
        SurfacePtr target(SDL_CreateRGBSurface(0, 100, 100, 32, f->Rmask, f->Gmask, f->Bmask, 0));
        SDL_FillRect(target.get(), nullptr, SDL_MapRGB(target->format, 90, 90, 90));
        Canvas canvas(target.get());
        Rectangle clip(25, 25, 5, 30);
        canvas.SetClipRect(clip);
        m->Paint(&canvas);
        EXPECT_EQ(canvas.GetClipRect(), clip);
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                Color p = PixelAt(target.get(), x, y);
                bool changed = p.r != 90 || p.g != 90 || p.b != 90;
                (clip.Contains(x, y) ? inside : outside) += changed ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
        canvas.SetSurface(nullptr);
        delete m;
    }
}

// Without a picture the member hides and names itself so; the given image stays the caller's.
TEST_F(CastMemberImageTest, SetImageNullHidesTheMember)
{
    ImageResource* grid = Strip(3, 10, 10);
    Image* image = ImageOn(grid);
    CastMemberImage* m = new CastMemberImage(_cast, image, 100, 100, 5);
    m->SetFrame(2, 0);
    Frame(10);
    EXPECT_EQ(FrameShownAt(105, 105), 2);
    m->SetImage(nullptr);
    Frame(10);
    EXPECT_FALSE(m->IsVisible());
    EXPECT_EQ(m->GetName(), "CastMemberImage NULL Image");
    EXPECT_EQ(m->GetImage(), nullptr);
    EXPECT_EQ(m->GetNumFrames(), 0);
    EXPECT_FALSE(m->OnPixel(105, 105));
    EXPECT_TRUE(ScreenShows(100, 100, std::vector<std::string>(10, std::string(10, 'o')), "hidden"));
    EXPECT_EQ(image->GetFrame(), 0) << "the caller's image is not the member's";

    m->SetImage(image);
    m->Show();
    Frame(10);
    EXPECT_EQ(m->GetName(), "CastMemberImage " + image->GetFullName());
    EXPECT_EQ(FrameShownAt(105, 105), 0);
    EXPECT_NE(m->GetImage(), image);
    EXPECT_TRUE(ScreenIsFresh("shown again"));
}

// Giving a member the view it already shows keeps the picture.
TEST_F(CastMemberImageTest, SetImageWithItsOwnViewKeepsThePicture)
{
    CastMemberImage* m = new CastMemberImage(_cast, ImageOn(Strip(3, 10, 10)), 100, 100, 5);
    m->SetFrame(1, 0);
    Frame(10);
    m->SetImage(m->GetImage());
    Frame(10);
    ASSERT_NE(m->GetImage(), nullptr);
    EXPECT_EQ(m->GetFrame(), 1);
    EXPECT_EQ(FrameShownAt(105, 105), 1);
}

// An image that did not load shows nothing and says so once, whatever is asked of the member.
TEST_F(CastMemberImageTest, ImageThatDidNotLoadIsHarmless)
{
    Image missing("no-such-picture.bmp", nullptr);
    ImageResource missingGrid("no-such-strip.bmp", 4, 1, nullptr);
    // Past the first frame, which paints every member whatever its size.
    Frame(10);
    size_t before = DebugLogLines().size();
    CastMemberImage* viewed = new CastMemberImage(_cast, &missing, 100, 100, 5);
    CastMemberImage* framed = new CastMemberImage(_cast, 200, 100, 5, &missingGrid, 0, 0);
    for (CastMemberImage* m : {viewed, framed}) {
        m->Loop(10);
        m->SetFrame(2, 0);
        m->MirrorHorizontal(true);
        m->UseTransparency(true);
        m->SetAlpha(100);
        m->ScaleTo(2.0f, 30, nullptr);
        m->Rotate(5.0f, 10);
        EXPECT_FALSE(m->OnPixel(100, 100));
        EXPECT_FALSE(m->OnPixel(200, 100));
    }
    for (int i = 0; i < 5; ++i) {
        Frame(20);
    }
    EXPECT_TRUE(SurfacesMatch(_plain.get(), _screen, 0, "nothing shown", false));
    auto warnings = [&](CastMemberImage* m) {
        int count = 0;
        std::vector<std::string> lines = DebugLogLines();
        for (size_t i = before; i < lines.size(); ++i) {
            if (lines[i].find("WARNING") != std::string::npos && lines[i].find(m->GetName()) != std::string::npos) {
                ++count;

            }
        }
        return count;
    };
    for (CastMemberImage* m : {viewed, framed}) {
        EXPECT_EQ(warnings(m), 1) << m->GetName();
    }
    // Painted, as a render from scratch paints every visible member, and with a shadow.
    for (CastMemberImage* m : {viewed, framed}) {
        m->SetDropShadow(2, 2, Color(0, 0, 0), 128);
    }
    Frame(10);
    EXPECT_TRUE(ScreenIsFresh("nothing shown"));
    for (CastMemberImage* m : {viewed, framed}) {
        EXPECT_EQ(warnings(m), 1) << m->GetName();
    }
    delete viewed;
    delete framed;
}

} // namespace
