/*
 * Builds the chooser of a board to replay and the look it is shown with. The look can outlive one
 * opening: MakeAttributes creates it, and SetImages can swap its pictures before the next dialog
 * is constructed with it.
 */
#include "game/flow/OrvanReplayDialog.h"

#include "framework/dialogs/DialogAttributes.h"
#include "game/board/OrvanConfigFile.h"

OrvanReplayDialog::OrvanReplayDialog(bool afterReplay, int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                     int savedRound, int savedCycle, int level, int round, int cycle,
                                     const std::string& playerName, OrvanConfigFile* config, HighScores* highScores,
                                     Cast* cast, int dialogId, DialogAttributes* attributes, DialogListener* listener)
    : ReplayView(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle, playerName,
                 config, highScores, cast, dialogId, attributes, listener)
{
    SetName("ReplayDialog");
    if (!config) {
        return;
    }
    // The flag should match the one last given to SetImages, or the button positions and the
    // Cancel picture come from different variants.
    AddViews(afterReplay);
    FinishLook();
}

OrvanReplayDialog::~OrvanReplayDialog() = default;

DialogAttributes* OrvanReplayDialog::MakeAttributes(OrvanConfigFile* config, Framework* framework, bool afterReplay)
{
    DialogAttributes* attributes = NewAttributes(config, framework);
    // With a null configuration this changes nothing, and the caller still gets a look, without
    // fonts or images.
    SetImages(attributes, config, afterReplay);
    return attributes;
}

void OrvanReplayDialog::SetImages(DialogAttributes* attributes, OrvanConfigFile* config, bool afterReplay)
{
    if (!attributes || !config) {
        return;
    }
    // Loaded before the image pointers are read for the look.
    config->LoadPictures(OrvanConfigFile::Pictures::Replay);
    attributes->InitImages(config->_replayImage, config->_replayButton1Image,
                           afterReplay ? config->_replayButton2ImageB : config->_replayButton2ImageA, nullptr, nullptr,
                           nullptr);
}
