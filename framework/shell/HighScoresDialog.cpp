/*
 * Builds the stock high-score screen by stacking templates from the headers: a board chooser on
 * the resizable dialog, and above it a view that switches between best games and per-board scores.
 * The constructors pass their arguments down; the final one then creates the items and opens on
 * the best games.
 */
#include "framework/shell/HighScoresDialog.h"

#include <algorithm>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/ConfigFileHighScores.h"
#include "framework/shell/HighScores.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

// ---- The board chooser

ScoreBoardDialog::ScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                                   int savedCycle, int level, int round, int cycle, const std::string& playerName,
                                   ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                                   DialogAttributes* attributes, DialogListener* listener)
    : ScoreBoardChooser(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                        playerName, layout, highScores, layout, cast, dialogId, attributes, listener)
{
}

ScoreBoardDialog::~ScoreBoardDialog() = default;

// ---- The high-score screen

HighScoresDialog::HighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                                   int savedCycle, int level, int round, int cycle, const std::string& playerName,
                                   ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                                   DialogAttributes* attributes, DialogListener* listener)
    : HighScoresView(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                     playerName, layout, highScores, cast, dialogId, attributes, listener)
{
    SetName("HighScoresDialog");
    // A missing layout leaves a named but empty dialog, with no items and no animation set up.
    if (!layout) {
        return;
    }
    AddViews();
    InitOpenAnim();
    // Needs the rows, title and toggle button from AddViews: it shows the rows, hides the board
    // chooser and swaps the button's first picture for the one leading to the other view.
    ShowGameScores();
    InitBackground();
}

HighScoresDialog::~HighScoresDialog() = default;
