#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"

// An image button: a strip of four frames.
class FRAMEWORK_API ControlButton : public Control {
public:
    ControlButton();
    ~ControlButton() override;

    // True when it has an image.
    bool Load(ConfigFile* file, const std::string& section) override;
    // With its own id, closing the dialog as Cancel.
    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int exit);

    Image* GetImage() { return _image; }

private:
    Image* _image = nullptr;
};
