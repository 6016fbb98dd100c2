#pragma once

#include <string>

#include "framework/runtime/ConfigFile.h"

class OrvanGameLogic;

// What the game script keeps of a player beside the board model: the furthest board reached and
// the tutorial hints already shown (entries 1 to HintCount).
struct PlayerProgress {
    static constexpr int HintCount = 8;
    int bestCycle = 1;
    int bestLevel = 1;
    int bestRound = 1;
    bool hintShown[HintCount + 1] = {};
};

// A player's progress file: the saved position of the game, the scores and extra-life thresholds
// at the start of the level and the round, the lives, the furthest board reached and the hints
// seen, all in section "state". Every value read is held to what the game can play.
class PlayerConfigFile : public ConfigFile {
public:
    explicit PlayerConfigFile(const std::string& fileName);
    ~PlayerConfigFile() override;

    // The reading rules of a game start, into the model and progress. In replay mode the lives,
    // scores and thresholds are the replay's own. True when the saved game had no lives left and
    // starts again: the caller then saves at once.
    bool Load(OrvanGameLogic& logic, PlayerProgress& progress, bool replayMode);
    // Every key in order, then the safe flush; false, logged, when it could not be written.
    bool Save(const OrvanGameLogic& logic, const PlayerProgress& progress);
    // The file's values, read back, in the log at level 8.
    void Dump();
    // Makes the model's board the furthest one when it lies further; true when it did.
    static bool UpdateBest(const OrvanGameLogic& logic, PlayerProgress& progress);
};
