/*
 * Loads an image button and adds it to a dialog, decoding its picture when it is first added or
 * asked for.
 */
#include "framework/dialogs/ControlButton.h"

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/media/Image.h"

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
    // DeferImage stands first because || would skip it, and the newly named image, whenever an
    // image is already held.
    return DeferImage(file, section) || _image != nullptr;
}

Image* ControlButton::GetImage()
{
    _image = LateImage(_image);
    return _image;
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
    // Kept so that GetId matches the item made.
    _id = id;
    SetItem(dialog->AddButton(GetImage(), _position.x, _position.y, id, exit));
}
