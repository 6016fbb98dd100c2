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

    // True when the section names an image, which is decoded on the first GetImage.
    bool Load(ConfigFile* file, const std::string& section) override;
    // With its own id, closing the dialog as Cancel.
    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int exit);

    // Null when none is named or it does not load.
    Image* GetImage();

private:
    Image* _image = nullptr;
};
