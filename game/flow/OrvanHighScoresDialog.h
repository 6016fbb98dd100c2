#pragma once

#include <string>

#include "framework/shell/HighScoresView.h"
#include "game/flow/OrvanScoreBoardDialog.h"

// The high-score screen the game shows: the engine's two views (the ten best games, and the
// per-board view with the player's own best, the board record and its holder) on the game's
// image dialog, with the end-of-round dialog's skull. Nothing is owned but the rows.
class OrvanHighScoresDialog : public HighScoresView<OrvanScoreBoardDialog> {
public:
    static constexpr int DialogIdGameHighScores = 7;

    // The attributes' OK image is button 1's, their Cancel image button 2's.
    OrvanHighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                          int level, int round, int cycle, const std::string& playerName, OrvanConfigFile* config,
                          HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                          DialogListener* listener);
    ~OrvanHighScoresDialog() override;

    // The look the game script makes once and keeps: the replay section's second and first
    // font, the replay picture with the board-scores and done buttons. The caller owns it; the
    // images stay the configuration's.
    static DialogAttributes* MakeAttributes(OrvanConfigFile* config, Framework* framework);
};
