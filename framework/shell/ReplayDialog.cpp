#include "framework/shell/ReplayDialog.h"

#include "framework/dialogs/DialogItem.h"
#include "framework/shell/ConfigFileHighScores.h"

ReplayDialog::ReplayDialog(bool layoutB, int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                           int savedCycle, int level, int round, int cycle, const std::string& playerName,
                           ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                           DialogAttributes* attributes, DialogListener* listener)
    : ScoreBoardDialog(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                       playerName, layout, highScores, cast, dialogId, attributes, listener)
{
    SetName("ReplayDialog");
    if (!layout) {
        return;
    }
    SetOverlayImage(layout->_replayOverlayImage, layout->_replayOverlayPos.x, layout->_replayOverlayPos.y);
    _titleItem = AddLabel(layout->_replayTitleText, layout->_replayTitlePos, layout->_replayTitleColor, FirstFont(),
                          2, LineWidth, layout->_replayTextShadow);
    HandleLevelAndRank(_startLevel, _startRound, _startCycle);
    HandleHighScores(_startLevel, _startRound, _startCycle);
    const Point ok = layoutB ? layout->_replayButton1PosB : layout->_replayButton1PosA;
    _okButton = AddButton(_okImage, ok.x, ok.y, OkButtonId, ExitOk);
    const Point cancel = layoutB ? layout->_replayButton2PosB : layout->_replayButton2PosA;
    _cancelButton = AddButton(_cancelImage, cancel.x, cancel.y, CancelButtonId, ExitCancel);
    SetEscKeyItem(_cancelButton);
    AddBoardChooser();
    // A start board beyond the reach is refused like any other.
    CheckLockedBoards(ShownBoard());
    InitOpenAnim();
    InitBackground();
}

ReplayDialog::~ReplayDialog() = default;

void ReplayDialog::CheckLockedBoards(int board)
{
    ScoreBoardDialog::CheckLockedBoards(board);
    if (_okButton) {
        _okButton->SetInactive(IsLocked(board));
    }
}

// Enter does not look at the inactive mark: every way to OK comes through here.
bool ReplayDialog::ValidateCloseDialog()
{
    if (IsLocked(ShownBoard())) {
        DebugVar(0, "Board %d is locked; it cannot be replayed", ShownBoard());
        return false;
    }
    return true;
}

void ReplayDialog::DialogButtonClicked(int dialog, int item, int button)
{
    ScoreBoardDialog::DialogButtonClicked(dialog, item, button);
    if (dialog == GetID() && item == CancelButtonId) {
        _shownLevel = _startLevel;
        _shownRound = _startRound;
        _shownCycle = _startCycle;
    }
}
