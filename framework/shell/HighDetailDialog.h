#pragma once

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"

enum HighDetailItemId {
    HighDetailDone = 1,
};

// Explains the detail setting: a block of word-wrapped text and a done button, which Esc
// presses too.
class FRAMEWORK_API HighDetailDialog : public CastMemberDialogResizable {
public:
    // The layout stays the caller's and must outlive the dialog. The first border colour of the
    // attributes becomes the layout's text shadow colour, for the dialogs built from them later.
    HighDetailDialog(ConfigFileHighDetailDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                     DialogListener* listener);
    ~HighDetailDialog() override;

    DialogItem* GetBodyText() { return _bodyText; }
    DialogItem* GetDoneButton() { return _doneButton; }

private:
    ConfigFileHighDetailDialog* _layout = nullptr;
    DialogItem* _bodyText = nullptr;
    DialogItem* _doneButton = nullptr;
};
