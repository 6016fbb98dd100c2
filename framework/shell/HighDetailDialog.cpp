/*
 * Fills a dialog with a done button and an explanatory text, both taken from the caller's layout.
 * The constructor does all the work and keeps the two items for the getters; without a layout it
 * logs an error and adds nothing.
 */
#include "framework/shell/HighDetailDialog.h"

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"

HighDetailDialog::HighDetailDialog(ConfigFileHighDetailDialog* layout, Cast* cast, int id,
                                   DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout)
{
    SetName("HighDetailDialog");
    if (!layout) {
        DebugVar(-1, "ERROR: The high detail dialog has no layout");
        return;
    }
    UseTransparentBackground();
    if (attributes) {
        attributes->_borderColor1 = layout->_bodyShadowColor;
    }
    _doneButton = AddButton(layout->_doneImage, layout->_donePos.x, layout->_donePos.y, HighDetailDone, ExitOk);
    SetEscKeyItem(_doneButton);
    _bodyText = AddTextBox(layout->_bodyText, layout->_bodyPos.x, layout->_bodyPos.y, layout->_bodyColor,
                           layout->_bodyFont, layout->_bodyJustify, layout->_bodyDim, 2);
    // A missing text box is not fatal: the warning names the cause, a null font or else an empty
    // text, and the dialog still has its done button and background.
    if (_bodyText) {
        _bodyText->SetTextProperties(layout->_bodyText, layout->_bodyFont, layout->_bodyColor,
                                     layout->_bodyShadowDepth);
    } else {
        DebugVar(-1, "WARNING: The high detail dialog shows no text: its layout gives %s",
                 layout->_bodyFont ? "an empty text" : "no font");
    }
    InitBackground();
}

HighDetailDialog::~HighDetailDialog() = default;
