#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/StageListeners.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

class Cast;
class CastMemberDialog;
class CastMemberDialogImage;
class DialogItem;

namespace score_dialogs {

using Log = std::vector<std::string>;

constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

// Colours a 32-bit canvas keeps exactly, each telling one picture or text apart.
extern const Color BackColor;
extern const Color OverlayColor;
// The top left pixel of every picture, and the left quarter of the overlay.
extern const Color KeyColor;
extern const Color RankColors[6];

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

// What the dialog tells its listener, with the dialog's id: "clicked 7 1 1", "set 8 200 50",
// "detached 7".
class RecordingListener : public DialogListener {
public:
    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;
    void DialogDetached(int dialog) override;

    Log log;
};

// The game's score dialogs on the dummy screen and sound device, over a small game configuration
// of their own, on a clock that moves only when the test says so.
class GameScoreDialogTest : public stage_support::StageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Section and key of every entry of the game configuration, with its value.
    using Layout = std::map<std::pair<std::string, std::string>, std::string>;
    static Layout DefaultLayout();

    // The readers are made on first use, so a test may change the layout and scores before.
    void Readers();
    void WriteScores(const std::string& text) { testing_support::WriteFile("scores.cfg", text); }
    // As the game script shows them: no time-out, centred, not a pop-up; then one frame.
    void Show(CastMemberDialogImage* dialog);

    void Frame(unsigned int ms = 20);
    void Run(unsigned int ms, unsigned int step = 10);
    // A press and release a few pixels into the item, in one frame.
    void Click(CastMemberDialog* dialog, DialogItem* item, int dx = 4, int dy = 4);
    void ClickOutside();
    void Key(SDLKey key, unsigned short ch);

    // The skull stays still for the dialog's first second, then plays its loops with the sound
    // on frame 1 and stops on frame 0; a press outside the dialog plays them again.
    void ExpectSkullRunsAfterASecondAndAfterAPressOutside(CastMemberDialog* dialog, DialogItem* skull);

    int CountPixels(CastMemberDialog* dialog, const Rectangle& area, const Color& color);
    // The overlay's own colour where it stands.
    int OverlayPixels(CastMemberDialog* dialog);
    // Pixels of the key colour on the canvas beyond the background's own corner: each one a hole
    // through the keyed dialog, left by a picture drawn unkeyed.
    int KeyHoles(CastMemberDialog* dialog);
    // The pixels of that colour where a text item paints.
    int CountTextPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color);

    std::unique_ptr<testing_support::FakeTicks> _ticks;
    std::unique_ptr<Framework> _app;
    std::unique_ptr<testing_support::NamedSounds> _sounds;
    std::unique_ptr<stage_support::RecordingManager> _stage;
    Cast* _cast = nullptr;
    Layout _layout;
    std::unique_ptr<OrvanConfigFile> _config;
    std::unique_ptr<HighScores> _store;
    std::unique_ptr<DialogAttributes> _look;
    RecordingListener _listener;
};

} // namespace score_dialogs
