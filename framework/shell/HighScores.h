#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/runtime/ConfigFile.h"

// One row of the best-games table. An empty row is all zeros; the store names it with the
// empty-row text.
struct FRAMEWORK_API HighGameScore {
    int score = 0;
    std::string name;
    int level = 0;
    int round = 0;
    int cycle = 0;
};

// The scores of every player on this machine, in "scores.cfg" of the working directory: the
// table of the ten best games (one row per player, best first) with each player's best game, and
// for every board (level, round, cycle) the record with its holder and each player's own best.
// Every change is written in one save before the operation returns, so that a kill between
// saves leaves a consistent file; the getters read what is in memory.
class FRAMEWORK_API HighScores : public ConfigFile {
public:
    static constexpr int TableRows = 10;
    // CheckGameScore: the score does not beat the player's own best game.
    static constexpr int NotBetter = 11;
    // CheckGameScore: it does, but ranks below every row of the table.
    static constexpr int BelowTable = -1;

    // emptyRowText names the rows the file does not hold: the layout's or the game's "empty" text.
    explicit HighScores(const std::string& emptyRowText);
    ~HighScores() override;

    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    // One empty row at the bottom.
    void AddEmptyScore();
    // True when the round set a new board record.
    bool CheckRoundScore(int level, int round, int cycle, int score, const std::string& name);
    // The place 1-10 taken in the table, NotBetter or BelowTable.
    int CheckGameScore(int level, int round, int cycle, int score, const std::string& name);

    int GetYourHighGameScore(const std::string& name);
    int GetYourHighRoundScore(int level, int round, int cycle, const std::string& name);
    int GetHighRoundScore(int level, int round, int cycle);
    // "" when the board has no record.
    std::string GetHighRoundPlayer(int level, int round, int cycle);
    const std::vector<HighGameScore*>& GetHighGameScores() const { return _table; }

    void ReadHighGameScores();
    void WriteHighGameScores();

private:
    // A stored number saturated to int; missing or not a number gives 0.
    int StoredNumber(const std::string& section, const std::string& key);
    // A table read out of order or with a player twice is put in order with the player's better
    // row kept, and logged.
    void RepairTable();
    // False, with a log line, for a name the file could not give back as it was passed.
    bool CheckStorable(const std::string& name);

    std::vector<HighGameScore*> _table;
    std::string _emptyRowText;
};
