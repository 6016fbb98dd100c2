#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/StageListeners.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/AppStageSupport.h"

class Cast;
class CastMemberDialog;
class DialogItem;

namespace game_dialog_support {

using Log = std::vector<std::string>;

// What the dialog tells its listener, with the dialog's id: "clicked 7 1 1", "set 8 200 50",
// "detached 7".
class RecordingListener : public DialogListener {
public:
    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;
    void DialogDetached(int dialog) override;

    Log log;
};

// A game dialog on the dummy screen and sound device, over a small game configuration of the
// test's own (fonts/arial.ttf copied, "[rounds]" scores), on a clock that moves only when the
// test says so. The game has been running a while when the test begins.
class GameDialogTest : public stage_support::AppStageTest<Framework> {
protected:
    // Each suite's clock starts at its own tick, a million further for every test of the run:
    // the dialogs remember the tick of the key that closed one.
    explicit GameDialogTest(unsigned int firstTick) : _firstTick(firstTick) {}

    void SetUp() override;
    void TearDown() override;

    // Section and key of every entry of the game configuration, with its value.
    using Layout = std::map<std::pair<std::string, std::string>, std::string>;
    // The readers are made on first use, from _layout, so a test may change it and the scores before.
    void Readers();
    void WriteScores(const std::string& text) { testing_support::WriteFile("scores.cfg", text); }

    void Frame(unsigned int ms = 20);
    void Run(unsigned int ms, unsigned int step = 10);
    // A press and release a few pixels into the item, in one frame.
    void Click(CastMemberDialog* dialog, DialogItem* item, int dx = 4, int dy = 4);
    void ClickOutside();
    void Key(SDLKey key, unsigned short ch);

    // Each change of the skull over ms of 10 ms frames: the frame shown afterwards and whether
    // the skull's sound started with it.
    using SkullSteps = std::vector<std::pair<int, bool>>;
    SkullSteps WatchSkull(DialogItem* skull, unsigned int ms);
    // What WatchSkull sees of a six-frame skull playing its loops: the sound with the second
    // frame, and back to the first at the end of each loop.
    static SkullSteps SkullRuns(int loops);

    std::unique_ptr<testing_support::FakeTicks> _ticks;
    Layout _layout;
    std::unique_ptr<OrvanConfigFile> _config;
    std::unique_ptr<HighScores> _store;
    std::unique_ptr<DialogAttributes> _look;
    RecordingListener _listener;

private:
    unsigned int _firstTick;
};

} // namespace game_dialog_support
