/*
 * Reads what layout sections have in common for dialog elements and gives derived controls the
 * helpers for their images, fonts and numbers. Each helper takes the value now held and hands it
 * back when the file offers nothing usable, so loading a second section overrides only what that
 * section names. Images can go in two steps: DeferImage notes the file and section, and LateImage
 * decodes on the first ask.
 */
#include "framework/dialogs/Control.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/LayoutBounds.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Debug.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

Control::Control() = default;

Control::~Control() = default;

bool Control::Load(ConfigFile* file, const std::string& section)
{
    if (!file) {
        return false;
    }
    // The current values go in as defaults, so a key this section lacks keeps what an earlier Load
    // set.
    _position = file->PointInRange(section, "pos", _position, layout_bounds::OffsetLow, layout_bounds::OffsetHigh);
    _id = ReadInt(file, section, "id", _id);
    _pin = ReadInt(file, section, "pin", _pin);
    return true;
}

void Control::AddTo(CastMemberDialog*) {}

Image* Control::NewImage(ConfigFile* file, Image* old, const std::string& section, const std::string& key,
                         bool keepFileFormat, int columns, int rows)
{
    if (!file) {
        return old;
    }
    Image* image = file->NewImage(section, key, keepFileFormat, columns, rows);
    if (!image) {
        return old;
    }
    // A file that did not load still gives an image object, one with nothing to show.
    if (!image->GetCanvas() || image->GetW() < 1 || image->GetH() < 1) {
        Warn(file->GetFileName() + " " + section + "/" + key + " names an image that does not load, keeps " +
             (old ? "the previous one" : "none"));
        // The caller gets old back and never sees this object, so it has to be freed here.
        delete image;
        return old;
    }
    // Old goes only after the new image has passed. The caller must store the result, as its
    // former pointer is now dead.
    delete old;
    return image;
}

bool Control::DeferImage(ConfigFile* file, const std::string& section)
{
    const bool named = file && !file->Value(section, "img", std::string(), true).Text().empty();
    if (named) {
        // Set only when an image is named: a later section without "img" leaves an earlier pending
        // request in place.
        _lateFile = file;
        _lateSection = section;
    }
    return named;
}

Image* Control::LateImage(Image* current)
{
    if (!_lateFile) {
        return current;
    }
    ConfigFile* file = _lateFile;
    // Cleared before decoding, so an image that fails is tried and logged once, and later calls
    // return current.
    _lateFile = nullptr;
    return NewImage(file, current, _lateSection, "img", false, 1, 1);
}

Font* Control::NewFont(ConfigFile* file, Font* old, const std::string& section, const std::string& fontKey,
                       const std::string& sizeKey, const std::string& styleKey)
{
    if (!file) {
        return old;
    }
    Font* font = file->NewFont(section, fontKey, sizeKey, styleKey);
    if (!font) {
        return old;
    }
    if (!font->IsOpen()) {
        Warn(file->GetFileName() + " " + section + "/" + fontKey + " names a font that does not open, keeps " +
             (old ? "the previous one" : "none"));
        delete font;
        return old;
    }
    delete old;
    return font;
}

void Control::SetItem(DialogItem* item)
{
    _item = item;
    if (_item) {
        _item->SetPin(_pin);
    }
}

int Control::ReadInt(ConfigFile* file, const std::string& section, const std::string& key, int current)
{
    std::string text = file->Value(section, key, std::string(), true);
    if (text.empty()) {
        return current;
    }
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r')) {
        ++end;
    }
    // "12px" stops at the p and keeps current, while "12" with trailing blanks passes. "nan"
    // parses to its end, so it needs its own test.
    if (end == text.c_str() || (end && *end != '\0') || std::isnan(value)) {
        Warn(file->GetFileName() + " " + section + "/" + key + " \"" + text + "\" is no number, keeps " +
             std::to_string(current));
        return current;
    }
    return ConfigFile::ToInt(value);
}

void Control::Warn(const std::string& text)
{
    Debug log("Control");
    log.DebugVar(-1, "WARNING: %s", text.c_str());
}
