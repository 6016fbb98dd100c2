#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Random.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"
#include "tests/support/TestSupport.h"

using data_testing::ConfigText;
using data_testing::LoadedImage;
using data_testing::ParsePoint;
using data_testing::ReadConfig;

namespace {

struct Round {
    int level = 0;
    int number = 0;
    std::string image;
    std::vector<std::string> rows;    // bottom row first, as the configuration holds them
    std::vector<std::string> hiRows;
    int goal = 0;
    int time = 0;
    int items = 5, items4 = 5, items5 = 5;
    int curseFreq = 0, curseRow = 0;
    int offsetX = 0, offsetY = 0, rowOffsetX = 0, rowOffsetY = 0;
    std::string where() const { return "level " + std::to_string(level) + " round " + std::to_string(number); }
};

struct Level {
    int number = 0;
    int firstItemNum = 0;
    std::vector<Round> rounds;
};

// The level table as the game configuration's reader finds it: levels 1 to 5 with an image,
// rounds 1 to 10 with one, layout rows until the first missing one.
std::vector<Level> ReadLevels(const ConfigText& cfg)
{
    std::vector<Level> levels;
    for (int n = 1; n <= 5; ++n) {
        const std::string section = "level" + std::to_string(n);
        if (cfg.Get(section, "img").empty()) {
            continue;
        }
        Level level;
        level.number = n;
        level.firstItemNum = cfg.GetInt(section, "firstitemnum", 0);
        for (int r = 1; r <= 10; ++r) {
            const std::string p = "r" + std::to_string(r);
            if (cfg.Get(section, p + "img").empty()) {
                continue;
            }
            Round round;
            round.level = n;
            round.number = r;
            round.image = cfg.Get(section, p + "img");
            for (int j = 0; j <= 9 && !cfg.Get(section, p + "row" + std::to_string(j)).empty(); ++j) {
                round.rows.push_back(cfg.Get(section, p + "row" + std::to_string(j)));
            }
            for (int j = 0; j <= 9 && !cfg.Get(section, "hi" + p + "row" + std::to_string(j)).empty(); ++j) {
                round.hiRows.push_back(cfg.Get(section, "hi" + p + "row" + std::to_string(j)));
            }
            round.goal = cfg.GetInt(section, p + "goal", 0);
            round.time = cfg.GetInt(section, p + "time", 0);
            round.items = cfg.GetInt(section, p + "items", 5);
            round.items4 = cfg.GetInt(section, "hi4" + p + "items", 5);
            round.items5 = cfg.GetInt(section, "hi5" + p + "items", 5);
            round.curseFreq = cfg.GetInt(section, p + "cursefreq", 0);
            round.curseRow = cfg.GetInt(section, p + "curserow", 0);
            ParsePoint(cfg.Get(section, p + "offset"), round.offsetX, round.offsetY);
            ParsePoint(cfg.Get(section, p + "rowoffset"), round.rowOffsetX, round.rowOffsetY);
            level.rounds.push_back(round);
        }
        levels.push_back(level);
    }
    return levels;
}

const std::vector<Level>& Levels()
{
    static const std::vector<Level> levels = ReadLevels(ReadConfig("cfg/orvan.cfg"));
    return levels;
}

bool HasCoverOfDigit(const std::vector<std::string>& rows, char lowest)
{
    for (const std::string& row : rows) {
        for (char ch : row) {
            if (ch >= lowest && ch <= '9') {
                return true;
            }
        }
    }
    return false;
}

// Rules a layout must keep for the board to play: shape, entry from the top, holes, covers.
void CheckLayout(const Round& r, const std::vector<std::string>& rows, const char* which)
{
    SCOPED_TRACE(r.where() + " " + which);
    ASSERT_FALSE(rows.empty());
    ASSERT_LE(rows.size(), 10u);
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    ASSERT_GE(width, 3);
    for (const std::string& row : rows) {
        ASSERT_EQ(static_cast<int>(row.size()), width) << row;
        for (char ch : row) {
            ASSERT_TRUE(ch >= '0' && ch <= '9') << row;
        }
    }
    auto cell = [&](int c, int j) { return rows[j][c] != '0'; };
    for (int c = 0; c < width; ++c) {
        bool any = false;
        for (int j = 0; j < height; ++j) {
            any = any || cell(c, j);
        }
        if (!any) {
            continue;
        }
        // gems only enter through the top row
        EXPECT_TRUE(cell(c, height - 1)) << "column " << c << " has cells but none in the top row";
        for (int j = 0; j < height; ++j) {
            if (cell(c, j)) {
                continue;
            }
            int below = 0;
            for (int k = 0; k < j; ++k) {
                below += cell(c, k);
                if (cell(c, k)) {
                    EXPECT_EQ(rows[k][c], '1') << "a cover under the hole of column " << c;
                }
            }
            EXPECT_LE(below, 1) << "more than one cell under the hole at column " << c << " row " << j;
        }
    }
    for (int j = 0; j < height; ++j) {
        for (int c = 0; c < width; ++c) {
            if (!cell(c, j)) {
                continue;
            }
            if (r.goal == 0) {
                EXPECT_EQ(rows[j][c], '1') << "a cover in a round of goal 0";
            }
            // every cell lies on a line of three cells, or no run could ever clear it
            bool line = false;
            for (int s = c - 2; s <= c; ++s) {
                line = line || (s >= 0 && s + 2 < width && cell(s, j) && cell(s + 1, j) && cell(s + 2, j));
            }
            for (int s = j - 2; s <= j; ++s) {
                line = line || (s >= 0 && s + 2 < height && cell(c, s) && cell(c, s + 1) && cell(c, s + 2));
            }
            EXPECT_TRUE(line) << "cell " << c << "," << j << " lies on no line of three";
        }
    }
}

} // namespace

TEST(LevelTable, HasFiveLevelsOfFiveSixSevenEightAndTenRounds)
{
    const std::vector<Level>& levels = Levels();
    ASSERT_EQ(levels.size(), 5u);
    const size_t expected[] = {5, 6, 7, 8, 10};
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i].rounds.size(), expected[i]) << "level " << i + 1;
        for (size_t r = 0; r < levels[i].rounds.size(); ++r) {
            EXPECT_EQ(levels[i].rounds[r].number, static_cast<int>(r) + 1) << "level " << i + 1;
        }
    }
}

TEST(LevelTable, GameValuesAndRoundValuesAreInRange)
{
    const ConfigText cfg = ReadConfig("cfg/orvan.cfg");
    EXPECT_GE(cfg.GetInt("game", "silvercycle", 0), 2);
    EXPECT_GE(cfg.GetInt("game", "cursecycle", 0), 2);
    EXPECT_GE(cfg.GetInt("game", "lives", 0), 1);
    for (const Level& level : Levels()) {
        EXPECT_GE(level.firstItemNum, 1) << "level " << level.number;
        for (const Round& r : level.rounds) {
            SCOPED_TRACE(r.where());
            EXPECT_TRUE(r.goal >= 0 && r.goal <= 2);
            EXPECT_GE(r.time, 60);
            for (int items : {r.items, r.items4, r.items5}) {
                EXPECT_GE(items, 4);
                EXPECT_LE(level.firstItemNum + items, 10);
            }
            EXPECT_GE(r.curseFreq, 0);
            EXPECT_GE(r.curseRow, 0);
        }
    }
}

TEST(LevelTable, EveryLayoutObeysTheBoardRules)
{
    for (const Level& level : Levels()) {
        for (const Round& r : level.rounds) {
            CheckLayout(r, r.rows, "rows");
            CheckLayout(r, r.hiRows, "hirows");
            // the later layout keeps the cells the board's picture shows
            ASSERT_EQ(r.rows.size(), r.hiRows.size()) << r.where();
            for (size_t j = 0; j < r.rows.size(); ++j) {
                ASSERT_EQ(r.rows[j].size(), r.hiRows[j].size()) << r.where();
                for (size_t c = 0; c < r.rows[j].size(); ++c) {
                    EXPECT_EQ(r.rows[j][c] == '0', r.hiRows[j][c] == '0') << r.where() << " cell " << c << "," << j;
                }
            }
        }
    }
}

TEST(LevelTable, TheFirstCycleTeachesTheBoard)
{
    const std::vector<Level>& levels = Levels();
    ASSERT_FALSE(levels.empty());
    ASSERT_FALSE(levels[0].rounds.empty());
    const Round& first = levels[0].rounds[0];
    EXPECT_EQ(first.goal, 1);
    EXPECT_FALSE(HasCoverOfDigit(first.rows, '2')) << "the first board should be plain";
    bool covers = false;
    bool deep = false;
    for (const Level& level : levels) {
        for (const Round& r : level.rounds) {
            covers = covers || HasCoverOfDigit(r.rows, '2');
            deep = deep || HasCoverOfDigit(r.rows, '3');
        }
    }
    EXPECT_TRUE(covers) << "no board of the first cycle has covers";
    EXPECT_TRUE(deep) << "no board of the first cycle has a cover of two layers";
    // level 1 already shows covers before its last board, for the tutorial hints
    EXPECT_TRUE(HasCoverOfDigit(levels[0].rounds[1].rows, '2') || HasCoverOfDigit(levels[0].rounds[2].rows, '2'));
}

TEST(LevelTable, EveryBoardStandsOnItsPictureBesideTheHud)
{
    for (const Level& level : Levels()) {
        for (const Round& r : level.rounds) {
            SCOPED_TRACE(r.where());
            LoadedImage picture(r.image);
            ASSERT_TRUE(picture) << r.image;
            const int width = static_cast<int>(r.rows[0].size());
            const int height = static_cast<int>(r.rows.size());
            // cell (c, j) stands at (origin x + 40 c, origin y - 40 j)
            const int originX = r.offsetX + r.rowOffsetX;
            const int originY = r.offsetY + r.rowOffsetY;
            const int left = originX;
            const int top = originY - 40 * (height - 1);
            EXPECT_GE(left, r.offsetX);
            EXPECT_GE(top, r.offsetY);
            EXPECT_LE(left + 40 * width, r.offsetX + picture.surface()->w);
            EXPECT_LE(originY + 40, r.offsetY + picture.surface()->h);
            // the HUD has the left 250 pixels; the board and its picture stay on the screen
            EXPECT_GE(r.offsetX, 250);
            EXPECT_GE(r.offsetY, 0);
            EXPECT_LE(r.offsetX + picture.surface()->w, 800);
            EXPECT_LE(r.offsetY + picture.surface()->h, 600);
        }
    }
}

TEST(LevelTable, EveryBoardFillsPlayablyInEveryLayout)
{
    ConfigFile::TurnEncryption(false);
    testing_support::WriteFile("empty.cfg", "");
    OrvanConfigFile config("empty.cfg", false);
    config._curseCycle = 2;
    for (const Level& level : Levels()) {
        auto* info = new LevelInfo;
        info->_number = level.number;
        info->_firstItemNum = level.firstItemNum;
        for (const Round& r : level.rounds) {
            auto* round = new RoundInfo;
            round->_levelNumber = level.number;
            round->_roundNumber = r.number;
            round->_imageName = r.image;
            round->_rows = r.rows;
            round->_hiRows = r.hiRows;
            round->_goal = r.goal;
            round->_items = r.items;
            round->_items4 = r.items4;
            round->_items5 = r.items5;
            round->_curseFreq = r.curseFreq;
            round->_curseRow = r.curseRow;
            info->_rounds.push_back(round);
        }
        config._levels.push_back(info);
    }
    OrvanGameLogic logic(nullptr, &config);
    for (int cycle : {1, 4, 6}) {
        for (const Level& level : Levels()) {
            for (const Round& r : level.rounds) {
                SCOPED_TRACE(r.where() + " cycle " + std::to_string(cycle));
                Random::SetSeed(static_cast<unsigned>(cycle * 1000 + level.number * 20 + r.number));
                logic._cycle = cycle;
                RoundInfo* round = logic.SelectRound(level.number, r.number);
                ASSERT_NE(round, nullptr);
                ASSERT_TRUE(logic.LoadBoard(round));
                logic.FillBoard();
                EXPECT_TRUE(logic.FindPossibleMoves(true));
                EXPECT_GT(logic.CountGoalsLeft(), 0);
                const int lowest = level.firstItemNum;
                for (int c = 0; c < logic._columns; ++c) {
                    for (int j = 0; j < logic._rows; ++j) {
                        const int gem = logic._gems[c][j];
                        if (logic._cellStates[c][j] == CellState::NoCell) {
                            continue;
                        }
                        EXPECT_GE(gem, 1);
                        EXPECT_LE(gem, 9) << "no curse gem in a fresh board";
                        if (cycle == 1) {
                            EXPECT_GE(gem, lowest);
                            EXPECT_LT(gem, lowest + r.items);
                        }
                    }
                }
            }
        }
    }
}
