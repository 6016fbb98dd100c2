#pragma once

#include <string>

#include "framework/shell/ReplayView.h"
#include "game/flow/OrvanScoreBoardDialog.h"

// The game's chooser of a board to replay, on the game's image dialog with the end-of-round
// dialog's skull. Nothing is owned.
class OrvanReplayDialog : public ReplayView<OrvanScoreBoardDialog> {
public:
    static constexpr int DialogIdGameReplay = 8;

    // afterReplay places the buttons at their "b" positions, as after a replayed board.
    OrvanReplayDialog(bool afterReplay, int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                      int savedCycle, int level, int round, int cycle, const std::string& playerName,
                      OrvanConfigFile* config, HighScores* highScores, Cast* cast, int dialogId,
                      DialogAttributes* attributes, DialogListener* listener);
    ~OrvanReplayDialog() override;

    // The look the game script makes once and keeps: the replay section's second and first
    // font, with the images of SetImages. The caller owns it; the images stay the configuration's.
    static DialogAttributes* MakeAttributes(OrvanConfigFile* config, Framework* framework, bool afterReplay);
    // Sets the look's images for the next opening: the replay picture, the play button and, after a
    // replayed board, the "b" Cancel image, else the "a" one.
    static void SetImages(DialogAttributes* attributes, OrvanConfigFile* config, bool afterReplay);
};
