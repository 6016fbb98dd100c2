/*
 * Puts a statue and its eyes on a stage with a real cast and game script, moves a fake clock on
 * frame by frame, and checks what is visible, which sounds start and which script states run. The
 * fixture writes its own pictures, sounds and configuration, so the expected pixels and times
 * follow from known numbers. A test picks a level, makes the statue or the eyes, starts an
 * animation and then advances time through Frame, Run or RunUntil, which also collect the sounds.
 * Random draws come from a scripted queue, and subclasses of the script and the statue note states
 * and pieces with their game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/app/Framework.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/GameTime.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/stage/StageListeners.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"
#include "game/flow/Statue.h"
#include "game/flow/StatueEyes.h"
#include "tests/support/AppStageSupport.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using testing_support::ColorsNear;
using testing_support::DebugLogContains;
using testing_support::PixelAt;
using testing_support::WriteFile;

namespace {

// WriteGameConfig repeats the positions, alphas, frame count and eye speed below as digits in its
// text, so a change here needs the same change there.
constexpr int PieceW = 40;
constexpr int PieceH = 50;
constexpr int EyeFrames = 4;
constexpr int EyeW = 20;
constexpr int EyeH = 10;
const Point StatuePos(100, 300);
const Point EyesPos(110, 310);
constexpr int StatueAlpha = 200;
constexpr int GlowLow = 40;
constexpr int GlowHigh = 110;
constexpr int EyeSpeed = 100;

// No block, piece or background is painted in this colour, so a pixel that turns clear must belong
// to a border.
const Color Key(255, 0, 255);
const Color BackgroundColour(20, 40, 60);
// Piece n is painted in PieceColours[n].
const Color PieceColours[] = {Color(200, 30, 30), Color(30, 200, 30), Color(30, 30, 200)};

// Takes over the surface and frees it after saving, which lets a caller pass NewPicture's result
// straight in; s must not be used afterwards.
void WriteSurface(SDL_Surface* s, const std::string& path)
{
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

SDL_Surface* NewPicture(int w, int h, const Color& fill)
{
    // There is no alpha mask, so the pictures carry no transparency of their own and a clear
    // border has to come from the colour key.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, fill.r, fill.g, fill.b));
    return s;
}

// A statue piece: a block of its colour inside a keyed border four pixels wide.
void WritePiece(const std::string& path, const Color& colour)
{
    SDL_Surface* s = NewPicture(PieceW, PieceH, Key);
    // The block covers x 4 to 35 and y 4 to 45, so the tests' pixel at (20, 25) lies in the colour
    // and the one at (1, 1) in the border.
    SDL_Rect inner{4, 4, PieceW - 8, PieceH - 8};
    SDL_FillRect(s, &inner, SDL_MapRGB(s->format, colour.r, colour.g, colour.b));
    WriteSurface(s, path);
}

// Eye frames side by side, each a keyed border round a block whose brightness is its number.
void WriteEyes(const std::string& path)
{
    SDL_Surface* s = NewPicture(EyeW * EyeFrames, EyeH, Key);
    for (int f = 0; f < EyeFrames; ++f) {
        // Frame f starts at x = 20 * f: the block of frame 2 begins at 42 and is 16 wide, leaving
        // two keyed pixels on either side.
        SDL_Rect inner{static_cast<Sint16>(f * EyeW + 2), 2, EyeW - 4, EyeH - 4};
        // The last frame gives 60 * 3 = 180; a strip of more than five frames would overflow the
        // byte.
        const Uint8 v = static_cast<Uint8>(60 * f);
        SDL_FillRect(s, &inner, SDL_MapRGB(s->format, v, v, 0));
    }
    WriteSurface(s, path);
}

// Writes into the current directory. It has to run before the script loads its resources and
// creates its game objects.
void WriteGameConfig()
{
    std::filesystem::create_directories("images");
    std::filesystem::create_directories("cfg");
    WriteSurface(NewPicture(800, 600, BackgroundColour), "images/back.bmp");
    for (int n = 0; n < 3; ++n) {
        WritePiece("images/piece" + std::to_string(n) + ".bmp", PieceColours[n]);
    }
    WriteEyes("images/eyes.bmp");
    testing_support::WriteWav("tune.wav", 200, 300);
    std::string text;
    // Each level gets the same settings, so a test can switch level and keep its positions and
    // times.
    for (int level = 1; level <= OrvanConfigFile::MaxLevels; ++level) {
        text += "[level" + std::to_string(level) + "]\r\nimg=images/back.bmp\r\n"
                "statuepos=100,300\r\nstatuealpha=200\r\nstatueplayingalphastart=40\r\n"
                "statueplayingalphaend=110\r\nstatueeyesimg=images/eyes.bmp\r\nstatueeyesframes=4\r\n"
                "statueeyespos=110,310\r\nstatueeyesanimspeed=100\r\nstatueeyessequence=0120\r\n"
                "statueeyessoundframe=2\r\n";
        // The sequences for cycles 2 to 5 go to the last level alone. They all differ from each
        // other and from the first, "0120", so the text itself tells which cycle was chosen.
        if (level == OrvanConfigFile::MaxLevels) {
            text += "statueeyessequence2=22\r\nstatueeyessequence3=333\r\nstatueeyessequence4=1111\r\n"
                    "statueeyessequence5=12121\r\n";
        }
    }
    text += "[music]\r\nAU_ENDROUND_MUSIC=tune.wav\r\n";
    WriteFile("cfg/orvan.cfg", text);
}

// Gives twelve names: five that end in the level's number and seven fixed ones for levels 3 and 5.
// The fixed ones are in the list at each level, so a sound that starts on the wrong level is heard
// too.
std::vector<std::string> StatueSounds(int level)
{
    std::vector<std::string> names;
    for (const char* kind : {"AMB", "FLASH", "FLICKER", "PUNCTUATE", "WIN"}) {
        names.push_back("AU_STATUE_" + std::string(kind) + std::to_string(level));
    }
    names.push_back("AU_STATUE_WIN3_CRACKLE");
    names.push_back("AU_STATUE_WIN3_FLARE");
    for (int cycle = 1; cycle <= 5; ++cycle) {
        names.push_back("AU_STATUE_WIN5_" + std::to_string(cycle));
    }
    return names;
}

// The application with scripted random numbers: each draw takes the next answer (the lower
// bound when none is left) and is remembered with its bounds.
class GameFramework : public Framework {
public:
    // Gives 0 until the fixture has set script, so a call made while the application is still
    // opening does no harm.
    int LoadGameResources(bool slow) override { return script ? script->LoadGameResources(slow) : 0; }
    int RandInt(int a, int b) override
    {
        // Noted before an answer is chosen, so draws that fall back to the lower bound are counted
        // as well. An answer is returned as it stands, without a check against a and b.
        draws.push_back({a, b});
        if (answers.empty()) {
            return a;
        }
        const int v = answers.front();
        answers.pop_front();
        return v;
    }
    // Borrowed; the fixture owns the script.
    OrvanScript* script = nullptr;
    std::deque<int> answers;
    std::vector<std::pair<int, int>> draws;
};

// The game script, recording the states it runs and when.
class RecordingScript : public OrvanScript {
public:
    using OrvanScript::OrvanScript;
    void DoState(int state) override
    {
        // Noted before the base class acts, so the order holds even if the state's own work leads
        // to another one.
        ran.push_back({state, static_cast<unsigned int>(GetClock()->Time())});
        OrvanScript::DoState(state);
    }
    // When the script last ran state, or -1.
    long long RanAt(int state) const
    {
        // Searched from the newest entry, so a state that ran twice gives its later time. The
        // wider return type holds every unsigned time besides the -1.
        for (auto it = ran.rbegin(); it != ran.rend(); ++it) {
            if (it->first == state) {
                return it->second;
            }
        }
        return -1;
    }
    std::vector<std::pair<int, unsigned int>> ran;
};

// A statue that remembers which of its pieces it was given to show, and when.
class RecordingStatue : public Statue {
public:
    using Statue::Statue;
    void SetImage(Image* image) override
    {
        // Pieces are matched by pointer, so an image that was not added to the statue first leaves
        // no entry.
        for (int i = 0; i < GetPieceCount(); ++i) {
            if (GetPiece(i) == image) {
                shown.push_back({i, GetCurrentTime()});
            }
        }
        Statue::SetImage(image);
    }
    std::vector<std::pair<int, unsigned int>> shown;
};

// The game script on a stage of the dummy screen with the configuration above, as the round
// screen has it: the statue and its eyes find the script through the application.
class StatueTest : public stage_support::AppStageTest<GameFramework> {
protected:
    void SetUp() override
    {
        AppStageTest::SetUp();
        OpenApp();
        // A failed assertion inside OpenApp returns from that function alone; without this check
        // the set-up would go on with no application.
        if (HasFatalFailure()) {
            return;
        }
        WriteGameConfig();
        OpenStage();
        _script = std::make_unique<RecordingScript>(_app.get(), _stage->GetGameTime());
        // The switch belongs to the class and not to one file, so it is set before the script
        // loads anything.
        ConfigFile::TurnEncryption(false);
        _app->script = _script.get();
        _app->SetScript(_script.get());
        _stage->SetCast(_cast);
        _stage->SetScript(_script.get());
        ASSERT_EQ(_script->LoadGameResources(false), 1);
        ASSERT_TRUE(_script->CreateGameObjects());
        // Both pointers are borrowed from the script and end with it. They are read after
        // CreateGameObjects has succeeded.
        _logic = _script->_logic;
        _config = _script->_config;
        _script->ChangeState(OrvanScript::GameStatePlay);
        // The level is chosen before the first frame, so the frame below already finds a level's
        // data and has its sounds collected.
        UseLevel(1);
        Frame(10);
    }

    void TearDown() override
    {
        // The script was built on the application and the stage's clock, so it goes before the
        // base class takes those down. SetUp can end early, which is why the application is tested
        // for null.
        _script.reset();
        if (_app) {
            _app->SetScript(nullptr);
        }
        AppStageTest::TearDown();
    }

    // The model on this level and cycle, with the level's sounds to hear.
    void UseLevel(int level, int cycle = 1)
    {
        _logic->_level = level;
        _logic->_cycle = cycle;
        // Cleared first, so a level number missing from the configuration trips the assertion
        // below instead of leaving the former level in place.
        _logic->_levelInfo = nullptr;
        for (LevelInfo* info : _config->_levels) {
            if (info->_number == level) {
                _logic->_levelInfo = info;
            }
        }
        ASSERT_NE(_logic->_levelInfo, nullptr);
        // Assigning alone would build the new set while the old one still exists; the reset makes
        // sure the old one is gone first.
        _sounds.reset();
        _sounds = std::make_unique<testing_support::NamedSounds>(StatueSounds(level));
        _heard.clear();
    }
    // This is the configuration's own object, so a test's edits reach the statue and eyes. Make
    // them after UseLevel, which may switch to another one, and before the animation starts.
    LevelInfo& Level() { return *_logic->_levelInfo; }

    // A piece as the script loads one: a one-frame grid its image deletes.
    static Image* LoadPiece(int n)
    {
        auto* grid = new ImageResource("images/piece" + std::to_string(n) + ".bmp", 1, 1, nullptr);
        grid->AllowImageDelete(true);
        return new Image(grid, 0, 0);
    }

    // The statue with this many pieces, showing the last, as the board set-up leaves it.
    template <class T = Statue>
    T* MakeStatue(int pieces)
    {
        // Not deleted here: the cast takes the statue in and deletes it with the game.
        auto* statue = new T(_app.get(), _cast, _config, _logic);
        for (int n = 0; n < pieces; ++n) {
            statue->AddImage(LoadPiece(n));
        }
        // With no pieces the statue is left without an image, which the test of a missing picture
        // relies on.
        if (pieces > 0) {
            statue->SetImage(statue->GetPiece(pieces - 1));
        }
        // Starting at 0 means that any later alpha comes from the animation or from the test
        // itself.
        statue->SetAlpha(0);
        // The script has to know the statue, since its DestroyGame clears this pointer along with
        // the others.
        _script->_statue = statue;
        return statue;
    }

    // The eyes with the strip the script cuts from "statueeyesimg", as the script shows them.
    StatueEyes* MakeEyes(bool withImage = true)
    {
        auto* eyes = new StatueEyes(_app.get(), _cast, _config, _logic);
        if (withImage) {
            auto* grid = new ImageResource("images/eyes.bmp", EyeFrames, 1, nullptr);
            grid->AllowImageDelete(true);
            // The script keeps the image and the eyes merely show it, so it is the script that
            // deletes it at the end of a game.
            _script->_eyesImage = new Image(grid, 0, 0);
            eyes->SetImage(_script->_eyesImage);
        }
        eyes->SetAlpha(0);
        _script->_statueEyes = eyes;
        return eyes;
    }

    unsigned int Now() { return static_cast<unsigned int>(_stage->GetGameTime()->Time()); }

    // Moves the clock on by ms and runs one frame; every sound that started is heard once.
    void Frame(unsigned int ms)
    {
        // The clock moves before the stage runs, so the frame sees the new time. Sounds are taken
        // straight after, which dates each one to the frame that started it.
        _ticks.Advance(ms);
        _stage->DoIt();
        if (_sounds) {
            for (const std::string& name : _sounds->Take()) {
                _heard.push_back({name, Now()});
            }
        }
    }
    void Run(unsigned int ms, unsigned int step = 1)
    {
        // A step that does not divide ms runs over: Run(10, 3) makes four frames and moves the
        // clock by 12. The step must be above zero or the loop does not end.
        for (unsigned int passed = 0; passed < ms; passed += step) {
            Frame(step);
        }
    }
    // Frames of 1 ms until done holds; false when it did not within ms.
    bool RunUntil(const std::function<bool()>& done, unsigned int ms)
    {
        // The condition is asked before each frame and once more at the end, so one that already
        // holds costs no time and one met in the last millisecond still counts.
        for (unsigned int passed = 0; passed < ms && !done(); ++passed) {
            Frame(1);
        }
        return done();
    }
    // Looks through the whole record, which is not cleared during a test, so an earlier run of the
    // state counts as well.
    bool ScriptRan(int state) { return _script->RanAt(state) >= 0; }

    std::vector<std::string> Heard() const
    {
        std::vector<std::string> out;
        for (const auto& [name, at] : _heard) {
            out.push_back(name);
        }
        return out;
    }
    int HeardCount(const std::string& name) const
    {
        // Whole names are compared, so counting "AU_STATUE_WIN3" leaves out
        // "AU_STATUE_WIN3_FLARE".
        const std::vector<std::string> all = Heard();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }

    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<RecordingScript> _script;
    std::vector<std::pair<std::string, unsigned int>> _heard;
    OrvanGameLogic* _logic = nullptr;
    OrvanConfigFile* _config = nullptr;
};

// The eyes' visible frame, -1 while hidden.
int Shown(StatueEyes* eyes)
{
    // A 0 in a sequence comes out as -1 here, because that digit hides the eyes for a step instead
    // of showing frame 0.
    return eyes->IsVisible() ? eyes->GetFrame() : -1;
}

} // namespace

TEST_F(StatueTest, TheRewardFlickersTheNewPieceInAndHandsOnToTheScriptAfterItsFadesAndDelays)
{
    _script->BuildBackground(false);
    Statue* statue = MakeStatue(2);
    statue->StartReward();
    Frame(1);
    // Step 1 has run; step 2 waits.
    ASSERT_EQ(statue->GetNextState(), Statue::StepRewardFirstFade);
    // Taken after the frame that ran step 1, so that frame is not part of the time measured below.
    const unsigned int start = Now();
    EXPECT_TRUE(statue->IsVisible());
    int brightest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The statue ends at alpha 255, so the maximum is kept to the flickering steps;
            // otherwise the final value would hide the level's limit of 200.
            if (statue->GetState() >= Statue::StepRewardStart && statue->GetState() < Statue::StepRewardEnd) {
                brightest = std::max(brightest, statue->GetAlpha());
            }
            return ScriptRan(OrvanScript::GameStateBonusDone);
        },
        5000));
    // 3520 ms of fades and delays, and a 1 ms frame for each of the 25 steps that follow a
    // fade's cue at once and for the script's own step.
    const long long took = _script->RanAt(OrvanScript::GameStateBonusDone) - start;
    EXPECT_EQ(took, 3520 + 25 + 1);
    EXPECT_EQ(brightest, StatueAlpha);
    EXPECT_EQ(statue->GetAlpha(), 255);
    EXPECT_TRUE(statue->IsVisible());
    EXPECT_EQ(statue->GetState(), Statue::StepIdle);

    const std::vector<std::string> heard = Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "AU_STATUE_AMB1");
    EXPECT_EQ(heard.back(), "AU_STATUE_PUNCTUATE1");
    EXPECT_EQ(HeardCount("AU_STATUE_FLASH1"), 1);
    EXPECT_EQ(HeardCount("AU_STATUE_FLICKER1"), 13);
    // One AMB, one FLASH, 13 FLICKER and one PUNCTUATE make 16, so no other statue sound was
    // heard.
    EXPECT_EQ(heard.size(), 16u);

    // At rest the newest piece stands in full; its keyed border shows the background.
    Frame(1);
    EXPECT_TRUE(ColorsNear(PixelAt(_screen, StatuePos.x + 20, StatuePos.y + 25), PieceColours[1], 2));
    EXPECT_TRUE(ColorsNear(PixelAt(_screen, StatuePos.x + 1, StatuePos.y + 1), BackgroundColour, 2));
}

TEST_F(StatueTest, AFadedStatueBlendsOverTheBackgroundAndItsKeyStaysClear)
{
    _script->BuildBackground(false);
    Statue* statue = MakeStatue(1);
    statue->Show();
    statue->SetAlpha(128);
    Frame(1);
    const Color& piece = PieceColours[0];
    // Alpha 128 is about half, so each channel is the mean of piece and background: red (200 + 20)
    // / 2 = 110, green (30 + 40) / 2 = 35, blue (30 + 60) / 2 = 45. The tolerance of 3 covers 128
    // / 255 being slightly above a half.
    const Color blend(static_cast<Uint8>((piece.r + BackgroundColour.r) / 2),
                      static_cast<Uint8>((piece.g + BackgroundColour.g) / 2),
                      static_cast<Uint8>((piece.b + BackgroundColour.b) / 2));
    EXPECT_TRUE(ColorsNear(PixelAt(_screen, StatuePos.x + 20, StatuePos.y + 25), blend, 3));
    EXPECT_TRUE(ColorsNear(PixelAt(_screen, StatuePos.x + 1, StatuePos.y + 1), BackgroundColour, 2));
}

TEST_F(StatueTest, TheBackgroundCarriesThePreviousPieceKeyedAtTheStatuesPlace)
{
    _script->BuildBackground(false);
    ASSERT_NE(_script->_background, nullptr);
    SDL_Surface* plain = _script->_background->GetCanvas()->GetSurface();
    EXPECT_TRUE(ColorsNear(PixelAt(plain, StatuePos.x + 20, StatuePos.y + 25), BackgroundColour, 2))
        << "nothing is stamped without a previous piece";

    Statue* statue = MakeStatue(2);
    // The two pieces differ in colour, so the check below also shows that the previous one is
    // stamped and not the current one.
    _script->_previousPiece = statue->GetPiece(0);
    _script->_currentPiece = statue->GetPiece(1);
    _script->BuildBackground(false);
    ASSERT_EQ(_cast->GetBackground(), _script->_background);
    // Asked for again instead of reusing plain, since a rebuild may replace the background and its
    // surface.
    SDL_Surface* stamped = _script->_background->GetCanvas()->GetSurface();
    EXPECT_TRUE(ColorsNear(PixelAt(stamped, StatuePos.x + 20, StatuePos.y + 25), PieceColours[0], 2));
    EXPECT_TRUE(ColorsNear(PixelAt(stamped, StatuePos.x + 1, StatuePos.y + 1), BackgroundColour, 2));
    // One pixel left of the statue's place, which would show the stamp or its border if it were
    // put down too far left.
    EXPECT_TRUE(ColorsNear(PixelAt(stamped, StatuePos.x - 1, StatuePos.y + 25), BackgroundColour, 2));
}

TEST_F(StatueTest, TheWinRunShowsThePiecesBackwardsThenForwardsAndTheEyesFollowASecondLater)
{
    auto* statue = MakeStatue<RecordingStatue>(3);
    // MakeStatue has already shown the last piece once; that entry is not part of the win run.
    statue->shown.clear();
    statue->StartWin();
    Frame(1);
    const unsigned int start = Now();
    ASSERT_TRUE(RunUntil([&] { return ScriptRan(OrvanScript::GameStateStatueEyes); }, 5000));
    EXPECT_EQ(statue->GetAlpha(), 255);

    std::vector<int> order;
    for (const auto& [piece, at] : statue->shown) {
        order.push_back(piece);
    }
    // Counted from start, piece 2 comes at about 1000 ms, piece 1 at 1150, piece 0 at 1300 and
    // again at 1450, piece 1 at 1600 and piece 2 at 1750. The script's state follows at about
    // 2900.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0, 0, 1, 2}));
    ASSERT_EQ(statue->shown.size(), 6u);
    EXPECT_NEAR(static_cast<double>(statue->shown[0].second - start), 1000, 2);
    for (size_t i = 1; i < statue->shown.size(); ++i) {
        // The turn from the first piece back to it takes a frame more.
        EXPECT_NEAR(static_cast<double>(statue->shown[i].second - statue->shown[i - 1].second), 150, 2)
            << "piece " << i;
    }
    // The last piece stands its 150 ms, then the script is told to go on a second later.
    const long long reported = _script->RanAt(OrvanScript::GameStateStatueEyes);
    EXPECT_NEAR(static_cast<double>(reported - statue->shown.back().second), 150 + 1000, 3);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"AU_STATUE_AMB1", "AU_STATUE_AMB1"}));
}

// Without pieces there is nothing to run through: the eyes come at once rather than after a
// win run of nothing.
TEST_F(StatueTest, AWinRunWithoutPiecesHandsOnToTheEyesAtOnce)
{
    // Starts with two pieces, so that clearing them has an image to drop and a statue to hide.
    Statue* statue = MakeStatue(2);
    statue->ClearImages();
    EXPECT_EQ(statue->GetPieceCount(), 0);
    EXPECT_EQ(statue->GetImage(), nullptr);
    EXPECT_FALSE(statue->IsVisible());
    statue->StartWin();
    // Two frames are 2 ms, while a normal win run waits about 1000 ms before its first piece.
    Frame(1);
    Frame(1);
    EXPECT_TRUE(ScriptRan(OrvanScript::GameStateStatueEyes));
    EXPECT_EQ(statue->GetState(), Statue::StepIdle);
    EXPECT_TRUE(DebugLogContains("the statue has no pieces"));
}

TEST_F(StatueTest, InHighDetailTheStatueGlowsInAndOutBetweenTheLevelsAlphas)
{
    Statue* statue = MakeStatue(1);
    // alpha, fade in, fade out, rest
    _app->answers = {90, 1200, 1100, 600};
    statue->StartRandomAnimations();
    Frame(1);
    Frame(1);
    const unsigned int start = Now();
    EXPECT_TRUE(statue->IsVisible());
    EXPECT_EQ(statue->GetAlpha(), 0);
    Run(600);
    // Half of the 1200 ms fade to 90 has passed, hence 45.
    EXPECT_NEAR(statue->GetAlpha(), 45, 2);
    Run(600);
    EXPECT_EQ(statue->GetAlpha(), 90);
    // 200 ms at the top, then the fade out.
    Run(200);
    EXPECT_EQ(statue->GetAlpha(), 90);
    ASSERT_TRUE(RunUntil([&] { return statue->GetAlpha() == 0; }, 1200));
    EXPECT_NEAR(static_cast<double>(Now() - start), 1200 + 200 + 1100, 4);
    Run(590);
    // 590 ms of the 600 ms rest have passed here. The 20 ms that follow go past its end and start
    // the next glow.
    EXPECT_EQ(_app->draws.size(), 4u) << "the next glow waits for its rest";
    Run(20);
    ASSERT_EQ(_app->draws.size(), 6u);
    // The last two draws belong to the second glow. The four answers are used up by then, so it
    // gets the lower bounds, 40 and 1000. Its fade-out and rest are not drawn yet, just as the
    // first glow drew them later.
    EXPECT_EQ(_app->draws, (std::vector<std::pair<int, int>>{
                               {GlowLow, GlowHigh}, {1000, 1500}, {1000, 1500}, {500, 700}, {GlowLow, GlowHigh}, {1000, 1500}}));
}

TEST_F(StatueTest, InLowDetailTheStatueStaysHiddenAndStartsGlowingWithinASecondOfHighDetail)
{
    _app->_highDetail = false;
    Statue* statue = MakeStatue(1);
    // Made visible first, so being hidden later is the doing of the low detail setting and not the
    // state it started in.
    statue->Show();
    statue->StartRandomAnimations();
    Run(3500, 5);
    EXPECT_FALSE(statue->IsVisible());
    EXPECT_TRUE(_app->draws.empty());

    _app->_highDetail = true;
    _app->answers = {100, 1000};
    // The limit is the second named in the test plus one 5 ms frame. Fading is asked for too, so a
    // statue that is merely visible does not pass.
    ASSERT_TRUE(RunUntil([&] { return statue->IsVisible() && statue->Fading(); }, 1005));
    EXPECT_EQ(_app->draws.size(), 2u);
}

TEST_F(StatueTest, StoppedTheStatueFadesOutHidesAndALateCueStartsNothing)
{
    Statue* statue = MakeStatue(1);
    _app->answers = {100, 1000};
    statue->StartRandomAnimations();
    Run(400);
    ASSERT_GT(statue->GetAlpha(), 0);
    statue->StopAnimations();
    EXPECT_TRUE(statue->_stopped);
    EXPECT_EQ(statue->GetState(), Statue::StepIdle);
    // The fade-out lasts about 500 ms: the statue is still there after 495 and gone after 505.
    Run(495);
    EXPECT_TRUE(statue->IsVisible());
    Run(10);
    EXPECT_FALSE(statue->IsVisible());
    EXPECT_EQ(statue->GetAlpha(), 0);

    const size_t draws = _app->draws.size();
    // Hands over by hand the cue that a fade sends when it ends, as if it arrived after the stop.
    // No draw, sound or step may follow from it.
    statue->Cue(statue, CueFadeEnded, 0);
    Run(3000, 5);
    EXPECT_EQ(statue->GetState(), Statue::StepIdle);
    EXPECT_FALSE(statue->IsVisible());
    EXPECT_EQ(_app->draws.size(), draws);
    EXPECT_TRUE(Heard().empty());
}

// A reward started while the stop's fade-out still runs must not be hidden by it half-way.
TEST_F(StatueTest, ARewardStartedDuringTheStopsFadeOutIsNotHiddenByIt)
{
    Statue* statue = MakeStatue(1);
    statue->Show();
    statue->SetAlpha(100);
    statue->StopAnimations();
    // About 400 ms of the stop's fade-out remain, so its end falls well inside the reward, which
    // takes about 3.5 seconds.
    Run(100);
    statue->StartReward();
    ASSERT_TRUE(RunUntil([&] { return ScriptRan(OrvanScript::GameStateBonusDone); }, 5000));
    EXPECT_TRUE(statue->IsVisible());
    EXPECT_EQ(statue->GetAlpha(), 255);
}

TEST_F(StatueTest, TheEyesPlayTheirSequenceOneStepAtATimeThenPunctuateAndAdvanceTheLevel)
{
    Level()._statueEyesSequence1 = "0120";
    StatueEyes* eyes = MakeEyes();
    EXPECT_EQ(eyes->GetX(), EyesPos.x);
    EXPECT_EQ(eyes->GetY(), EyesPos.y);
    eyes->StartWin();
    Frame(1);
    ASSERT_EQ(eyes->GetNextState(), StatueEyes::StepFrame);
    EXPECT_EQ(eyes->GetAlpha(), 255);
    // The first entry is taken before any step has run, so five entries stand for a sequence of
    // four digits. The eyes are hidden then and again for the leading 0.
    std::vector<int> frames = {Shown(eyes)};
    for (int step = 0; step < 4; ++step) {
        Run(EyeSpeed);
        frames.push_back(Shown(eyes));
    }
    EXPECT_EQ(frames, (std::vector<int>{-1, -1, 1, 2, -1}));
    EXPECT_FALSE(ScriptRan(OrvanScript::GameStateAdvanceLevel));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"AU_STATUE_WIN1"})) << "the sound frame is 2";
    // The last digit is held for its full 100 ms as well; the closing sound and the script's state
    // come after that.
    Run(EyeSpeed);
    Frame(1);
    EXPECT_EQ(Heard().back(), "AU_STATUE_PUNCTUATE1");
    EXPECT_TRUE(ScriptRan(OrvanScript::GameStateAdvanceLevel));
    EXPECT_EQ(eyes->GetState(), StatueEyes::StepIdle);
}

TEST_F(StatueTest, OnLevelThreeTheEyesFlareAtTheStartAndCrackleAtEveryFive)
{
    UseLevel(3);
    // Two fives give two crackles, the 0 a hidden step, and the 2 matches the sound frame set
    // below, so each sound has its own count to check.
    Level()._statueEyesSequence1 = "5025";
    Level()._statueEyesSoundFrame = 2;
    StatueEyes* eyes = MakeEyes();
    eyes->StartWin();
    ASSERT_TRUE(RunUntil([&] { return ScriptRan(OrvanScript::GameStateAdvanceLevel); }, 2000));
    // The strip has four frames: the fives show the last one.
    EXPECT_EQ(HeardCount("AU_STATUE_WIN3_FLARE"), 1);
    EXPECT_EQ(HeardCount("AU_STATUE_WIN3_CRACKLE"), 2);
    EXPECT_EQ(HeardCount("AU_STATUE_WIN3"), 1);
    // The first digit is a five too, so this also fixes that the flare comes before the first
    // crackle.
    EXPECT_EQ(Heard().front(), "AU_STATUE_WIN3_FLARE");
}

struct FinaleCase {
    int cycle;
    std::string sequence;
    std::string finale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FinaleCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FinaleCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "cycle", c.cycle, "sequence", c.sequence, "finale", c.finale);
}

class StatueFinaleTest : public StatueTest, public ::testing::WithParamInterface<FinaleCase> {};

TEST_P(StatueFinaleTest, OnTheLastLevelTheCyclesSequenceAndFinalePlayWithoutTheFrameSound)
{
    const FinaleCase& c = GetParam();
    // This has to be the last level, since its section alone holds the sequences for cycles 2 to
    // 5.
    UseLevel(5, c.cycle);
    // Frame 1 occurs in "0120", "1111" and "12121", so on another level these would start the
    // frame sound; here its count must stay 0.
    Level()._statueEyesSoundFrame = 1;
    StatueEyes* eyes = MakeEyes();
    eyes->StartWin();
    // The choice is made inside StartWin, before any frame has run.
    EXPECT_EQ(eyes->_sequence, c.sequence);
    EXPECT_TRUE(eyes->_finaleSoundPending);
    Frame(1);
    Run(EyeSpeed);
    EXPECT_EQ(Heard(), (std::vector<std::string>{c.finale})) << "at the first eye step";
    ASSERT_TRUE(RunUntil([&] { return ScriptRan(OrvanScript::GameStateAdvanceLevel); }, 2000));
    EXPECT_EQ(HeardCount(c.finale), 1);
    EXPECT_EQ(HeardCount("AU_STATUE_WIN5"), 0);
    EXPECT_EQ(Heard().back(), "AU_STATUE_PUNCTUATE5");
}

// Cycle 7 lies past the last sequence and gets the same text and finale as cycle 5.
INSTANTIATE_TEST_SUITE_P(Cycles, StatueFinaleTest,
                         ::testing::Values(FinaleCase{1, "0120", "AU_STATUE_WIN5_1"},
                                           FinaleCase{2, "22", "AU_STATUE_WIN5_2"},
                                           FinaleCase{3, "333", "AU_STATUE_WIN5_3"},
                                           FinaleCase{4, "1111", "AU_STATUE_WIN5_4"},
                                           FinaleCase{5, "12121", "AU_STATUE_WIN5_5"},
                                           FinaleCase{7, "12121", "AU_STATUE_WIN5_5"}),
                         [](const ::testing::TestParamInfo<FinaleCase>& info) {
                             // Test names have to be unique and free of spaces or punctuation; the
                             // cycle numbers differ, so they serve.
                             return "Cycle" + std::to_string(info.param.cycle);
                         });

TEST_F(StatueTest, WhilePausedTheStepsWaitAndGoOnOnceThePauseEnds)
{
    Statue* statue = MakeStatue(1);
    Level()._statueEyesSequence1 = "11";
    StatueEyes* eyes = MakeEyes();
    statue->StartReward();
    eyes->StartWin();
    // Lets both first steps run, so the pause begins with a second step waiting in the statue and
    // in the eyes.
    Frame(1);
    _script->_paused = true;
    Run(2000, 5);
    EXPECT_EQ(statue->GetState(), Statue::StepRewardFirstFade);
    EXPECT_EQ(statue->GetAlpha(), 0);
    EXPECT_EQ(eyes->_stepIndex, 0);
    EXPECT_FALSE(eyes->IsVisible());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"AU_STATUE_AMB1"}));

    _script->_paused = false;
    Run(100);
    EXPECT_EQ(HeardCount("AU_STATUE_FLASH1"), 1);
    // With the sequence "11" a second step could have followed, so an index of 1 shows that the
    // long pause is not made up for with extra steps.
    EXPECT_EQ(eyes->_stepIndex, 1);
    EXPECT_TRUE(eyes->IsVisible());
}

TEST_F(StatueTest, AStatueWithoutAPictureLogsAndTheRoundGoesOnWithoutItsReward)
{
    Statue* statue = MakeStatue(0);
    statue->StartRandomAnimations();
    EXPECT_TRUE(DebugLogContains("StartRandomAnimations _img was NULL - cannot start the statue animations"));
    statue->StartReward();
    EXPECT_TRUE(DebugLogContains("StartReward _img was NULL - cannot start the statue animations"));
    // The script still gets its state although no reward is shown; a round waiting for it would
    // otherwise stay where it is.
    Frame(1);
    Frame(1);
    EXPECT_TRUE(ScriptRan(OrvanScript::GameStateBonusDone));
    EXPECT_EQ(statue->GetState(), Statue::StepIdle);
    EXPECT_TRUE(Heard().empty());
}

// One way in which the eyes' data can be unusable or odd. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct BrokenEyesCase {
    std::string name;
    bool image;
    std::string sequence;
    int speed;
    // The frames of the steps, -1 hidden; empty when the eyes end at once.
    std::vector<int> frames;
};

void PrintTo(const BrokenEyesCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "image", c.image, "sequence", c.sequence, "speed", c.speed,
                                 "frames", c.frames);
}

class StatueEyesFaultTest : public StatueTest, public ::testing::WithParamInterface<BrokenEyesCase> {};

TEST_P(StatueEyesFaultTest, EyesThatCannotPlayTheirSequenceStillAdvanceTheLevel)
{
    const BrokenEyesCase& c = GetParam();
    Level()._statueEyesSequence1 = c.sequence;
    Level()._statueEyesAnimSpeed = c.speed;
    StatueEyes* eyes = MakeEyes(c.image);
    eyes->StartWin();
    Frame(1);
    std::vector<int> frames;
    // A speed of 0 is played at one step per millisecond, so the loop has to advance by at least
    // 1.
    const int step = std::max(c.speed, 1);
    // With an empty list no step is run or compared, and such a case rests on the level advancing
    // below.
    for (size_t i = 0; i < c.frames.size(); ++i) {
        Run(static_cast<unsigned int>(step));
        frames.push_back(Shown(eyes));
    }
    EXPECT_EQ(frames, c.frames);
    ASSERT_TRUE(RunUntil([&] { return ScriptRan(OrvanScript::GameStateAdvanceLevel); }, 500));
}

// A sequence of just "0" counts as none, unlike a 0 among other digits. In "9x3" the 9 is held to
// the last frame, 3, the x hides the eyes and the 3 shows frame 3.
INSTANTIATE_TEST_SUITE_P(
    Faults, StatueEyesFaultTest,
    ::testing::Values(BrokenEyesCase{"NoImage", false, "0120", EyeSpeed, {}},
                      BrokenEyesCase{"NoSequence", true, "0", EyeSpeed, {}},
                      BrokenEyesCase{"EmptySequence", true, "", EyeSpeed, {}},
                      BrokenEyesCase{"DigitsPastTheStripAndOtherCharacters", true, "9x3", EyeSpeed,
                                     {EyeFrames - 1, -1, 3}},
                      BrokenEyesCase{"NoSpeed", true, "12", 0, {1, 2}}),
    [](const ::testing::TestParamInfo<BrokenEyesCase>& info) { return info.param.name; });

// The cast deletes the members at the end of a game; a step they had pending never runs and
// the eyes never show the frames the script deletes.
TEST_F(StatueTest, TheGamesTeardownTakesTheStatueAndEyesWithTheirPendingSteps)
{
    Statue* statue = MakeStatue(3);
    // Both point at pieces the statue holds, so they would dangle if the teardown left them set.
    _script->_previousPiece = statue->GetPiece(1);
    _script->_currentPiece = statue->GetPiece(2);
    StatueEyes* eyes = MakeEyes();
    statue->StartReward();
    eyes->StartWin();
    // Stops midway: the reward needs about 3.5 seconds and the eyes' four steps more than 400 ms,
    // so both still have a step pending.
    Run(300);
    ASSERT_TRUE(_cast->Contains(statue));
    ASSERT_TRUE(_cast->Contains(eyes));
    const size_t ran = _script->ran.size();

    _script->DestroyGame();
    EXPECT_EQ(_script->_statue, nullptr);
    EXPECT_EQ(_script->_statueEyes, nullptr);
    EXPECT_EQ(_script->_previousPiece, nullptr);
    EXPECT_EQ(_script->_currentPiece, nullptr);
    EXPECT_EQ(_script->_eyesImage, nullptr);
    EXPECT_EQ(_cast->Size(), 0);
    // Drains sounds not yet collected, so whatever is heard after this began after the teardown.
    _sounds->Take();
    _heard.clear();
    // Longer than either animation would have taken, so any step that survived would have run and
    // reported to the script by now.
    Run(5000, 5);
    EXPECT_EQ(_script->ran.size(), ran);
    EXPECT_TRUE(Heard().empty());
}
