/*
 * Reads the rules book's layout and texts, and decodes its picture strip later on request. The
 * constructor first settles how many pages can be shown, then loads buttons, fonts and positions,
 * and last stores one title and one rule for each page. The two text vectors grow together, so the
 * size of one is the page count for both getters and for the check on the strip. Mistakes in the
 * file are logged and replaced by something usable: 0 for a number, null for an image or font,
 * fewer pages for too high a count.
 */
#include "framework/shell/ConfigFileRulesDialog.h"

#include <algorithm>
#include <cstdlib>

#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

const Color Black(0, 0, 0, 255);
// Besides being the default text, this is what the getters return by reference for a page out of
// range, so it must outlive every call; a local string would leave the caller with a dangling
// reference.
const std::string NoText = "0";
const std::string PagePrefix = "page";

// The page number of a section named "page" and a number as the reader asks for it ("page7",
// never "page07"); 0 for any other section.
int PageOfSection(const std::string& section)
{
    if (section.compare(0, PagePrefix.size(), PagePrefix) != 0) {
        return 0;
    }
    const std::string digits = section.substr(PagePrefix.size());
    // At most nine digits are taken, so the largest result is 999999999, which fits a 32-bit int
    // and keeps atoi from overflowing. Refusing a leading zero also refuses "page0", leaving 0
    // free to mean no page.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::atoi(digits.c_str());
}

} // namespace

ConfigFileRulesDialog::ConfigFileRulesDialog(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFileRulesDialog");
    _configName = "ConfigFileRulesDialog";
    const int pages = CountPages();
    _picturesPos = ValueAsPoint("background", "rulesimgspos", Point(0, 0));
    _textShadowDepth = ReadInt("background", "textshadowdepth");
    _doneImage = LoadImage("donebutton");
    _donePos = ValueAsPoint("donebutton", "pos", Point(0, 0));
    _nextImage = LoadImage("nextbutton");
    _nextPos = ValueAsPoint("nextbutton", "pos", Point(0, 0));
    _prevImage = LoadImage("prevbutton");
    _prevPos = ValueAsPoint("prevbutton", "pos", Point(0, 0));
    _titleFont = LoadFont("title");
    _titleColor = ValueAsColor("title", "col", Black);
    _titlePos = ValueAsPoint("title", "pos", Point(0, 0));
    _titleWidth = ReadInt("title", "width");
    _titleJustify = ReadInt("title", "justify");
    _textFont = LoadFont("text");
    _textColor = ValueAsColor("text", "col", Black);
    _textPos = ValueAsPoint("text", "pos", Point(0, 0));
    _textDim = ValueAsDimension("text", "dim", Dimension(0, 0));
    _textJustify = ReadInt("text", "justify");
    // Both vectors get an entry on every pass, even for a section that is missing: if page2 is
    // absent between page1 and page3, its texts are "0" and page 3 keeps its number.
    for (int page = 1; page <= pages; ++page) {
        const std::string section = PagePrefix + std::to_string(page);
        _titles.push_back(Value(section, "title", NoText).Text());
        _rules.push_back(Value(section, "rule", NoText).Text());
    }
    if (!_doneImage) {
        DebugVar(-1, "WARNING: %s names no done button that loads; the rules dialog closes only with Esc",
                 GetFileName().c_str());
    }
}

void ConfigFileRulesDialog::LoadPictures()
{
    // Without this guard a second call would overwrite _picturesImage and leak the first strip.
    if (!FirstLateLoad(_picturesLoaded)) {
        return;
    }
    _picturesImage = LoadImage("background", "rulesimgs");
    const int pages = GetPages();
    // The order of the tests protects the second branch: when it is evaluated with pages above 0,
    // the image is known to be non-null, and pages > 0 also prevents a division by zero. A strip
    // 640 wide cuts into 5 frames of 128; one 642 wide leaves 2 over and is logged, but still
    // kept.
    if (pages > 0 && !_picturesImage) {
        DebugVar(0, "WARNING: %s has no page pictures that load; the pages show their texts only",
                 GetFileName().c_str());
    } else if (pages > 0 && _picturesImage->GetW() % pages != 0) {
        DebugVar(0, "WARNING: %s: the page pictures, %d wide, do not cut into %d equal frames",
                 GetFileName().c_str(), _picturesImage->GetW(), pages);
    }
}

ConfigFileRulesDialog::~ConfigFileRulesDialog()
{
    // Still null if the pictures were never asked for, which delete accepts.
    delete _picturesImage;
    delete _doneImage;
    delete _nextImage;
    delete _prevImage;
    delete _titleFont;
    delete _textFont;
}

// The reference points into the dialog's own storage and is valid as long as the dialog lives.
// Pages count from 1, hence the index page - 1.
const std::string& ConfigFileRulesDialog::GetTitle(int page) const
{
    return page >= 1 && page <= GetPages() ? _titles[page - 1] : NoText;
}

const std::string& ConfigFileRulesDialog::GetRule(int page) const
{
    return page >= 1 && page <= GetPages() ? _rules[page - 1] : NoText;
}

int ConfigFileRulesDialog::ReadInt(const std::string& section, const std::string& key)
{
    const std::string text = Value(section, key, "0", true).Text();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so "12px" is read as 12 without a
    // warning; only a text with no leading number, such as "wide" or an empty one, ends up here.
    if (end == begin) {
        DebugVar(-1, "WARNING: %s [%s] %s=%s is not a number; 0 is used", GetFileName().c_str(), section.c_str(),
                 key.c_str(), text.c_str());
        return 0;
    }
    return ToInt(value);
}

// Limits the count asked for to the highest numbered page section and to MaxPages. With pages=12
// and sections page1 to page5 the result is 5; with pages=-1 it is 0. Since last starts at 0, the
// upper bound given to clamp cannot fall below the lower one, which clamp requires.
int ConfigFileRulesDialog::CountPages()
{
    const int asked = ReadInt("background", "pages");
    int last = 0;
    for (const std::string& section : GetSectionsThatStartWith(PagePrefix)) {
        last = std::max(last, PageOfSection(section));
    }
    const int usable = std::min(last, MaxPages);
    const int pages = std::clamp(asked, 0, usable);
    if (pages != asked) {
        DebugVar(-1, "WARNING: %s [background] pages=%d, but pages 1 to %d are all it can show; %d pages are shown",
                 GetFileName().c_str(), asked, usable, pages);
    }
    return pages;
}

Image* ConfigFileRulesDialog::LoadImage(const std::string& section) { return LoadImage(section, "img"); }

Image* ConfigFileRulesDialog::LoadImage(const std::string& section, const std::string& key)
{
    Image* image = NewImage(section, key, false, 1, 1);
    if (!image) {
        return nullptr;
    }
    // The canvas is tested before its surface is asked for. A failed image is deleted and turned
    // into null, so the rest of the dialog need only test the pointer.
    if (!image->GetCanvas() || !image->GetCanvas()->GetSurface() || image->GetW() < 1 || image->GetH() < 1) {
        DebugVar(-1, "WARNING: %s [%s] %s=%s did not load; it is left out", GetFileName().c_str(), section.c_str(),
                 key.c_str(), Value(section, key, "", true).Text().c_str());
        delete image;
        return nullptr;
    }
    return image;
}

Font* ConfigFileRulesDialog::LoadFont(const std::string& section)
{
    Font* font = NewFont(section, "font", "fontsize", "fontstyle");
    // A font object that did not open is treated like a missing one, so a non-null font was open
    // when it was loaded.
    if (font && !font->IsOpen()) {
        DebugVar(-1, "WARNING: %s [%s] font=%s did not open; its text is not shown", GetFileName().c_str(),
                 section.c_str(), Value(section, "font", "", true).Text().c_str());
        delete font;
        font = nullptr;
    }
    return font;
}
