#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/geometry/Color.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Font.h"
#include "framework/stage/StageListeners.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dialog_support {

// Writes what a dialog reports, in order: "clicked 1 0", "set 5 0 1", "detached", "timesup".
class RecordingListener : public DialogListener {
public:
    void DialogTimesUp(int) override { log.push_back("timesup"); }
    void DialogButtonClicked(int, int item, int button) override
    {
        log.push_back("clicked " + std::to_string(item) + " " + std::to_string(button));
        if (onClick) {
            onClick();
        }
    }
    void DialogItemSet(int, int item, int value, bool state) override
    {
        log.push_back("set " + std::to_string(item) + " " + std::to_string(value) + " " + std::to_string(state));
        if (onSet) {
            onSet();
        }
    }
    void DialogDetached(int) override
    {
        log.push_back("detached");
        if (onDetached) {
            onDetached();
        }
    }

    std::vector<std::string> log;
    std::function<void()> onClick;
    std::function<void()> onSet;
    std::function<void()> onDetached;
};

// A strip of equal frames side by side, each filled with its colour; the pixel at 0, 0 is the
// colour key, so colour-key transparency leaves the frames whole.
std::string WriteStrip(const std::string& name, int frameW, int frameH, const std::vector<Color>& frames);

// Every button of the dialog lies wholly inside it.
void ExpectButtonsInside(CastMemberDialog* dialog);

extern const Color Key;
extern const Color Red;
extern const Color Green;
extern const Color Blue;
extern const Color Yellow;

// The dummy screen, the stage on an injected clock, the body font and a look whose buttons,
// check box and radio strips are 4 frames of red, green, blue and yellow.
class DialogTest : public stage_support::ClockedStageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A press and release at one point, replayed in one frame.
    void Click(int x, int y);
    // The screen position of an item's left top.
    int ScreenX(CastMemberDialog* dialog, DialogItem* item);
    int ScreenY(CastMemberDialog* dialog, DialogItem* item);

    std::unique_ptr<Font> _font;
    std::unique_ptr<DialogAttributes> _look;
    RecordingListener _listener;
};

} // namespace dialog_support
