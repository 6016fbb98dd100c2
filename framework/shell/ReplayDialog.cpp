/*
 * Builds the replay dialog: the numbers and the layout go to the base, then the views, the opening
 * animation and the background are set up in that order.
 */
#include "framework/shell/ReplayDialog.h"

ReplayDialog::ReplayDialog(bool layoutB, int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                           int savedCycle, int level, int round, int cycle, const std::string& playerName,
                           ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                           DialogAttributes* attributes, DialogListener* listener)
    : ReplayView(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle, playerName,
                 layout, highScores, cast, dialogId, attributes, listener)
{
    SetName("ReplayDialog");
    // Without a layout the dialog keeps its name but gets no buttons or labels.
    if (!layout) {
        return;
    }
    AddViews(layoutB);
    InitOpenAnim();
    InitBackground();
}

ReplayDialog::~ReplayDialog() = default;
