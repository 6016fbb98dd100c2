/*
 * Opens a font file, splits text at newlines and measures it through the font library. A failed
 * open leaves the handle null, and the measuring calls then answer zero without reaching the
 * library. TextDim and ParseStr both go through SplitLines and MeasureLine but add up the height
 * differently. Calls into the font library are made under LibraryLock, which the fonts share.
 */
#include "framework/media/Font.h"

#include <algorithm>

std::recursive_mutex& Font::LibraryLock()
{
    // Allocated once and never deleted, so fonts destroyed while the program exits can still take
    // it.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

Font::Font(const std::string& file, int size)
{
    Open(file, size);
    SetName("Font 1");
}

Font::Font(const std::string& file, int size, int style)
{
    Open(file, size);
    if (_font) {
        std::lock_guard<std::recursive_mutex> guard(LibraryLock());
        TTF_SetFontStyle(_font, style);
    }
    SetName("Font 2");
}

Font::~Font()
{
    Close();
}

void Font::Open(const std::string& file, int size)
{
    {
        std::lock_guard<std::recursive_mutex> guard(LibraryLock());
        _font = TTF_OpenFont(file.c_str(), size);
    }
    if (!_font) {
        DebugVar(-1, "Cannot create %s font of size:", file.c_str());
    }
}

void Font::Close()
{
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    if (_font) {
        TTF_CloseFont(_font);
        // The destructor calls Close again after an explicit Close; the null handle keeps the font
        // from being closed twice.
        _font = nullptr;
    }
}

int Font::Ascent()
{
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    return _font ? TTF_FontAscent(_font) : 0;
}

int Font::Descent()
{
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    return _font ? TTF_FontDescent(_font) : 0;
}

int Font::GetH()
{
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    return _font ? TTF_FontHeight(_font) : 0;
}

int Font::LineSkip()
{
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    return _font ? TTF_FontLineSkip(_font) : 0;
}

int Font::Monospaced()
{
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    return _font ? TTF_FontFaceIsFixedWidth(_font) : 0;
}

void Font::SetStyle(int style)
{
    if (style < 0 || style > 7) {
        // A rejected value replaces the earlier style instead of leaving it: 8 after bold gives
        // normal.
        style = 0;
    }
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    if (_font) {
        TTF_SetFontStyle(_font, style);
    }
}

// Empty text gives one empty line, and a newline at the end adds an empty last one, so the result
// always has an entry.
std::vector<std::string> Font::SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type newline = text.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, newline - start));
        start = newline + 1;
    }
}

// A line the font library cannot measure counts as 0 x 0.
Dimension Font::MeasureLine(const std::string& line)
{
    int w = 0;
    int h = 0;
    std::lock_guard<std::recursive_mutex> guard(LibraryLock());
    if (_font && TTF_SizeText(_font, line.c_str(), &w, &h) != 0) {
        w = 0;
        h = 0;
    }
    return Dimension(w, h);
}

Dimension Font::TextDim(const std::string& text)
{
    Dimension result(0, 0);
    for (const std::string& line : SplitLines(text)) {
        Dimension size = MeasureLine(line);
        // Lines of 40 x 12 and 25 x 12 give 40 x 24.
        result.w = std::max(result.w, size.w);
        result.h += size.h;
    }
    return result;
}

void Font::ParseStr(const std::string& text, std::vector<std::string>& lines, Dimension& dim)
{
    int widest = 0;
    int lastHeight = 0;
    for (std::string& line : SplitLines(text)) {
        Dimension size = MeasureLine(line);
        lines.push_back(std::move(line));
        widest = std::max(widest, size.w);
        lastHeight = size.h;
    }
    dim.w = widest;
    // With a line height of 12 and a skip of 15, three lines give 12 + 15 * 2 = 42. Entries
    // already in lines before the call count here, though not in the width.
    dim.h = lastHeight + LineSkip() * (static_cast<int>(lines.size()) - 1);
}

void Font::ParseStr(const std::string& text, std::vector<std::string>& lines)
{
    Dimension ignored;
    ParseStr(text, lines, ignored);
}
