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

    // True when the section names an image. The image itself is decoded on the first GetImage,
    // when a dialog first opens with it: a screen's dialogs may never open. The file must
    // outlive the control (it is the reader the control belongs to).
    bool Load(ConfigFile* file, const std::string& section) override;
    void AddTo(CastMemberDialog* dialog) override;

    // Null when the section names none or it does not load.
    Image* GetImage();
    Point GetShadow() const { return _shadow; }
    int GetFadeTime() const { return _fadeTime; }
    Point GetMinSize() const { return _minSize; }

private:
    Image* _image = nullptr;
    Point _shadow{7, 7};
    int _fadeTime = -1;
    Point _minSize{60, 20};
};
