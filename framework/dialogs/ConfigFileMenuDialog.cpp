#include "framework/dialogs/ConfigFileMenuDialog.h"

#include "framework/stage/Image.h"

ConfigFileMenuDialog::ConfigFileMenuDialog(const std::string& file, bool slowLoad)
    : ConfigFile(file, slowLoad, false, false)
{
    SetName("ConfigFileMenuDialog");
    _configName = "ConfigFileMenuDialog";

    int maxButtons = ReadInt("background", "maxbuttons", 10);
    if (maxButtons > MaxButtonsLimit) {
        DebugVar(-1, "%s: maxbuttons %d is more than %d; only buttons 1 to %d are read", file.c_str(), maxButtons,
                 MaxButtonsLimit, MaxButtonsLimit);
        maxButtons = MaxButtonsLimit;
    }
    _imgTop = LoadImage("background", "imgtop");
    _imgMid = LoadImage("background", "imgmid");
    _imgBottom = LoadImage("background", "imgbottom");
    _pos = ValueAsPoint("background", "pos", Point(0, 0));
    _shadow = ValueAsPoint("background", "shadow", Point(7, 7));
    _fadeTime = ReadInt("background", "fadetime", -1);
    _priority = ReadInt("background", "priority", 1);
    _dimAlpha = ReadInt("background", "dimalpha", 128);
    _xOffset = ReadInt("background", "xoffset", 0);
    _orientation = ReadInt("background", "orientation", 1);
    _buttonSpaceTop = ReadInt("background", "buttonspacetop", 80);
    _buttonSpaceBetween = ReadInt("background", "buttonspacebetween", 10);
    _buttonSpaceBottom = ReadInt("background", "buttonspacebottom", 10);

    _animFrames = ReadInt("openanim", "frames", 0);
    _animImage = LoadImage("openanim", "img");
    _animPos = ValueAsPoint("openanim", "pos", Point(0, 0));
    _animSpeed = ReadInt("openanim", "speed", 0);
    _animSound = Value("openanim", "sound", std::string("none"), true).Text();
    _animLoops = ReadInt("openanim", "loops", 0);

    for (int n = 1; n <= maxButtons; ++n) {
        const std::string name = "button" + std::to_string(n);
        if (Value("buttons", name + "img", std::string(), true).Text().empty()) {
            continue;
        }
        Image* image = LoadImage("buttons", name + "img");
        if (!image) {
            continue;
        }
        auto* record = new ConfigButtonRecord;
        record->image = image;
        record->id = ReadInt("buttons", name + "id", 0);
        record->esc = static_cast<double>(Value("buttons", name + "esc", std::string("0"), true)) != 0;
        record->enabled = true;
        _buttons.push_back(record);
    }
}

ConfigFileMenuDialog::~ConfigFileMenuDialog()
{
    for (ConfigButtonRecord* record : _buttons) {
        delete record->image;
        delete record;
    }
    _buttons.clear();
    delete _imgTop;
    delete _imgMid;
    delete _imgBottom;
    delete _animImage;
}

// Null for an empty entry, and for a picture that gave no pixels: a piece of size 0 would
// otherwise be laid out, and repeated, as if it were there.
Image* ConfigFileMenuDialog::LoadImage(const char* section, const std::string& key)
{
    Image* image = NewImage(section, key, false, 1, 1);
    if (image && (image->GetW() < 1 || image->GetH() < 1)) {
        std::string file = Value(section, key, std::string(), true).Text();
        DebugVar(-1, "%s: [%s] %s: image %s not loaded", GetFileName().c_str(), section, key.c_str(), file.c_str());
        delete image;
        image = nullptr;
    }
    return image;
}

int ConfigFileMenuDialog::ReadInt(const char* section, const std::string& key, double defaultValue)
{
    return ToInt(Value(section, key, defaultValue, true));
}
