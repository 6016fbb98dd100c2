#pragma once

#include <string>
#include <vector>

#include "framework/shell/HighScoresDialog.h"
#include "game/flow/OrvanScoreBoardDialog.h"

// The high-score screen the game shows: the engine's two views (the ten best games, and the
// per-board view with the player's own best, the board record and its holder) on the game's
// image dialog, with the end-of-round dialog's skull. Button 1 switches the views and leaves the
// dialog open; button 2 (and Esc) closes it. Nothing is owned but the rows.
class OrvanHighScoresDialog : public OrvanScoreBoardDialog {
public:
    static constexpr int DialogIdGameHighScores = 7;
    static constexpr int ToggleButtonId = HighScoresDialog::ToggleButtonId;
    static constexpr int DoneButtonId = HighScoresDialog::DoneButtonId;
    static constexpr int ShortTableRows = HighScoresDialog::ShortTableRows;

    // The attributes' OK image is button 1's, their Cancel image button 2's.
    OrvanHighScoresDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                          int level, int round, int cycle, const std::string& playerName, OrvanConfigFile* config,
                          HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                          DialogListener* listener);
    ~OrvanHighScoresDialog() override;

    // The look the game script makes once and keeps: the replay section's second and first
    // font, the replay picture with the board-scores and done buttons. The caller owns it; the
    // images stay the configuration's.
    static DialogAttributes* MakeAttributes(OrvanConfigFile* config, Framework* framework);

    void UpdateBackground() override;
    void DialogButtonClicked(int dialog, int item, int button) override;

    void CreateGameScores();
    std::string PlaceString(int place);
    void ShowGameScores();
    void ShowLevelScores();

    bool IsShowingGameScores() const { return _showingGameScores; }
    const std::vector<HighScoreRow*>& GetRows() const { return _rows; }
    DialogItem* GetTitleItem() { return _titleItem; }
    DialogItem* GetToggleButton() { return _toggleButton; }

private:
    void ShowView(bool gameScores);

    bool _showingGameScores = true;
    std::vector<HighScoreRow*> _rows;
    DialogItem* _titleItem = nullptr;
    DialogItem* _toggleButton = nullptr;
};
