/*
 * Builds a slider from its configuration section and puts it into a dialog. Load reads three
 * images and the orientation and keeps them until the destructor deletes them; AddTo then lends
 * the images to the dialog's new slider item, so Load comes first.
 */
#include "framework/dialogs/ControlSlider.h"

#include <cstdlib>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Image.h"

ControlSlider::ControlSlider() = default;

ControlSlider::~ControlSlider()
{
    delete _left;
    delete _right;
    delete _knob;
}

bool ControlSlider::Load(ConfigFile* file, const std::string& section)
{
    if (!Control::Load(file, section)) {
        return false;
    }
    Image** images[3] = {&_left, &_right, &_knob};
    const char* keys[3] = {"leftimage", "rightimage", "knobimage"};
    for (int i = 0; i < 3; ++i) {
        Image* loaded = NewImage(file, *images[i], section, keys[i], false, 1, 1);
        // Only an image other than the one passed in gets its transparency set.
        if (loaded && loaded != *images[i]) {
            loaded->UseTransparency(true, false);
        }
        *images[i] = loaded;
    }
    std::string orientation = file->Value(section, "orientation", std::string("0"), true).Text();
    _orientation = std::atof(orientation.c_str()) != 0;
    // DialogItem::SetSlider scales over track minus knob: a knob of 20 on a track of 20 leaves a
    // range of 0. The load still succeeds.
    if (_left && _knob) {
        int track = _orientation ? _left->GetW() : _left->GetH();
        int knob = _orientation ? _knob->GetW() : _knob->GetH();
        if (knob >= track) {
            Warn(file->GetFileName() + " " + section + ": a knob of " + std::to_string(knob) +
                 " on a track of " + std::to_string(track) + " cannot move");
        }
    }
    return _left != nullptr;
}

void ControlSlider::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, 50);
}

void ControlSlider::AddTo(CastMemberDialog* dialog, int id, int value)
{
    if (!dialog) {
        return;
    }
    _id = id;
    SetItem(dialog->AddSlider(_left, _right, _knob, value, _orientation, _position.x, _position.y, id));
}
