#pragma once

#include <string>

#include "framework/runtime/ConfigFile.h"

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
    // left and starts again: the caller then saves at once.
    bool Load(OrvanGameLogic& logic, const Progress& progress, bool replayMode);
    // Every key in order, then the safe flush; false, logged, when it could not be written.
    bool Save(const OrvanGameLogic& logic, const Progress& progress);
    // The file's values, read back, in the log at level 8.
    void Dump();
    // Makes the model's board the furthest one when it lies further; true when it did.
    static bool UpdateBest(const OrvanGameLogic& logic, const Progress& progress);
};
