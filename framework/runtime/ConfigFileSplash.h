#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/ConfigFile.h"

// The splash configuration ("cfg/splash.cfg"): the splash's fade time and music, the switch that
// skips the main menu, the default font and the look of the three mouse cursors. It loads no
// media: it only holds names and numbers.
class FRAMEWORK_API ConfigFileSplash : public ConfigFile {
public:
    struct CursorLook {
        std::string image;
        int frames = 0;
        Point hotSpot;
        int loopDelay = 32;
    };

    explicit ConfigFileSplash(const std::string& fileName);
    ~ConfigFileSplash() override;

    std::string _image;
    int _fadeTime = 0;
    std::string _music;
    bool _noMenu = false;
    std::string _defaultFont;
    bool _cursorsUsePerPixelAlpha = false;
    Point _cursorShadow{4, 4};
    CursorLook _arrowCursor;
    CursorLook _handCursor;
    CursorLook _waitCursor;

private:
    CursorLook ReadCursor(const char* section);
    int ReadInt(const char* section, const char* key, double defaultValue);
    std::string ReadText(const char* section, const char* key, const char* defaultValue);
};
