/*
 * Plays rounds of the game through its script, frame by frame on a clock the test moves, and
 * checks which states ran, what the model holds and what reached the player's file. Each test
 * starts the game, either from a saved place written beforehand or, for a new player, with no file
 * at all, and then waits for a state before it acts or looks. Waiting by state searches the record
 * of everything that has run, so it returns at once for a state already seen; to know that play
 * has resumed, a test compares the current state instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/runtime/Timer.h"
#include "framework/shell/HighScores.h"
#include "framework/shell/AppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/TimerGauge.h"
#include "game/flow/OrvanScript.h"
#include "game/flow/Statue.h"
#include "tests/flow/RoundTestSupport.h"
#include "tests/support/CasePrinting.h"

namespace {

using round_testing::RoundTest;
using S = OrvanScript;

// Whether the states ran in this order, others allowed in between.
::testing::AssertionResult InOrder(const std::vector<int>& run, const std::vector<int>& wanted)
{
    // One pass with a single cursor: the cursor moves on only when the next wanted state turns up.
    // With run 1 2 3 and wanted 1 3 it ends at 2 and succeeds; with wanted 3 1 it stops at 1,
    // because the 1 went by before the 3. An empty list of wanted states succeeds.
    size_t at = 0;
    for (int state : run) {
        if (at < wanted.size() && state == wanted[at]) {
            ++at;
        }
    }
    if (at == wanted.size()) {
        return ::testing::AssertionSuccess();
    }
    std::string seen;
    for (int state : run) {
        seen += std::to_string(state) + " ";
    }
    // The cursor is still below the size of the wanted list here, so it names the first state that
    // could not be matched.
    return ::testing::AssertionFailure() << "state " << wanted[at] << " missing or out of order in: " << seen;
}

TEST_F(RoundTest, ARoundWonByItsGoalsPaysTheBonusRecordsTheBoardAndSavesTheNextRound)
{
    // Level 1, round 2, cycle 1, three lives. The helper also marks every tutorial hint as seen,
    // so no balloon holds up the refill or the round's time.
    WriteProfileAt(1, 2, 1, 3);
    StartGame();
    ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    EXPECT_TRUE(_script->_roundInProgress);
    // The board is set up from the saved place, without the opening story.
    EXPECT_FALSE(Ran(S::GameStateIntroBackground));
    EXPECT_EQ(_script->_logic->_level, 1);
    EXPECT_EQ(_script->_logic->_round, 2);
    EXPECT_TRUE(_script->_roundTimer->Running());

    // This has to come before the move, since that move is the one that must win the round.
    _script->SetWinOnFirstMove();
    ASSERT_TRUE(PlayFirstMove());
    ASSERT_TRUE(RunUntilState(S::GameStateRoundWon, 10000));
    // Score and gauge are read as soon as the won state has run and before the bonus is counted.
    // Read later, the score would already contain part of the bonus that is worked out below.
    const int beforeBonus = _script->_logic->GetScore();
    ASSERT_GT(beforeBonus, 0);
    const int unitsLeft = _script->_timerGauge->GetValue();
    ASSERT_TRUE(RunUntilState(S::GameStateEndRoundDialog, 30000));
    // The list holds each state at its first run only. The refill and the settled move stand
    // before the won state because the winning match is still played out on the board before the
    // round is declared won.
    EXPECT_TRUE(InOrder(StatesRun(),
                        {S::GameStateCreateObjects, S::GameStateResetBoard, S::GameStateLoadPlayer,
                         S::GameStateCreateHud, S::GameStateSetupRound, S::GameStateRoundImage,
                         S::GameStateStampRoundImage, S::GameStatePrepareRound, S::GameStateOpenTimer,
                         S::GameStateFillBoard, S::GameStateBuriedAppear, S::GameStateDropIn, S::GameStateReady,
                         S::GameStateGo, S::GameStatePlay, S::GameStateBeginRefill, S::GameStateRefill,
                         S::GameStateMoveSettled, S::GameStateRoundWon, S::GameStateCountBonus,
                         S::GameStateCollectBonus, S::GameStateStatueReward, S::GameStateBonusDone,
                         S::GameStateEndRound, S::GameStateEndRoundDialog}));
    EXPECT_FALSE(Ran(S::GameStateRoundLost));
    EXPECT_FALSE(_script->_roundInProgress);
    OrvanGameLogic* logic = _script->_logic;
    // The time bonus: from its first count, one step for each unit of time left, up to the cap.
    const OrvanConfigFile* config = _script->_config;
    // The cap is never lower than the first count. With a first count of 100, a step of 10 and a
    // cap of 500, 30 units give 400, and 60 units give 700, cut to 500. With a cap of 50 the
    // larger value, 100, limits the bonus, so it is 100 whatever time is left.
    const int bonus = std::min(config->_winBonusPointsX + unitsLeft * config->_winBonusIncrement,
                               std::max(config->_winBonusPointsY, config->_winBonusPointsX));
    EXPECT_EQ(logic->GetScore(), beforeBonus + bonus);
    EXPECT_EQ(logic->GetLives(), 3);
    EXPECT_EQ(logic->_badges, 1);
    EXPECT_EQ(SavedInt("level"), 1);
    // Round 2 was played, so the file already points at the round to play next.
    EXPECT_EQ(SavedInt("round"), 3);
    EXPECT_EQ(SavedInt("lives"), 3);
    // The key is compared with the running total, bonus included, while the high score entry
    // further down is compared with the score of this round alone.
    EXPECT_EQ(SavedInt("roundscore"), logic->GetScore());
    EXPECT_EQ(SavedInt("conseclosses"), 0);
    EXPECT_EQ(_script->_highScores->GetHighRoundScore(1, 2, 1), logic->GetRoundScore());
}


enum class Ending { TimeUp, NoMoves };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo(Ending ending, std::ostream* out)
{
    *out << (ending == Ending::TimeUp ? "TimeUp" : "NoMoves");
}

// One way for a round to end and what must be saved for it. The field round is where the game
// starts and round_ is the round in the file afterwards; they are equal when the round has to be
// played again. The level is expected to stay the same in every case, and losses is the saved run
// of consecutive losses.
struct LostCase {
    const char* name;
    int level;
    int round;
    Ending ending;
    // What the file holds after the round is scored.
    int round_;
    int lives;
    int losses;
};

void PrintTo(const LostCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "level", c.level, "round", c.round, "ending", c.ending,
                                 "round_", c.round_, "lives", c.lives, "losses", c.losses);
}

class RoundEndingTest : public RoundTest, public ::testing::WithParamInterface<LostCase> {
public:
    // Call it only while a round is in play, since both ways act on the timer or the model of the
    // running round. The timer counts in milliseconds, so the amount taken off is 10000 seconds,
    // far beyond the 330 seconds that are the longest round time checked here.
    void End(Ending ending)
    {
        if (ending == Ending::TimeUp) {
            // The time runs out at the next frame: the board settles, then the banner says so.
            _script->_roundTimer->Subtract(10000000, true);
        } else {
            // Only the model's gems are rewritten, and nothing on the stage has moved. Entering
            // the settled state by hand makes the script examine the board as it does after a
            // move, and so find that no move is left.
            LeaveNoMove();
            _script->ChangeState(S::GameStateMoveSettled);
        }
    }
};

// The state a round passes through does not tell how it is scored. Running out of moves goes
// through the won state and still costs a life, while running out of time in a round without goals
// goes through the lost state and still advances the player. The saved values therefore come from
// the case and not from the state.
TEST_P(RoundEndingTest, ARoundEndedByTimeOrForWantOfMovesIsScoredOnce)
{
    const LostCase& c = GetParam();
    WriteProfileAt(c.level, c.round, 1, 3);
    StartGame();
    ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    ASSERT_TRUE(PlayFirstMove());
    // Waiting for the play state by its record would return at once, because it ran before the
    // move. The current state shows that the board has come back to play.
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == S::GameStatePlay; }, 5000));
    End(c.ending);
    ASSERT_TRUE(RunUntilState(S::GameStateEndRoundDialog, 30000));
    const std::vector<int> run = StatesRun();
    if (c.ending == Ending::TimeUp) {
        EXPECT_TRUE(InOrder(run, {S::GameStatePlay, S::GameStateRoundLost, S::GameStateEndRound,
                                  S::GameStateEndRoundDialog}));
        EXPECT_FALSE(Ran(S::GameStateRoundWon));
        EXPECT_FALSE(_script->_roundTimer->Started());
    } else {
        EXPECT_TRUE(InOrder(run, {S::GameStateMoveSettled, S::GameStateRoundWon, S::GameStateEndRound,
                                  S::GameStateEndRoundDialog}));
        // This flag is what sets the loss apart here, as the states that ran are those of a won
        // round.
        EXPECT_TRUE(_script->_noMovesLost);
        EXPECT_FALSE(Ran(S::GameStateRoundLost));
    }
    // Neither ending pays a bonus.
    EXPECT_FALSE(Ran(S::GameStateCountBonus));
    EXPECT_EQ(_script->_logic->GetLives(), c.lives);
    EXPECT_EQ(SavedInt("lives"), c.lives);
    EXPECT_EQ(SavedInt("level"), c.level);
    EXPECT_EQ(SavedInt("round"), c.round_);
    EXPECT_EQ(SavedInt("conseclosses"), c.losses);
    EXPECT_EQ(SavedInt("roundscore"), _script->_logic->GetScore());
    // Nothing is charged again when the game is left from the end-of-round screen.
    DestroyGame();
    // The value is read from the file again, so a second charge made while the game was torn down
    // would show as one life fewer.
    EXPECT_EQ(SavedInt("lives"), c.lives);
    EXPECT_EQ(SavedInt("round"), c.round_);
}

// Every case starts with three lives. The first two stay at round 2 with two lives and one loss;
// the last goes from round 5 to round 6 with its three lives and no loss.
INSTANTIATE_TEST_SUITE_P(
    Endings, RoundEndingTest,
    ::testing::Values(LostCase{"TimeUp", 1, 2, Ending::TimeUp, 2, 2, 1},
                      LostCase{"NoMovesLeft", 1, 2, Ending::NoMoves, 2, 2, 1},
                      // A round without goals counts as won when its time is up.
                      LostCase{"TimeUpWithoutGoals", 2, 5, Ending::TimeUp, 6, 3, 0}),
    testing_support::CaseNamed());

TEST_F(RoundTest, TheIdleHintPulsesAPairAfterTenSecondsOfRoundTimeWithoutAMove)
{
    WriteProfileAt(1, 2, 1, 3);
    StartGame();
    ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    // Nine seconds lie below the ten second limit, and the further 1.5 seconds bring the total to
    // 10.5, just past it. Steps of 50 ms keep the number of frames low.
    Run(9000, 50);
    EXPECT_EQ(_script->_hintItemA, nullptr);
    Run(1500, 50);
    ASSERT_NE(_script->_hintItemA, nullptr);
    ASSERT_NE(_script->_hintItemB, nullptr);
    const OrvanGameLogic* logic = _script->_logic;
    // The script remembers the pulsing items, while the model lists its moves as cells. The board
    // translates one into the other so that they can be compared.
    const Point first = _script->_board->FindItemCell(_script->_hintItemA);
    const Point partner = _script->_board->FindItemCell(_script->_hintItemB);
    EXPECT_TRUE(OrvanGameLogic::AreAdjacent(first.x, first.y, partner.x, partner.y));
    bool listed = false;
    // The two lists run in parallel: entry i of one and entry i of the other form one swap. Both
    // cells must match at the same index, since two cells taken from different moves prove
    // nothing.
    for (size_t i = 0; i < logic->_possibleMoves.size(); ++i) {
        listed = listed || (logic->_possibleMoves[i] == first && logic->_partnerMoves[i] == partner);
    }
    EXPECT_TRUE(listed) << "the pair shown is not a possible move";

    // A move restarts the rest: no new hint for the next ten seconds.
    _script->_hintItemA = _script->_hintItemB = nullptr;
    ASSERT_TRUE(PlayFirstMove());
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == S::GameStatePlay; }, 5000));
    // About 18 seconds of play have passed by the end of this run, but only some eight since the
    // move. A hint here would mean that the move did not restart the count. The items were cleared
    // by hand above, so a new hint could not be mistaken for the old one.
    Run(8000, 50);
    EXPECT_EQ(_script->_hintItemA, nullptr);
}

TEST_F(RoundTest, TheFirstBoardsHintsEachShowOnceHoldTheRoundAndAreSavedAsSeen)
{
    // A new player: the opening story, then the first board.
    StartGame();
    // The condition also acts: whenever the story's dialog is open, it presses Return to go on.
    // Each key press runs a frame of its own, so slightly more game time can pass than the limit
    // says.
    ASSERT_TRUE(RunUntil([&] {
        if (_script->GetState() == S::GameStateIntroDialog && _cast->GetDialog()) {
            PressKey(SDLK_RETURN, '\r');
        }
        return Ran(S::GameStatePlay);
    }, 60000));
    EXPECT_TRUE(Ran(S::GameStateIntroBackground));
    EXPECT_TRUE(Ran(S::GameStateIntroFadeOut));
    Frame(10);
    // No rest needed on the first board: a pair pulses at once and the balloon points at it.
    ASSERT_NE(_script->_tutorialItemA, nullptr);
    EXPECT_EQ(_script->_tutorialItemA, _script->_hintItemA);
    EXPECT_EQ(_script->_hintKind, 1);
    EXPECT_EQ(DialogUp(), S::DialogIdHint);
    EXPECT_EQ(SavedInt("hint1"), 1);
    // The round's time stands while the balloon is open.
    const int left = _script->_roundTimer->GetTimeRemaining();
    Run(3000);
    EXPECT_EQ(_script->_roundTimer->GetTimeRemaining(), left);
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntil([&] { return DialogUp() == 0; }, 2000));
    EXPECT_EQ(_script->_hintKind, 0);
    Run(1000);
    EXPECT_LT(_script->_roundTimer->GetTimeRemaining(), left);
    // Once seen, the pointing waits for a rest like any idle hint.
    _script->_hintItemA = _script->_hintItemB = nullptr;
    // Five seconds are less than the rest of ten seconds an idle hint needs, but more than enough
    // for a pair that pulses at once, as the first one did.
    Run(5000, 50);
    EXPECT_EQ(_script->_hintItemA, nullptr);
    EXPECT_EQ(DialogUp(), 0);

    // The first match: the balloon of hint 2, and the refill waits for it.
    _script->SetWinOnFirstMove();
    ASSERT_TRUE(PlayFirstMove());
    ASSERT_TRUE(RunUntil([&] { return _script->_hintKind != 0; }, 5000));
    EXPECT_EQ(_script->_hintKind, 2);
    // Two seconds pass without a key press. The refill must not have run by then, and once Return
    // closes the balloon the round plays on to its end.
    Run(2000);
    EXPECT_FALSE(Ran(S::GameStateBeginRefill));
    PressKey(SDLK_RETURN, '\r');
    ASSERT_TRUE(RunUntilState(S::GameStateEndRoundDialog, 30000));
    EXPECT_TRUE(Ran(S::GameStateBeginRefill));
    EXPECT_EQ(SavedInt("round"), 2);
    EXPECT_EQ(SavedInt("hint1"), 1);
    EXPECT_EQ(SavedInt("hint2"), 1);
    // The win came with the first match: hint 2, never hint 4.
    EXPECT_EQ(SavedInt("hint4"), 0);
    EXPECT_EQ(SavedInt("hint5"), 0);
}

TEST_F(RoundTest, ABalloonClosedByForceStillLetsTheWaitingRefillGoOn)
{
    StartGame();
    // Return is pressed on whatever dialog is up, which takes the player through the story and the
    // first hint. The wait ends only when that hint is marked as shown and its balloon is gone, so
    // the next balloon can only come from the move.
    ASSERT_TRUE(RunUntil([&] {
        if (DialogUp() != 0) {
            PressKey(SDLK_RETURN, '\r');
        }
        return Ran(S::GameStatePlay) && _script->_hintShown[1] && DialogUp() == 0;
    }, 60000));
    ASSERT_TRUE(PlayFirstMove());
    ASSERT_TRUE(RunUntil([&] { return _script->_hintKind == 2; }, 5000));
    // Something else forces every dialog shut: the refill that waited for the balloon runs once.
    _script->CloseDialogs();
    EXPECT_EQ(_script->_hintKind, 0);
    ASSERT_TRUE(RunUntilState(S::GameStateBeginRefill, 3000));
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == S::GameStatePlay; }, 10000));
    // The raw record is counted here, because the list of states run names each state once however
    // often it ran. Each true comparison adds 1.
    int refills = 0;
    for (const auto& [state, at] : _script->ran) {
        refills += state == S::GameStateBeginRefill;
    }
    EXPECT_GE(refills, 1);
    EXPECT_TRUE(_script->_roundTimer->Running());
}

TEST_F(RoundTest, ABoardThatDoesNotLoadSaysSoAndReturnsToTheMenuKeepingTheProgress)
{
    // Round 2 of level 1 loses its layout.
    std::string text = testing_support::ReadFile("cfg/orvan.cfg");
    // Every line that begins with r2row goes, in whichever section it stands. The line break
    // before it is kept, so that a following r2row line is still found: in "\nr2row1=ab\n" the
    // break is at 0 and the next at 10, and 10 characters from position 1 are erased. If the last
    // line has no break, the erase runs to the end of the text.
    for (size_t at; (at = text.find("\nr2row")) != std::string::npos;) {
        text.erase(at + 1, text.find('\n', at + 1) - at);
    }
    testing_support::WriteFile("cfg/orvan.cfg", text);
    // The set-up has already loaded the resources, so the old configuration is dropped and the
    // loaded flag cleared before loading again from the edited file. The pointer is set to null so
    // that nothing can reach the deleted object in between.
    delete _script->_config;
    _script->_config = nullptr;
    _script->_resourcesLoaded = false;
    ASSERT_EQ(_script->LoadGameResources(false), 1);
    WriteProfileAt(1, 2, 1, 3);
    const std::string before = testing_support::ReadFile(PlayerFile);

    StartGame();
    ASSERT_TRUE(RunUntil([&] { return _cast->GetDialog() != nullptr; }, 10000));
    // The set-up state ran but the round's picture did not, so the start broke off before anything
    // of the round was shown.
    EXPECT_TRUE(Ran(S::GameStateSetupRound));
    EXPECT_FALSE(Ran(S::GameStateRoundImage));
    EXPECT_TRUE(testing_support::DebugLogContains("Round did not initialize properly."));
    Run(1500);
    _stage->KeyDown(SDLK_RETURN, KMOD_NONE, '\r');
    _stage->KeyUp(SDLK_RETURN, KMOD_NONE, '\r');
    const bool left = RunUntil([&] { return _script->GetState() == AppStateGameLeave; }, 5000);
    ASSERT_TRUE(left) << "state " << _script->GetState();
    EXPECT_TRUE(Ran(S::GameStateLeave));
    DestroyGame();
    // The whole file is compared, so a life, a loss or a changed place written on the way out
    // would fail the test.
    EXPECT_EQ(testing_support::ReadFile(PlayerFile), before);
}

// A place where the game is torn down after the round has been decided, with the values the file
// must then hold. The expected run of losses has no field of its own; it follows from win.
struct QuitCase {
    const char* name;
    int level;
    int round;
    // The round is won, or runs out of time.
    bool win;
    // The game is torn down when this state has run; 0: as soon as the round is decided.
    int quitAt;
    // A save in between, as the developer keys make.
    bool saveBetween;
    int savedLevel;
    int savedRound;
    int savedLives;
};

void PrintTo(const QuitCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "level", c.level, "round", c.round, "win", c.win,
                                 "quitAt", c.quitAt, "saveBetween", c.saveBetween, "savedLevel", c.savedLevel,
                                 "savedRound", c.savedRound, "savedLives", c.savedLives);
}

class QuitAfterTheEndTest : public RoundTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitAfterTheEndTest, ADecidedRoundIsRecordedOnceWhenTheGameIsTornDownBeforeItsScreen)
{
    const QuitCase& c = GetParam();
    WriteProfileAt(c.level, c.round, 1, 3);
    StartGame();
    ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    if (c.win) {
        _script->SetWinOnFirstMove();
        ASSERT_TRUE(PlayFirstMove());
    } else {
        _script->_roundTimer->Subtract(10000000, true);
    }
    // The decision is made before its follow-up states have run, so waiting for the flag tears the
    // game down at the earliest moment at which the result must not be lost.
    if (c.quitAt == 0) {
        ASSERT_TRUE(RunUntil([&] { return _script->_roundDecided; }, 30000));
    } else {
        ASSERT_TRUE(RunUntilState(c.quitAt, 30000));
    }
    if (c.saveBetween) {
        // Adding a life changes the saved count by one. If the teardown then recorded the win a
        // second time, the saved round would have moved on twice.
        _script->AddLife();
    }
    DestroyGame();
    EXPECT_EQ(SavedInt("level"), c.savedLevel);
    EXPECT_EQ(SavedInt("round"), c.savedRound);
    EXPECT_EQ(SavedInt("lives"), c.savedLives);
    EXPECT_EQ(SavedInt("conseclosses"), c.win ? 0 : 1);
}

// A win in round 2 leads to round 3, also with the extra life, which only turns three lives into
// four. Round 5 is the last of level 1, so winning it leads to level 2, round 1. Time running out
// stays at round 2 and leaves two lives.
INSTANTIATE_TEST_SUITE_P(
    Paths, QuitAfterTheEndTest,
    ::testing::Values(QuitCase{"WonDuringTheBanner", 1, 2, true, 0, false, 1, 3, 3},
                      QuitCase{"WonWhileTheBonusCounts", 1, 2, true, S::GameStateCountBonus, false, 1, 3, 3},
                      QuitCase{"WonWithASaveWhileTheBonusCounts", 1, 2, true, S::GameStateCountBonus, true, 1, 3,
                               4},
                      QuitCase{"WonTheLevelDuringTheStatuesWin", 1, 5, true, S::GameStateStatueWin, false, 2, 1, 3},
                      QuitCase{"TimeUpDuringTheBanner", 1, 2, false, 0, false, 1, 2, 2},
                      QuitCase{"TimeUpAfterTheBanner", 1, 2, false, S::GameStateRoundLost, false, 1, 2, 2}),
    testing_support::CaseNamed());


class RoundTimeTest : public RoundTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(RoundTimeTest, TheRoundTimerRunsTheRoundsTimeWithTheExtraOfItsCycle)
{
    const auto [cycle, seconds] = GetParam();
    // Level 2 round 5 has 90 seconds.
    WriteProfileAt(2, 5, cycle, 3);
    StartGame();
    ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    EXPECT_EQ(_script->_roundTimer->GetDuration(), seconds * 1000);
}

// The round's own 90 seconds stand alone in cycle 1. Cycles 2 and 4 both add 120 and give 210, and
// cycle 5 adds 240 and gives 330.
INSTANTIATE_TEST_SUITE_P(Cycles, RoundTimeTest,
                         ::testing::Values(std::pair{1, 90}, std::pair{2, 210}, std::pair{4, 210},
                                           std::pair{5, 330}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return "Cycle" + std::to_string(info.param.first);
                         });

TEST_F(RoundTest, ANewGameStartsFromFreshFlagsWhateverTheLastGameLeftBehind)
{
    WriteProfileAt(1, 2, 1, 3);
    // As a game left through its menu, with a hint open and the statue to be kept, leaves them.
    _script->_paused = true;
    // These values are set before the start, so only the start of the game itself can clear them.
    // Two of the flags, for the kept statue and for the lives shown, are not read back; the
    // statue's pieces and the frame of the lives counter are compared instead.
    _script->_hintKind = 3;
    _script->_keepStatue = true;
    _script->_fiveMoveSaved = true;
    _script->_livesShownLess = true;
    _script->_roundDecided = true;
    StartGame();
    ASSERT_TRUE(RunUntilState(S::GameStatePlay, 30000));
    EXPECT_FALSE(_script->_paused);
    EXPECT_EQ(_script->_hintKind, 0);
    EXPECT_FALSE(_script->_fiveMoveSaved);
    EXPECT_FALSE(_script->_roundDecided);
    // The statue shows the pieces of the rounds before this one and this round's.
    EXPECT_EQ(_script->_statue->GetPieceCount(), 2);
    EXPECT_EQ(_script->_livesCount->GetFrame(), 2);
}

class QuitMidBoardTest : public RoundTest, public ::testing::WithParamInterface<int> {};

// The parameter is the state after which the game is torn down. The script object outlives its
// game, which is why its board and timer pointers can be checked for null afterwards.
TEST_P(QuitMidBoardTest, TearingTheGameDownStopsEverythingTheRoundStarted)
{
    WriteProfileAt(1, 2, 1, 3);
    const std::string before = testing_support::ReadFile(PlayerFile);
    StartGame();
    ASSERT_TRUE(RunUntilState(GetParam(), 30000));
    DestroyGame();
    EXPECT_EQ(_script->_board, nullptr);
    EXPECT_EQ(_script->_roundTimer, nullptr);
    EXPECT_TRUE(_cast->GetCastMembers().empty());
    // What was due still comes, and finds nothing to act on.
    Run(3000);
    EXPECT_EQ(_script->_board, nullptr);
    EXPECT_TRUE(_cast->GetCastMembers().empty());
    // Nothing was decided and fewer than five moves were made: the file is as it was.
    EXPECT_EQ(testing_support::ReadFile(PlayerFile), before);
}

INSTANTIATE_TEST_SUITE_P(States, QuitMidBoardTest,
                         ::testing::Values(S::GameStateRoundImage, S::GameStateOpenTimer, S::GameStateDropIn,
                                           S::GameStateReady, S::GameStatePlay),
                         [](const ::testing::TestParamInfo<int>& info) -> std::string {
                             // A state added to the values above needs its own case here.
                             // Otherwise it would also be called Play, and GoogleTest does not
                             // accept two parameters with the same name in one suite.
                             switch (info.param) {
                             case S::GameStateRoundImage:
                                 return "RoundImage";
                             case S::GameStateOpenTimer:
                                 return "OpenTimer";
                             case S::GameStateDropIn:
                                 return "DropIn";
                             case S::GameStateReady:
                                 return "Ready";
                             default:
                                 return "Play";
                             }
                         });

} // namespace
