#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "framework/runtime/Debug.h"
#include "framework/geometry/Dimension.h"

// One TrueType font file at one point size and style. A font whose file did not open has no
// handle: it measures every text as 0 x 0 and renders nothing.
class FRAMEWORK_API Font : public Debug {
public:
    Font(const std::string& file, int size);
    // The style goes to the font library unchanged.
    Font(const std::string& file, int size, int style);
    ~Font() override;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Close();
    TTF_Font* GetRawFont() const { return _font; }
    bool IsOpen() const { return _font != nullptr; }

    int Ascent();
    int Descent();
    int GetH();
    int LineSkip();
    int Monospaced();
    // 0 normal, 1 bold, 2 italic, 4 underline, ORed; outside 0 to 7 gives 0.
    void SetStyle(int style);

    // Width of the widest line, height of the lines added up; lines break only at newlines.
    Dimension TextDim(const std::string& text);
    // Appends the lines; dim is the widest width and the last line's height plus one line
    // skip for every other entry of lines.
    void ParseStr(const std::string& text, std::vector<std::string>& lines, Dimension& dim);
    void ParseStr(const std::string& text, std::vector<std::string>& lines);

    // The font library is not safe for threads: opening, closing, measuring and rendering
    // take this lock, because the loading thread opens fonts while the main thread renders.
    static std::recursive_mutex& LibraryLock();

    // The text split at newline characters (N newlines give N + 1 lines).
    static std::vector<std::string> SplitLines(const std::string& text);

private:
    void Open(const std::string& file, int size);
    Dimension MeasureLine(const std::string& line);

    TTF_Font* _font = nullptr;
};
