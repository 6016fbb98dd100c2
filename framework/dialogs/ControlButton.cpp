#include "framework/dialogs/ControlButton.h"

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/stage/Image.h"

ControlButton::ControlButton() = default;

ControlButton::~ControlButton()
{
    delete _image;
}

bool ControlButton::Load(ConfigFile* file, const std::string& section)
{
    if (!Control::Load(file, section)) {
        return false;
    }
    _image = NewImage(file, _image, section, "img", false, 1, 1);
    return _image != nullptr;
}

void ControlButton::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, ExitCancel);
}

void ControlButton::AddTo(CastMemberDialog* dialog, int id, int exit)
{
    if (!dialog) {
        return;
    }
    _id = id;
    SetItem(dialog->AddButton(_image, _position.x, _position.y, id, exit));
}
