#include "framework/shell/HighScores.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

const char* const Games = "games";
const char* const Rounds = "rounds";

std::string Numbered(const char* prefix, int n)
{
    return prefix + std::to_string(n);
}

std::string Board(int level, int round, int cycle)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", level, round, cycle);
    return text;
}

// What a line of the file cannot carry: a value would come back with blanks in place of these.
bool HasLineBreak(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos;
}

// A player's own keys hold the name itself; an '=' would end the key early when read back.
bool CanNameKey(const std::string& name)
{
    return !HasLineBreak(name) && name.find('=') == std::string::npos;
}

// The whole text as a number, saturated to int; anything else is not a number.
bool ParseNumber(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double number = std::strtod(begin, &end);
    // A decimal beyond double's range comes back as infinity with ERANGE: still a number, and
    // saturated below; "inf" and "nan" written out are not scores.
    if (end == begin || std::isnan(number) || (std::isinf(number) && errno != ERANGE)) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    value = ConfigFile::ToInt(number);
    return true;
}

} // namespace

HighScores::HighScores(const std::string& emptyRowText)
    : ConfigFile("scores.cfg", nullptr, false, false, false, Absence::FirstRun), _emptyRowText(emptyRowText)
{
    SetName("HighScores");
    _configName = "HighScores";
    for (int n = 0; n < TableRows; ++n) {
        AddEmptyScore();
    }
    ReadHighGameScores();
}

HighScores::~HighScores()
{
    for (HighGameScore* row : _table) {
        delete row;
    }
}

void HighScores::AddEmptyScore()
{
    // Named as the rows the file does not hold, so that writing it and reading it back agree.
    HighGameScore* row = new HighGameScore();
    row->name = _emptyRowText;
    _table.push_back(row);
}

int HighScores::StoredNumber(const std::string& section, const std::string& key)
{
    int value = 0;
    return ParseNumber(Value(section, key, "0").Text(), value) ? value : 0;
}

bool HighScores::CheckStorable(const std::string& name)
{
    // An empty name reads back as an empty row, and a line break cannot stand in a line at all.
    if (!name.empty() && !HasLineBreak(name)) {
        return true;
    }
    DebugVar(-1, "WARNING: %s: a score without a name or with a line break in it is not recorded",
             GetFileName().c_str());
    return false;
}

bool HighScores::CheckRoundScore(int level, int round, int cycle, int score, const std::string& name)
{
    if (!CheckStorable(name)) {
        return false;
    }
    const std::string board = Board(level, round, cycle);
    bool newRecord = false;
    bool changed = false;
    if (score > GetHighRoundScore(level, round, cycle)) {
        Write(Rounds, "sc" + board, score);
        Write(Rounds, "pl" + board, name);
        newRecord = changed = true;
    }
    if (score > GetYourHighRoundScore(level, round, cycle, name)) {
        if (CanNameKey(name)) {
            Write(Rounds, "sc_" + name + "_" + board, score);
            changed = true;
        } else {
            DebugVar(-1, "WARNING: %s: the name %s cannot stand in a key, its own best on the board is not kept",
                     GetFileName().c_str(), name.c_str());
        }
    }
    // The record and the holder's own best in one save: a file with the record alone would hold
    // a record its holder's best does not reach.
    if (changed) {
        Flush();
    }
    return newRecord;
}

int HighScores::CheckGameScore(int level, int round, int cycle, int score, const std::string& name)
{
    if (!CheckStorable(name)) {
        return NotBetter;
    }
    const int best = GetYourHighGameScore(name);
    if (score <= best) {
        return NotBetter;
    }

    // The new score ranks below every greater score of the others and above every equal or lower
    // one; the player's own row gives way to it.
    auto own = [&name](const HighGameScore* row) { return row->name == name; };
    int place = 1;
    for (const HighGameScore* row : _table) {
        if (!own(row) && row->score > score) {
            ++place;
        }
    }
    if (place > TableRows) {
        return BelowTable;
    }

    // The old row goes and the new one comes in one change of the table, written once: a save
    // between the two would leave a file without the player's row.
    for (auto it = _table.begin(); it != _table.end();) {
        if (own(*it)) {
            delete *it;
            it = _table.erase(it);
        } else {
            ++it;
        }
    }
    HighGameScore* row = new HighGameScore();
    row->score = score;
    row->name = name;
    row->level = level;
    row->round = round;
    row->cycle = cycle;
    _table.insert(_table.begin() + (place - 1), row);
    while (_table.size() > static_cast<size_t>(TableRows)) {
        delete _table.back();
        _table.pop_back();
    }
    while (_table.size() < static_cast<size_t>(TableRows)) {
        AddEmptyScore();
    }

    if (CanNameKey(name)) {
        Write(Games, "sc_" + name, score);
    } else {
        // The player's row just placed stands for the best game instead (GetYourHighGameScore).
        DebugVar(-1, "WARNING: %s: the name %s cannot stand in a key, its best game is kept in the table only",
                 GetFileName().c_str(), name.c_str());
    }
    WriteHighGameScores();
    return place;
}

int HighScores::GetYourHighGameScore(const std::string& name)
{
    // The player's row can never beat the player's best: should the best be lost or unstorable,
    // the row still guards against a lower score taking its place.
    int best = CanNameKey(name) ? StoredNumber(Games, "sc_" + name) : 0;
    for (const HighGameScore* row : _table) {
        if (row->name == name) {
            best = std::max(best, row->score);
            break;
        }
    }
    return best;
}

int HighScores::GetYourHighRoundScore(int level, int round, int cycle, const std::string& name)
{
    if (!CanNameKey(name)) {
        return 0;
    }
    return StoredNumber(Rounds, "sc_" + name + "_" + Board(level, round, cycle));
}

int HighScores::GetHighRoundScore(int level, int round, int cycle)
{
    return StoredNumber(Rounds, "sc" + Board(level, round, cycle));
}

std::string HighScores::GetHighRoundPlayer(int level, int round, int cycle)
{
    return Value(Rounds, "pl" + Board(level, round, cycle), "").Text();
}

void HighScores::ReadHighGameScores()
{
    const std::vector<std::string> keys = GetKeysInSection(Games);
    const std::set<std::string> present(keys.begin(), keys.end());
    for (size_t n = 0; n < _table.size(); ++n) {
        const int number = static_cast<int>(n) + 1;
        const std::string names[] = {Numbered("sc", number), Numbered("pl", number), Numbered("l", number),
                                     Numbered("r", number), Numbered("c", number)};
        HighGameScore read;
        int found = 0;
        bool sound = true;
        for (const std::string& key : names) {
            if (present.count(key)) {
                ++found;
            } else {
                sound = false;
            }
        }
        if (sound) {
            read.name = Value(Games, names[1], "").Text();
            sound = !read.name.empty() && ParseNumber(Value(Games, names[0], "").Text(), read.score) &&
                    ParseNumber(Value(Games, names[2], "").Text(), read.level) &&
                    ParseNumber(Value(Games, names[3], "").Text(), read.round) &&
                    ParseNumber(Value(Games, names[4], "").Text(), read.cycle);
        }
        // A row is taken whole or not at all: half a row would put a score beside the wrong
        // board, or a board beside no one.
        if (!sound) {
            if (found > 0) {
                DebugVar(-1, "WARNING: %s row %d is incomplete or not a number, it is shown as an empty row",
                         GetFileName().c_str(), number);
            }
            read = HighGameScore();
            read.name = _emptyRowText;
        }
        *_table[n] = read;
    }
    RepairTable();
}

void HighScores::RepairTable()
{
    // Best first, the empty rows below every game, one row per player: the better one. An empty
    // row stored by a reader with another empty-row text still has no score and no board.
    auto empty = [this](const HighGameScore* row) {
        return row->score == 0 &&
               (row->name == _emptyRowText || (row->level == 0 && row->round == 0 && row->cycle == 0));
    };
    std::vector<HighGameScore*> sorted = _table;
    std::stable_sort(sorted.begin(), sorted.end(), [&empty](const HighGameScore* a, const HighGameScore* b) {
        if (empty(a) != empty(b)) {
            return empty(b);
        }
        return !empty(a) && a->score > b->score;
    });
    std::vector<HighGameScore*> kept;
    std::set<std::string> players;
    for (HighGameScore* row : sorted) {
        if (empty(row) || players.insert(row->name).second) {
            kept.push_back(row);
        } else {
            delete row;
        }
    }
    if (kept == _table) {
        return;
    }
    DebugVar(-1, "WARNING: %s: the best games were out of order or held a player twice; they are put in order "
                 "with one row per player",
             GetFileName().c_str());
    _table = kept;
    while (_table.size() < static_cast<size_t>(TableRows)) {
        AddEmptyScore();
    }
}

void HighScores::WriteHighGameScores()
{
    for (size_t n = 0; n < _table.size(); ++n) {
        const int number = static_cast<int>(n) + 1;
        const HighGameScore& row = *_table[n];
        Write(Games, Numbered("sc", number), row.score);
        Write(Games, Numbered("pl", number), row.name);
        Write(Games, Numbered("l", number), row.level);
        Write(Games, Numbered("r", number), row.round);
        Write(Games, Numbered("c", number), row.cycle);
    }
    Flush();
}
