#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

class Font;
class Image;

// The layout of the dialog that explains the detail setting: one block of text and a done
// button. It owns its image and font.
class FRAMEWORK_API ConfigFileHighDetailDialog : public ConfigFileDialogResizable {
public:
    ConfigFileHighDetailDialog(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileHighDetailDialog() override;

    std::string _bodyText;
    Point _bodyPos;
    Dimension _bodyDim;
    int _bodyJustify = 0;
    Font* _bodyFont = nullptr;
    Color _bodyColor{0, 0, 0, 255};
    int _bodyShadowDepth = 0;
    Color _bodyShadowColor{0, 0, 0, 255};
    Image* _doneImage = nullptr;
    Point _donePos;
};
