#pragma once

#include <string>

#include "game/flow/OrvanScoreBoardDialog.h"

// The game's chooser of a board to replay: a board of the 36 at a rank reached, with its
// picture, caption and scores, on the game's image dialog with the end-of-round dialog's skull.
// A locked board is never chosen: OK is inactive while one is shown and neither Enter nor any
// other way to OK closes the dialog. After OK the creator reads the shown level, round and
// cycle; after Cancel (or Esc) they are the start values again. Nothing is owned.
class OrvanReplayDialog : public OrvanScoreBoardDialog {
public:
    static constexpr int DialogIdGameReplay = 8;
    static constexpr int OkButtonId = 1;
    static constexpr int CancelButtonId = 2;

    // afterReplay places the buttons at their "b" positions, as after a replayed board.
    OrvanReplayDialog(bool afterReplay, int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound,
                      int savedCycle, int level, int round, int cycle, const std::string& playerName,
                      OrvanConfigFile* config, HighScores* highScores, Cast* cast, int dialogId,
                      DialogAttributes* attributes, DialogListener* listener);
    ~OrvanReplayDialog() override;

    // The look the game script makes once and keeps: the replay section's second and first
    // font, with the images of SetImages. The caller owns it; the images stay the configuration's.
    static DialogAttributes* MakeAttributes(OrvanConfigFile* config, Framework* framework, bool afterReplay);
    // Sets the look's images for the next opening: the replay picture, the play button and, after a
    // replayed board, the "b" Cancel image, else the "a" one.
    static void SetImages(DialogAttributes* attributes, OrvanConfigFile* config, bool afterReplay);

    void CheckLockedBoards(int board) override;
    bool ValidateCloseDialog() override;
    void DialogButtonClicked(int dialog, int item, int button) override;

    DialogItem* GetOkButton() { return _okButton; }
    DialogItem* GetCancelButton() { return _cancelButton; }

private:
    DialogItem* _okButton = nullptr;
    DialogItem* _cancelButton = nullptr;
};
