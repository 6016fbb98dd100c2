/*
 * Converts between board numbers, level and round pairs and slider values, and prepares stored
 * names for display. Boards count from 0, levels and rounds from 1, and the thresholds in
 * GetLevelNum and GetRoundNum must agree with the table in GetBoardFrameNum. DisplayName splits a
 * name into whole characters first, so that cutting it never leaves half a UTF-8 sequence.
 */
#include "framework/shell/ScoreBoardChooser.h"

#include <vector>

namespace {

const char* const Ellipsis = "...";

// The length of the UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second byte rules out overlong forms after 0xE0 and the surrogates after
        // 0xED.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Checked before any following byte is read, so a sequence broken off at the end of the text
    // counts as invalid.
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The characters of a name, each a whole UTF-8 sequence; what would steer the text renderer
// (control characters, C1 controls) or is no character at all is a '?'.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> characters;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            characters.emplace_back("?");
            // Only one byte is skipped, so a valid character right after a broken one survives:
            // the bytes E2 41 become "?A".
            ++i;
            continue;
        }
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const unsigned char next = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool control = (length == 1 && (lead < 0x20 || lead == 0x7F)) || (lead == 0xC2 && next < 0xA0);
        characters.push_back(control ? std::string("?") : text.substr(i, length));
        i += length;
    }
    return characters;
}

} // namespace

int ScoreBoards::GetBoardFrameNum(int level, int round)
{
    // Levels 1 to 5 hold 5, 6, 7, 8 and 10 boards. Level 3, round 2 gives 11 + 2 - 1 = 12, which
    // GetLevelNum and GetRoundNum turn back into 3 and 2.
    static constexpr int FirstBoard[] = {0, 0, 5, 11, 18, 26};
    const int first = level >= 2 && level <= 5 ? FirstBoard[level] : 0;
    return first + round - 1;
}

int ScoreBoards::GetLevelNum(int board)
{
    if (board < 5) {
        return 1;
    }
    if (board < 11) {
        return 2;
    }
    if (board < 18) {
        return 3;
    }
    if (board < 26) {
        return 4;
    }
    return 5;
}

int ScoreBoards::GetRoundNum(int board)
{
    const int r = board + 1;
    if (r <= 5) {
        return r;
    }
    if (r <= 11) {
        return r - 5;
    }
    if (r <= 18) {
        return r - 11;
    }
    if (r <= 26) {
        return r - 18;
    }
    return r - 26;
}

// The knob's ends stand for the first and last board.
int ScoreBoards::SliderValueForBoard(int board)
{
    // A board spans about 2.78 slider units, and the subtraction puts the value near the middle of
    // its span, so truncation still leads back to the same board. Board 17 gives 48.62, cut to 48,
    // and 48 * 0.36 is 17.28, board 17 again.
    double value = (board + 1) * (1.0 / BoardCount) * 100 - 1.38;
    if (value < 2) {
        value = 0;
    } else if (value > 98) {
        value = 100;
    }
    return static_cast<int>(value);
}

int ScoreBoards::BoardForSliderValue(int value)
{
    // 100 would be a 37th board.
    value = std::clamp(value, 0, 99);
    return static_cast<int>(static_cast<float>(value) * 0.36f);
}

int ScoreBoards::TextWidth(Font* font, const std::string& text)
{
    return font ? font->TextDim(text).w : 0;
}

std::string ScoreBoards::DisplayName(const std::string& name, Font* font, int width)
{
    std::vector<std::string> characters = Characters(name);
    std::string whole;
    for (const std::string& c : characters) {
        whole += c;
    }
    // Without a font or a positive width there is nothing to fit, so the cleaned name is returned
    // uncut.
    if (!font || width <= 0 || TextWidth(font, whole) <= width) {
        return whole;
    }
    while (!characters.empty()) {
        characters.pop_back();
        std::string cut;
        for (const std::string& c : characters) {
            cut += c;
        }
        // Trailing spaces go before the dots: "Ann Bo" cut after the space reads "Ann...".
        while (!cut.empty() && cut.back() == ' ') {
            cut.pop_back();
        }
        if (TextWidth(font, cut + Ellipsis) <= width) {
            return cut + Ellipsis;
        }
    }
    // Reached when even the dots alone are too wide.
    return std::string();
}
