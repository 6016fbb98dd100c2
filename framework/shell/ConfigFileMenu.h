#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/runtime/ConfigFile.h"

class Font;
class Image;

// One configured button of the main menu.
struct MenuButtonRecord {
    Image* image = nullptr;
    Point position{0, 0};
    Point shadow{0, 0};
    int priority = 0;
    int alpha = 0;
};

// One configured sprite of the main menu; its image holds the frames side by side.
struct MenuAnimationRecord {
    Image* image = nullptr;
    Point position{0, 0};
    Point shadow{0, 0};
    int priority = 0;
    // Read for completeness; the menu does not apply it.
    int alpha = 0;
    int frames = 0;
    int loops = 0;
    int speed = 0;
    int beginDelay = 0;
    int loopDelay = 0;
    bool transparency = false;
};

// A link button: its address and how its image is drawn and hit.
struct MenuLinkRecord {
    std::string url = "0";
    Image* image = nullptr;
    Point position{0, 0};
    Point shadow{0, 0};
    bool useColorKey = true;
    bool perPixel = false;
    bool perPixelAccuracy = true;
};

// The main menu "cfg/menu.cfg": background, music, start buttons, the fixed buttons, the two
// links, the update button with the update notice's texts, the version and welcome texts and
// the animated sprites. Every key is read once, here; the reader owns every image, font and
// record it makes. A section whose image is missing or does not load gives no record.
class FRAMEWORK_API ConfigFileMenu : public ConfigFile {
public:
    ConfigFileMenu(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileMenu() override;

    // Keeps the notice as the last one stored and writes the file at once. A failed write is
    // logged; the notice is still kept for this run.
    void SetPromo(const std::string& notice);

    static constexpr int MaxStartButtons = 10;

    Image* _background = nullptr;
    int _fadeTime = 0;
    std::string _music = "0";
    std::string _volumeSound = "0";
    Point _dropShadowDefault{7, 7};
    int _numStartButtons = 0;

    Point _versionPos{0, 0};
    Point _versionShadow{0, 0};
    Color _versionColor{0, 0, 0, 255};
    Color _versionShadowColor{0, 0, 0, 255};
    int _versionJustify = 0;
    int _versionWidth = 0;
    Font* _versionFont = nullptr;

    MenuLinkRecord _hostLink;
    MenuLinkRecord _distLink;

    Point _welcomePos{0, 0};
    int _welcomeWidth = 0;
    int _welcomeJustify = 0;
    Color _welcomeColor{0, 0, 0, 255};
    Color _welcomeShadowColor{0, 0, 0, 255};
    Point _welcomeShadow{0, 0};
    Font* _welcomeFont = nullptr;
    int _welcomePriority = 0;

    MenuButtonRecord* _update = nullptr;
    std::string _updateAvailable;
    std::string _newerVersion;
    std::string _downloadNow;
    std::string _news;
    std::string _clickYes;

    MenuButtonRecord* _playerButton = nullptr;
    MenuButtonRecord* _optionsButton = nullptr;
    MenuButtonRecord* _rulesButton = nullptr;
    MenuButtonRecord* _quitButton = nullptr;
    // In section order, at most MaxStartButtons.
    std::vector<MenuButtonRecord*> _startButtons;
    std::vector<MenuAnimationRecord*> _animations;

    // The last update notice stored ("0": none).
    std::string _promoLink = "0";

private:
    int ReadInt(const std::string& section, const std::string& key, double defaultValue);
    std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultValue);
    // Null, with a log line, for a named image that gave no pixels.
    Image* LoadImage(const std::string& section, const std::string& key, bool keepFileFormat, int columns);
    // Always a record, so that the fixed buttons exist; its image may be null.
    MenuButtonRecord* ReadButton(const std::string& section, int priority, int alpha);
    void ReadLink(const std::string& section, MenuLinkRecord& link);
    void DeleteRecord(MenuButtonRecord*& record);
};
