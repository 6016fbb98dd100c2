/*
 * A TimerGauge is driven on a real stage with a fake clock, and its value, frames, cues, sounds
 * and pixels are checked. The fixture writes pictures and a configuration, lets an OrvanScript
 * build the round HUD from them, and takes the gauge the script made. Time passes through Frame,
 * which advances the clock and runs one stage step; the gauge's animation and the round timer's
 * ticks both follow from that. Cues land in a recorder and sounds in a list, and both are emptied
 * by Take, so each check sees what happened since the last one. Some cases build a gauge of their
 * own to try pictures or tick counts the configuration does not have.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/app/Framework.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Timer.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/stage/StageListeners.h"
#include "game/board/GameBoard.h"
#include "game/board/GameMemberType.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"
#include "game/flow/OrvanScript.h"
#include "game/flow/TimerGauge.h"
#include "tests/support/AppStageSupport.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using testing_support::ColorsNear;
using testing_support::PixelAt;
using testing_support::WriteFile;

namespace {

// The gauge of the test configuration: a frame of 72 x 12 at (100, 200) with a keyed window at
// x 4 to 63, y 4 to 7 in every frame, so that only the gauge itself decides whether the tongue
// shows; the tongue's 60 green pixels fill the window at full length.
constexpr int GaugeX = 100;
constexpr int GaugeY = 200;
constexpr int FrameW = 72;
constexpr int FrameH = 12;
constexpr int Ticks = 60;
// Both ends belong to the window, so it is 63 - 4 + 1 = 60 pixels wide, one for each tick.
constexpr int WindowLeft = 4;
constexpr int WindowRight = 63;
// A row that both the window and the tongue's green reach: the tongue is placed 3 below the
// gauge's top and its first row is keyed, so green covers rows 4 to 7.
constexpr int WindowY = 5;
// The eye hangs over the gauge's right edge, where the clip cuts it.
constexpr int EyeX = GaugeX + 68;
// The eye's own top row is keyed, so its red begins one row lower, at 203.
constexpr int EyeY = GaugeY + 2;

// Painted at the top left of the gauge, tongue and eye pictures and wherever they must be
// see-through. No other colour here may come near it.
const Color Key(255, 0, 255, 255);
const Color Green(0, 200, 0, 255);
const Color Red(220, 0, 0, 255);
const Color Backdrop(0, 0, 160, 255);

// The caller owns the surface and has to free it.
SDL_Surface* NewPicture(int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, const Color& c)
{
    // The rectangle's fields are 16 bits wide, so coordinates must fit that range; the widest
    // strips here stay far below it.
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// Frames of a grey of their own (a shade for the picture's level), each keyed at its top left
// and in its window.
void WriteGaugeStrip(const std::string& path, int frames, int shade)
{
    // The frames lie side by side in one row, so frame f begins at x = f * FrameW.
    SDL_Surface* s = NewPicture(FrameW * frames, FrameH);
    for (int f = 0; f < frames; ++f) {
        // Level 1 passes shade 45, which gives greys of 45, 75 and 105. Shade and frame count must
        // keep the sum within 255, or the cast wraps it round.
        const Uint8 grey = static_cast<Uint8>(shade + 30 * f);
        Fill(s, f * FrameW, 0, FrameW, FrameH, Color(grey, grey, grey, 255));
        Fill(s, f * FrameW, 0, 1, 1, Key);
        // The window spans rows 4 to 7 and must be filled after the grey, which would otherwise
        // cover it.
        Fill(s, f * FrameW + WindowLeft, 4, WindowRight - WindowLeft + 1, 4, Key);
    }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

// A block of one colour under a keyed top row.
void WriteKeyedBlock(const std::string& path, int w, int h, const Color& c)
{
    SDL_Surface* s = NewPicture(w, h);
    // The block is painted whole first and its top row is then overwritten with the key, so the
    // order of the two fills matters.
    Fill(s, 0, 0, w, h, c);
    Fill(s, 0, 0, w, 1, Key);
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

void WriteStrip(const std::string& path, int frames, int w, int h)
{
    SDL_Surface* s = NewPicture(w * frames, h);
    for (int f = 0; f < frames; ++f) {
        // Each frame gets a red of its own, 20, 30, 40 and so on, so that neighbouring frames
        // differ.
        Fill(s, f * w, 0, w, h, Color(static_cast<Uint8>(20 + 10 * f), 120, 90, 255));
    }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

// The round screen's configuration as far as the HUD and a board view need it; the gauge's
// pictures differ by level.
void WriteGameConfig()
{
    // Saving a bitmap does not create directories, so they have to exist before the first strip is
    // written.
    std::filesystem::create_directories("images");
    std::filesystem::create_directories("cfg");
    WriteStrip("images/cell.bmp", 4, 40, 40);
    WriteStrip("images/lives.bmp", 2, 30, 30);
    WriteStrip("images/nums.bmp", OrvanConfigFile::LivesDigitFrames, 20, 30);
    WriteStrip("images/menu.bmp", 4, 60, 24);
    // The tongue's green rows begin one row below its keyed top.
    WriteKeyedBlock("images/tongue.bmp", Ticks, 5, Green);
    WriteKeyedBlock("images/eye.bmp", 8, 6, Red);
    std::string text = "[spacesitems]\r\nnormalspaceimg=images/cell.bmp\r\nsilverspaceimg=images/cell.bmp\r\n"
                       "goldspaceimg=images/cell.bmp\r\nmarker=images/cell.bmp\r\n"
                       "[lives]\r\nimg=images/lives.bmp\r\npos=20,500\r\nimgnums=images/nums.bmp\r\nnumspos=60,500\r\n"
                       "[timer]\r\npos=" + std::to_string(GaugeX) + "," + std::to_string(GaugeY) +
                       "\r\nbaroffset=4,3\r\nticks=" + std::to_string(Ticks) + "\r\neyepos=" + std::to_string(EyeX) +
                       "," + std::to_string(EyeY) + "\r\n";
    // Each level gets a gauge strip of its own, while the tongue and eye files are shared. The
    // level's gauge picture is therefore what tells one level's HUD from another's.
    for (int level = 1; level <= OrvanConfigFile::MaxLevels; ++level) {
        const std::string n = std::to_string(level);
        WriteGaugeStrip("images/gauge" + n + ".bmp", 3, 40 + 5 * level);
        text += "img" + n + "=images/gauge" + n + ".bmp\r\nimgtongue" + n + "=images/tongue.bmp\r\nimgeye" + n +
                "=images/eye.bmp\r\n";
    }
    text += "[menubutton]\r\npos=700,8\r\n";
    for (int level = 1; level <= OrvanConfigFile::MaxLevels; ++level) {
        text += "img" + std::to_string(level) + "=images/menu.bmp\r\n";
    }
    text += "[score]\r\nfont=" + std::string(ORVANDEL_DATA_DIR) +
            "/fonts/arial.ttf\r\nfontsize=14\r\nfontstyle=0\r\ncol=255,255,255\r\nshadow=2,2\r\npos=600,20\r\n"
            "width=120\r\nlablepos=600,2\r\nlablewidth=120\r\n"
            "[text]\r\nscore=Score\r\nempty=nobody\r\n";
    WriteFile("cfg/orvan.cfg", text);
}

// Keeps code and extra of each cue in order of arrival. The sender is ignored, so cues of two
// gauges reporting here would mix.
class CueRecorder : public CueListener {
public:
    void Cue(CastMember*, int code, int extra) override { cues.emplace_back(code, extra); }
    // Hands out the list and leaves it empty, so the next check starts afresh.
    std::vector<std::pair<int, int>> Take() { return std::exchange(cues, {}); }

    std::vector<std::pair<int, int>> cues;
};

using Cues = std::vector<std::pair<int, int>>;

// The game script on a stage of the dummy screen with its round HUD made from the test
// configuration, its gauge reporting to a recorder, and a board view to warn.
class TimerGaugeTest : public stage_support::AppStageTest<Framework> {
protected:
    // The order matters: the files must be on disk before the script loads its resources, the
    // stage needs its cast and script before play begins, and CreateRoundHud must have run before
    // the gauge can be fetched. It ends with a frame and a discarded sound list, so tests begin
    // with no leftover sounds.
    void SetUp() override
    {
        AppStageTest::SetUp();
        OpenApp();
        // An ASSERT that fails inside OpenApp returns from OpenApp alone, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure()) {
            return;
        }
        WriteGameConfig();
        OpenStage({"AU_GROWL", "AU_TOCK"});
        auto* plain = new Canvas(800, 600, nullptr);
        plain->FillRect(Rectangle(0, 0, 800, 600), Backdrop);
        _backdrop = std::make_unique<Image>(plain, Rectangle(0, 0, 800, 600));
        // The cast is given a plain pointer while the fixture keeps the ownership, which is why
        // TearDown takes the background away before releasing the picture.
        _cast->SetBackground(_backdrop.get());

        _script = std::make_unique<OrvanScript>(_app.get(), _stage->GetGameTime());
        // The configuration was written as plain text, so the static scrambling switch must be off
        // before it is read.
        ConfigFile::TurnEncryption(false);
        _stage->SetCast(_cast);
        _stage->SetScript(_script.get());
        _script->ChangeState(OrvanScript::GameStatePlay);
        ASSERT_EQ(_script->LoadGameResources(false), 1);
        ASSERT_TRUE(_script->CreateGameObjects());
        _script->CreateRoundHud(1);
        // A borrowed pointer: the script may delete the gauge, and after DestroyGame this member
        // must not be used.
        _gauge = _script->_timerGauge;
        ASSERT_NE(_gauge, nullptr);
        _gauge->SetCueListener(&_cues);
        Frame(10);
        _sounds->Take();
    }

    void TearDown() override
    {
        // The script goes first, while the stage and cast it works with still exist. The cast is
        // checked for null because SetUp may have stopped before the stage was opened.
        _script.reset();
        if (_cast) {
            _cast->SetBackground(nullptr);
        }
        _backdrop.reset();
        AppStageTest::TearDown();
    }

    // The clock has to move before the stage runs, so that this very step sees the new time.
    void Frame(unsigned int ms)
    {
        _ticks.Advance(ms);
        _stage->DoIt();
    }

    // Splits the time into frames of 10 ms, so an animation passes through each of its steps. A
    // span that is not a multiple of 10 is rounded up: 45 would run 50.
    void Run(unsigned int ms)
    {
        for (unsigned int passed = 0; passed < ms; passed += 10) {
            Frame(10);
        }
    }

    // A 2 x 2 board on level 1 and its view, which the gauge warns.
    GameBoard* MakeBoard()
    {
        // Builds the smallest configuration by hand: one level with one round. The level joins the
        // configuration before the logic is reset and round 1-1 selected, and the board view is
        // made last, once the logic has loaded the round. The script then holds the board in
        // _board.
        auto* level = new LevelInfo;
        level->_number = 1;
        level->_firstItemNum = 1;
        auto* round = new RoundInfo;
        round->_roundNumber = 1;
        round->_levelNumber = 1;
        round->_rows = {"11", "11"};
        round->_goal = 1;
        round->_items = 7;
        level->_rounds.push_back(round);
        _script->_config->_levels.push_back(level);
        OrvanGameLogic* logic = _script->_logic;
        logic->Reset();
        logic->_cycle = 1;
        logic->SelectRound(1, 1);
        EXPECT_TRUE(logic->LoadBoard(round));
        _script->_board = new GameBoard(_script.get(), logic, _script->_config, _script->_marker, Point(300, 450));
        _script->_boardGone = false;
        _gauge->SetBoard(_script->_board);
        return _script->_board;
    }

    // The round timer runs in one frame on to this many ms left; the frame is longer than its
    // interval, so the gauge hears a tick.
    void LeftOnTimer(Timer* timer, int ms)
    {
        // The target must lie below the time now left. The step has to be longer than the
        // interval, so with 100 ms between ticks the shortest usable one is 101, as from 20100 to
        // 19999.
        const int step = timer->GetTimeRemaining() - ms;
        ASSERT_GT(step, static_cast<int>(timer->GetInterval())) << "too short a step to tick";
        Frame(static_cast<unsigned int>(step));
        ASSERT_EQ(timer->GetTimeRemaining(), ms);
    }

    // Opening takes a little over 300 ms, so 400 is enough to finish it. Its cue and growl are
    // dropped so that they do not show up in the caller's checks. The gauge's value is left as it
    // was.
    void OpenFully()
    {
        _gauge->Open();
        Run(400);
        ASSERT_EQ(_gauge->GetGaugeFrame(), TimerGauge::FrameOpen);
        _cues.Take();
        _sounds->Take();
    }

    Color ScreenAt(int x, int y) { return PixelAt(_stage->GetSurface(), x, y); }

    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<Image> _backdrop;
    std::unique_ptr<OrvanScript> _script;
    TimerGauge* _gauge = nullptr;
    CueRecorder _cues;
};

// Compares the resources and not the Image objects, because a member may hold an image of its own
// on the same strip. False when either picture is missing.
bool ShowsPicture(CastMemberImage* member, Image* picture)
{
    return member->GetImage() && picture && member->GetImage()->GetResource() == picture->GetResource();
}

TEST_F(TimerGaugeTest, TheRoundHudMakesTheGaugeOnceFromTheTimerSectionAndTheRoundTimerReportsToIt)
{
    OrvanConfigFile* config = _script->_config;
    EXPECT_EQ(_gauge->GetClassMemberType(), GameMemberTypeTimerGauge);
    EXPECT_EQ(_gauge->GetName(), "Timer");
    EXPECT_EQ(_gauge->GetPriority(), TimerGauge::Priority);
    EXPECT_EQ(_gauge->GetCast(), _cast);
    EXPECT_EQ(_gauge->GetX(), GaugeX);
    EXPECT_EQ(_gauge->GetY(), GaugeY);
    EXPECT_EQ(_gauge->GetW(), FrameW);
    EXPECT_EQ(_gauge->GetTicks(), Ticks);
    EXPECT_TRUE(_gauge->IsVisible());
    EXPECT_FALSE(_gauge->AllowInput());
    EXPECT_FALSE(_gauge->AllowDragging());
    EXPECT_TRUE(_gauge->IsClosed());
    EXPECT_EQ(_gauge->GetValue(), 0);
    EXPECT_EQ(_gauge->GetFrame(), TimerGauge::FrameShut);
    // The configuration's picture lists are indexed by level number, so entry 1 belongs to level
    // 1.
    EXPECT_TRUE(ShowsPicture(_gauge, config->_timerImages[1]));

    Timer* timer = _script->_roundTimer;
    ASSERT_NE(timer, nullptr);
    timer->Start(120000, 100);
    // 120000 ms over 60 units make 2000 ms for each; the gauge learns this from the timer's start.
    EXPECT_EQ(_gauge->GetMsPerUnit(), 2000);
    timer->Stop(true);

    // A new level: the same gauge with the level's pictures, shut again.
    OpenFully();
    // The member count is taken before the second HUD is made, so an extra gauge left on the cast
    // would show. The gauge is opened first because a gauge already shut could not prove that it
    // is shut again.
    const size_t members = _cast->GetCastMembers().size();
    _script->CreateRoundHud(2);
    EXPECT_EQ(_script->_timerGauge, _gauge);
    EXPECT_EQ(_script->_roundTimer, timer);
    EXPECT_EQ(_cast->GetCastMembers().size(), members);
    EXPECT_TRUE(ShowsPicture(_gauge, config->_timerImages[2]));
    EXPECT_EQ(_gauge->GetGaugeFrame(), TimerGauge::FrameShut);
    EXPECT_EQ(_gauge->GetFrame(), TimerGauge::FrameShut);
    EXPECT_EQ(_gauge->GetName(), "Timer");

    _script->ClearBoard();
    EXPECT_FALSE(_gauge->IsVisible());
}

// The gauge off the cast is the script's to delete; the running round timer must not report
// its stop to it afterwards (the sanitizers see it).
TEST_F(TimerGaugeTest, EndingTheGameWithTheRoundRunningNeverReachesADeletedGauge)
{
    MakeBoard();
    _script->_roundTimer->Start(120000, 100);
    Frame(10);
    // Off the cast, the gauge is no longer deleted along with the other members, so DestroyGame
    // must delete it itself while the timer that reports to it is still running.
    _gauge->SetCast(nullptr);
    Frame(10);
    _script->DestroyGame();
    EXPECT_EQ(_script->_timerGauge, nullptr);
    EXPECT_EQ(_script->_roundTimer, nullptr);
    EXPECT_TRUE(_cast->GetCastMembers().empty());
    // One more frame gives a late report the chance to surface.
    Frame(10);
}

TEST_F(TimerGaugeTest, ValuesAreClampedToTheGauge)
{
    struct Case {
        int from;
        int set;
        int shown;
    };
    // Setting is absolute, so {10, -3, 0} ends at 0 and not at 7. The very large value checks that
    // the limit also holds far beyond the gauge's length.
    for (const Case& c : {Case{0, 25, 25}, Case{0, Ticks + 1, Ticks}, Case{10, -3, 0}, Case{0, 1 << 30, Ticks}}) {
        _gauge->SetValue(c.from);
        EXPECT_EQ(_gauge->SetValue(c.set), c.shown) << c.set;
        EXPECT_EQ(_gauge->GetValue(), c.shown) << c.set;
    }
    EXPECT_EQ(_gauge->Clamp(-1), 0);
    EXPECT_EQ(_gauge->Clamp(Ticks + 5), Ticks);
    // From 1 the first decrement reaches 0 and the second must stay there.
    _gauge->SetValue(1);
    _gauge->Decrement();
    _gauge->Decrement();
    EXPECT_EQ(_gauge->GetValue(), 0);
}

// One call of AnimateTo. An empty values list means that the gauge already stands at the clamped
// target, so the cue is due within the call itself.
struct AnimateCase {
    const char* name;
    int from;
    int target;
    int step;
    // The value after each 10 ms frame until the cue.
    std::vector<int> values;
};

// Lets the test framework print a failing case by its fields. A field added to the struct has to
// be added here to appear.
void PrintTo(const AnimateCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "from", c.from, "target", c.target, "step", c.step,
                                 "values", c.values);
}

class GaugeAnimateTest : public TimerGaugeTest, public ::testing::WithParamInterface<AnimateCase> {};

TEST_P(GaugeAnimateTest, TheValueMovesByItsStepEveryTenMillisecondsAndCuesWhereItStops)
{
    const AnimateCase& c = GetParam();
    _gauge->SetValue(c.from);
    _gauge->AnimateTo(c.target, c.step);
    // The cue carries the value actually reached: a target of 99 on a gauge of 60 reports 60.
    const int reached = std::clamp(c.target, 0, Ticks);
    if (c.values.empty()) {
        EXPECT_EQ(_cues.Take(), (Cues{{CueGaugeReached, reached}})) << "at once";
        // Further frames make sure that the cue is not sent a second time and that the value does
        // not move.
        Run(100);
        EXPECT_TRUE(_cues.cues.empty());
        EXPECT_EQ(_gauge->GetValue(), c.from);
        return;
    }
    std::vector<int> seen;
    // The recorder must still be empty before each frame, which pins the cue to the same frame as
    // the last value.
    for (size_t i = 0; i < c.values.size(); ++i) {
        EXPECT_TRUE(_cues.cues.empty()) << "cued early, before frame " << i;
        Frame(10);
        seen.push_back(_gauge->GetValue());
    }
    EXPECT_EQ(seen, c.values);
    EXPECT_EQ(_cues.Take(), (Cues{{CueGaugeReached, reached}}));
    Run(100);
    EXPECT_TRUE(_cues.cues.empty());
    EXPECT_EQ(_gauge->GetValue(), reached);
}

// The last step is cut short at the target: from 9 down by 5 gives 4 and then 0, and from 50 up by
// 4 gives 54, 58 and 60. A step of zero or less is replaced by 2, so the direction comes from the
// target and not from the step's sign.
INSTANTIATE_TEST_SUITE_P(
    Steps, GaugeAnimateTest,
    ::testing::Values(AnimateCase{"StepZeroMovesTwoUnits", 0, 9, 0, {2, 4, 6, 8, 9}},
                      AnimateCase{"DownByTheGivenStep", 9, 0, 5, {4, 0}},
                      AnimateCase{"TargetBeyondTheGaugeStopsAtFull", 50, 99, 4, {54, 58, 60}},
                      AnimateCase{"NegativeStepMovesTwoUnits", 0, 3, -4, {2, 3}},
                      AnimateCase{"TargetEqualToTheValueCuesAtOnce", 5, 5, 0, {}},
                      AnimateCase{"TargetBelowZeroOnAnEmptyGaugeCuesAtOnce", 0, -7, 3, {}}),
    testing_support::CaseNamed());

// startOpen brings the gauge to its open state first, open chooses between Open and Close, and
// closedAfter is what IsClosed must say at the end.
struct OpenCloseCase {
    const char* name;
    bool startOpen;
    bool open;
    // What happened in each 10 ms frame after the call, as "ms what"; "0" is the call itself.
    std::vector<std::string> events;
    bool closedAfter;
};

void PrintTo(const OpenCloseCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "startOpen", c.startOpen, "open", c.open, "events", c.events,
                                 "closedAfter", c.closedAfter);
}

class GaugeOpenCloseTest : public TimerGaugeTest, public ::testing::WithParamInterface<OpenCloseCase> {};

TEST_P(GaugeOpenCloseTest, OpeningAndClosingStepTheFramesEveryHundredAndFiftyMillisecondsThenCue)
{
    const OpenCloseCase& c = GetParam();
    if (c.startOpen) {
        OpenFully();
    }
    _gauge->SetValue(7);
    // The eye of the last seconds goes with either call.
    _gauge->TimerTicked(OrvanScript::RoundTimerId, 19999, 1);
    // The value is set again because a timer tick writes the gauge's value; the expected cues
    // carry this 7.
    _gauge->SetValue(7);
    ASSERT_TRUE(_gauge->EyeShown());
    // Drops the tock that came with the eye, so that the event list starts with the call under
    // test.
    _sounds->Take();

    std::vector<std::string> events;
    // Within one moment cues are noted before sounds, and the loop below notes a frame change
    // before either. The expected lists must follow this order, as in "310 frame 0" before "310
    // cue 101:7".
    auto note = [&](int ms) {
        for (const auto& [code, extra] : _cues.Take()) {
            events.push_back(std::to_string(ms) + " cue " + std::to_string(code) + ":" + std::to_string(extra));
        }
        for (const std::string& sound : _sounds->Take()) {
            events.push_back(std::to_string(ms) + " " + sound);
        }
    };
    int frame = _gauge->GetFrame();
    if (c.open) {
        _gauge->Open();
    } else {
        _gauge->Close();
    }
    // The eye has to be gone as soon as the call returns, before a frame has run.
    EXPECT_FALSE(_gauge->EyeShown());
    note(0);
    // Runs on to 500 ms, well past the last expected event, so a late or repeated cue would appear
    // in the list.
    for (int ms = 10; ms <= 500; ms += 10) {
        Frame(10);
        if (_gauge->GetFrame() != frame) {
            frame = _gauge->GetFrame();
            events.push_back(std::to_string(ms) + " frame " + std::to_string(frame));
        }
        note(ms);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(_gauge->IsClosed(), c.closedAfter);
    EXPECT_EQ(_gauge->GetGaugeFrame(), _gauge->GetFrame());
}

// The animation counts from the first frame after the call, so its steps fall at 10 + 150 = 160
// and 160 + 150 = 310 ms. Opening runs the frames 2, 1, 0 and closing runs them back. Code 101
// reports open and 102 closed, each with the gauge's value; a gauge already in the wanted state
// cues at once, without sound or frame change.
INSTANTIATE_TEST_SUITE_P(
    States, GaugeOpenCloseTest,
    ::testing::Values(
        OpenCloseCase{"OpeningAShutGaugeGrowls", false, true, {"10 AU_GROWL", "160 frame 1", "310 frame 0", "310 cue 101:7"},
                      false},
        OpenCloseCase{"OpeningAnOpenGaugeCuesAtOnceInSilence", true, true, {"0 cue 101:7"}, false},
        OpenCloseCase{"ClosingAnOpenGauge", true, false, {"160 frame 1", "310 frame 2", "310 cue 102:7"}, true},
        OpenCloseCase{"ClosingAShutGaugeCuesAtOnce", false, false, {"0 cue 102:7"}, true}),
    testing_support::CaseNamed());

// Sixty units for a round of two minutes on the game's round timer: two seconds a unit.
TEST_F(TimerGaugeTest, TheRoundTimerCountsTheGaugeDownWarnsTheBoardOnceBlinksTheEyeAndEndsTheRound)
{
    GameBoard* board = MakeBoard();
    _app->SetHighDetail(true);
    OpenFully();
    _gauge->SetValue(Ticks);
    Timer* timer = _script->_roundTimer;
    timer->Start(120000, 100);
    Frame(10);

    LeftOnTimer(timer, 90000);
    EXPECT_EQ(_gauge->GetValue(), 45);
    // 60101 / 2000 is cut down to 30 units. The time is 101 ms short of the minute, so the next
    // tick can land exactly on 60000.
    LeftOnTimer(timer, 60101);
    EXPECT_EQ(_gauge->GetValue(), 30);
    EXPECT_FALSE(_script->_sweepArmed) << "the board was told too soon";
    LeftOnTimer(timer, 60000);
    EXPECT_TRUE(_script->_sweepArmed) << "the board restarts the sweep at the last minute";
    // Cleared by hand, so that a second warning during the last minute would be seen.
    _script->_sweepArmed = false;
    LeftOnTimer(timer, 59000);
    LeftOnTimer(timer, 20100);
    EXPECT_FALSE(_script->_sweepArmed) << "the board was told twice";
    EXPECT_FALSE(_gauge->EyeShown());

    struct Blink {
        int left;
        bool eye;
        std::vector<std::string> sounds;
    };
    // The eye shows while the part of the time below a full second is 500 or more: 19999 and 18800
    // show it, 19499 and 18499 do not. The tock comes when the eye appears, not on each tick with
    // the eye out, so 18800 is silent.
    for (const Blink& b : {Blink{19999, true, {"AU_TOCK"}}, Blink{19499, false, {}}, Blink{19100, false, {}},
                           Blink{18999, true, {"AU_TOCK"}}, Blink{18800, true, {}}, Blink{18499, false, {}}}) {
        _sounds->Take();
        LeftOnTimer(timer, b.left);
        EXPECT_EQ(_gauge->EyeShown(), b.eye) << b.left;
        EXPECT_EQ(_sounds->Take(), b.sounds) << b.left;
    }
    // 18499 / 2000 is cut down to 9.
    EXPECT_EQ(_gauge->GetValue(), 9);
    EXPECT_TRUE(_cues.cues.empty());
    EXPECT_FALSE(board->_timeUpBegun);

    // The time-up: the gauge closes and the board begins its time-up with the timer's id.
    LeftOnTimer(timer, 0);
    EXPECT_FALSE(timer->Started());
    EXPECT_FALSE(_gauge->EyeShown());
    EXPECT_EQ(_gauge->GetValue(), 0);
    EXPECT_TRUE(board->_timeUpBegun);
    EXPECT_EQ(board->_timerId, OrvanScript::RoundTimerId);
    EXPECT_TRUE(_script->_logic->_roundOver);
    // Closing takes time like any other close, so the cue arrives after these frames, with the
    // value 0 that the time-up left.
    Run(400);
    EXPECT_EQ(_cues.Take(), (Cues{{CueGaugeClosed, 0}}));
    EXPECT_TRUE(_gauge->IsClosed());
    EXPECT_EQ(_gauge->GetFrame(), TimerGauge::FrameShut);
}

TEST_F(TimerGaugeTest, WithoutABoardTheRoundTimerMovesOnlyTheGauge)
{
    GameBoard* board = MakeBoard();
    _app->SetHighDetail(true);
    // Takes away the board that MakeBoard had set, so the warning and the time-up have nobody to
    // reach.
    _gauge->SetBoard(nullptr);
    Timer* timer = _script->_roundTimer;
    timer->Start(30000, 100);
    Frame(10);
    LeftOnTimer(timer, 15000);
    // A round of 30000 ms gives 500 ms for each of the 60 units, so 15000 left shows 30.
    EXPECT_EQ(_gauge->GetValue(), 30);
    LeftOnTimer(timer, 0);
    EXPECT_FALSE(_script->_sweepArmed);
    EXPECT_FALSE(board->_timeUpBegun);
    // The board deleted by the script is forgotten by the gauge as well.
    _gauge->SetBoard(board);
    // The board is set again before it is deleted, so the gauge would keep a stale pointer unless
    // the deletion clears it. The timer then runs through the minute's warning and the time-up,
    // where that pointer would be used.
    _script->DeleteBoard();
    timer->Start(30000, 100);
    Frame(10);
    LeftOnTimer(timer, 0);
}

// ticks and roundMs go in; usedTicks and msPerUnit are what the gauge must work with instead, and
// logged is a piece of the line that reports the replacement.
struct ArithmeticCase {
    const char* name;
    int ticks;
    int roundMs;
    int usedTicks;
    int msPerUnit;
    const char* logged;
    // Left on the timer at a tick, and the value shown then.
    int left;
    int value;
};

void PrintTo(const ArithmeticCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "ticks", c.ticks, "roundMs", c.roundMs, "usedTicks", c.usedTicks,
                                 "msPerUnit", c.msPerUnit, "logged", c.logged, "left", c.left, "value", c.value);
}

class GaugeArithmeticTest : public TimerGaugeTest, public ::testing::WithParamInterface<ArithmeticCase> {};

TEST_P(GaugeArithmeticTest, AGaugeOfNoUnitsOrARoundTooShortForItsUnitsCountsOneForEach)
{
    const ArithmeticCase& c = GetParam();
    OrvanConfigFile* config = _script->_config;
    // Placed at y = 300, clear of the fixture's gauge, which stays shut and so sends no cues into
    // the shared recorder.
    auto* gauge = new TimerGauge(_cast, config->_timerImages[1], config->_timerTongueImages[1],
                                 config->_timerEyeImages[1], Point(GaugeX, 300), Point(4, 3), Point(0, 0), c.ticks);
    gauge->SetCueListener(&_cues);
    EXPECT_EQ(gauge->GetTicks(), c.usedTicks);
    gauge->Open();
    Run(400);
    EXPECT_EQ(_cues.Take(), (Cues{{CueGaugeOpened, 0}}));
    // A timer apart from the script's, reporting straight to this gauge. With an interval of 1 ms
    // even the round of 50 ms can tick before it ends.
    Timer timer(_stage->GetGameTime(), 7, _stage.get(), gauge);
    timer.Start(c.roundMs, 1);
    EXPECT_EQ(gauge->GetMsPerUnit(), c.msPerUnit);
    EXPECT_TRUE(testing_support::DebugLogContains(c.logged)) << c.logged;
    // This first frame takes nothing off the round. In the 50 ms case the next frame of 30 ms then
    // leaves 20, which the gauge shows as 20 units of 1 ms.
    Frame(1);
    Frame(static_cast<unsigned int>(c.roundMs - c.left));
    EXPECT_EQ(gauge->GetValue(), c.value);
    // One millisecond more than is left, so the round surely ends; the gauge drops to 0 and closes
    // on its own.
    Frame(static_cast<unsigned int>(c.left + 1));
    EXPECT_EQ(gauge->GetValue(), 0);
    EXPECT_FALSE(timer.Started());
    Run(400);
    EXPECT_EQ(_cues.Take(), (Cues{{CueGaugeClosed, 0}}));
}

// With one unit for 5000 ms, 2000 left is less than a whole unit and shows 0. With 60 units for 50
// ms the division gives 0, which could not be divided by later, so 1 ms is used.
INSTANTIATE_TEST_SUITE_P(
    BadConfigurations, GaugeArithmeticTest,
    ::testing::Values(ArithmeticCase{"NoTicks", 0, 5000, 1, 5000, "has 0 ticks; 1 is used", 2000, 0},
                      ArithmeticCase{"NegativeTicks", -4, 5000, 1, 5000, "has -4 ticks; 1 is used", 2000, 0},
                      ArithmeticCase{"RoundShorterThanTheGauge", Ticks, 50, Ticks, 1, "less than 1 ms each; 1 is used",
                                     20, 20}),
    testing_support::CaseNamed());

// A gauge without its pictures shows nothing, says so once, and still opens, fills and closes.
TEST_F(TimerGaugeTest, AGaugeWithoutItsPicturesSaysSoOnceAndStillCues)
{
    // Covers both ways of lacking a picture: the tongue is an Image whose file does not exist,
    // while the gauge strip and the eye are null.
    auto* missing = new Image("images/none.bmp", nullptr);
    auto* gauge = new TimerGauge(_cast, nullptr, missing, nullptr, Point(GaugeX, 300), Point(4, 3), Point(0, 0), Ticks);
    gauge->SetCueListener(&_cues);
    gauge->Open();
    Run(400);
    // Step 0 moves 2 units every 10 ms, so 60 units take 300 ms and fit into the run that follows.
    gauge->AnimateTo(Ticks, 0);
    Run(400);
    // A tick in the last seconds calls for the eye, which has no picture here.
    gauge->TimerTicked(7, 19999, 1);
    Run(50);
    gauge->Close();
    Run(400);
    EXPECT_EQ(_cues.Take(), (Cues{{CueGaugeOpened, 0}, {CueGaugeReached, Ticks}, {CueGaugeClosed, Ticks}}));
    int warnings = 0;
    for (const std::string& line : testing_support::DebugLogLines()) {
        warnings += line.find("The timer gauge has no") != std::string::npos ? 1 : 0;
    }
    // One line for each of the three pictures, however many frames were drawn without them.
    EXPECT_EQ(warnings, 3);
    // The gauge goes before the picture it was given, so it never holds a deleted one.
    delete gauge;
    delete missing;
}

// A strip shorter than the gauge's three frames shows its last frame for a shut gauge, never
// the open one again.
TEST_F(TimerGaugeTest, FramesBeyondAShortStripShowItsLastFrame)
{
    WriteGaugeStrip("short.bmp", 2, 100);
    auto* grid = new ImageResource("short.bmp", 2, 1, nullptr);
    grid->AllowImageDelete(true);
    auto* strip = new Image(grid, 0, 0);
    auto* gauge = new TimerGauge(_cast, strip, nullptr, nullptr, Point(GaugeX, 300), Point(0, 0), Point(0, 0), Ticks);
    // A new gauge is shut, which is frame 2; the strip ends at frame 1, so that one is shown.
    EXPECT_EQ(gauge->GetFrame(), 1);
    gauge->Open();
    Run(400);
    EXPECT_EQ(gauge->GetFrame(), 0);
    gauge->Close();
    Run(400);
    // The gauge's own state still says shut, while the frame drawn is limited to the strip. Code
    // that asks for the state must use GetGaugeFrame.
    EXPECT_EQ(gauge->GetGaugeFrame(), TimerGauge::FrameShut);
    EXPECT_EQ(gauge->GetFrame(), 1);
    delete gauge;
    delete strip;
}

// The tongue slides out of the frame's left edge: a full gauge fills the window, half a gauge
// half of it, and what lies left of the gauge is clipped away, as is the eye past its right edge.
TEST_F(TimerGaugeTest, TheTongueAndTheEyeAreDrawnClippedToTheGauge)
{
    // Each look is painted over the whole screen, so nothing but the gauge's own clip keeps
    // the tongue inside it.
    auto windowPattern = [this] {
        _stage->RepaintAll(false);
        Frame(10);
        std::string row;
        // Reads one row from x = 80 to 165: 20 pixels left of the gauge, 4 of its edge, the 60 of
        // the window and 2 beyond. The eye begins at 168 and stays out of the row.
        for (int x = GaugeX - 20; x < GaugeX + WindowRight + 3; ++x) {
            const Color c = ScreenAt(x, GaugeY + WindowY);
            // Green is the tongue, a dot the backdrop, and x stands for anything else, here the
            // grey of the frame.
            row += ColorsNear(c, Green, 2) ? 'g' : ColorsNear(c, Backdrop, 2) ? '.' : 'x';
        }
        return row;
    };
    const std::string left(20, '.');
    const std::string frameEdge(WindowLeft, 'x');
    const int window = WindowRight - WindowLeft + 1;

    // The value is full while the gauge is shut, so a missing tongue is due to the state and not
    // to an empty gauge. The same value then fills the window once the gauge is open.
    _gauge->SetValue(Ticks);
    Frame(10);
    EXPECT_EQ(windowPattern(), left + frameEdge + std::string(window, '.') + "xx") << "a shut gauge draws no tongue";

    OpenFully();
    Frame(10);
    EXPECT_EQ(windowPattern(), left + frameEdge + std::string(window, 'g') + "xx");
    // At 30 units the tongue reaches from x = 74 to 133. The part left of 100 must be clipped
    // away, and the four pixels under the frame's edge must be covered by the frame, or the
    // pattern would show green there.
    _gauge->SetValue(Ticks / 2);
    Frame(10);
    EXPECT_EQ(windowPattern(), left + frameEdge + std::string(window / 2, 'g') + std::string(window / 2, '.') + "xx");
    _gauge->SetValue(0);
    Frame(10);
    EXPECT_EQ(windowPattern(), left + frameEdge + std::string(window, '.') + "xx");

    // The tick is sent by hand, so no timer has to run down to its last seconds.
    _gauge->TimerTicked(OrvanScript::RoundTimerId, 19999, 1);
    Frame(10);
    EXPECT_TRUE(ColorsNear(ScreenAt(EyeX + 1, EyeY + 2), Red, 2));
    // The last column inside the gauge, x = 171, still shows the eye. The eye's picture goes on to
    // 175, so the backdrop at 172 proves the clip.
    EXPECT_TRUE(ColorsNear(ScreenAt(GaugeX + FrameW - 1, EyeY + 2), Red, 2));
    EXPECT_TRUE(ColorsNear(ScreenAt(GaugeX + FrameW, EyeY + 2), Backdrop, 2)) << "the eye is clipped to the gauge";
    _gauge->TimerTicked(OrvanScript::RoundTimerId, 19499, 1);
    Frame(10);
    EXPECT_FALSE(ColorsNear(ScreenAt(EyeX + 1, EyeY + 2), Red, 2));
}

} // namespace
