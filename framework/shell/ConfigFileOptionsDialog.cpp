#include "framework/shell/ConfigFileOptionsDialog.h"

ConfigFileOptionsDialog::ConfigFileOptionsDialog(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFileOptionsDialog");
    _configName = "ConfigFileOptionsDialog";
    _detailOffered = static_cast<double>(Value("highdetail", "use", 0.0)) != 0.0;
    // Each control logs what it could not load; a control without its image adds nothing.
    _soundsSlider.Load(this, "soundsslider");
    _musicSlider.Load(this, "musicslider");
    _detailBox.Load(this, "highdetail");
    _fullScreenBox.Load(this, "fullscreen");
    _okButton.Load(this, "okbutton");
    _moreInfoButton.Load(this, "moreinfo");
}

ConfigFileOptionsDialog::~ConfigFileOptionsDialog() = default;
