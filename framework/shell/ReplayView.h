#pragma once

#include <utility>

#include "framework/dialogs/DialogItem.h"
#include "framework/geometry/Point.h"

// The chooser of a board to replay over the board chooser Chooser (a ScoreBoardChooser): a
// board of the 36 at a rank reached, with its picture, caption and scores. A locked board cannot
// be chosen: OK is inactive while one is shown, so neither a click nor Enter closes the dialog.
// After OK the creator reads the shown level, round and cycle; after Cancel (or Esc) they are the
// start values again. Nothing is owned.
template <class Chooser>
class ReplayView : public Chooser {
public:
    static constexpr int OkButtonId = 1;
    static constexpr int CancelButtonId = 2;

    void CheckLockedBoards(int board) override
    {
        Chooser::CheckLockedBoards(board);
        if (_okButton) {
            _okButton->SetInactive(this->IsLocked(board));
        }
    }

    void DialogButtonClicked(int dialog, int item, int button) override
    {
        Chooser::DialogButtonClicked(dialog, item, button);
        if (dialog == this->GetID() && item == CancelButtonId) {
            this->_shownLevel = this->_startLevel;
            this->_shownRound = this->_startRound;
            this->_shownCycle = this->_startCycle;
        }
    }

    DialogItem* GetOkButton() { return _okButton; }
    DialogItem* GetCancelButton() { return _cancelButton; }

protected:
    template <class... ChooserArgs>
    explicit ReplayView(ChooserArgs&&... args) : Chooser(std::forward<ChooserArgs>(args)...)
    {
    }

    // The overlay, the title, the board's lines, both buttons (at their "b" places when layoutB
    // is set) and the board chooser on the start board.
    void AddViews(bool layoutB)
    {
        auto* layout = this->_layout;
        if (!layout) {
            return;
        }
        this->SetOverlayImage(layout->_replayOverlayImage, layout->_replayOverlayPos.x, layout->_replayOverlayPos.y);
        this->_titleItem = this->AddLabel(layout->_replayTitleText, layout->_replayTitlePos,
                                          layout->_replayTitleColor, this->FirstFont(), Chooser::JustifyCenter,
                                          Chooser::LineWidth, layout->_replayTextShadow);
        this->HandleLevelAndRank(this->_startLevel, this->_startRound, this->_startCycle);
        this->HandleHighScores(this->_startLevel, this->_startRound, this->_startCycle);
        const Point ok = layoutB ? layout->_replayButton1PosB : layout->_replayButton1PosA;
        _okButton = this->AddButton(this->_okImage, ok.x, ok.y, OkButtonId, ExitOk);
        const Point cancel = layoutB ? layout->_replayButton2PosB : layout->_replayButton2PosA;
        _cancelButton = this->AddButton(this->_cancelImage, cancel.x, cancel.y, CancelButtonId, ExitCancel);
        this->SetEscKeyItem(_cancelButton);
        this->AddBoardChooser();
        // A start board beyond the reach is refused like any other.
        this->CheckLockedBoards(this->ShownBoard());
    }

private:
    DialogItem* _okButton = nullptr;
    DialogItem* _cancelButton = nullptr;
};
