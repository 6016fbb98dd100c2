#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/geometry/Point.h"
#include "framework/shell/ConfigFileHighScores.h"
#include "framework/shell/HighScoresView.h"
#include "framework/shell/ScoreBoardChooser.h"

class Font;
class HighScores;

// What the engine's high-score and replay screens share: the board chooser on the resizable
// dialog, laid out by the "replay" section of the high-score layout, under a title.
class FRAMEWORK_API ScoreBoardDialog : public ScoreBoardChooser<CastMemberDialogResizable, ConfigFileHighScores> {
public:
    ~ScoreBoardDialog() override;

protected:
    ScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                     int level, int round, int cycle, const std::string& playerName, ConfigFileHighScores* layout,
                     HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                     DialogListener* listener);
};

// The engine's stock high-score screen for 36 boards at up to five ranks on the resizable dialog.
class FRAMEWORK_API HighScoresDialog : public HighScoresView<ScoreBoardDialog> {
public:
    // Nothing is owned but the rows.
    HighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                     int level, int round, int cycle, const std::string& playerName, ConfigFileHighScores* layout,
                     HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                     DialogListener* listener);
    ~HighScoresDialog() override;
};
