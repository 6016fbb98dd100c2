/*
 * Checks a score store kept in scores.cfg: a table of best games, a record for each board, and
 * every player's own bests. Most tests write a file by hand or start without one, build a
 * HighScores, feed it games or rounds, and compare the table in memory with a fixed expectation. A
 * second HighScores on the same file then shows what reached the disk, usually while the first is
 * still alive. Some tests read the file through ConfigFile instead, because loading it as
 * HighScores would repair the table and hide what was stored. Tests share the file name, so the
 * order of writing, loading and removing it matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/runtime/ConfigFile.h"
#include "framework/shell/HighScores.h"
#include "tests/shell/SaveRecorder.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Padded fills expected tables with this text, so a store compared with Padded must be built with
// it too, unless its file already names the empty rows.
const std::string kEmpty = "- - -";

// Holds just the two values that rank a game. The board is left out, so tests that care about
// level, round and cycle check them separately on the stored HighGameScore.
struct Row {
    int score;
    std::string name;
};

using Rows = std::vector<Row>;

bool operator==(const Row& a, const Row& b) { return a.score == b.score && a.name == b.name; }

// Lets the test library print a mismatching table as scores and names rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.score << " " << row.name; }

// Copies scores and names out of the pointers the store hands out, so a table taken before a game
// can still be compared after the store has changed.
Rows Table(const HighScores& scores)
{
    Rows out;
    for (const HighGameScore* row : scores.GetHighGameScores()) {
        out.push_back({row->score, row->name});
    }
    return out;
}

// Ten rows: the given ones on top, empty rows named with the empty-row text below.
Rows Padded(Rows rows)
{
    // Only adds rows: a list that already has TableRows entries comes back unchanged, and a longer
    // one is not cut.
    while (rows.size() < HighScores::TableRows) {
        rows.push_back({0, kEmpty});
    }
    return rows;
}

// scores.cfg holding these rows (every one on board 1-1-1) and these best games.
void WriteStore(const Rows& rows, const std::vector<std::pair<std::string, int>>& bests)
{
    std::string text = "[games]\n";
    for (size_t n = 0; n < rows.size(); ++n) {
        // The file counts rows from 1 and the vector from 0, so rows[0] becomes sc1, pl1, l1, r1
        // and c1.
        const std::string i = std::to_string(n + 1);
        text += "sc" + i + "=" + std::to_string(rows[n].score) + "\npl" + i + "=" + rows[n].name + "\nl" + i +
                "=1\nr" + i + "=1\nc" + i + "=1\n";
    }
    // A best is keyed by player name, a row by its number: {"Comet", 400} gives sc_Comet=400. The
    // two are written independently, so a case can leave out a best that a row implies, or give a
    // best that has no row.
    for (const auto& [name, best] : bests) {
        text += "sc_" + name + "=" + std::to_string(best) + "\n";
    }
    WriteFile("scores.cfg", text);
}

// Builds a full table of players P1 to P10. TenFrom(1000, 100) runs from 1000 down to 100,
// TenFrom(1000, 10) from 1000 down to 910, and a step of 0 gives ten equal scores.
Rows TenFrom(int top, int step)
{
    Rows rows;
    for (int n = 0; n < HighScores::TableRows; ++n) {
        rows.push_back({top - n * step, "P" + std::to_string(n + 1)});
    }
    return rows;
}

// One game played against a prepared store. An empty before means that no file exists at all, not
// a file without rows, and place counts from 1 at the top.
struct GameCase {
    const char* what;
    Rows before;
    std::vector<std::pair<std::string, int>> bests;
    Row game;
    int place;
    Rows after;  // the rows on top; the rest of the ten are empty
    int bestAfter;
};

TEST(HighScoresTest, GameScoresTakeTheirPlaceInTheTable)
{
    const Rows full = TenFrom(1000, 100);
    Rows fullWithNew = full;
    // 650 belongs below the fourth row, 700, and above the fifth, 600, so the new row goes in at
    // index 4 and is place 5. Dropping the last row afterwards removes P10 with 100 and brings the
    // table back to ten.
    fullWithNew.insert(fullWithNew.begin() + 4, Row{650, "New"});
    fullWithNew.pop_back();
    const Rows close = TenFrom(1000, 10);
    Rows closeRaised = close;
    // 915 beats P10's own 910 but not P9's 920, so the row changes its score and keeps place 10.
    closeRaised.back().score = 915;
    const Rows equal = TenFrom(100, 0);
    Rows equalWithNew = equal;
    // With ten rows of 100, a new 100 ranks above all of them and the last of the equals, P10,
    // falls out.
    equalWithNew.insert(equalWithNew.begin(), Row{100, "Other"});
    equalWithNew.pop_back();

    const std::vector<GameCase> cases = {
        {"a first game on an empty store", {}, {}, {100, "Comet"}, 1, {{100, "Comet"}}, 100},
        {"a new score equal to older ones ranks above them",
         {{500, "A"}, {300, "B"}, {300, "C"}}, {{"A", 500}, {"B", 300}, {"C", 300}}, {300, "D"}, 2,
         {{500, "A"}, {300, "D"}, {300, "B"}, {300, "C"}}, 300},
        {"a player's better game replaces its row, the rows between move down",
         {{800, "A"}, {500, "B"}, {400, "Comet"}, {200, "C"}}, {{"Comet", 400}}, {600, "Comet"}, 2,
         {{800, "A"}, {600, "Comet"}, {500, "B"}, {200, "C"}}, 600},
        {"a better game that keeps the player's place",
         {{800, "A"}, {400, "Comet"}, {200, "C"}}, {{"Comet", 400}}, {450, "Comet"}, 2,
         {{800, "A"}, {450, "Comet"}, {200, "C"}}, 450},
        {"names differing in letter case are two players",
         {{500, "Comet"}}, {{"Comet", 500}}, {300, "comet"}, 2, {{500, "Comet"}, {300, "comet"}}, 300},
        {"between the rows of a full table the bottom row drops out", full, {}, {650, "New"}, 5, fullWithNew, 650},
        {"a tie with a full table of equal rows goes on top", equal, {}, {100, "Other"}, 1, equalWithNew, 100},
        {"the bottom player's better game keeps the bottom place", close, {{"P10", 910}}, {915, "P10"}, 10,
         closeRaised, 915},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its file behind; without this, a case that expects no store would
        // load that one.
        fs::remove("scores.cfg");
        if (!c.before.empty()) {
            WriteStore(c.before, c.bests);
        }
        HighScores scores(kEmpty);
        // Board 2-3-1 is used because WriteStore puts every prepared row on 1-1-1, so the board
        // check below can tell the new row from an old one.
        EXPECT_EQ(scores.CheckGameScore(2, 3, 1, c.game.score, c.game.name), c.place);
        const Rows expected = Padded(c.after);
        EXPECT_EQ(Table(scores), expected);
        EXPECT_EQ(scores.GetYourHighGameScore(c.game.name), c.bestAfter);

        // The first store still exists here, so the file must have been written by CheckGameScore
        // itself and not by a destructor.
        HighScores reread(kEmpty);
        EXPECT_EQ(Table(reread), expected) << "the table on disk";
        EXPECT_EQ(reread.GetYourHighGameScore(c.game.name), c.bestAfter);
        // The place counts from 1 and the list from 0, hence the minus one.
        const HighGameScore& placed = *reread.GetHighGameScores()[c.place - 1];
        // Packs the three board numbers into one comparison: 2 * 100 + 3 * 10 + 1 = 231.
        EXPECT_EQ(placed.level * 100 + placed.round * 10 + placed.cycle, 231);
        // The row freed by a player's better game is stored as an empty row, not half of one.
        EXPECT_FALSE(DebugLogContains("is incomplete"));
        EXPECT_FALSE(DebugLogContains("out of order")) << "a sound table needs no repair, before or after";
    }
}

// The rows of one saved file, top first, read as plain keys: what a kill after that save leaves.
Rows SavedRows(const std::string& saved)
{
    // The saved text goes to a file of its own, so scores.cfg, which the store under test is
    // using, is not disturbed.
    WriteFile("saved.cfg", saved);
    ConfigFile file("saved.cfg");
    Rows rows;
    for (int n = 1; n <= HighScores::TableRows; ++n) {
        const std::string i = std::to_string(n);
        // A missing key reads as 0 or an empty name, so a save that lacks rows still gives ten
        // entries and simply fails to match a player.
        rows.push_back({ConfigFile::ToInt(file.Value("games", "sc" + i, 0.0)), file.Value("games", "pl" + i, "").Text()});
    }
    return rows;
}

TEST(HighScoresTest, AGameIsOneSaveThatHoldsThePlayersRow)
{
    struct Case {
        const char* what;
        Rows before;
        std::vector<std::pair<std::string, int>> bests;
        Row game;
    };
    const std::vector<Case> cases = {
        {"a better game moves the player's row up", {{800, "A"}, {400, "Comet"}, {200, "C"}}, {{"Comet", 400}},
         {600, "Comet"}},
        {"a better game keeps the player's place", {{800, "A"}, {400, "Comet"}}, {{"Comet", 400}}, {450, "Comet"}},
        {"the player's first row", {{800, "A"}}, {}, {300, "Comet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore(c.before, c.bests);
        HighScores scores(kEmpty);
        // Starts recording after the store has loaded, so that the saves counted below are those
        // of the game and not of the preparation.
        SaveRecorder saves("scores.cfg");
        EXPECT_GE(scores.CheckGameScore(1, 1, 1, c.game.score, c.game.name), 1);
        // Stops here when nothing was saved, since back() below needs at least one element.
        ASSERT_FALSE(saves.Saves().empty());
        for (const std::string& saved : saves.Saves()) {
            const Rows rows = SavedRows(saved);
            // Exactly one row is wanted in each save. None would mean that the old row was removed
            // before the new one was in place, two that the new row was saved beside the old one.
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Row& row) { return row.name == c.game.name; }),
                      1)
                << "a kill after this save keeps one row of the player";
        }
        const Rows last = SavedRows(saves.Saves().back());
        // Compares the score as well as the name, so a save that still holds the player's old row
        // does not pass.
        EXPECT_EQ(std::count(last.begin(), last.end(), c.game), 1);
        EXPECT_EQ(saves.Saves().size(), 1u) << "one change, one save";
    }
}

TEST(HighScoresTest, ARoundIsOneSaveAndNoRecordIsAboveItsHoldersOwnBest)
{
    struct Step {
        std::string name;
        int score;
    };
    // Records with the holder's best, and bests alone.
    const std::vector<Step> steps = {{"Comet", 100}, {"Nova", 80}, {"Nova", 150}, {"Comet", 120}};
    HighScores scores(kEmpty);
    SaveRecorder saves("scores.cfg");
    for (const Step& s : steps) {
        scores.CheckRoundScore(2, 3, 1, s.score, s.name);
    }
    EXPECT_EQ(saves.Saves().size(), steps.size()) << "every round is one save";
    for (const std::string& saved : saves.Saves()) {
        WriteFile("saved.cfg", saved);
        ConfigFile file("saved.cfg");
        // The file keeps the record holder in pl2-3-1, the record in sc2-3-1 and a player's own
        // best in sc_<name>_2-3-1.
        const std::string holder = file.Value("rounds", "pl2-3-1", "").Text();
        SCOPED_TRACE(holder);
        EXPECT_FALSE(holder.empty());
        // Had Nova's record of 150 been saved ahead of the matching best, one save would show a
        // record of 150 beside an own best of 80 and fail here.
        EXPECT_GE(ConfigFile::ToInt(file.Value("rounds", "sc_" + holder + "_2-3-1", 0.0)),
                  ConfigFile::ToInt(file.Value("rounds", "sc2-3-1", 0.0)));
    }
}

TEST(HighScoresTest, GamesThatDoNotCountChangeNothing)
{
    struct Case {
        const char* what;
        Rows before;
        std::vector<std::pair<std::string, int>> bests;
        Row game;
        int result;
        int bestAfter;
    };
    // The two refusals differ. NotBetter means that the score does not beat the player's best,
    // which a row can stand for when the best is lost. BelowTable means that it does but finds no
    // place: 50 beats Comet's 20 yet is under the last row's 100, and the best stays at 20.
    const std::vector<Case> cases = {
        {"a score of 0 on an empty store", {}, {}, {0, "Comet"}, HighScores::NotBetter, 0},
        {"a negative score", {}, {}, {-20, "Comet"}, HighScores::NotBetter, 0},
        {"a score equal to the player's best", {{300, "Comet"}}, {{"Comet", 300}}, {300, "Comet"},
         HighScores::NotBetter, 300},
        {"a score below a best that has no row", {{900, "A"}}, {{"A", 900}, {"Comet", 700}}, {500, "Comet"},
         HighScores::NotBetter, 700},
        {"a better score that ranks below the whole table", TenFrom(1000, 100), {{"Comet", 20}}, {50, "Comet"},
         HighScores::BelowTable, 20},
        {"a lower score than the player's own row when the best was lost", {{800, "Comet"}}, {}, {500, "Comet"},
         HighScores::NotBetter, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("scores.cfg");
        if (!c.before.empty()) {
            WriteStore(c.before, c.bests);
        }
        // Taken before the store is built, so the comparison below also catches a load that
        // rewrites the file.
        const std::string before = ReadFile("scores.cfg");
        HighScores scores(kEmpty);
        const Rows table = Table(scores);
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, c.game.score, c.game.name), c.result);
        EXPECT_EQ(Table(scores), table);
        EXPECT_EQ(scores.GetYourHighGameScore(c.game.name), c.bestAfter);
        EXPECT_EQ(ReadFile("scores.cfg"), before);
        // A refused game must not create the file either: it exists afterwards exactly when the
        // case prepared one.
        EXPECT_EQ(Exists("scores.cfg"), !c.before.empty());
    }
}

TEST(HighScoresTest, RoundsKeepTheBoardRecordAndEachPlayersBest)
{
    HighScores scores(kEmpty);
    // A board without a record answers with an empty holder name.
    EXPECT_EQ(scores.GetHighRoundPlayer(2, 3, 1), "");
    EXPECT_FALSE(scores.CheckRoundScore(2, 3, 1, 0, "Comet"));
    EXPECT_FALSE(Exists("scores.cfg")) << "a round of no points writes nothing";

    struct Step {
        std::string name;
        int score;
        bool record;
        int recordAfter;
        std::string holderAfter;
        int ownBestAfter;
    };
    // The steps share one store and build on each other, so their order matters. Nova's 60 leaves
    // the best of 100 from the step before, and "comet" gets a best of 80 because letter case
    // separates players.
    const std::vector<Step> steps = {
        {"Comet", 100, true, 100, "Comet", 100},
        {"Nova", 100, false, 100, "Comet", 100},  // an equal score keeps the holder, raises Nova's own best
        {"Nova", 60, false, 100, "Comet", 100},
        {"comet", 80, false, 100, "Comet", 80},
        {"Comet", 90, false, 100, "Comet", 100},
        {"Nova", 150, true, 150, "Nova", 150},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name + " " + std::to_string(s.score));
        EXPECT_EQ(scores.CheckRoundScore(2, 3, 1, s.score, s.name), s.record);
        EXPECT_EQ(scores.GetHighRoundScore(2, 3, 1), s.recordAfter);
        EXPECT_EQ(scores.GetHighRoundPlayer(2, 3, 1), s.holderAfter);
        EXPECT_EQ(scores.GetYourHighRoundScore(2, 3, 1, s.name), s.ownBestAfter);
    }

    // Every board and rank is a record of its own, and the game table is not touched.
    EXPECT_EQ(scores.GetHighRoundScore(2, 3, 2), 0);
    // Level and round are swapped against the record's board, which shows that 2-3-1 and 3-2-1 do
    // not share a key.
    EXPECT_EQ(scores.GetHighRoundScore(3, 2, 1), 0);
    // Even 10 points make a record here, because the 150 on 2-3-1 belongs to another cycle.
    EXPECT_TRUE(scores.CheckRoundScore(2, 3, 2, 10, "Comet"));
    EXPECT_EQ(scores.GetHighRoundScore(2, 3, 1), 150);
    EXPECT_EQ(Table(scores), Padded({}));

    HighScores reread(kEmpty);
    EXPECT_EQ(reread.GetHighRoundScore(2, 3, 1), 150);
    EXPECT_EQ(reread.GetHighRoundPlayer(2, 3, 1), "Nova");
    EXPECT_EQ(reread.GetYourHighRoundScore(2, 3, 1, "Comet"), 100);
    EXPECT_EQ(reread.GetYourHighRoundScore(2, 3, 1, "comet"), 80);
    EXPECT_EQ(reread.GetHighRoundPlayer(2, 3, 2), "Comet");
    // Reads the key directly, which fixes its spelling in the file: a changed key format would
    // lose the bests already stored.
    EXPECT_EQ(reread.Value("rounds", "sc_Comet_2-3-1", "").Text(), "100");
}

TEST(HighScoresTest, BadAndMissingValuesInTheFileGiveEmptyRowsAndZeros)
{
    // Each row fails in its own way except 1 and 5. Row 1 has a number too large for an int, 2 a
    // word as score, 3 no round or cycle, 4 no name key, 6 an empty name, and 7 a cycle that is
    // not a number.
    WriteFile("scores.cfg",
              "[games]\n"
              "sc1=99999999999999999999\npl1=Big\nl1=5\nr1=10\nc1=2\n"
              "sc2=lots\npl2=Word\nl2=1\nr2=1\nc2=1\n"
              "sc3=300\npl3=Partial\nl3=2\n"
              "sc4=250\nl4=1\nr4=2\nc4=1\n"
              "sc5=200\npl5=Fine\nl5=1\nr5=3\nc5=1\n"
              "sc6=150\npl6=\nl6=1\nr6=1\nc6=1\n"
              "sc7=-99999999999\npl7=Low\nl7=1\nr7=1\nc7=x\n"
              "sc_Nova=1e30\nsc_Word=abc\nsc_Fine=12abc\n"
              "[rounds]\n"
              "sc1-1-1=99999999999\npl1-1-1=Nova\nsc_Nova_1-1-1=7x\nsc2-1-1=nothing\n"
              "sc3-1-1=-1e999\nsc4-1-1=inf\nsc5-1-1= 40 \n");
    HighScores scores(kEmpty);

    // The rows that did not read go below the games that did.
    EXPECT_EQ(Table(scores), Padded({{INT_MAX, "Big"}, {200, "Fine"}}));
    const HighGameScore& big = *scores.GetHighGameScores()[0];
    // The sum is 602. Round 10 carries into the hundreds, so the expected value is spelled out
    // with the same formula.
    EXPECT_EQ(big.level * 100 + big.round * 10 + big.cycle, 5 * 100 + 10 * 10 + 2);
    for (int row : {2, 3, 4, 6, 7}) {
        EXPECT_TRUE(DebugLogContains("scores.cfg row " + std::to_string(row) + " is incomplete or not a number"))
            << row;
    }
    EXPECT_FALSE(DebugLogContains("row 8 ")) << "rows the file does not hold at all are not complaints";

    // 1e30 is a number beyond the int range and is clamped to INT_MAX, while abc is no number and
    // reads as 0.
    EXPECT_EQ(scores.GetYourHighGameScore("Nova"), INT_MAX);
    EXPECT_EQ(scores.GetYourHighGameScore("Word"), 0);
    EXPECT_EQ(scores.GetYourHighGameScore("Fine"), 200) << "the row stands for a best that does not read";
    EXPECT_EQ(scores.GetHighRoundScore(1, 1, 1), INT_MAX);
    EXPECT_EQ(scores.GetYourHighRoundScore(1, 1, 1, "Nova"), 0);
    EXPECT_EQ(scores.GetHighRoundScore(2, 1, 1), 0);
    // An overflow below the range clamps to INT_MIN, yet the word inf counts as unreadable and
    // gives 0. Blanks around 40 do no harm.
    EXPECT_EQ(scores.GetHighRoundScore(3, 1, 1), INT_MIN);
    EXPECT_EQ(scores.GetHighRoundScore(4, 1, 1), 0);
    EXPECT_EQ(scores.GetHighRoundScore(5, 1, 1), 40);

    // A saturated record is never beaten by overflowing arithmetic, and the next game fills in.
    EXPECT_FALSE(scores.CheckRoundScore(1, 1, 1, INT_MAX, "Comet"));
    // Word's unreadable best counts as 0, so 500 is an improvement and lands between INT_MAX and
    // 200.
    EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 500, "Word"), 2);
    EXPECT_EQ(Table(scores), Padded({{INT_MAX, "Big"}, {500, "Word"}, {200, "Fine"}}));
}

TEST(HighScoresTest, ReadingADamagedTablePutsItInOrderWithOneRowPerPlayer)
{
    struct Case {
        const char* what;
        Rows stored;
        Rows read;
    };
    const std::vector<Case> cases = {
        {"rows out of order", {{100, "A"}, {400, "B"}, {250, "C"}}, {{400, "B"}, {250, "C"}, {100, "A"}}},
        {"a player twice keeps the better row", {{500, "Comet"}, {300, "A"}, {200, "Comet"}},
         {{500, "Comet"}, {300, "A"}}},
        {"the better of two rows stored below", {{200, "Comet"}, {100, "A"}, {500, "Comet"}},
         {{500, "Comet"}, {100, "A"}}},
        {"empty rows between", {{300, "A"}, {0, kEmpty}, {200, "B"}}, {{300, "A"}, {200, "B"}}},
    };
    const std::string repaired = "WARNING: scores.cfg: the best games were out of order or held a player twice";
    // The log keeps its lines from case to case, so the test counts them: each damaged load must
    // add exactly one warning.
    size_t warnings = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore(c.stored, {});
        HighScores scores(kEmpty);
        EXPECT_EQ(Table(scores), Padded(c.read));
        EXPECT_EQ(testing_support::DebugLogLinesWith({repaired}).size(), ++warnings);
    }

    // The repaired table is what the next game changes and saves: the player's old row goes.
    WriteStore({{500, "Comet"}, {300, "A"}, {200, "Comet"}}, {{"Comet", 500}});
    {
        HighScores scores(kEmpty);
        // Accounts for the repair made by the constructor just above. Neither of the two stores
        // built after this one may add a warning.
        ++warnings;
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 700, "Comet"), 1);
    }
    HighScores reread(kEmpty);
    EXPECT_EQ(Table(reread), Padded({{700, "Comet"}, {300, "A"}}));

    // Empty rows stored under another empty-row text are still empty rows, not one player's.
    std::string other = "[games]\nsc1=300\npl1=A\nl1=1\nr1=1\nc1=1\n";
    for (int n = 2; n <= HighScores::TableRows; ++n) {
        const std::string i = std::to_string(n);
        other += "sc" + i + "=0\npl" + i + "=0\nl" + i + "=0\nr" + i + "=0\nc" + i + "=0\n";
    }
    WriteFile("scores.cfg", other);
    HighScores otherText(kEmpty);
    // The stored text "0" is kept and not replaced by the text given to the constructor. Nine rows
    // share that name, and treating it as a player would have merged them and logged a repair.
    EXPECT_EQ(Table(otherText), (Rows{{300, "A"}, {0, "0"}, {0, "0"}, {0, "0"}, {0, "0"}, {0, "0"}, {0, "0"},
                                      {0, "0"}, {0, "0"}, {0, "0"}}));
    EXPECT_EQ(testing_support::DebugLogLinesWith({repaired}).size(), warnings);
}

TEST(HighScoresTest, AMissingNameTakesTheEmptyRowTextGivenByTheCaller)
{
    // Row 1 has a score and a board but no name, so it is read as an empty row and its 400 is
    // dropped.
    WriteFile("scores.cfg", "[games]\nsc1=400\nl1=1\nr1=1\nc1=1\n");
    for (const std::string& text : {std::string("0"), std::string("nobody yet")}) {
        // The second pass reads the same file with another text, which works only if the first
        // load did not write its own text into it.
        HighScores scores(text);
        EXPECT_EQ(Table(scores)[0], (Row{0, text}));
        EXPECT_EQ(Table(scores)[9], (Row{0, text}));
    }
}

TEST(HighScoresTest, TheTableRoundTripsThroughTheFile)
{
    {
        HighScores scores(kEmpty);
        // The games arrive out of rank order, so the table read back also shows that they were
        // sorted on the way in.
        scores.CheckGameScore(1, 2, 1, 900, "Comet");
        scores.CheckGameScore(3, 4, 2, 1200, "Nova");
        scores.CheckGameScore(5, 10, 5, 300, "Aurora");
        scores.CheckRoundScore(5, 10, 5, 300, "Aurora");
    }
    HighScores reread(kEmpty);
    EXPECT_EQ(Table(reread), Padded({{1200, "Nova"}, {900, "Comet"}, {300, "Aurora"}}));
    const HighGameScore& nova = *reread.GetHighGameScores()[0];
    EXPECT_EQ(nova.level * 100 + nova.round * 10 + nova.cycle, 342);
    EXPECT_EQ(reread.GetYourHighGameScore("Comet"), 900);
    EXPECT_EQ(reread.GetHighRoundPlayer(5, 10, 5), "Aurora");

    // The empty rows are stored with their text, and come back as they were.
    ConfigFile onDisk("scores.cfg");
    EXPECT_EQ(onDisk.Value("games", "pl10", "").Text(), kEmpty);
    EXPECT_EQ(onDisk.Value("games", "sc_Nova", "").Text(), "1200");
}

TEST(HighScoresTest, NamesAreStoredVerbatim)
{
    // These are names a line-based file could mangle: very long, with outer blanks, shaped like a
    // section header or a comment, with a slash, or with a non-ASCII letter.
    const std::vector<std::string> names = {std::string(300, 'x'), " Comet ", "[Comet]", "#1", ";x", "a/b",
                                            "Comet]", "Zoë"};
    {
        HighScores scores(kEmpty);
        int score = 100;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_GE(scores.CheckGameScore(1, 1, 1, score, name), 1);
            // The score doubles as the cycle, giving each name a board of its own. On a shared
            // board the next, higher score would take the record away.
            EXPECT_TRUE(scores.CheckRoundScore(1, 1, score, score, name));
            score += 100;
        }
    }
    HighScores reread(kEmpty);
    int score = 100;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reread.GetYourHighGameScore(name), score);
        EXPECT_EQ(reread.GetHighRoundPlayer(1, 1, score), name);
        EXPECT_EQ(reread.GetYourHighRoundScore(1, 1, score, name), score);
        score += 100;
    }
    Rows expected;
    // Scores rose with the list, so the table is the list backwards: the eighth name has 800 and
    // stands on top. Testing n > 0 and indexing with n - 1 keeps the unsigned counter from
    // wrapping.
    for (size_t n = names.size(); n > 0; --n) {
        expected.push_back({static_cast<int>(n) * 100, names[n - 1]});
    }
    EXPECT_EQ(Table(reread), Padded(expected));
}

TEST(HighScoresTest, NamesThatCannotStandInAKeyNeverCorruptTheStore)
{
    WriteStore({{700, "Nova"}}, {{"Nova", 700}});
    {
        HighScores scores(kEmpty);
        // A line break cannot stand in the file at all: nothing is recorded.
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 900, "Evil\nsc1=1"), HighScores::NotBetter);
        EXPECT_FALSE(scores.CheckRoundScore(1, 1, 1, 900, "Evil\r\n[games]"));
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 900, ""), HighScores::NotBetter);
        EXPECT_TRUE(DebugLogContains("a score without a name or with a line break in it is not recorded"));
        EXPECT_EQ(scores.GetHighRoundScore(1, 1, 1), 0);

        // An '=' can stand in a value: the row and the board record keep the name, the player's
        // own keys are not written, and the row guards the player's best game.
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 500, "a=b"), 2);
        EXPECT_TRUE(DebugLogContains("the name a=b cannot stand in a key"));
        // With no key for the player's best, the row's 500 is what 400 is measured against; 800
        // then beats both that row and Nova's 700.
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 400, "a=b"), HighScores::NotBetter);
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 800, "a=b"), 1);
        EXPECT_TRUE(scores.CheckRoundScore(1, 1, 1, 300, "a=b"));
        // A round best has no table row to fall back on, so without its own key it reads as 0 even
        // though the board record was set.
        EXPECT_EQ(scores.GetYourHighRoundScore(1, 1, 1, "a=b"), 0);
    }
    HighScores reread(kEmpty);
    EXPECT_EQ(Table(reread), Padded({{800, "a=b"}, {700, "Nova"}}));
    EXPECT_EQ(reread.GetYourHighGameScore("a=b"), 800);
    EXPECT_EQ(reread.GetYourHighGameScore("Nova"), 700);
    EXPECT_EQ(reread.GetHighRoundPlayer(1, 1, 1), "a=b");
    // Ten rows of five keys and the single key sc_Nova make 51. One more would mean that a refused
    // name had left something behind.
    EXPECT_EQ(reread.GetKeysInSection("games").size(), 5u * HighScores::TableRows + 1);
    for (const std::string& key : reread.GetKeysInSection("rounds")) {
        EXPECT_EQ(key.find("Evil"), std::string::npos) << key;
    }
}

TEST(HighScoresTest, AFailedWriteKeepsTheOldFileAndTheNewScoresInMemory)
{
    WriteStore({{700, "Nova"}}, {{"Nova", 700}});
    const std::string before = ReadFile("scores.cfg");
    HighScores scores(kEmpty);

    // The temporary file cannot be made: every write of the store fails.
    fs::create_directory("scores.cfg.tmp");
    // A failed write does not change the answer: the game is placed and the record is granted from
    // memory.
    EXPECT_EQ(scores.CheckGameScore(2, 1, 1, 900, "Comet"), 1);
    EXPECT_TRUE(scores.CheckRoundScore(2, 1, 1, 900, "Comet"));
    EXPECT_EQ(ReadFile("scores.cfg"), before);
    EXPECT_TRUE(DebugLogContains("ERROR: cannot write scores.cfg, the changes are kept"));
    EXPECT_EQ(Table(scores), Padded({{900, "Comet"}, {700, "Nova"}}));
    EXPECT_EQ(scores.GetYourHighGameScore("Comet"), 900);
    EXPECT_EQ(scores.GetHighRoundPlayer(2, 1, 1), "Comet");

    // The next write that succeeds carries everything that could not be written before.
    fs::remove("scores.cfg.tmp");
    EXPECT_EQ(scores.CheckGameScore(2, 2, 1, 950, "Comet"), 1);
    HighScores reread(kEmpty);
    EXPECT_EQ(Table(reread), Padded({{950, "Comet"}, {700, "Nova"}}));
    // This record was set while writing failed, and the later write was caused by a game, so a
    // save must carry all pending changes and not just its own.
    EXPECT_EQ(reread.GetHighRoundScore(2, 1, 1), 900);
    EXPECT_EQ(reread.GetYourHighRoundScore(2, 1, 1, "Comet"), 900);
}

TEST(HighScoresTest, AFileThatDidNotReadIsNeverReplaced)
{
    WriteStore({{700, "Nova"}}, {{"Nova", 700}});
    const std::string before = ReadFile("scores.cfg");
    // The store's own log line reaches the file before the descriptors run out, and the
    // sanitizers' type checks, which need a free descriptor the first time they meet a type,
    // have met the store's.
    ConfigFile opensTheLog("absent.cfg");
    { HighScores readsTheGoodFile(kEmpty); }
    // The two warm-up objects above must have left the file as it was, or the comparison at the
    // end would prove nothing.
    ASSERT_EQ(ReadFile("scores.cfg"), before);
    std::unique_ptr<HighScores> scores;
    {
        // The block limits the shortage to the constructor. Descriptors are available again when
        // it ends, so the file stays untouched because the store refuses to write and not because
        // it cannot open anything.
        testing_support::NoFreeDescriptors exhausted;
        scores = std::make_unique<HighScores>(kEmpty);
    }
    EXPECT_EQ(Table(*scores), Padded({}));
    EXPECT_EQ(scores->CheckGameScore(1, 1, 1, 300, "Comet"), 1);
    EXPECT_TRUE(scores->CheckRoundScore(1, 1, 1, 300, "Comet"));
    EXPECT_EQ(Table(*scores)[0], (Row{300, "Comet"}));
    // Destroys the store before the file is compared, so a write on destruction would be noticed
    // too.
    scores.reset();
    EXPECT_EQ(ReadFile("scores.cfg"), before);
    EXPECT_TRUE(DebugLogContains("ERROR: scores.cfg was there but could not be read, it is not overwritten"));
}

TEST(HighScoresTest, TheStoreFollowsTheScramblingSwitch)
{
    // The switch is static and outlives this test, so it has to be turned back before the end. The
    // checks in between are EXPECTs, which let the test run on to that line when they fail.
    ConfigFile::TurnEncryption(true);
    {
        HighScores scores(kEmpty);
        EXPECT_EQ(scores.CheckGameScore(1, 1, 1, 300, "Comet"), 1);
    }
    EXPECT_TRUE(Exists("scores.cfge"));
    EXPECT_FALSE(Exists("scores.cfg"));
    // Must be built while the switch is still on, since the switch decides whether scores.cfge or
    // scores.cfg is read. The table check works on what was loaded here.
    HighScores reread(kEmpty);
    ConfigFile::TurnEncryption(false);
    EXPECT_EQ(Table(reread)[0], (Row{300, "Comet"}));
}

} // namespace
