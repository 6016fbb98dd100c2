#pragma once

#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"
#include "tests/flow/GameDialogTestSupport.h"
#include "tests/support/ScoreDialogSupport.h"

class CastMemberDialog;
class CastMemberDialogImage;
class DialogItem;

namespace score_dialogs {

using namespace game_dialog_support;
using namespace score_testing;

// The dialog's background; the pictures and texts have colours of their own (score_testing).
extern const Color BackColor;

// The layout: a 500 x 400 dialog; the per-board overlay 40 x 30 at 440,10 (its first 10 columns
// keyed); the boards at
// 300,120 (20 x 20 frames); rank buttons at 30,100, 30 apart; the slider (210 wide, knob 10) at
// 200,300; replay buttons a at 100,360 / 200,360 and b at 300,360 / 400,360; high-score
// buttons at 120,360 / 320,360; the skull (6 frames of 10 x 10) at 20,370.
extern const Point OverlayPos;
constexpr int SkullStripFrames = 6;
constexpr int SkullSpeed = 80;
constexpr int SkullLoops = 2;
constexpr int FadeMs = 200;

// The game's score dialogs over the layout above; the key colour stands in the top left pixel of
// every frame of every picture.
class GameScoreDialogTest : public GameDialogTest {
protected:
    GameScoreDialogTest() : GameDialogTest(20000) {}
    void SetUp() override;

    static Layout DefaultLayout();

    // As the game script shows them: no time-out, centred, not a pop-up; then one frame.
    void Show(CastMemberDialogImage* dialog);

    // The skull stays still for the dialog's first second, then plays its loops with the sound
    // on frame 1 and stops on frame 0; a press outside the dialog plays them again.
    void ExpectSkullRunsAfterASecondAndAfterAPressOutside(CastMemberDialog* dialog, DialogItem* skull);

    // The overlay's own colour where it stands.
    int OverlayPixels(CastMemberDialog* dialog);
    // Pixels of the key colour on the canvas beyond the background's own corner: each one a hole
    // through the keyed dialog, left by a picture drawn unkeyed.
    int KeyHoles(CastMemberDialog* dialog);
    // The pixels of that colour where a text item paints.
    int CountTextPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color);
};

} // namespace score_dialogs
