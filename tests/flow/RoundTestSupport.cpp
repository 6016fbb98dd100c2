/*
 * Drives the game script in place of a player and a real clock: it prepares the files, builds
 * application, stage and script, and offers the steps from which the tests put a round together.
 * Time moves through one function that advances the clock and lets the stage do one pass, and the
 * waits, clicks and key presses are built on it. The script belongs to the fixture, while
 * application and stage only hold pointers to it, so these are set after it is created and cleared
 * before it is deleted.
 */
#include "tests/flow/RoundTestSupport.h"

#include <algorithm>
#include <cstdio>

#include <SDL_ttf.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Timer.h"
#include "framework/media/Canvas.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanScript.h"

namespace round_testing {

// Without a script there is nothing to load and the answer is 0, which is the case until the
// set-up has hooked the script in and again after the teardown.
int RoundFramework::LoadGameResources(bool slow)
{
    return script ? script->LoadGameResources(slow) : 0;
}

void RoundTest::SetUp()
{
    AppStageTest::SetUp();
    testing_support::CopyWithMedia("cfg/orvan.cfg");
    testing_support::CopyWithMedia("cfg/story.cfg");
    testing_support::CopyWithMedia("cfg/menudialog.cfg");
    testing_support::CopyStartupMedia();
    OpenApp();
    // A failed ASSERT leaves only the function it stands in, so the set-up has to stop here itself
    // before it uses an application that may not exist.
    if (HasFatalFailure()) {
        return;
    }
    _app->_playerFile = PlayerFile;
    _app->SetSeed(Seed);
    // The fonts and dialog looks of the application's start, for the game's message boxes.
    _app->CreateFonts();
    _app->SetDialogAttributes();
    OpenStage({"AU_HINT", "AU_TIMESUP", "AU_READY", "AU_GO", "AU_MATCH2", "AU_EXTRALIFE"});
    _script = std::make_unique<big_text_testing::StateRecordingScript>(_app.get(), _stage->GetGameTime());
    // The script turns scrambling on for the game; the test reads the files as written.
    ConfigFile::TurnEncryption(false);
    // Two pointers to the same script: the first serves the resource hook of this test's
    // application, the second is the application's own.
    _app->script = _script.get();
    _app->_script = _script.get();
    _stage->SetCast(_cast);
    _stage->SetScript(_script.get());
    ASSERT_EQ(_script->LoadGameResources(false), 1);
}

void RoundTest::TearDown()
{
    // The checks for null let this run after a set-up that stopped halfway. Stage and application
    // let go of the script first, so neither is left with a pointer to a deleted object.
    if (_stage) {
        _stage->SetScript(nullptr);
    }
    if (_app) {
        _app->_script = nullptr;
        _app->script = nullptr;
    }
    _script.reset();
    AppStageTest::TearDown();
}

void RoundTest::WriteProfile(const std::map<std::string, std::string>& state)
{
    std::string text = "[state]\r\n";
    // A level of 1 and a round of 2 become "level=1" and "round=2" below the section's header,
    // each closed by CR LF. The map puts the keys in alphabetical order.
    for (const auto& [key, value] : state) {
        text += key + "=" + value + "\r\n";
    }
    testing_support::WriteFile(PlayerFile, text);
}

void RoundTest::WriteProfileAt(int level, int round, int cycle, int lives)
{
    std::map<std::string, std::string> state{{"level", std::to_string(level)},
                                             {"round", std::to_string(round)},
                                             {"cycle", std::to_string(cycle)},
                                             {"lives", std::to_string(lives)},
                                             {"bestlevel", std::to_string(level)},
                                             {"bestround", std::to_string(round)},
                                             {"bestcycle", std::to_string(cycle)}};
    // Hints are numbered from 1, so the count itself is included.
    for (int n = 1; n <= OrvanScript::HintCount; ++n) {
        state["hint" + std::to_string(n)] = "1";
    }
    WriteProfile(state);
}

void RoundTest::StartGame()
{
    // As the shell leaves the stage when it hands a game over.
    _stage->SetMasterAlpha(0);
    _stage->SetMasterInput(true);
    _script->ChangeState(OrvanScript::GameStateCreateObjects);
}

void RoundTest::DestroyGame()
{
    _script->DestroyGame();
    Frame(10);
}

void RoundTest::Frame(unsigned int ms)
{
    // The clock moves before the pass, so the stage already sees the new time in this frame.
    _ticks.Advance(ms);
    _stage->DoIt();
}

bool RoundTest::RunUntil(const std::function<bool()>& done, unsigned int ms, unsigned int step)
{
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no time. A limit of 25 with steps of 10 runs three frames, 30 ms in all. The
    // step must not be 0, or the loop would not end.
    for (unsigned int passed = 0; passed < ms; passed += step) {
        if (done()) {
            return true;
        }
        Frame(step);
    }
    return done();
}

bool RoundTest::RunUntilState(int state, unsigned int ms)
{
    // This asks whether the state has run at any time since the script was created, not whether it
    // is the current one.
    return RunUntil([&] { return Ran(state); }, ms);
}

void RoundTest::Run(unsigned int ms, unsigned int step)
{
    for (unsigned int passed = 0; passed < ms; passed += step) {
        Frame(step);
    }
}

bool RoundTest::Ran(int state) const
{
    return std::any_of(_script->ran.begin(), _script->ran.end(), [&](const auto& entry) { return entry.first == state; });
}

std::vector<int> RoundTest::StatesRun() const
{
    std::vector<int> states;
    for (const auto& [state, at] : _script->ran) {
        // States numbered below the game's first one are left out, and so are repeats: play,
        // refill, play gives play, refill. A return to an earlier state therefore cannot be seen
        // in this list.
        if (state >= OrvanScript::GameStateCreateObjects && std::find(states.begin(), states.end(), state) == states.end()) {
            states.push_back(state);
        }
    }
    return states;
}

void RoundTest::ClickCell(int column, int row)
{
    OrvanSpace* space = _script->_board ? _script->_board->GetSpace(column, row) : nullptr;
    ASSERT_NE(space, nullptr);
    // The point lies 20 pixels inside the cell's top left corner, so that the click does not fall
    // on the border to a neighbour.
    const int x = space->GetX() + 20;
    const int y = space->GetY() + 20;
    _stage->MouseDown(x, y, 1);
    _stage->MouseUp(x, y, 1);
    Frame(10);
}

bool RoundTest::PlayFirstMove()
{
    OrvanGameLogic* logic = _script->_logic;
    if (!logic || logic->_possibleMoves.empty() || logic->_partnerMoves.empty()) {
        return false;
    }
    // Both cells are copied before the first click, so they stay valid even if the model rebuilds
    // its lists during the move. The move counts as played once the model's counter has gone up.
    const Point first = logic->_possibleMoves.front();
    const Point partner = logic->_partnerMoves.front();
    const int moves = logic->_movesMade;
    ClickCell(first.x, first.y);
    ClickCell(partner.x, partner.y);
    return RunUntil([&] { return logic->_movesMade > moves; }, 2000);
}

void RoundTest::LeaveNoMove()
{
    OrvanGameLogic* logic = _script->_logic;
    ASSERT_NE(logic, nullptr);
    // Five kinds on diagonals: no two neighbours alike, and no swap lines up three.
    const int first = logic->_levelInfo ? logic->_levelInfo->_firstItemNum : 1;
    for (int c = 0; c < logic->_columns; ++c) {
        for (int r = 0; r < logic->_rows; ++r) {
            // Empty cells and curse gems keep their value; only ordinary gems are replaced.
            if (logic->_gems[c][r] > 0 && logic->_gems[c][r] != OrvanGameLogic::CurseGem) {
                // With a first kind of 1, column 0 reads 1 3 5 2 4 downwards and column 1 reads 2
                // 4 1 3 5. Neighbours in a row differ by one step and those in a column by two,
                // counted round the five kinds.
                logic->_gems[c][r] = first + (c + 2 * r) % 5;
            }
        }
    }
    // The model searches the new picture itself, which also covers the cells that were left as
    // they were.
    ASSERT_FALSE(logic->FindPossibleMoves(false));
}

void RoundTest::WinRound()
{
    _script->SetWinOnFirstMove();
    ASSERT_TRUE(PlayFirstMove());
}

void RoundTest::LoseOnTime()
{
    // The time runs out at the next frame; the board settles, then the banner says so.
    _script->_roundTimer->Subtract(10000000, true);
}

void RoundTest::PressKey(SDLKey key, unsigned short unicode)
{
    _stage->KeyDown(key, KMOD_NONE, unicode);
    _stage->KeyUp(key, KMOD_NONE, unicode);
    Frame(10);
}

void RoundTest::ClickItem(CastMember* dialog, DialogItem* item)
{
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(item, nullptr);
    // An item's position is relative to its dialog, so the two are added to get a point on the
    // stage.
    const int x = dialog->GetX() + item->GetX() + 10;
    const int y = dialog->GetY() + item->GetY() + 10;
    _stage->MouseDown(x, y, 1);
    Frame(10);
    _stage->MouseUp(x, y, 1);
    Frame(10);
}

int RoundTest::DialogUp()
{
    // The cast gives 0 both when no dialog is open and when the open one is of another type.
    auto* dialog = dynamic_cast<CastMemberDialog*>(_cast->GetDialog());
    return dialog ? dialog->GetID() : 0;
}

std::string RoundTest::Saved(const std::string& key)
{
    // The file is opened anew for each value, so the answer is what has been saved and not what
    // the running game holds.
    ConfigFile file(PlayerFile, nullptr, false, true);
    return static_cast<std::string>(file.Value("state", key, ""));
}

int RoundTest::SavedInt(const std::string& key)
{
    // A missing key gives an empty text and so 0, the same as a saved 0.
    return std::atoi(Saved(key).c_str());
}

} // namespace round_testing
