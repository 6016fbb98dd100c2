#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/Control.h"

// The dialog's background image, its smallest size and the shadow and fade settings that AddTo
// gives the dialog; it makes no item.
class FRAMEWORK_API ControlBackground : public Control {
public:
    ControlBackground();
    ~ControlBackground() override;

    // True when it has an image.
    bool Load(ConfigFile* file, const std::string& section) override;
    void AddTo(CastMemberDialog* dialog) override;

    Image* GetImage() { return _image; }
    Point GetShadow() const { return _shadow; }
    int GetFadeTime() const { return _fadeTime; }
    Point GetMinSize() const { return _minSize; }

private:
    Image* _image = nullptr;
    Point _shadow{7, 7};
    int _fadeTime = -1;
    Point _minSize{60, 20};
};
