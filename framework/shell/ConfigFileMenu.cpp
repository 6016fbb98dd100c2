/*
 * Loads the main menu's layout from its config file into public fields. The constructor does all
 * the reading, through small helpers that turn a section and key into a number, a text, an image,
 * a button or a link. Every image goes through LoadImage, which answers null when there is nothing
 * to draw; start buttons and animations are then dropped, while the fixed buttons and the links
 * stay with a null image. Records, images and fonts are held by raw pointers until the destructor
 * frees them. SetPromo is the path back: it changes the stored notice and saves the file.
 */
#include "framework/shell/ConfigFileMenu.h"

#include "framework/shell/UpdateNotice.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// A configured file name of "0" means that no file was given.
bool Named(const std::string& text) { return !text.empty() && text != "0"; }

} // namespace

// The order matters in a few places: the start button count must be read and limited before the
// loop that uses it, and a frame count before the image it divides. The button pointers set here
// are non-null afterwards, but their images still have to be tested.
ConfigFileMenu::ConfigFileMenu(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFile(file, parent, slowLoad, false, false)
{
    SetName("ConfigFileMenu");
    _configName = "ConfigFileMenu";

    _background = LoadImage("background", "img", false, 1);
    _fadeTime = ReadInt("background", "fadetime", 0);
    _music = ReadText("background", "music", "0");
    _volumeSound = ReadText("background", "volumesound", "0");
    _dropShadowDefault = ValueAsPoint("background", "dropshadowdefault", Point(7, 7));
    _numStartButtons = ReadInt("background", "numstartbuttons", 0);
    // The count comes from an editable file, so it is forced into 0 to MaxStartButtons before it
    // drives the loop below. A value of 14 is logged and becomes 10; a value of -2 becomes 0
    // without a log line.
    if (_numStartButtons > MaxStartButtons) {
        DebugVar(-1, "%s: numstartbuttons %d is more than %d; only %d start buttons are read", file.c_str(),
                 _numStartButtons, MaxStartButtons, MaxStartButtons);
        _numStartButtons = MaxStartButtons;
    } else if (_numStartButtons < 0) {
        _numStartButtons = 0;
    }

    _versionPos = ValueAsPoint("version", "pos", Point(0, 0));
    _versionShadow = ValueAsPoint("version", "shadow", Point(0, 0));
    _versionColor = ValueAsColor("version", "col", Color(0, 0, 0, 255));
    _versionShadowColor = ValueAsColor("version", "shadowcol", Color(0, 0, 0, 255));
    _versionJustify = ReadInt("version", "justify", 0);
    _versionWidth = ReadInt("version", "width", 0);
    _versionFont = NewFont("version", "font", "fontsize", "fontstyle");

    ReadLink("hostlink", _hostLink);
    ReadLink("distlink", _distLink);

    _welcomePos = ValueAsPoint("welcome", "pos", Point(0, 0));
    _welcomeWidth = ReadInt("welcome", "width", 0);
    _welcomeJustify = ReadInt("welcome", "justify", 0);
    _welcomeColor = ValueAsColor("welcome", "col", Color(0, 0, 0, 255));
    _welcomeShadowColor = ValueAsColor("welcome", "shadowcol", Color(0, 0, 0, 255));
    _welcomeShadow = ValueAsPoint("welcome", "shadow", Point(0, 0));
    _welcomeFont = NewFont("welcome", "font", "fontsize", "fontstyle");
    _welcomePriority = ReadInt("welcome", "pri", 0);

    _update = ReadButton("update", 1, 255);
    _updateAvailable = ReadText("update", "updateavailable", "Update Available!");
    _newerVersion = ReadText("update", "newerversion", "A newer version of the game is available.");
    _downloadNow = ReadText("update", "downloadnow", "Would you like to download it now?");
    _news = ReadText("update", "news", "Special News!");
    _clickYes = ReadText("update", "clickyes", "Click Yes to check it out now!");

    // A fixed button that leaves out its priority or alpha gets 0 for both, whereas the update and
    // start buttons fall back to 1 and 255.
    _playerButton = ReadButton("playerbutton", 0, 0);
    _optionsButton = ReadButton("optionsbutton", 0, 0);
    _rulesButton = ReadButton("rulesbutton", 0, 0);
    _quitButton = ReadButton("quitbutton", 0, 0);

    // Gaps in the numbering are allowed and close up in the vector. With numstartbuttons=3 and no
    // image named for startbutton2, startbutton3 lands at index 1 and _numStartButtons is still 3,
    // so loop over _startButtons by its own size.
    for (int n = 1; n <= _numStartButtons; ++n) {
        const std::string section = "startbutton" + std::to_string(n);
        // Tested before ReadButton so that an unused section costs no record. A section that names
        // an image which then fails to load is caught by the second test.
        if (!Named(ReadText(section, "img", "0"))) {
            continue;
        }
        MenuButtonRecord* record = ReadButton(section, 1, 255);
        if (!record->image) {
            DeleteRecord(record);
            continue;
        }
        _startButtons.push_back(record);
    }

    const int animations = ReadInt("animations", "num", 0);
    // Keys are numbered from 1 inside a single section, such as anim1img and anim1pos. As with the
    // start buttons, an entry without a usable image is skipped and the later ones move up.
    for (int n = 1; n <= animations; ++n) {
        const std::string key = "anim" + std::to_string(n);
        if (!Named(ReadText("animations", key + "img", "0"))) {
            continue;
        }
        auto* record = new MenuAnimationRecord;
        // Has to come before the image, because the count tells LoadImage how many columns the
        // strip has: 8 frames make 8 columns.
        record->frames = ReadInt("animations", key + "frames", 0);
        record->image = LoadImage("animations", key + "img", false, record->frames);
        if (!record->image) {
            delete record;
            continue;
        }
        record->position = ValueAsPoint("animations", key + "pos", Point(0, 0));
        record->shadow = ValueAsPoint("animations", key + "shadow", Point(0, 0));
        record->priority = ReadInt("animations", key + "pri", 0);
        record->loops = ReadInt("animations", key + "loops", 0);
        record->speed = ReadInt("animations", key + "speed", 0);
        record->beginDelay = ReadInt("animations", key + "begindelay", 0);
        record->loopDelay = ReadInt("animations", key + "loopdelay", 0);
        record->transparency = ReadInt("animations", key + "transparency", 0) != 0;
        record->alpha = ReadInt("animations", key + "alpha", 0);
        _animations.push_back(record);
    }

    _promoLink = ReadText("promolink", "url", "0");
}

ConfigFileMenu::~ConfigFileMenu()
{
    for (MenuAnimationRecord* record : _animations) {
        // The records have no destructor of their own, so the image must go before the record that
        // holds its only pointer here.
        delete record->image;
        delete record;
    }
    _animations.clear();
    // Taken by reference because DeleteRecord sets the pointer it is given to null.
    for (MenuButtonRecord*& record : _startButtons) {
        DeleteRecord(record);
    }
    _startButtons.clear();
    DeleteRecord(_update);
    DeleteRecord(_playerButton);
    DeleteRecord(_optionsButton);
    DeleteRecord(_rulesButton);
    DeleteRecord(_quitButton);
    // The link records are plain members, so only their images need freeing. Deleting null is
    // harmless, which covers links without an image and fonts that were not made.
    delete _hostLink.image;
    delete _distLink.image;
    delete _versionFont;
    delete _welcomeFont;
    delete _background;
}

void ConfigFileMenu::SetPromo(const std::string& notice)
{
    // Kept as the file will read it back, so that the next notice compares with what is stored.
    _promoLink = UpdateNotice::Clean(notice);
    Write("promolink", "url", _promoLink);
    // Nothing is rolled back on failure: both _promoLink and the value handed to Write keep the
    // new notice.
    if (!Flush()) {
        DebugVar(-1, "WARNING: %s: the update notice was not written; it is kept for this run",
                 GetFileName().c_str());
    }
}

// Also serves the on/off keys, whose callers compare the result with 0, so 2 counts as on just as
// 1 does.
int ConfigFileMenu::ReadInt(const std::string& section, const std::string& key, double defaultValue)
{
    return ToInt(Value(section, key, defaultValue, true));
}

std::string ConfigFileMenu::ReadText(const std::string& section, const std::string& key,
                                     const std::string& defaultValue)
{
    return Value(section, key, defaultValue, true).Text();
}

// The caller owns the image returned. An unnamed image is a normal case and gives null without a
// log line, so optional artwork can be left out of the file.
Image* ConfigFileMenu::LoadImage(const std::string& section, const std::string& key, bool keepFileFormat,
                                 int columns)
{
    const std::string file = ReadText(section, key, "");
    if (!Named(file)) {
        return nullptr;
    }
    // A column count below 1, as from a missing frames key, is raised to 1 so that the image is
    // never divided by zero or a negative number.
    Image* image = NewImage(section, key, keepFileFormat, columns < 1 ? 1 : columns, 1);
    // An image object can exist without any pixels. It is deleted here so that callers need only
    // one test, for null.
    if (image && (image->GetW() < 1 || image->GetH() < 1)) {
        DebugVar(-1, "%s: [%s] %s: image %s not loaded", GetFileName().c_str(), section.c_str(), key.c_str(),
                 file.c_str());
        delete image;
        image = nullptr;
    }
    return image;
}

// The record belongs to the caller and is released with DeleteRecord. The two numbers are only
// defaults, used when the section has no pri or alpha key.
MenuButtonRecord* ConfigFileMenu::ReadButton(const std::string& section, int priority, int alpha)
{
    auto* record = new MenuButtonRecord;
    record->image = LoadImage(section, "img", false, 4);
    record->position = ValueAsPoint(section, "pos", Point(0, 0));
    record->shadow = ValueAsPoint(section, "shadow", Point(0, 0));
    record->priority = ReadInt(section, "pri", priority);
    record->alpha = ReadInt(section, "alpha", alpha);
    return record;
}

// Fills the caller's record in place. The other fields are set even when the image is null, so
// test the image before drawing or hit-testing the link.
void ConfigFileMenu::ReadLink(const std::string& section, MenuLinkRecord& link)
{
    link.url = ReadText(section, "url", "0");
    link.position = ValueAsPoint(section, "pos", Point(0, 0));
    link.shadow = ValueAsPoint(section, "shadow", Point(0, 0));
    link.useColorKey = ReadInt(section, "imgusecolorkey", 1) != 0;
    // Without the colour key the strip keeps its own alpha channel.
    link.image = LoadImage(section, "img", !link.useColorKey, 4);
    link.perPixel = ReadInt(section, "imgperpixel", 0) != 0;
    link.perPixelAccuracy = ReadInt(section, "imgperpixelaccuracy", 1) != 0;
}

// Clears the caller's pointer as well, so a second call on the same pointer does nothing.
void ConfigFileMenu::DeleteRecord(MenuButtonRecord*& record)
{
    if (record) {
        delete record->image;
        delete record;
        record = nullptr;
    }
}
