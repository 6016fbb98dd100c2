/*
 * Checks how a player's progress file is read into a board model, written back from it and
 * protected when a read or a save goes wrong. A PlayerConfigFile reads its file while it is being
 * built, Load then moves the values into the model and the progress fields, and Save takes them
 * from there again. So a test first puts its files on disk and only then builds the object. The
 * tests share the working directory, the debug log and the process-wide encryption switch, which
 * decides whether the plain file or its scrambled twin with an added "e" is used. One large table
 * drives the reading rules; the later tests cover saving, damage, the furthest board, the dump and
 * failed file access.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"
#include "game/flow/PlayerConfigFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CasePrinting.h"

using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// The shipped game configuration (levels of 5, 6, 7, 8 and 10 rounds, 3 start lives, the first
// extra life at 50000), a board model on it and the script's own progress fields.
class PlayerConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is static and outlives a test, so it is set before the first configuration is
        // opened.
        ConfigFile::TurnEncryption(false);
        // copy_file throws when the target exists, so the working directory must not hold an
        // orvan.cfg yet.
        std::filesystem::copy_file(ORVANDEL_DATA_DIR "/cfg/orvan.cfg", "orvan.cfg");
        _config = std::make_unique<OrvanConfigFile>("orvan.cfg", false);
        _logic = std::make_unique<OrvanGameLogic>(nullptr, _config.get());
        // The clamping cases depend on these three numbers; a changed configuration stops here
        // instead of failing dozens of cases with misleading values.
        ASSERT_EQ(_config->_levels.size(), 5u);
        ASSERT_EQ(_logic->GetStartLives(), 3);
        ASSERT_EQ(_logic->GetBonusLifeScore(), 50000);
    }

    void TearDown() override
    {
        // A test may have turned scrambling on, and the next one in the same process must not
        // inherit it.
        ConfigFile::TurnEncryption(false);
        // The model was given a raw pointer to the configuration, so it goes first.
        _logic.reset();
        _config.reset();
    }

    // Progress refers to the fixture's fields instead of copying them, so Load and UpdateBest
    // change them even through the temporary returned here.
    PlayerConfigFile::Progress Progress() { return {_bestCycle, _bestLevel, _bestRound, _hintShown}; }

    // The hints shown as bits, hint n at bit n - 1.
    unsigned HintBits() const
    {
        unsigned bits = 0;
        // Counting starts at 1 because entry 0 stands for no hint; a stray change to it would not
        // show in the bits and is checked separately.
        for (int n = 1; n <= PlayerConfigFile::HintCount; ++n)
            if (_hintShown[n])
                bits |= 1u << (n - 1);
        return bits;
    }

    // The model somewhere in the middle of a game, with every value of its own.
    void Resumed(OrvanGameLogic& logic)
    {
        logic._consecLosses = 2;
        logic._level = 3;
        logic._round = 4;
        logic._cycle = 2;
        logic._badges = 4;
        logic._levelStartScore = 12000;
        // The current score is not set here: a load takes it from the round's start score, which
        // differs from the level's so that a mix-up would show.
        logic._roundStartScore = 15500;
        logic._levelStartNextLife = 60000;
        logic._roundStartNextLife = 70000;
        logic._lives = 5;
        _bestCycle = 2;
        _bestLevel = 5;
        _bestRound = 6;
        // Marks hints 1, 4 and 7, a pattern without symmetry, so that a shifted or reversed order
        // is noticed.
        for (int n = 1; n <= PlayerConfigFile::HintCount; ++n)
            _hintShown[n] = n % 3 == 1;
    }

    // Declared before the model so that it is also destroyed after it.
    std::unique_ptr<OrvanConfigFile> _config;
    std::unique_ptr<OrvanGameLogic> _logic;
    int _bestCycle = 1;
    int _bestLevel = 1;
    int _bestRound = 1;
    // One entry more than there are hints, so that hint n sits at index n.
    bool _hintShown[PlayerConfigFile::HintCount + 1] = {};
};

// What the model and the progress hold after a game start; the defaults are a new player's.
struct Outcome {
    // Cases set fields with designated initializers, which must follow the order of declaration; a
    // field left out expects the new player's value.
    int level = 1;
    int round = 1;
    int cycle = 1;
    // A saved number above 21 is cut to 21, while a replay ignores the file and gets 99.
    int lives = 3;
    // Compared with both the current score and the round's start score, since a game resumes at
    // the start of a round. Negative values become 0 and large ones stop at
    // PlayerConfigFile::MaxScore.
    int score = 0;
    int levelScore = 0;
    // Compared with both the current threshold and the round's. A missing value or one below 1
    // becomes 50000; a replay gets 999999.
    int nextLife = 50000;
    int levelNextLife = 50000;
    int badges = 0;
    int losses = 0;
    // The furthest board is clamped like the saved one: level 9 with round 40 becomes level 5 with
    // round 10. It may lie behind the saved board without being changed.
    int bestCycle = 1;
    int bestLevel = 1;
    int bestRound = 1;
    // Bit n - 1 stands for hint n. A file standing at level 1, round 1, cycle 1 yields 0 whatever
    // its hint keys say.
    unsigned hints = 0;
    // The result of Load: true when a normal game was saved with no lives left. Level and round
    // are then kept, while lives, scores and thresholds go back to their starting values.
    bool restarted = false;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// type; otherwise a failure would print raw bytes.
void PrintTo(const Outcome& c, std::ostream* out)
{
    *out << "{";
    testing_support::PrintFields(out, "level", c.level, "round", c.round, "cycle", c.cycle, "lives", c.lives,
                                 "score", c.score, "levelScore", c.levelScore, "nextLife", c.nextLife,
                                 "levelNextLife", c.levelNextLife, "badges", c.badges, "losses", c.losses,
                                 "bestCycle", c.bestCycle, "bestLevel", c.bestLevel, "bestRound", c.bestRound,
                                 "hints", c.hints, "restarted", c.restarted);
    *out << "}";
}

// One row of the reading table: the text of the file, the way it is loaded, and what must come out
// of it.
struct ReadCase {
    const char* name;
    // Lines of section "state"; null for no file at all.
    const char* state;
    // Handed to Load as its last argument. A replay keeps the saved position but plays with lives,
    // scores and thresholds of its own.
    bool replay;
    Outcome out;
    // A line the reading logs; null when nothing was wrong and no warning may appear.
    const char* log;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "state", c.state, "replay", c.replay, "out", c.out, "log", c.log);
}

// Joins the fixture with the table's parameter, so that the plain TEST_F tests can go on using the
// fixture without one.
class PlayerConfigReadTest : public PlayerConfigFileTest, public ::testing::WithParamInterface<ReadCase> {};

// Fills the model and the hints with leftovers, loads the case's file over them and compares every
// field, so a value that Load forgets to set shows up as 777 or as a hint still shown.
TEST_P(PlayerConfigReadTest, AGameStartReadsWhatTheGameCanPlay)
{
    const ReadCase& c = GetParam();
    // Null and an empty string differ: the first leaves no file and gives a quiet start, the
    // second writes a section without keys, which counts as damaged.
    if (c.state)
        WriteFile("p.plr", std::string("[state]\r\n") + c.state);
    // Left by an earlier game: the score and the thresholds must all be set by the reading.
    _logic->_score = 777;
    _logic->_nextLifeScore = 777;
    _logic->_roundStartScore = 777;
    _logic->_roundStartNextLife = 777;
    // This sets entry 0 as well, which Load must leave alone; it is checked to be still true
    // afterwards.
    for (bool& shown : _hintShown)
        shown = true;

    PlayerConfigFile file("p.plr");
    const bool restarted = file.Load(*_logic, Progress(), c.replay);

    const Outcome& o = c.out;
    EXPECT_EQ(_logic->_level, o.level);
    EXPECT_EQ(_logic->_round, o.round);
    EXPECT_EQ(_logic->_cycle, o.cycle);
    // The start cycle has to follow the loaded cycle, clamped values included: a saved 100000
    // gives 99 in both.
    EXPECT_EQ(_logic->_startCycle, o.cycle);
    EXPECT_EQ(_logic->_lives, o.lives);
    EXPECT_EQ(_logic->GetScore(), o.score);
    EXPECT_EQ(_logic->_roundStartScore, o.score);
    EXPECT_EQ(_logic->_levelStartScore, o.levelScore);
    EXPECT_EQ(_logic->_nextLifeScore, o.nextLife);
    EXPECT_EQ(_logic->_roundStartNextLife, o.nextLife);
    EXPECT_EQ(_logic->_levelStartNextLife, o.levelNextLife);
    EXPECT_EQ(_logic->_badges, o.badges);
    EXPECT_EQ(_logic->_consecLosses, o.losses);
    EXPECT_EQ(_bestCycle, o.bestCycle);
    EXPECT_EQ(_bestLevel, o.bestLevel);
    EXPECT_EQ(_bestRound, o.bestRound);
    EXPECT_EQ(HintBits(), o.hints);
    EXPECT_TRUE(_hintShown[0]) << "entry 0 is not a hint";
    EXPECT_EQ(restarted, o.restarted);
    // Most cases hold only the keys they are about, which a save never leaves: the file is
    // reported damaged besides.
    if (c.log)
        EXPECT_TRUE(DebugLogContains(c.log)) << c.log;
    else
        for (const std::string& line : testing_support::DebugLogLinesWith({"WARNING: p.plr"}))
            EXPECT_NE(line.find("WARNING: p.plr is damaged"), std::string::npos) << line;
    // Reading never writes.
    if (c.state)
        EXPECT_EQ(ReadFile("p.plr"), std::string("[state]\r\n") + c.state);
    else
        EXPECT_FALSE(Exists("p.plr"));
}

// Holds all 21 keys of a save, so reading it gives no damage warning. The level's and the round's
// scores and thresholds differ, which reveals a swapped pair.
const char* const kResumed = "conseclosses=2\r\nlevel=3\r\nround=4\r\ncycle=2\r\nbadges=4\r\nlevelscore=12000\r\n"
                             "roundscore=15500\r\nlevelnextbonuslife=60000\r\nroundnextbonuslife=70000\r\nlives=5\r\n"
                             "bestcycle=2\r\nbestlevel=5\r\nbestround=6\r\nhint1=1\r\nhint2=0\r\nhint3=1\r\nhint4=0\r\n"
                             "hint5=0\r\nhint6=0\r\nhint7=0\r\nhint8=1\r\n";
// Score and next life come from the round's keys, not the level's. Hints 1, 3 and 8 are shown,
// bits 0, 2 and 7, so 1 + 4 + 128 = 0x85.
const Outcome kResumedOutcome{.level = 3, .round = 4, .cycle = 2, .lives = 5, .score = 15500, .levelScore = 12000,
                              .nextLife = 70000, .levelNextLife = 60000, .badges = 4, .losses = 2, .bestCycle = 2,
                              .bestLevel = 5, .bestRound = 6, .hints = 0x85};

// The level is clamped before the round, because the round's limit depends on it: level 7 with
// round 12 first becomes level 5, whose last round is 10. Text that is not a number gives the
// default, while a number too large saturates, so level 99999999999 is reported as 2147483647 and
// then played as 5. In the garbage case hint1=1 still yields no hints, because level, round and
// cycle all fall back to 1. A case expecting several warnings names just one of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerConfigReadTest,
    ::testing::Values(
        ReadCase{"NewPlayer", nullptr, false, {}, nullptr},
        ReadCase{"EmptySection", "", false, {}, "WARNING: p.plr is damaged (empty)"},
        ReadCase{"Resumed", kResumed, false, kResumedOutcome, nullptr},
        ReadCase{"FreshStartShowsTheHintsAgain", "level=1\r\nround=1\r\ncycle=1\r\nhint1=1\r\nhint2=1\r\nhint8=1\r\n",
                 false, {}, nullptr},
        ReadCase{"AnyNumberButZeroIsAHintShown",
                 "level=2\r\nhint1=2\r\nhint2=-1\r\nhint3=0.5\r\nhint4=yes\r\nhint5=0\r\nhint6=\r\n", false,
                 {.level = 2, .hints = 0x7}, "WARNING: p.plr state/hint4 \"yes\" is not a number; 0 is used"},
        ReadCase{"NoLivesLeftStartsAgain",
                 "level=2\r\nround=3\r\nlives=0\r\nlevelscore=9000\r\nroundscore=11000\r\n"
                 "levelnextbonuslife=60000\r\nroundnextbonuslife=70000\r\n",
                 false, {.level = 2, .round = 3, .restarted = true}, nullptr},
        ReadCase{"NegativeLivesStartAgain", "level=2\r\nround=3\r\nlives=-4\r\nroundscore=11000\r\n", false,
                 {.level = 2, .round = 3, .restarted = true},
                 "WARNING: p.plr lives -4 is below 0; the game starts again with 3 lives"},
        ReadCase{"LivesAboveTheCap", "level=2\r\nlives=40\r\n", false, {.level = 2, .lives = 21},
                 "WARNING: p.plr lives 40 is above 21; 21 are kept"},
        ReadCase{"LivesAtTheCap", "level=2\r\nlives=21\r\n", false, {.level = 2, .lives = 21}, nullptr},
        ReadCase{"NoRoundNextBonusLife", "level=2\r\nround=2\r\nlives=2\r\nroundscore=5000\r\n", false,
                 {.level = 2, .round = 2, .lives = 2, .score = 5000}, nullptr},
        ReadCase{"NegativeScores", "level=2\r\nlevelscore=-5\r\nroundscore=-100\r\n", false, {.level = 2},
                 "WARNING: p.plr roundscore -100 is below 0; 0 is used"},
        ReadCase{"NegativeThresholds", "level=2\r\nlevelnextbonuslife=-1\r\nroundnextbonuslife=-20\r\n", false,
                 {.level = 2}, "WARNING: p.plr roundnextbonuslife -20 is below 1; 50000 is used"},
        ReadCase{"NegativeBadgesAndLosses", "level=2\r\nbadges=-3\r\nconseclosses=-2\r\n", false, {.level = 2},
                 "WARNING: p.plr conseclosses -2 is below 0; 0 is used"},
        ReadCase{"LevelBelowTheFirst", "level=0\r\nround=3\r\n", false, {.round = 3},
                 "WARNING: p.plr level 0 does not exist; level 1 is played"},
        ReadCase{"LevelPastTheLast", "level=9\r\nround=3\r\n", false, {.level = 5, .round = 3},
                 "WARNING: p.plr level 9 does not exist; level 5 is played"},
        ReadCase{"RoundPastTheLevelsLast", "level=4\r\nround=9\r\n", false, {.level = 4, .round = 8},
                 "WARNING: p.plr round 9 does not exist on level 4; round 8 is played"},
        ReadCase{"RoundPastAClampedLevel", "level=7\r\nround=12\r\n", false, {.level = 5, .round = 10},
                 "WARNING: p.plr round 12 does not exist on level 5; round 10 is played"},
        ReadCase{"RoundBelowTheFirst", "level=3\r\nround=-2\r\n", false, {.level = 3},
                 "WARNING: p.plr round -2 does not exist on level 3; round 1 is played"},
        ReadCase{"LastBoardOfTheGame", "level=5\r\nround=10\r\ncycle=5\r\n", false,
                 {.level = 5, .round = 10, .cycle = 5}, nullptr},
        ReadCase{"CycleBelowOne", "level=2\r\ncycle=0\r\n", false, {.level = 2},
                 "WARNING: p.plr cycle 0 is outside 1 to 99; cycle 1 is played"},
        ReadCase{"CycleFarPastTheRanks", "level=2\r\ncycle=100000\r\n", false,
                 {.level = 2, .cycle = 99},
                 "WARNING: p.plr cycle 100000 is outside 1 to 99; cycle 99 is played"},
        ReadCase{"BestPastTheGame", "level=2\r\ncycle=2\r\nbestcycle=3\r\nbestlevel=9\r\nbestround=40\r\n", false,
                 {.level = 2, .cycle = 2, .bestCycle = 3, .bestLevel = 5, .bestRound = 10},
                 "WARNING: p.plr bestround 40 does not exist on level 5; round 10 is played"},
        // A furthest board that exists is kept, even behind the saved one: the board set-up
        // raises it as soon as a board is played.
        ReadCase{"BestBehindTheSavedBoardIsKept",
                 "level=3\r\nround=4\r\ncycle=2\r\nbestcycle=1\r\nbestlevel=5\r\nbestround=10\r\n", false,
                 {.level = 3, .round = 4, .cycle = 2, .bestCycle = 1, .bestLevel = 5, .bestRound = 10}, nullptr},
        ReadCase{"Garbage",
                 "level=abc\r\nround=7x\r\ncycle=\r\nlives=lots\r\nbestlevel=nan\r\nbadges=1e400\r\n"
                 "roundscore=1e30\r\nlevelscore=99999999999\r\nhint1=1\r\n",
                 false, {.score = PlayerConfigFile::MaxScore, .levelScore = PlayerConfigFile::MaxScore,
                         .badges = INT_MAX},
                 "WARNING: p.plr state/lives \"lots\" is not a number; 3 is used"},
        ReadCase{"ScoresPastTheirEnd", "level=2\r\nroundscore=2000000000\r\nroundnextbonuslife=inf\r\n", false,
                 {.level = 2, .score = PlayerConfigFile::MaxScore, .nextLife = PlayerConfigFile::MaxScore},
                 "WARNING: p.plr roundscore 2000000000 is above 999999999; 999999999 is used"},
        ReadCase{"HugeLevelSaturates", "level=99999999999\r\nround=2\r\n", false, {.level = 5, .round = 2},
                 "WARNING: p.plr level 2147483647 does not exist; level 5 is played"},
        ReadCase{"ReplayHasItsOwnLivesAndScores", kResumed, true,
                 {.level = 3, .round = 4, .cycle = 2, .lives = 99, .nextLife = 999999, .levelNextLife = 999999,
                  .badges = 4, .losses = 2, .bestCycle = 2, .bestLevel = 5, .bestRound = 6, .hints = 0x85},
                 nullptr},
        ReadCase{"ReplayWithoutLivesDoesNotStartAgain", "level=2\r\nlives=0\r\nroundscore=300\r\n", true,
                 {.level = 2, .lives = 99, .nextLife = 999999, .levelNextLife = 999999}, nullptr}),
    testing_support::CaseNamed());

// A configuration with holes in its level and round numbers, and one without levels: a missing
// number gives way to the nearest one below it, and without levels only numbers below 1 change.
TEST_F(PlayerConfigFileTest, APositionBetweenConfiguredBoardsTakesTheOneBelow)
{
    // The file is created empty, since the levels are put in by hand below.
    WriteFile("holes.cfg", "");
    OrvanConfigFile holes("holes.cfg", false);
    auto addLevel = [&](int number, std::vector<int> rounds) {
        auto* level = new LevelInfo;
        level->_number = number;
        for (int r : rounds) {
            auto* round = new RoundInfo;
            round->_roundNumber = r;
            round->_levelNumber = number;
            level->_rounds.push_back(round);
        }
        holes._levels.push_back(level);
    };
    // Level 2 is missing, level 3 lacks rounds 1, 3 and 4, and level 4 has no rounds at all.
    addLevel(1, {1, 2});
    addLevel(3, {2, 5});
    addLevel(4, {});
    WriteFile("none.cfg", "");
    OrvanConfigFile none("none.cfg", false);

    struct Case {
        OrvanConfigFile* config;
        int level, round;
        int keptLevel, keptRound;
    };
    // Level 2 falls to 1, and round 4 of level 3 falls to 2. Round 1 of level 3 has nothing below
    // it and rises to the first configured round, 2. Level 4 has no rounds to compare with, so
    // round 7 stays; level 8 falls to 4 and keeps round 3 for the same reason. Without levels 6/12
    // stays as it is and -1/0 becomes 1/1.
    const std::vector<Case> cases = {
        {&holes, 2, 2, 1, 2}, {&holes, 3, 4, 3, 2}, {&holes, 3, 1, 3, 2}, {&holes, 3, 9, 3, 5},
        {&holes, 4, 7, 4, 7}, {&holes, 8, 3, 4, 3}, {&none, 6, 12, 6, 12}, {&none, -1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        WriteFile("p.plr", "[state]\r\nlevel=" + std::to_string(c.level) + "\r\nround=" + std::to_string(c.round) +
                               "\r\ncycle=2\r\n");
        // A new model for each case, so that a position left by the case before cannot pass for a
        // loaded one.
        OrvanGameLogic logic(nullptr, c.config);
        PlayerConfigFile file("p.plr");
        file.Load(logic, Progress(), false);
        EXPECT_EQ(logic._level, c.keptLevel) << c.level << "/" << c.round;
        EXPECT_EQ(logic._round, c.keptRound) << c.level << "/" << c.round;
    }
}

// The complete set of keys a save writes; a new key in the file has to be added here too.
const std::vector<std::string> kKeys = {
    "conseclosses", "level", "round", "cycle", "badges", "levelscore", "roundscore", "levelnextbonuslife",
    "roundnextbonuslife", "lives", "bestcycle", "bestlevel", "bestround", "hint1", "hint2", "hint3", "hint4",
    "hint5", "hint6", "hint7", "hint8"};

TEST_F(PlayerConfigFileTest, TheFirstSaveOfANewPlayerWritesEveryKey)
{
    PlayerConfigFile file("new.plr");
    // No file exists yet, so Load fills the model with a new player's values, and these are what
    // the save below writes.
    EXPECT_FALSE(file.Load(*_logic, Progress(), false));
    EXPECT_TRUE(file.Save(*_logic, Progress()));

    // Read back through the general store, so that the check does not depend on the class under
    // test.
    ConfigFile written("new.plr");
    std::vector<std::string> keys = written.GetKeysInSection("state");
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(kKeys.begin(), kKeys.end()));
    // The sets above ignore repetition; the count catches a key listed twice.
    EXPECT_EQ(keys.size(), kKeys.size());
    const std::vector<std::pair<const char*, const char*>> values = {
        {"level", "1"}, {"round", "1"}, {"cycle", "1"}, {"lives", "3"}, {"roundscore", "0"},
        {"roundnextbonuslife", "50000"}, {"bestcycle", "1"}, {"hint1", "0"}, {"hint8", "0"}};
    // The fallback text equals none of the expected values, so a missing key fails instead of
    // passing as a default.
    for (const auto& [key, value] : values)
        EXPECT_EQ(written.Value("state", key, "<missing>").Text(), value) << key;
}

// Saved and read back through the scrambled twin, as the game script runs with scrambling on.
TEST_F(PlayerConfigFileTest, AResumedGameRoundTripsThroughTheScrambledTwin)
{
    ConfigFile::TurnEncryption(true);
    Resumed(*_logic);
    {
        // The object lives only in this block, so the reading further down has to come from the
        // disk.
        PlayerConfigFile file("p.plr");
        ASSERT_TRUE(file.Save(*_logic, Progress()));
    }
    EXPECT_TRUE(Exists("p.plre"));
    EXPECT_FALSE(Exists("p.plr"));
    EXPECT_EQ(ReadFile("p.plre").find("roundscore"), std::string::npos) << "the twin is scrambled";

    // A fresh model and zeroed variables receive the values; the fixture's own fields still hold
    // what was saved and serve for comparison.
    OrvanGameLogic again(nullptr, _config.get());
    int bestCycle = 0, bestLevel = 0, bestRound = 0;
    bool hints[PlayerConfigFile::HintCount + 1] = {};
    PlayerConfigFile::Progress progress{bestCycle, bestLevel, bestRound, hints};
    PlayerConfigFile file("p.plr");
    // The state of the file is known once the object is built, before any Load.
    EXPECT_FALSE(file.IsDamaged());
    EXPECT_FALSE(file.Load(again, progress, false));
    EXPECT_EQ(again._consecLosses, 2);
    EXPECT_EQ(again._level, 3);
    EXPECT_EQ(again._round, 4);
    EXPECT_EQ(again._cycle, 2);
    EXPECT_EQ(again._badges, 4);
    EXPECT_EQ(again._levelStartScore, 12000);
    EXPECT_EQ(again._roundStartScore, 15500);
    EXPECT_EQ(again.GetScore(), 15500);
    EXPECT_EQ(again._levelStartNextLife, 60000);
    EXPECT_EQ(again._roundStartNextLife, 70000);
    // The current threshold is not a key of its own; it is restored from the round's.
    EXPECT_EQ(again._nextLifeScore, 70000);
    EXPECT_EQ(again._lives, 5);
    EXPECT_EQ(bestCycle, 2);
    EXPECT_EQ(bestLevel, 5);
    EXPECT_EQ(bestRound, 6);
    for (int n = 1; n <= PlayerConfigFile::HintCount; ++n)
        EXPECT_EQ(hints[n], _hintShown[n]) << "hint " << n;
}

// A progress file that no save left as it is (emptied, cut short, a plain file without its
// section) is reported by name and kept beside it before the next save replaces it; the whole
// plain file beside a damaged twin is read instead.
TEST_F(PlayerConfigFileTest, ADamagedProgressFileIsReportedAndKeptBeforeTheNextSave)
{
    ConfigFile::TurnEncryption(true);
    Resumed(*_logic);
    {
        PlayerConfigFile file("saved.plr");
        ASSERT_TRUE(file.Save(*_logic, Progress()));
    }
    // A real save supplies the bytes, so the cut piece below is a true beginning of a scrambled
    // file.
    const std::string twin = ReadFile("saved.plre");
    std::string::size_type half = twin.size() / 2;
    // Moves the cut back over line breaks, so that the piece ends inside a line and does not look
    // like a shorter file with complete lines.
    while (twin[half - 1] == '\n' || twin[half - 1] == '\r')
        --half;
    const std::string whole = std::string("[state]\r\n") + kResumed;

    // Null for twin or plain means that this file is not written. Null for kept skips the
    // comparison with a fixed text, as there was no twin to keep.
    struct Case {
        const char* name;
        const char* twin;
        const char* plain;
        const char* log;
        const char* kept;
        int level;
        int round;
    };
    const std::string cut = twin.substr(0, half);
    // The table holds raw pointers into cut and whole, so both strings must outlive it. The text
    // about the missing section stops after "state/" because the log is searched for a part of a
    // line. Only the last case has a whole file to fall back on and so reaches level 3, round 4;
    // the others start at 1/1.
    const std::vector<Case> cases = {
        {"emptied", "", nullptr, "WARNING: alice.plre is damaged (empty)", "", 1, 1},
        {"cut in half", cut.c_str(), nullptr, "WARNING: alice.plre is damaged (cut short)", cut.c_str(), 1, 1},
        {"plain without its section", nullptr, "level=3\r\nround=4\r\n",
         "WARNING: alice.plr is damaged (without state/", nullptr, 1, 1},
        {"cut beside a whole plain file", cut.c_str(), whole.c_str(),
         "WARNING: alice.plr is read in place of its damaged twin", cut.c_str(), 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left, the kept copy above all; remove does not fail on a
        // file that is not there.
        for (const char* file : {"alice.plr", "alice.plre", "alice.plre.damaged"})
            std::filesystem::remove(file);
        if (c.twin)
            WriteFile("alice.plre", c.twin);
        if (c.plain)
            WriteFile("alice.plr", c.plain);

        OrvanGameLogic logic(nullptr, _config.get());
        int bestCycle = 0, bestLevel = 0, bestRound = 0;
        bool hints[PlayerConfigFile::HintCount + 1] = {};
        PlayerConfigFile::Progress progress{bestCycle, bestLevel, bestRound, hints};
        PlayerConfigFile file("alice.plr");
        file.Load(logic, progress, false);
        EXPECT_TRUE(DebugLogContains(c.log)) << c.log;
        EXPECT_EQ(logic._level, c.level);
        EXPECT_EQ(logic._round, c.round);
        // Must be read before the save, which puts a new twin in its place.
        const std::string before = ReadFile("alice.plre");

        ASSERT_TRUE(file.Save(logic, progress));
        EXPECT_EQ(ReadFile("alice.plre.damaged"), before);
        if (c.kept) {
            EXPECT_EQ(before, c.kept);
        }
        // With scrambling on the save goes to the twin, so the plain file has to stay as it was,
        // even when it was the one read.
        if (c.plain) {
            EXPECT_EQ(ReadFile("alice.plr"), c.plain);
        }
        // A new object reads the disk again and so judges the file just written, not the state
        // found earlier.
        EXPECT_FALSE(PlayerConfigFile("alice.plr").IsDamaged());
    }
}

// Boards are compared by cycle first, then level, then round, and an equal board does not count as
// further.
TEST_F(PlayerConfigFileTest, UpdateBestTakesOnlyAFurtherBoard)
{
    struct Case {
        int cycle, level, round;
        bool further;
        int bestCycle, bestLevel, bestRound;
    };
    // Against a best of 2/1/3, board 1/4/5 loses on its cycle despite the higher level and round,
    // while 2/2/1 wins on its level despite the lower round. 2/1/3 itself changes nothing and
    // returns false.
    const std::vector<Case> cases = {
        {1, 4, 5, false, 2, 1, 3}, {2, 1, 4, true, 2, 1, 4}, {2, 2, 1, true, 2, 2, 1},
        {3, 1, 1, true, 3, 1, 1},  {2, 1, 3, false, 2, 1, 3}, {2, 1, 2, false, 2, 1, 3},
    };
    for (const Case& c : cases) {
        // Set again for each case, because a further board overwrites these fields.
        _bestCycle = 2;
        _bestLevel = 1;
        _bestRound = 3;
        _logic->_cycle = c.cycle;
        _logic->_level = c.level;
        _logic->_round = c.round;
        EXPECT_EQ(PlayerConfigFile::UpdateBest(*_logic, Progress()), c.further)
            << c.cycle << "/" << c.level << "/" << c.round;
        EXPECT_EQ(_bestCycle, c.bestCycle);
        EXPECT_EQ(_bestLevel, c.bestLevel);
        EXPECT_EQ(_bestRound, c.bestRound);
    }
}

// The twenty values are the 21 keys of a save without badges, which the dump does not list.
TEST_F(PlayerConfigFileTest, TheDumpListsTwentyValuesReadBackAtLevelEight)
{
    // hint5 stands in the file twice, as 0 and as abc. Both read as 0, since text that is not a
    // number counts as 0.
    WriteFile("p.plr", std::string("[state]\r\n") + kResumed + "hint5=abc\r\n");
    PlayerConfigFile file("p.plr");
    file.Dump();
    EXPECT_FALSE(DebugLogContains("PlayerConfigFile dumping contents")) << "level 8 is below the default";

    file.SetLogLevel(9);
    file.Dump();
    // The store's own notes on missing keys come in between at this level; they are left out.
    std::vector<std::string> dumped;
    for (const std::string& line : testing_support::DebugLogLines()) {
        // The search starts after the first ": " to pass over the prefix of the log line, where
        // the same name can occur. A line without ": " makes the inner find return npos, the outer
        // one then finds nothing, and the line is skipped.
        const std::string::size_type at = line.find("PlayerConfigFile ", line.find(": "));
        if (at == std::string::npos)
            continue;
        const std::string text = line.substr(at);
        // Keeps the heading and the "key: value" lines.
        if (text.find("dumping") != std::string::npos || text.find(": ") != std::string::npos)
            dumped.push_back(text);
    }
    const std::vector<std::string> expected = {
        "PlayerConfigFile dumping contents ---------------------------------------- ",
        "PlayerConfigFile conseclosses: 2",
        "PlayerConfigFile level: 3",
        "PlayerConfigFile round: 4",
        "PlayerConfigFile cycle: 2",
        "PlayerConfigFile levelscore: 12000",
        "PlayerConfigFile roundscore: 15500",
        "PlayerConfigFile levelnextbonuslife: 60000",
        "PlayerConfigFile roundnextbonuslife: 70000",
        "PlayerConfigFile lives: 5",
        "PlayerConfigFile bestcycle: 2",
        "PlayerConfigFile bestlevel: 5",
        "PlayerConfigFile bestround: 6",
        "PlayerConfigFile hint1: 1",
        "PlayerConfigFile hint2: 0",
        "PlayerConfigFile hint3: 1",
        "PlayerConfigFile hint4: 0",
        "PlayerConfigFile hint5: 0",
        "PlayerConfigFile hint6: 0",
        "PlayerConfigFile hint7: 0",
        "PlayerConfigFile hint8: 1",
    };
    EXPECT_EQ(dumped, expected);
    // Taken before the second dump, which must add exactly the heading and the twenty values.
    const size_t lines = testing_support::DebugLogLines().size();

    // Through the caller's log its own level decides.
    Debug script("Script");
    script.SetLogLevel(9);
    // Level 0 would silence the file's own log, so the lines that appear can only have passed
    // through the caller's.
    file.SetLogLevel(0);
    file.Dump(script);
    const std::vector<std::string> after = testing_support::DebugLogLines();
    // An assertion that ends the test, because back() below needs a log that is not empty.
    ASSERT_EQ(after.size(), lines + expected.size());
    EXPECT_NE(after.back().find("Script"), std::string::npos) << after.back();
    EXPECT_NE(after.back().find("PlayerConfigFile hint8: 1"), std::string::npos) << after.back();

    // After a save the dump shows the values just written.
    _logic->_lives = 7;
    // The whole log is searched below, and the earlier dumps showed 5 for both lives and
    // bestlevel, so 7 and 4 can only come from the last dump.
    _bestLevel = 4;
    ASSERT_TRUE(file.Save(*_logic, Progress()));
    file.Dump(script);
    EXPECT_TRUE(DebugLogContains("PlayerConfigFile lives: 7"));
    EXPECT_TRUE(DebugLogContains("PlayerConfigFile bestlevel: 4"));
}

// The save cannot complete (its temporary file cannot be made, as when the process dies before
// the rename): the old file stays whole and the progress is kept for the next save.
TEST_F(PlayerConfigFileTest, AFailedSaveLeavesTheOldFileAndKeepsTheProgress)
{
    const std::string original = std::string("[state]\r\n") + kResumed;
    WriteFile("p.plr", original);
    PlayerConfigFile file("p.plr");
    ASSERT_FALSE(file.Load(*_logic, Progress(), false));
    _logic->_level = 4;
    _logic->_round = 1;

    // A directory with the temporary file's name makes opening that file for writing fail, which
    // stops the save before it touches p.plr.
    std::filesystem::create_directory("p.plr.tmp");
    EXPECT_FALSE(file.Save(*_logic, Progress()));
    EXPECT_TRUE(DebugLogContains("ERROR: the progress of p.plr could not be saved; it is kept in memory"));
    EXPECT_EQ(ReadFile("p.plr"), original);
    EXPECT_EQ(_logic->_level, 4);

    // remove also deletes an empty directory; with the way free again, the same object must be
    // able to save.
    std::filesystem::remove("p.plr.tmp");
    EXPECT_TRUE(file.Save(*_logic, Progress()));
    // Level and round are the values changed in memory, while roundscore is the loaded one, so the
    // failed save lost neither kind.
    ConfigFile saved("p.plr");
    EXPECT_EQ(saved.Value("state", "level", "").Text(), "4");
    EXPECT_EQ(saved.Value("state", "round", "").Text(), "1");
    EXPECT_EQ(saved.Value("state", "roundscore", "").Text(), "15500");
}

// An earlier save died half-way through its temporary file: the game reads the old file and the
// next save goes through.
TEST_F(PlayerConfigFileTest, AHalfWrittenSaveOfAnEarlierRunIsIgnored)
{
    WriteFile("p.plr", std::string("[state]\r\n") + kResumed);
    // Complete enough to give level 1 if it were read by mistake, whereas the real file gives
    // level 3.
    WriteFile("p.plr.tmp", "[state]\r\nlevel=1\r\nrou");
    PlayerConfigFile file("p.plr");
    ASSERT_FALSE(file.Load(*_logic, Progress(), false));
    EXPECT_EQ(_logic->_level, 3);
    EXPECT_EQ(_logic->_round, 4);
    _logic->_round = 5;
    EXPECT_TRUE(file.Save(*_logic, Progress()));
    // A finished save renames its temporary file over the real one, so the leftover must be gone
    // too.
    EXPECT_FALSE(Exists("p.plr.tmp"));
    // Scrambling is off here, so the key can be searched for as plain text.
    EXPECT_NE(ReadFile("p.plr").find("round=5"), std::string::npos);
}

// A progress file that is there but cannot be read is never replaced: not by the save, nor by
// the store when it goes. The game reads the scrambled twin, so that case counts most.
TEST_F(PlayerConfigFileTest, AnUnreadableFileIsNeverReplaced)
{
    // The player is the name the game asks for; onDisk is the file that really exists, the twin
    // when scrambling is on.
    struct Case {
        bool scrambled;
        const char* player;
        const char* onDisk;
    };
    const std::vector<Case> cases = {{false, "plain.plr", "plain.plr"}, {true, "twin.plr", "twin.plre"}};
    const std::string original = std::string("[state]\r\n") + kResumed;
    // The sanitizers' type checks need a free descriptor the first time they meet a type.
    { PlayerConfigFile meetsTheType("absent.plr"); }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk);
        // Set before the object is built, since it decides which of the two files is opened.
        ConfigFile::TurnEncryption(c.scrambled);
        if (c.scrambled) {
            WriteFile("source.cfg", original);
            // The twin has to be a valid scrambled file, so that the lack of a descriptor is the
            // only reason it cannot be read.
            ASSERT_TRUE(ConfigFile::Encrypt("source.cfg", c.onDisk));
        } else {
            WriteFile(c.onDisk, original);
        }
        const std::string before = ReadFile(c.onDisk);
        {
            // Declared outside the inner block, so that the object is built without free
            // descriptors but used once they are back.
            std::unique_ptr<PlayerConfigFile> file;
            {
                // Descriptors are free again when this block ends. Save could then open files, so
                // its refusal must rest on the read that failed during construction.
                testing_support::NoFreeDescriptors exhausted;
                file = std::make_unique<PlayerConfigFile>(c.player);
            }
            EXPECT_FALSE(file->Load(*_logic, Progress(), false));
            // The file says level 3; 1 shows that the game starts with defaults when nothing could
            // be read.
            EXPECT_EQ(_logic->_level, 1);
            EXPECT_FALSE(file->Save(*_logic, Progress()));
            EXPECT_TRUE(DebugLogContains(std::string("ERROR: ") + c.onDisk +
                                         " was there but could not be read, it is not overwritten"));
            EXPECT_TRUE(DebugLogContains(std::string("ERROR: the progress of ") + c.player + " could not be saved"));
        }
        // Compared after the block has destroyed the object, so a write during its destruction
        // would be noticed as well.
        EXPECT_EQ(ReadFile(c.onDisk), before);
        if (c.scrambled) {
            EXPECT_FALSE(Exists(c.player)) << "no plain file is made beside the twin";
        }
    }
}

} // namespace
