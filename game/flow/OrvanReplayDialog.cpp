#include "game/flow/OrvanReplayDialog.h"

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "game/board/OrvanConfigFile.h"

OrvanReplayDialog::OrvanReplayDialog(bool afterReplay, int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                     int savedRound, int savedCycle, int level, int round, int cycle,
                                     const std::string& playerName, OrvanConfigFile* config, HighScores* highScores,
                                     Cast* cast, int dialogId, DialogAttributes* attributes, DialogListener* listener)
    : OrvanScoreBoardDialog(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                            playerName, config, highScores, cast, dialogId, attributes, listener)
{
    SetName("ReplayDialog");
    if (!config) {
        return;
    }
    SetOverlayImage(config->_replayOverlayImage, config->_replayOverlayPos.x, config->_replayOverlayPos.y);
    _titleItem = AddLabel(config->_replayTitleText, config->_replayTitlePos, config->_replayTitleColor, FirstFont(),
                          JustifyCenter, LineWidth, config->_replayTextShadow);
    HandleLevelAndRank(_startLevel, _startRound, _startCycle);
    HandleHighScores(_startLevel, _startRound, _startCycle);
    const Point ok = afterReplay ? config->_replayButton1PosB : config->_replayButton1PosA;
    _okButton = AddButton(_okImage, ok.x, ok.y, OkButtonId, ExitOk);
    const Point cancel = afterReplay ? config->_replayButton2PosB : config->_replayButton2PosA;
    _cancelButton = AddButton(_cancelImage, cancel.x, cancel.y, CancelButtonId, ExitCancel);
    SetEscKeyItem(_cancelButton);
    AddBoardChooser();
    // A start board beyond the reach is refused like any other.
    CheckLockedBoards(ShownBoard());
    FinishLook();
}

OrvanReplayDialog::~OrvanReplayDialog() = default;

DialogAttributes* OrvanReplayDialog::MakeAttributes(OrvanConfigFile* config, Framework* framework, bool afterReplay)
{
    DialogAttributes* attributes = NewAttributes(config, framework);
    SetImages(attributes, config, afterReplay);
    return attributes;
}

void OrvanReplayDialog::SetImages(DialogAttributes* attributes, OrvanConfigFile* config, bool afterReplay)
{
    if (!attributes || !config) {
        return;
    }
    attributes->InitImages(config->_replayImage, config->_replayButton1Image,
                           afterReplay ? config->_replayButton2ImageB : config->_replayButton2ImageA, nullptr, nullptr,
                           nullptr);
}

void OrvanReplayDialog::CheckLockedBoards(int board)
{
    OrvanScoreBoardDialog::CheckLockedBoards(board);
    if (_okButton) {
        _okButton->SetInactive(IsLocked(board));
    }
}

// Enter does not look at the inactive mark: every way to OK comes through here.
bool OrvanReplayDialog::ValidateCloseDialog()
{
    if (IsShownBoardLocked()) {
        DebugVar(0, "Board %d is locked; it cannot be replayed", ShownBoard());
        return false;
    }
    return true;
}

void OrvanReplayDialog::DialogButtonClicked(int dialog, int item, int button)
{
    OrvanScoreBoardDialog::DialogButtonClicked(dialog, item, button);
    if (dialog == GetID() && item == CancelButtonId) {
        _shownLevel = _startLevel;
        _shownRound = _startRound;
        _shownCycle = _startCycle;
    }
}
