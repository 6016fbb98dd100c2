/*
 * Copies the splash settings into public members during construction, with no parent store, so a
 * missing entry ends at the default given here. The three cursors share one reader and differ only
 * in their section name.
 */
#include "framework/runtime/ConfigFileSplash.h"

ConfigFileSplash::ConfigFileSplash(const std::string& fileName) : ConfigFile(fileName, nullptr, false, false, false)
{
    SetName("ConfigFileSplash");
    _configName = "ConfigFileSplash";
    _image = ReadText("background", "img", "0");
    _fadeTime = ReadInt("background", "fadetime", 0);
    _music = ReadText("background", "music", "0");
    // ReadInt truncates before the comparison, so 0.5 gives false and 1 gives true.
    _noMenu = ReadInt("background", "nomenu", 0) != 0;
    _defaultFont = ReadText("background", "defaultfont", "fonts/arial.ttf");
    _cursorsUsePerPixelAlpha = ReadInt("background", "cursorsuseperpixelalpha", 0) != 0;
    _cursorShadow = ValueAsPoint("background", "cusrorshadow", Point(4, 4));
    _arrowCursor = ReadCursor("arrowcursor");
    _handCursor = ReadCursor("handcursor");
    _waitCursor = ReadCursor("waitcursor");
}

ConfigFileSplash::~ConfigFileSplash() = default;

// A section that is absent still yields a complete look: image "0", 0 frames, hot spot 0,0 and
// delay 32. The missing hot spot is also logged and counted in NumErrors.
ConfigFileSplash::CursorLook ConfigFileSplash::ReadCursor(const char* section)
{
    CursorLook look;
    look.image = ReadText(section, "img", "0");
    look.frames = ReadInt(section, "frames", 0);
    look.hotSpot = ValueAsPoint(section, "hotspot", Point(0, 0));
    look.loopDelay = ReadInt(section, "loopdelay", 32);
    return look;
}

int ConfigFileSplash::ReadInt(const char* section, const char* key, double defaultValue)
{
    return ToInt(Value(section, key, defaultValue, true));
}

std::string ConfigFileSplash::ReadText(const char* section, const char* key, const char* defaultValue)
{
    return Value(section, key, std::string(defaultValue), true);
}
