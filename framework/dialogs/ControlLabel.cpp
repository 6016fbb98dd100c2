/*
 * Loads the text-bearing controls and adds them to a dialog: label, text box, check box, radio
 * button and input field. They share LoadLabel, which lays the control's own section over a house
 * style from the skin's configuration. The check box, radio button and input field read their
 * extra keys first and then go on to it. Each AddTo has the dialog make the item and remembers it
 * through SetItem.
 */
#include "framework/dialogs/ControlLabel.h"

#include <memory>
#include <mutex>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/Skin.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

const char* const HouseStyle = "controllabel";

} // namespace

ControlLabel::ControlLabel() = default;

ControlLabel::~ControlLabel()
{
    delete _font;
}

bool ControlLabel::Load(ConfigFile* file, const std::string& section)
{
    return LoadLabel(file, section);
}

bool ControlLabel::LoadLabel(ConfigFile* file, const std::string& section)
{
    {
        // Labels are read on the loading thread while the main thread may read the same
        // shared configuration.
        std::unique_ptr<Skin> skin(SkinFactory::NewSkin(0, nullptr));
        // Held only for the house style; the block ends before the control's own file is read.
        std::lock_guard<std::mutex> guard(Skin::ConfigLock());
        // Read first so that the section wins: with a house justify of 1, a section saying 0 gives
        // 0 and one without the key gives 1.
        LoadStyle(skin->GetConfigFile(), HouseStyle);
    }
    if (!Control::Load(file, section)) {
        return false;
    }
    _text = file->Value(section, "str", _text, true).Text();
    _dim = file->ValueAsDimension(section, "dim", _dim);
    LoadStyle(file, section);
    // The text "empty" makes Load answer false, though the other fields have been read by then.
    return _text != "empty";
}

void ControlLabel::LoadStyle(ConfigFile* file, const std::string& section)
{
    if (!file) {
        return;
    }
    _justify = ReadInt(file, section, "justify", _justify);
    // On the second pass this frees the house font if the section's own font opens; otherwise the
    // house font stays.
    _font = NewFont(file, _font, section, "font", "fontsize", "fontstyle");
    _col = file->ValueAsColor(section, "col", _col);
    _shadowDepth = ReadInt(file, section, "shadowdepth", _shadowDepth);
    _shadowCol = file->ValueAsColor(section, "shadowcol", _shadowCol);
}

void ControlLabel::FinishText(DialogItem* item)
{
    SetItem(item);
    if (item) {
        // The item's own font is handed back to it, so this call changes text, colour and shadow
        // depth only.
        item->SetTextProperties(_text, item->GetFont(), _col, _shadowDepth);
    }
}

void ControlLabel::AddTo(CastMemberDialog* dialog)
{
    if (!dialog) {
        return;
    }
    // Made with a placeholder text; FinishText then puts in the real one with its shadow depth,
    // which this call does not pass.
    FinishText(dialog->AddText("empty", _position.x, _position.y, _col, _font, _justify, _dim.w));
}

void ControlTextBox::AddTo(CastMemberDialog* dialog)
{
    if (!dialog) {
        return;
    }
    // Passes the whole dimension, where a plain label passes only its width.
    FinishText(dialog->AddTextBox("empty", _position.x, _position.y, _col, _font, _justify, _dim, 2));
}

ControlCheckBox::ControlCheckBox() = default;

ControlCheckBox::~ControlCheckBox()
{
    delete _image;
}

bool ControlCheckBox::Load(ConfigFile* file, const std::string& section)
{
    if (file) {
        // Decoded at once, unlike a button's image, so AddTo can pass _image as it is.
        _image = NewImage(file, _image, section, "img", false, 1, 1);
    }
    return LoadLabel(file, section);
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, false, false);
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog, int id, bool checked, bool immediate)
{
    if (!dialog) {
        return;
    }
    _id = id;
    SetItem(dialog->AddCheckBox(_text, _position.x, _position.y, id, checked, _col, _font, immediate, _image));
}

bool ControlRadio::Load(ConfigFile* file, const std::string& section)
{
    // ReadInt uses the file unchecked, so null is kept out here; the base Load then reports it as
    // false.
    if (file) {
        _subId = ReadInt(file, section, "subid", _subId);
    }
    return ControlCheckBox::Load(file, section);
}

void ControlRadio::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, _subId, false, false);
}

void ControlRadio::AddTo(CastMemberDialog* dialog, int id, int group, bool checked, bool immediate)
{
    if (!dialog) {
        return;
    }
    // Id and group are kept, so a later AddTo without them repeats these values.
    _id = id;
    _subId = group;
    SetItem(dialog->AddRadioButton(_text, _position.x, _position.y, id, group, checked, _col, _font, immediate,
                                   _image));
}

ControlInput::ControlInput()
{
    // Stands until a section names an "id" or AddTo is given another.
    _id = 6;
}

bool ControlInput::Load(ConfigFile* file, const std::string& section)
{
    if (file) {
        _backColor = file->ValueAsColor(section, "backcol", _backColor);
        int limit = ReadInt(file, section, "limit", _limit);
        // A limit of 0 is accepted; a negative one is logged and the former limit stays.
        if (limit < 0) {
            Warn(file->GetFileName() + " " + section + "/limit " + std::to_string(limit) + " is below 0, keeps " +
                 std::to_string(_limit));
        } else {
            _limit = limit;
        }
    }
    return LoadLabel(file, section);
}

void ControlInput::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id);
}

void ControlInput::AddTo(CastMemberDialog* dialog, int id)
{
    if (!dialog) {
        return;
    }
    _id = id;
    SetItem(dialog->AddTextInput(_text, _position.x, _position.y, _dim.w, _dim.h, id, _font, _col, _backColor,
                                 _limit, true));
}
