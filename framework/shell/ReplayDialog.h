#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/shell/HighScoresDialog.h"

// The engine's stock chooser of a board to replay: a board of the 36 at a rank reached, with its
// picture, caption and scores. A locked board cannot be chosen: OK is inactive while one is shown
// and neither Enter nor any other way to OK closes the dialog. After OK the creator reads the
// shown level, round and cycle; after Cancel they are the start values again.
class FRAMEWORK_API ReplayDialog : public ScoreBoardDialog {
public:
    static constexpr int OkButtonId = 1;
    static constexpr int CancelButtonId = 2;

    // layoutB places the buttons at their "b" positions. Nothing is owned.
    ReplayDialog(bool layoutB, int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                 int savedCycle, int level, int round, int cycle, const std::string& playerName,
                 ConfigFileHighScores* layout, HighScores* highScores, Cast* cast, int dialogId,
                 DialogAttributes* attributes, DialogListener* listener);
    ~ReplayDialog() override;

    void CheckLockedBoards(int board) override;
    bool ValidateCloseDialog() override;
    void DialogButtonClicked(int dialog, int item, int button) override;

    DialogItem* GetOkButton() { return _okButton; }
    DialogItem* GetCancelButton() { return _cancelButton; }

private:
    DialogItem* _okButton = nullptr;
    DialogItem* _cancelButton = nullptr;
};
