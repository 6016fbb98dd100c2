#include "framework/dialogs/ConfigFileMenuDialog.h"

#include <limits>

#include "framework/dialogs/LayoutBounds.h"
#include "framework/media/Image.h"

ConfigFileMenuDialog::ConfigFileMenuDialog(const std::string& file, bool slowLoad)
    : ConfigFile(file, slowLoad, false, false)
{
    SetName("ConfigFileMenuDialog");
    _configName = "ConfigFileMenuDialog";

    using namespace layout_bounds;
    _maxButtons = IntInRange("background", "maxbuttons", 10, 1, MaxButtonsLimit);
    // The menu is shown at pos; with orientation 1 pos.y is its bottom edge.
    _pos = PointInRange("background", "pos", Point(0, 0), ScreenLow, ScreenHigh);
    _shadow = PointInRange("background", "shadow", Point(7, 7), ShadowLow, ShadowHigh);
    _fadeTime = IntInRange("background", "fadetime", -1, FadeLowMs, FadeHighMs);
    _priority = IntInRange("background", "priority", 1, -1, 1000);
    _dimAlpha = IntInRange("background", "dimalpha", 128, 0, 255);
    _xOffset = IntInRange("background", "xoffset", 0, -ScreenW, ScreenW);
    // 1 opens the menu upwards from pos, anything else downwards.
    _orientation = IntInRange("background", "orientation", 1, std::numeric_limits<int>::min(),
                              std::numeric_limits<int>::max());
    // Half the screen above the first button and below the last at most, so that the first
    // button stays on a menu shown within the screen.
    _buttonSpaceTop = IntInRange("background", "buttonspacetop", 80, 0, ScreenH / 2);
    _buttonSpaceBetween = IntInRange("background", "buttonspacebetween", 10, 0, MaxButtonSpace);
    _buttonSpaceBottom = IntInRange("background", "buttonspacebottom", 10, 0, ScreenH / 2);

    _animFrames = IntInRange("openanim", "frames", 0, 0, MaxFrames);
    _animPos = PointInRange("openanim", "pos", Point(0, 0), OffsetLow, OffsetHigh);
    _animSpeed = IntInRange("openanim", "speed", 0, 0, MaxStepMs);
    _animSound = Value("openanim", "sound", std::string("none"), true).Text();
    _animLoops = IntInRange("openanim", "loops", 0, 0, MaxLoops);
}

void ConfigFileMenuDialog::LoadPictures()
{
    if (!FirstLateLoad(_picturesLoaded)) {
        return;
    }
    _imgTop = LoadImage("background", "imgtop");
    _imgMid = LoadImage("background", "imgmid");
    _imgBottom = LoadImage("background", "imgbottom");
    _animImage = LoadImage("openanim", "img");
    for (int n = 1; n <= _maxButtons; ++n) {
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
    UnloadPictures();
}

void ConfigFileMenuDialog::UnloadPictures()
{
    for (ConfigButtonRecord* record : _buttons) {
        delete record->image;
        delete record;
    }
    _buttons.clear();
    for (Image** image : {&_imgTop, &_imgMid, &_imgBottom, &_animImage}) {
        delete *image;
        *image = nullptr;
    }
    _picturesLoaded = false;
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
