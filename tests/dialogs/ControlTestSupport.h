#pragma once

#include <memory>
#include <string>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/runtime/ConfigFile.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace dialog_support {

// A dialog that also remembers the drop shadow it was given.
class ShadowDialog : public CastMemberDialog {
public:
    using CastMemberDialog::CastMemberDialog;
    void SetDropShadow(int dx, int dy, Color color, int alpha) override
    {
        shadow = Point(dx, dy);
        shadowAlpha = alpha;
        CastMemberDialog::SetDropShadow(dx, dy, color, alpha);
    }
    Point shadow{0, 0};
    int shadowAlpha = 0;
};

// Layout files written into the test directory, with the misses of the store in the log.
class ControlTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A layout file of the given text (lines end in "\n"), read as the readers read it.
    ConfigFile* Layout(const std::string& text);
    ShadowDialog* NewDialog();
    // Shown at 100, 100 without default buttons, past the time in which presses are dropped.
    void ShowAndSettle(CastMemberDialog* dialog);
    // The path of the test font, for "font=" keys.
    static std::string FontPath();

    std::unique_ptr<ConfigFile> _layout;
    std::unique_ptr<ShadowDialog> _dialog;
};

} // namespace dialog_support
