#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/ConfigButtonRecord.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/ConfigFile.h"

class Image;

// The layout file of the in-game menu: three background pieces (top, a middle piece repeated as
// needed, bottom), the button column, an optional open animation, and the values the menu's
// user reads when it opens it (pos, orientation, dimalpha, fadetime). It owns every image it
// loads and every button record; an image that does not load is left out, with a log line.
class FRAMEWORK_API ConfigFileMenuDialog : public ConfigFile {
public:
    ConfigFileMenuDialog(const std::string& file, bool slowLoad);
    ~ConfigFileMenuDialog() override;

    // More button numbers than this are never looked up, whatever "maxbuttons" says.
    static constexpr int MaxButtonsLimit = 100;

    // The background pieces, the open animation and the buttons, decoded when a menu first
    // opens with this layout (null and none until then): a game may never open its menu. Later
    // calls do nothing.
    void LoadPictures();
    // Gives the pictures back when no menu of this layout is left; the next LoadPictures
    // decodes them again.
    void UnloadPictures();
    bool PicturesLoaded() const { return _picturesLoaded; }

    Image* _imgTop = nullptr;
    Image* _imgMid = nullptr;
    Image* _imgBottom = nullptr;
    Point _pos{0, 0};
    Point _shadow{7, 7};
    int _fadeTime = -1;
    int _priority = 1;
    int _dimAlpha = 128;
    int _xOffset = 0;
    int _orientation = 1;
    int _buttonSpaceTop = 80;
    int _buttonSpaceBetween = 10;
    int _buttonSpaceBottom = 10;
    Image* _animImage = nullptr;
    Point _animPos{0, 0};
    int _animFrames = 0;
    int _animSpeed = 0;
    std::string _animSound = "none";
    int _animLoops = 0;
    std::vector<ConfigButtonRecord*> _buttons;

private:
    bool _picturesLoaded = false;
    int _maxButtons = 10;
    Image* LoadImage(const char* section, const std::string& key);
    int ReadInt(const char* section, const std::string& key, double defaultValue);
};
