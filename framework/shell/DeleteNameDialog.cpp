/*
 * Builds the yes/no question shown before a player is deleted. The layout class loads two labels
 * and two buttons from its configuration file; the dialog then adds those controls to itself,
 * keeps the confirmation item and writes the player's name into it. Without a layout it logs an
 * error and stays empty.
 */
#include "framework/shell/DeleteNameDialog.h"

#include "framework/dialogs/DialogItem.h"

ConfigFileDeleteNameDialog::ConfigFileDeleteNameDialog(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFileDeleteNameDialog");
    _configName = "ConfigFileDeleteNameDialog";
    _bodyText.Load(this, "bodytext");
    _deleteText.Load(this, "deletetext");
    _yesButton.Load(this, "yesbutton");
    _noButton.Load(this, "nobutton");
}

ConfigFileDeleteNameDialog::~ConfigFileDeleteNameDialog() = default;

DeleteNameDialog::DeleteNameDialog(ConfigFileDeleteNameDialog* layout, Cast* cast, int id,
                                   DialogAttributes* attributes, const std::string& name, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout)
{
    SetName("DeleteNameDialog");
    if (!layout) {
        DebugVar(-1, "ERROR: The delete player dialog has no layout");
        return;
    }
    UseTransparentBackground();
    layout->_bodyText.AddTo(this);
    layout->_yesButton.AddTo(this, DeleteNameYes, ExitOk);
    layout->_noButton.AddTo(this, DeleteNameNo, ExitCancel);
    layout->_deleteText.AddTo(this);
    // Both arrays share one index, so a name and its item must stay at the same position. GetItem
    // is read only after the AddTo calls above.
    const char* names[] = {"bodytext", "yesbutton", "nobutton", "txt"};
    DialogItem* items[] = {layout->_bodyText.GetItem(), layout->_yesButton.GetItem(), layout->_noButton.GetItem(),
                           layout->_deleteText.GetItem()};
    for (int i = 0; i < 4; ++i) {
        if (items[i]) {
            items[i]->SetName(names[i]);
        }
    }
    _confirmation = layout->_deleteText.GetItem();
    // A delete text of "Delete" and the name "Ann" give "Delete Ann?".
    if (_confirmation) {
        _confirmation->SetText(layout->_deleteText.GetText() + " " + name + "?");
    }
    InitOpenAnim();
    InitBackground();
}

DeleteNameDialog::~DeleteNameDialog() = default;
