/*
 * Reads the layout of a resizable dialog and keeps it for the dialogs built from it: background,
 * open animation, text settings, font and image buttons. The "layout" section supplies the
 * defaults when the reader is made, and LoadTextOptions then lays the section of a particular
 * dialog over them. Settings live in the reader, not in the dialog, so loading another section
 * changes what the getters answer from then on. The font and the button records with their images
 * are owned here.
 */
#include "framework/dialogs/ConfigFileDialogResizable.h"

#include <limits>

#include "framework/dialogs/LayoutBounds.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// Each test guards the next, so a null image or one without a canvas is simply not loaded.
bool Loaded(Image* image)
{
    return image && image->GetCanvas() && image->GetCanvas()->GetSurface() && image->GetW() >= 1 &&
           image->GetH() >= 1;
}

} // namespace

ConfigFileDialogResizable::ConfigFileDialogResizable(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFile(file, parent, slowLoad, false, false)
{
    SetName("ConfigFileDialogResizable");
    _configName = "ConfigFileDialogResizable";
    DebugLifetime::SetDebugLevel("ConfigFileDialogResizable", this, 0);
    _background.Load(this, "background");
    _openAnim.Load(this, "openanim");
    LoadDefaultTextOptions();
    // The layout's buttons wait for the first dialog that asks for them (GetButtons).
}

ConfigFileDialogResizable::~ConfigFileDialogResizable()
{
    UnloadButtons();
    delete _font;
    _font = nullptr;
}

// The present value is passed as the fallback, so a section needs to name only what it changes,
// and a key it leaves out keeps what was read before.
void ConfigFileDialogResizable::ReadNumbers(const std::string& section)
{
    using namespace layout_bounds;
    // A line is at least a pixel high, and no wider than the screen.
    _maxLines = IntInRange(section, "maxlines", _maxLines, 1, ScreenH);
    _shortestFullLine = IntInRange(section, "shortestfullline", _shortestFullLine, 0, ScreenW);
    _margin = IntInRange(section, "margin", _margin, 0, MaxMargin);
    _justify = IntInRange(section, "justify", _justify, 0, 3);
    _xOffset = IntInRange(section, "xoffset", _xOffset, -ScreenW, ScreenW);
    _buttonSpaceBetween = IntInRange(section, "buttonspacebetween", _buttonSpaceBetween, 0, MaxButtonSpace);
    // 1 is a column, anything else a row.
    _orientation = IntInRange(section, "orientation", _orientation, std::numeric_limits<int>::min(),
                              std::numeric_limits<int>::max());
}

void ConfigFileDialogResizable::OpenFont(const std::string& section)
{
    Font* font = NewFont(section, "font", "fontsize", "fontstyle");
    if (font && !font->IsOpen()) {
        DebugVar(0, "WARNING: %s [%s] font %s did not open; no text font", GetFileName().c_str(), section.c_str(),
                 Value(section, "font", "", true).Text().c_str());
        delete font;
        font = nullptr;
    }
    // The old font goes even when the new one failed. The font is then null, and a dialog measures
    // its text as 0 x 0 and adds no text lines.
    delete _font;
    _font = font;
}

void ConfigFileDialogResizable::LoadDefaultTextOptions()
{
    ReadNumbers("layout");
    OpenFont("layout");
}

// The font is replaced only if the section names one; otherwise the font already open stays in
// use.
void ConfigFileDialogResizable::LoadTextOptions(const std::string& section)
{
    LoadButtons(section);
    ReadNumbers(section);
    if (!Value(section, "font", "", true).Text().empty()) {
        OpenFont(section);
    }
}

// The images go with their records, so pointers taken from an earlier GetButtons must not be used
// after a reload.
void ConfigFileDialogResizable::UnloadButtons()
{
    for (ConfigButtonRecord* record : _buttons) {
        delete record->image;
        delete record;
    }
    _buttons.clear();
}

const std::vector<ConfigButtonRecord*>& ConfigFileDialogResizable::GetButtons()
{
    if (!_buttonsLoaded) {
        LoadButtons("layout");
    }
    return _buttons;
}

void ConfigFileDialogResizable::LoadButtons(const std::string& requested)
{
    FirstLateLoad(_buttonsLoaded);
    UnloadButtons();
    // The first button's id decides for the whole set: if it is missing or 0, the buttons come
    // from "layout" and any others in the requested section are not read. The two sections are
    // never mixed.
    const std::string section = ToInt(Value(requested, "button1id", 0.0, true)) == 0 ? "layout" : requested;
    for (int n = 1; n <= MaxButtons; ++n) {
        const std::string prefix = "button" + std::to_string(n);
        const std::string file = Value(section, prefix + "img", "", true).Text();
        // A gap in the numbering is allowed: button1 and button3 without a button2 give two
        // records.
        if (file.empty()) {
            continue;
        }
        Image* image = NewImage(section, prefix + "img", false, 1, 1);
        // Records are made only for images that loaded, and the dialog relies on this when it asks
        // record->image for its size without a null test.
        if (!Loaded(image)) {
            DebugVar(0, "WARNING: %s [%s] %simg %s did not load; the button is left out", GetFileName().c_str(),
                     section.c_str(), prefix.c_str(), file.c_str());
            delete image;
            continue;
        }
        ConfigButtonRecord* record = new ConfigButtonRecord;
        record->image = image;
        record->id = ToInt(Value(section, prefix + "id", 0.0, true));
        // A button is enabled and not the Esc button unless the file says otherwise; any number
        // other than 0 means yes.
        record->esc = static_cast<double>(Value(section, prefix + "esc", "0", true)) != 0.0;
        record->enabled = static_cast<double>(Value(section, prefix + "enabled", "1", true)) != 0.0;
        // Records stay in the order of their numbers, which is the order in which AddButtons
        // places them.
        _buttons.push_back(record);
    }
}
