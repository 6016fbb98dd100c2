/*
 * Reads and writes a player's saved position, scores, lives and hint flags under one section, and
 * corrects what it reads before the game model gets it. On loading, each value passes from text to
 * number to int and then through a range check, while positions are matched against the levels and
 * rounds of the configuration. Saving writes the same keys from the model and flushes them. Key
 * names are shared between the save and the list of required keys given to the base class, so the
 * two must change together. The furthest board and hint flags live with the caller and are reached
 * through references.
 */
#include "game/flow/PlayerConfigFile.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/RoundInfo.h"

namespace {

const char* const Section = "state";

// What every save writes, in its order, before the hint flags.
constexpr const char* SavedValueKeys[] = {"conseclosses", "level", "round", "cycle", "badges",
                                          "levelscore", "roundscore", "levelnextbonuslife", "roundnextbonuslife",
                                          "lives", "bestcycle", "bestlevel", "bestround"};

// Numbering starts at 1, so the keys run from "hint1" to "hint8".
std::string HintKey(int n)
{
    return "hint" + std::to_string(n);
}

// A file without any of them was not left whole by a save.
std::vector<std::string> AlwaysWritten()
{
    // Entries have the form "state/level". With the 13 saved values and 8 hints the list holds 21
    // keys, the same ones Save writes; a key added here but not written there would make every
    // saved file look incomplete.
    std::vector<std::string> keys;
    for (const char* key : SavedValueKeys)
        keys.push_back(std::string(Section) + "/" + key);
    for (int n = 1; n <= PlayerConfigFile::HintCount; ++n)
        keys.push_back(std::string(Section) + "/" + HintKey(n));
    return keys;
}

// Whitespace around a number is allowed; anything else makes the text not a number.
bool ParseNumber(const std::string& text, double& number)
{
    // strtod skips leading whitespace itself, and the loop below skips spaces and tabs after the
    // number. So " 12 " gives 12 and "1e3" gives 1000, while "12abc" fails at the "a" and an empty
    // text fails because nothing was consumed. On failure `number` may already have been
    // overwritten, so callers must go by the result.
    const char* start = text.c_str();
    char* end = nullptr;
    number = std::strtod(start, &end);
    if (end == start || std::isnan(number))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

// The number that stands in for `wanted` among `numbers` (increasing): itself when present,
// else the nearest one below it, else the first. A saved position that lies past the game is
// held at the furthest board that still exists rather than thrown back to the start.
int Nearest(const std::vector<int>& numbers, int wanted)
{
    // The list must not be empty, which ClampPosition checks before each call. With 1, 2, 4 and a
    // wanted 3 the loop keeps 1, then 2, and passes over 4, giving 2; a wanted 0 matches nothing
    // and leaves the first, 1.
    int kept = numbers.front();
    for (int number : numbers)
        if (number <= wanted)
            kept = number;
    return kept;
}

// Numbers come in configuration order and are not sorted here, though Nearest depends on them
// increasing. Without a configuration the list is empty, which ClampPosition takes as having
// nothing to compare with.
std::vector<int> LevelNumbers(const OrvanConfigFile* config)
{
    std::vector<int> numbers;
    if (config)
        for (const LevelInfo* level : config->_levels)
            numbers.push_back(level->_number);
    return numbers;
}

// Gives the first level with this number, or null when there is none or no configuration;
// RoundNumbers accepts that null.
const LevelInfo* FindLevel(const OrvanConfigFile* config, int number)
{
    if (config)
        for (const LevelInfo* level : config->_levels)
            if (level->_number == number)
                return level;
    return nullptr;
}

// A null level gives an empty list, so the result of FindLevel can be passed on unchecked.
std::vector<int> RoundNumbers(const LevelInfo* level)
{
    std::vector<int> numbers;
    if (level)
        for (const RoundInfo* round : level->_rounds)
            numbers.push_back(round->_roundNumber);
    return numbers;
}

} // namespace

PlayerConfigFile::PlayerConfigFile(const std::string& fileName) : ConfigFile(fileName, AlwaysWritten())
{
    SetName("PlayerConfigFile");
    _configName = "PlayerConfigFile";
}

PlayerConfigFile::~PlayerConfigFile() = default;

double PlayerConfigFile::ReadNumber(const std::string& key, int defaultValue)
{
    // The default is turned into text too, so a value that falls back on it goes through the same
    // parse and causes no warning.
    const std::string text = Value(Section, key, std::to_string(defaultValue)).Text();
    double number = 0.0;
    if (ParseNumber(text, number))
        return number;
    DebugVar(-1, "WARNING: %s %s/%s \"%s\" is not a number; %d is used", GetFileName().c_str(), Section, key.c_str(),
             text.c_str(), defaultValue);
    return defaultValue;
}

int PlayerConfigFile::ReadInt(const std::string& key, int defaultValue)
{
    const double number = ReadNumber(key, defaultValue);
    // The limits in the test below are the first whole numbers whose truncation no longer fits an
    // int: 2147483647.9 still becomes 2147483647, and -2147483648.5 still becomes -2147483648, so
    // neither is logged.
    const int value = ToInt(number);
    if (number >= 2147483648.0 || number <= -2147483649.0)
        DebugVar(-1, "WARNING: %s %s/%s %g does not fit; %d is used", GetFileName().c_str(), Section, key.c_str(),
                 number, value);
    return value;
}

int PlayerConfigFile::AtLeast(const std::string& key, int value, int lowest, int replacement)
{
    if (value >= lowest)
        return value;
    DebugVar(-1, "WARNING: %s %s %d is below %d; %d is used", GetFileName().c_str(), key.c_str(), value, lowest,
             replacement);
    return replacement;
}

// The two ends are treated differently: a value too high is cut to `highest`, one too low becomes
// `belowValue`, which need not be `lowest`. For a threshold held to 1 to 999999999, 2000000000
// becomes 999999999 while -5 becomes the first bonus-life score.
int PlayerConfigFile::Within(const std::string& key, int value, int lowest, int highest, int belowValue)
{
    if (value <= highest)
        return AtLeast(key, value, lowest, belowValue);
    DebugVar(-1, "WARNING: %s %s %d is above %d; %d is used", GetFileName().c_str(), key.c_str(), value, highest,
             highest);
    return highest;
}

// Works in the order cycle, level, round, since the rounds to choose from depend on the level
// already corrected. Each part is held on its own: if level 12 is saved and the last level is 10,
// round 1 stays round 1 when level 10 has it and does not jump to that level's last round.
void PlayerConfigFile::ClampPosition(const OrvanConfigFile* config, const char* what, int& cycle, int& level,
                                     int& round)
{
    const std::string name = GetFileName();
    if (cycle < 1 || cycle > MaxCycle) {
        const int kept = cycle < 1 ? 1 : MaxCycle;
        DebugVar(-1, "WARNING: %s %scycle %d is outside 1 to %d; cycle %d is played", name.c_str(), what, cycle,
                 MaxCycle, kept);
        cycle = kept;
    }

    const std::vector<int> levels = LevelNumbers(config);
    if (levels.empty()) {
        // Nothing to hold the position to; the board set-up reports the missing levels.
        level = AtLeast(std::string(what) + "level", level, 1, 1);
        round = AtLeast(std::string(what) + "round", round, 1, 1);
        return;
    }
    // The kept level comes from the configuration's own list, so the FindLevel call further down
    // finds it.
    const int keptLevel = Nearest(levels, level);
    if (keptLevel != level) {
        DebugVar(-1, "WARNING: %s %slevel %d does not exist; level %d is played", name.c_str(), what, level,
                 keptLevel);
        level = keptLevel;
    }

    const std::vector<int> rounds = RoundNumbers(FindLevel(config, level));
    if (rounds.empty()) {
        // A level without rounds gives no upper limit, so only values below 1 are corrected.
        round = AtLeast(std::string(what) + "round", round, 1, 1);
        return;
    }
    const int keptRound = Nearest(rounds, round);
    if (keptRound != round) {
        DebugVar(-1, "WARNING: %s %sround %d does not exist on level %d; round %d is played", name.c_str(), what,
                 round, level, keptRound);
        round = keptRound;
    }
}

// Position, furthest board, badges, losses and hints are loaded in both modes; only lives, scores
// and thresholds differ in a replay. A restart for lack of lives keeps the loaded position and
// resets the scores and thresholds alone.
bool PlayerConfigFile::Load(OrvanGameLogic& logic, const Progress& progress, bool replayMode)
{
    const std::string name = GetFileName();

    int level = ReadInt("level", 1);
    int round = ReadInt("round", 1);
    int cycle = ReadInt("cycle", 1);
    // Must run before the values reach the model and before the test for the first board, so that
    // a saved level of 0 counts as level 1 there too.
    ClampPosition(logic._config, "", cycle, level, round);
    logic._level = level;
    logic._round = round;
    logic._cycle = cycle;
    logic._startCycle = cycle;

    int bestCycle = ReadInt("bestcycle", 1);
    int bestLevel = ReadInt("bestlevel", 1);
    int bestRound = ReadInt("bestround", 1);
    ClampPosition(logic._config, "best", bestCycle, bestLevel, bestRound);
    // The Progress is const but its members are references, so these assignments write straight
    // into the caller's fields.
    progress.bestCycle = bestCycle;
    progress.bestLevel = bestLevel;
    progress.bestRound = bestRound;

    logic._badges = AtLeast("badges", ReadInt("badges", 0), 0, 0);
    logic._consecLosses = AtLeast("conseclosses", ReadInt("conseclosses", 0), 0, 0);

    // A player back at the very first board sees the tutorial again.
    const bool atStart = level == 1 && round == 1 && cycle == 1;
    for (int n = 1; n <= HintCount; ++n)
        progress.hintShown[n] = !atStart && ReadNumber(HintKey(n), 0) != 0.0;

    if (replayMode) {
        // A replayed board neither costs nor earns anything that lasts.
        logic._lives = ReplayLives;
        logic._levelStartScore = 0;
        logic._levelStartNextLife = ReplayNextLife;
        logic._roundStartScore = 0;
        logic.SetScore(0);
        logic._nextLifeScore = ReplayNextLife;
        logic._roundStartNextLife = ReplayNextLife;
        return false;
    }

    const int firstLife = logic.GetBonusLifeScore();
    // The model's present count is the default, so a lives entry that is not a number leaves it as
    // it was, subject to the checks below.
    const int lives = ReadInt("lives", logic._lives);
    bool restarted = false;
    if (lives <= 0) {
        restarted = true;
        const int startLives = logic.GetStartLives();
        if (lives < 0)
            DebugVar(-1, "WARNING: %s lives %d is below 0; the game starts again with %d lives", name.c_str(), lives,
                     startLives);
        else
            DebugVar(1, "INFO: %s has no lives left; the game starts again with %d lives", name.c_str(), startLives);
        logic.SetLives(startLives);
    } else if (lives > OrvanGameLogic::MaxLives) {
        DebugVar(-1, "WARNING: %s lives %d is above %d; %d are kept", name.c_str(), lives, OrvanGameLogic::MaxLives,
                 OrvanGameLogic::MaxLives);
        logic.SetLives(OrvanGameLogic::MaxLives);
    } else {
        logic.SetLives(lives);
    }

    // The stored scores and thresholds are not read on a restart; 0 and the first bonus-life score
    // replace them, and true tells the caller to save that state.
    if (restarted) {
        logic._nextLifeScore = firstLife;
        logic._roundStartScore = 0;
        logic._levelStartScore = 0;
        logic.SetScore(0);
        logic._roundStartNextLife = firstLife;
        logic._levelStartNextLife = firstLife;
        return true;
    }

    // A threshold of 0 was never stored; one below it cannot be right either.
    auto threshold = [&](const char* key) {
        // A stored 0 becomes the first bonus-life score silently, whereas -5 gives the same result
        // with a warning from Within.
        const int value = ReadInt(key, 0);
        return value == 0 ? firstLife : Within(key, value, 1, MaxScore, firstLife);
    };
    auto score = [&](const char* key) { return Within(key, ReadInt(key, 0), 0, MaxScore, 0); };
    logic._levelStartScore = score("levelscore");
    logic._levelStartNextLife = threshold("levelnextbonuslife");
    logic._roundStartScore = score("roundscore");
    // Only the scores at the start of the level and round are stored, so an interrupted round
    // resumes with its starting score and loses the points made in it.
    logic.SetScore(logic._roundStartScore);
    logic._nextLifeScore = threshold("roundnextbonuslife");
    logic._roundStartNextLife = logic._nextLifeScore;
    return false;
}

bool PlayerConfigFile::Save(const OrvanGameLogic& logic, const Progress& progress)
{
    // The order must match SavedValueKeys entry by entry, since the loop pairs them by index. The
    // assertion compares only the lengths: swapping two entries would still compile and store each
    // value under the other's key.
    const int values[] = {logic._consecLosses,       logic._level,              logic._round,
                          logic._cycle,              logic._badges,             logic._levelStartScore,
                          logic._roundStartScore,    logic._levelStartNextLife, logic._roundStartNextLife,
                          logic._lives,              progress.bestCycle,        progress.bestLevel,
                          progress.bestRound};
    static_assert(std::size(values) == std::size(SavedValueKeys));
    for (size_t i = 0; i < std::size(values); ++i)
        Write(Section, SavedValueKeys[i], values[i]);
    for (int n = 1; n <= HintCount; ++n)
        Write(Section, HintKey(n), progress.hintShown[n] ? 1 : 0);
    if (Flush())
        return true;
    // Reached only when Flush fails; the false result leaves it to the caller to react or try
    // again.
    DebugVar(-1, "ERROR: the progress of %s could not be saved; it is kept in memory", GetFileName().c_str());
    return false;
}

void PlayerConfigFile::Dump()
{
    Dump(*this);
}

void PlayerConfigFile::Dump(const Debug& log)
{
    // Values are converted without Load's limits, so a stored level of 500 is logged as 500 even
    // if the game would play a lower one.
    auto line = [this, &log](const std::string& key, const char* defaultValue) {
        const int value = ToInt(Value(Section, key, defaultValue));
        log.DebugVar(8, "PlayerConfigFile %s: %d", key.c_str(), value);
    };
    log.DebugVar(8, "PlayerConfigFile dumping contents ---------------------------------------- ");
    line("conseclosses", "0");
    line("level", "1");
    line("round", "1");
    line("cycle", "1");
    line("levelscore", "0");
    line("roundscore", "0");
    line("levelnextbonuslife", "0");
    line("roundnextbonuslife", "0");
    line("lives", "0");
    line("bestcycle", "1");
    line("bestlevel", "1");
    line("bestround", "1");
    for (int n = 1; n <= HintCount; ++n)
        line(HintKey(n), "0");
}

bool PlayerConfigFile::UpdateBest(const OrvanGameLogic& logic, const Progress& progress)
{
    // Tuples compare from the left, so cycle outweighs level and level outweighs round: cycle 2,
    // level 1, round 1 lies further than cycle 1, level 9, round 4. An equal board returns false.
    // Nothing is written to the file here; that takes a Save.
    const auto board = std::tie(logic._cycle, logic._level, logic._round);
    if (board <= std::tie(progress.bestCycle, progress.bestLevel, progress.bestRound))
        return false;
    progress.bestCycle = logic._cycle;
    progress.bestLevel = logic._level;
    progress.bestRound = logic._round;
    return true;
}
