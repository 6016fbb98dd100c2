#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/ControlSlider.h"

// The layout of the options dialog: the two volume sliders, the detail and full-screen boxes,
// OK and the more-info button. The detail box and more-info are only offered when the section
// "highdetail" says "use".
class FRAMEWORK_API ConfigFileOptionsDialog : public ConfigFileDialogResizable {
public:
    ConfigFileOptionsDialog(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileOptionsDialog() override;

    bool _detailOffered = false;
    ControlSlider _soundsSlider;
    ControlSlider _musicSlider;
    ControlCheckBox _detailBox;
    ControlCheckBox _fullScreenBox;
    ControlButton _okButton;
    ControlButton _moreInfoButton;
};
