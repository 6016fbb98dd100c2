#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/Control.h"

// A slider of 0 to 100: the track before the knob from the left image, after it from the
// right image, and the knob; across when "orientation" is a non-zero number, else down.
class FRAMEWORK_API ControlSlider : public Control {
public:
    ControlSlider();
    ~ControlSlider() override;

    // True when it has a left image.
    bool Load(ConfigFile* file, const std::string& section) override;
    // At 50, with its own id.
    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int value);

    bool GetOrientation() const { return _orientation; }

private:
    Image* _left = nullptr;
    Image* _right = nullptr;
    Image* _knob = nullptr;
    bool _orientation = false;
};
