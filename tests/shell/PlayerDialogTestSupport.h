#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/shell/AppScript.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/StageListeners.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

class CastMemberDialog;
class DialogItem;

namespace player_support {

// Writes what a dialog reports to it, in order: "clicked 1 1", "set 5 0 0", "detached".
class RecordingListener : public DialogListener {
public:
    void DialogButtonClicked(int, int item, int button) override
    {
        log.push_back("clicked " + std::to_string(item) + " " + std::to_string(button));
    }
    void DialogItemSet(int, int item, int value, bool state) override
    {
        log.push_back("set " + std::to_string(item) + " " + std::to_string(value) + " " + std::to_string(state));
    }
    void DialogDetached(int) override { log.push_back("detached"); }

    std::vector<std::string> log;
};

// The master script without a frame: it records what the player dialog tells it.
class RecordingScript : public AppScript {
public:
    explicit RecordingScript(GameTime* clock) : AppScript(nullptr, clock) {}
    void PlayAsDialogClosed(bool chosen, const std::string& name) override
    {
        log.push_back(std::string(chosen ? "chosen " : "closed ") + name);
    }
    void ButtonClicked(int id, int button) override
    {
        log.push_back("start " + std::to_string(id) + " " + std::to_string(button));
    }

    std::vector<std::string> log;
};

// The dummy screen, the stage on an injected clock and the stock layouts of the player dialogs
// with the art and fonts they name, in the test's own directory.
class PlayerDialogTest : public stage_support::ClockedStageTest {
protected:
    void SetUp() override;

    // A press and release a few pixels into the item, replayed in one frame.
    void Click(CastMemberDialog* dialog, DialogItem* item, int dx = 4, int dy = 4);
    void Type(const std::string& text);

    RecordingListener _listener;
};

} // namespace player_support
