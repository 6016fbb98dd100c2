#pragma once

#include <string>

#include "framework/runtime/ConfigFile.h"

class OrvanConfigFile;
class OrvanGameLogic;

// A player's progress file: the saved position of the game, the scores and extra-life thresholds
// at the start of the level and the round, the lives, the furthest board reached and the tutorial
// hints seen, all in section "state". Every value read is held to what the game can play.
//
// The furthest board and the hint flags belong to the game script; they are passed in as a
// Progress of references to its own fields.
class PlayerConfigFile : public ConfigFile {
public:
    static constexpr int HintCount = 8;
    // Far past the five ranks a finished game leads into, and small enough that the round time
    // that grows with the cycle stays within range.
    static constexpr int MaxCycle = 99;
    // Scores and thresholds read are held below it, so that the points of a game still to come
    // cannot carry them past the end of an int.
    static constexpr int MaxScore = 999999999;
    static constexpr int ReplayLives = 99;
    static constexpr int ReplayNextLife = 999999;

    struct Progress {
        int& bestCycle;
        int& bestLevel;
        int& bestRound;
        // Entries 1 to HintCount.
        bool (&hintShown)[HintCount + 1];
    };

    explicit PlayerConfigFile(const std::string& fileName);
    ~PlayerConfigFile() override;

    // The reading rules of a game start, into the model and the progress. In replay mode the
    // lives, scores and thresholds are the replay's own. True when the saved game had no lives
    // left and starts again: the caller then saves at once. The position is held to the levels
    // and rounds of the model's game configuration; the furthest board is held the same way and
    // otherwise kept as read.
    bool Load(OrvanGameLogic& logic, const Progress& progress, bool replayMode);
    // Every key in order, then the safe flush; false, logged, when it could not be written.
    bool Save(const OrvanGameLogic& logic, const Progress& progress);
    // The file's values, read back, in the log at level 8.
    void Dump();
    // Makes the model's board the furthest one when it lies further; true when it did.
    static bool UpdateBest(const OrvanGameLogic& logic, const Progress& progress);

private:
    // The key as a number; text that is not a number gives the default, logged.
    double ReadNumber(const std::string& key, int defaultValue);
    // The same truncated to an int, saturated at the ends of the range, logged.
    int ReadInt(const std::string& key, int defaultValue);
    // The value when it is at least `lowest`, else the replacement, logged.
    int AtLeast(const std::string& key, int value, int lowest, int replacement);
    // The same, and held at `highest` above it.
    int Within(const std::string& key, int value, int lowest, int highest, int belowValue);
    // Holds a position to cycles 1 to MaxCycle and to the configuration's levels and rounds;
    // `what` prefixes the key names in the log.
    void ClampPosition(const OrvanConfigFile* config, const char* what, int& cycle, int& level, int& round);
};
