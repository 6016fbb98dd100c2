/*
 * Builds the high-score screen from the engine's view, the game's configuration and the shared
 * finish of OrvanScoreBoardDialog. The look comes from MakeAttributes and is handed to the
 * constructor, which fills the views and finishes with the skull, shadow and fades.
 */
#include "game/flow/OrvanHighScoresDialog.h"

#include "framework/dialogs/DialogAttributes.h"
#include "game/board/OrvanConfigFile.h"

OrvanHighScoresDialog::OrvanHighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                             int savedRound, int savedCycle, int level, int round, int cycle,
                                             const std::string& playerName, OrvanConfigFile* config,
                                             HighScores* highScores, Cast* cast, int dialogId,
                                             DialogAttributes* attributes, DialogListener* listener)
    : HighScoresView(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                     playerName, config, highScores, cast, dialogId, attributes, listener)
{
    SetName("HighScoresDialog");
    if (config) {
        config->LoadPictures(OrvanConfigFile::Pictures::HighScores);
    }
    // Without a configuration the dialog keeps its name but gets no views, scores or finish.
    if (!config) {
        return;
    }
    AddViews();
    ShowGameScores();
    FinishLook();
}

OrvanHighScoresDialog::~OrvanHighScoresDialog() = default;

DialogAttributes* OrvanHighScoresDialog::MakeAttributes(OrvanConfigFile* config, Framework* framework)
{
    DialogAttributes* attributes = NewAttributes(config, framework);
    if (config) {
        // NewAttributes loads only the replay set, so the high-score set must be loaded before its
        // button images are read below.
        config->LoadPictures(OrvanConfigFile::Pictures::HighScores);
        attributes->InitImages(config->_replayImage, config->_highScoresLevelScoresImage, config->_highScoresDoneImage,
                               nullptr, nullptr, nullptr);
    }
    return attributes;
}
