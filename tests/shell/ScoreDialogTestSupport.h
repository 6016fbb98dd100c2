#pragma once

#include <memory>
#include <string>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/shell/ConfigFileHighScores.h"
#include "framework/shell/HighScores.h"
#include "tests/shell/PlayerDialogTestSupport.h"
#include "tests/support/ScoreDialogSupport.h"

class CastMemberDialogImage;

namespace score_support {

// The stage of the player dialogs with a small high-score layout of its own: plain coloured
// strips of the frame counts the screens expect, one font, the labels below, and the rank
// texts in score_testing::RankColors.
//   layout: background 640 x 480; boards at 100,120 (20 x 20 frames); rank buttons at 300,100,
//   30 apart; slider at 100,300; buttons a at 100,420 / 200,420, b at 300,420 / 400,420;
//   best games: rows at 40,80 every 50 (short table) or 40,70 every 30, names 150 wide.
class ScoreDialogTest : public player_support::PlayerDialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes scores.cfg and opens the store on it (and the layout, once).
    void OpenStore(const std::string& scoresFile);
    // As the game shows its screens: centred, no time-out, not a pop-up.
    void Show(CastMemberDialogImage* dialog);

    std::unique_ptr<ConfigFileHighScores> _layout;
    std::unique_ptr<HighScores> _store;
    std::unique_ptr<DialogAttributes> _look;
};

} // namespace score_support
