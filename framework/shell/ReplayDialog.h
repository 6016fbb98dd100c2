#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/shell/HighScoresDialog.h"
#include "framework/shell/ReplayView.h"

// The engine's stock chooser of a board to replay, on the resizable dialog.
class FRAMEWORK_API ReplayDialog : public ReplayView<ScoreBoardDialog> {
public:
    // layoutB places the buttons at their "b" positions. Nothing is owned.
    ReplayDialog(bool layoutB, int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                 int savedCycle, int level, int round, int cycle, const std::string& playerName,
                 ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                 DialogAttributes* attributes, DialogListener* listener);
    ~ReplayDialog() override;
};
