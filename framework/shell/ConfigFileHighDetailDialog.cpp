/*
 * Reads the detail dialog's whole layout in its constructor, so the dialog can take finished
 * values from the members. Keys that are absent fall back to zero positions and sizes, black, or
 * the text "0", which stands for no text given. The font and image made here are freed in the
 * destructor.
 */
#include "framework/shell/ConfigFileHighDetailDialog.h"

#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

const Color Black(0, 0, 0, 255);

} // namespace

ConfigFileHighDetailDialog::ConfigFileHighDetailDialog(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFileHighDetailDialog");
    _configName = "ConfigFileHighDetailDialog";
    _bodyText = Value("bodytext", "str", "0").Text();
    _bodyPos = ValueAsPoint("bodytext", "pos", Point(0, 0));
    _bodyDim = ValueAsDimension("bodytext", "dim", Dimension(0, 0));
    _bodyJustify = ToInt(Value("bodytext", "justify", 0.0));
    _bodyFont = NewFont("bodytext", "font", "fontsize", "fontstyle");
    _bodyColor = ValueAsColor("bodytext", "col", Black);
    _bodyShadowDepth = ToInt(Value("bodytext", "shadowdepth", 0.0));
    _bodyShadowColor = ValueAsColor("bodytext", "shadowcol", Black);
    _doneImage = NewImage("donebutton", "img", false, 1, 1);
    // An image object can exist without holding a picture. Dropping it here means that users of
    // the layout need only test _doneImage for null.
    if (_doneImage && (!_doneImage->GetCanvas() || _doneImage->GetW() < 1 || _doneImage->GetH() < 1)) {
        DebugVar(-1, "WARNING: %s donebutton/img does not load; the dialog has no done button",
                 GetFileName().c_str());
        delete _doneImage;
        _doneImage = nullptr;
    }
    _donePos = ValueAsPoint("donebutton", "pos", Point(0, 0));
}

ConfigFileHighDetailDialog::~ConfigFileHighDetailDialog()
{
    delete _doneImage;
    delete _bodyFont;
}
