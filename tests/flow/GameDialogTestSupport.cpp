/*
 * Gives the dialog tests a running stage, a clock they move by hand and a listener that writes
 * down what it hears. SetUp starts the clock, app and stage and makes the folders; Readers later
 * turns the layout into a configuration file and reads it, so tests can still edit the layout
 * until then. Input helpers act on the stage and then run a frame, because Frame is what moves
 * time and lets the stage work.
 */
#include "tests/flow/GameDialogTestSupport.h"

#include <filesystem>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"
#include "tests/support/DialogItems.h"

namespace fs = std::filesystem;

namespace game_dialog_support {

void RecordingListener::DialogButtonClicked(int dialog, int item, int button)
{
    log.push_back("clicked " + std::to_string(dialog) + " " + std::to_string(item) + " " + std::to_string(button));
}

void RecordingListener::DialogItemSet(int dialog, int item, int value, bool)
{
    log.push_back("set " + std::to_string(dialog) + " " + std::to_string(item) + " " + std::to_string(value));
}

void RecordingListener::DialogDetached(int dialog)
{
    log.push_back("detached " + std::to_string(dialog));
}

void GameDialogTest::SetUp()
{
    static unsigned int tests = 0;
    ++tests;
    // Made before the app starts, so the app runs on this clock from its first tick.
    _ticks = std::make_unique<testing_support::FakeTicks>(_firstTick + tests * 1000000);
    AppStageTest::SetUp();
    OpenApp();
    if (HasFatalFailure()) {
        return;
    }
    OpenStage({"AU_SKULL"});
    fs::create_directories("images");
    fs::create_directories("fonts");
    fs::create_directories("cfg");
    testing_support::CopyFromData("fonts/arial.ttf");
    WriteScores("[rounds]\n");
    Run(2000, 100);
}

void GameDialogTest::TearDown()
{
    // TearDown also runs after a SetUp that failed early, when there may be no cast yet.
    if (_cast) {
        _cast->DestroyCastMembers();
    }
    _look.reset();
    _store.reset();
    _config.reset();
    AppStageTest::TearDown();
    _ticks.reset();
}

void GameDialogTest::Readers()
{
    // The first call fixes the layout; later changes to _layout are ignored.
    if (_config) {
        return;
    }
    std::map<std::string, std::string> sections;
    for (const auto& [where, value] : _layout) {
        sections[where.first] += where.second + "=" + value + "\r\n";
    }
    std::string text;
    for (const auto& [section, entries] : sections) {
        text += "[" + section + "]\r\n" + entries;
    }
    testing_support::WriteFile("cfg/orvan.cfg", text);
    _config = std::make_unique<OrvanConfigFile>("cfg/orvan.cfg", false);
    _store = std::make_unique<HighScores>(_config->_textEmpty);
}

void GameDialogTest::Frame(unsigned int ms)
{
    _ticks->Advance(ms);
    _stage->DoIt();
}

void GameDialogTest::Run(unsigned int ms, unsigned int step)
{
    // Rounds up to whole steps: 250 ms in steps of 100 runs three frames. A step of 0 would never
    // end.
    for (unsigned int passed = 0; passed < ms; passed += step) {
        Frame(step);
    }
}

void GameDialogTest::Click(CastMemberDialog* dialog, DialogItem* item, int dx, int dy)
{
    // A failure leaves only this helper; the calling test goes on.
    ASSERT_NE(item, nullptr);
    testing_support::PressAndRelease(*_stage, dialog, item, dx, dy);
    Frame();
}

void GameDialogTest::ClickOutside()
{
    _stage->MouseDown(5, 5, 1);
    _stage->MouseUp(5, 5, 1);
    Frame(10);
}

void GameDialogTest::Key(SDLKey key, unsigned short ch)
{
    _stage->KeyDown(key, KMOD_NONE, ch);
    Frame();
}

GameDialogTest::SkullSteps GameDialogTest::WatchSkull(DialogItem* skull, unsigned int ms)
{
    SkullSteps steps;
    int shown = skull->GetFrame();
    for (unsigned int passed = 0; passed < ms; passed += 10) {
        Frame(10);
        // Take empties the list, so sounds left from before the call would count in the first
        // frame. Callers clear them first.
        const bool sounded = !_sounds->Take().empty();
        if (skull->GetFrame() != shown || sounded) {
            steps.emplace_back(skull->GetFrame(), sounded);
            shown = skull->GetFrame();
        }
    }
    return steps;
}

GameDialogTest::SkullSteps GameDialogTest::SkullRuns(int loops)
{
    const SkullSteps loop = {{1, false}, {2, true}, {3, false}, {4, false}, {5, false}, {0, false}};
    SkullSteps run;
    for (int n = 0; n < loops; ++n) {
        run.insert(run.end(), loop.begin(), loop.end());
    }
    return run;
}

} // namespace game_dialog_support
