/*
 * Builds the surroundings for tests of single dialog controls on top of DialogTest: stub debug
 * profiles, a layout file parsed on demand, and one dialog owned by the fixture. A later Layout or
 * NewDialog call replaces the object from the earlier one, so its pointer must no longer be used.
 */
#include "tests/dialogs/ControlTestSupport.h"

#include <filesystem>

#include "framework/runtime/DebugLifetime.h"
#include "framework/stage/Cast.h"

namespace dialog_support {

void ControlTest::SetUp()
{
    DialogTest::SetUp();
    std::filesystem::create_directory("debug");
    testing_support::WriteFile("debug/Profile.all", "");
    testing_support::WriteFile("debug/Profile.2", "");
    DebugLifetime::ResetProbe();
}

void ControlTest::TearDown()
{
    // A dialog still on stage is detached and given a frame before it is destroyed, and it goes
    // before the base releases the look it was built with.
    if (_dialog && _dialog->IsShown()) {
        _dialog->DetachDialog();
        Frame();
    }
    _dialog.reset();
    DialogTest::TearDown();
    _layout.reset();
    DebugLifetime::ResetProbe();
}

ConfigFile* ControlTest::Layout(const std::string& text)
{
    testing_support::WriteFile("layout.cfg", text);
    _layout = std::make_unique<ConfigFile>("layout.cfg", false, true, false);
    return _layout.get();
}

ShadowDialog* ControlTest::NewDialog()
{
    _dialog = std::make_unique<ShadowDialog>(_cast, 7, _look.get(), &_listener);
    return _dialog.get();
}

void ControlTest::ShowAndSettle(CastMemberDialog* dialog)
{
    dialog->Show(ButtonSetNone, 0, 100, 100, false);
    ASSERT_TRUE(dialog->IsShown());
    Frames(20);
}

std::string ControlTest::FontPath()
{
    return std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";
}

} // namespace dialog_support
