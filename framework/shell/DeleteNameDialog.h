#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"

enum DeleteNameItemId {
    DeleteNameYes = 1,
    DeleteNameNo = 2,
};

// The layout of the delete player dialog: a body text, the confirmation line and yes and no.
class FRAMEWORK_API ConfigFileDeleteNameDialog : public ConfigFileDialogResizable {
public:
    ConfigFileDeleteNameDialog(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileDeleteNameDialog() override;

    ControlLabel _bodyText;
    ControlLabel _deleteText;
    ControlButton _yesButton;
    ControlButton _noButton;
};

// Asks whether a player is to be deleted; yes (Enter) and no (Esc) close it and report.
class FRAMEWORK_API DeleteNameDialog : public CastMemberDialogResizable {
public:
    // The layout stays the caller's and must outlive the dialog.
    DeleteNameDialog(ConfigFileDeleteNameDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                     const std::string& name, DialogListener* listener);
    ~DeleteNameDialog() override;

    DialogItem* GetConfirmation() { return _confirmation; }

private:
    ConfigFileDeleteNameDialog* _layout = nullptr;
    DialogItem* _confirmation = nullptr;
};
