#include "framework/runtime/ConfigTwin.h"

#include "framework/runtime/ScrambleKeys.h"

namespace {

constexpr char Marker = static_cast<char>(ScrambleKeys::ConfigEscapeMarker);
constexpr char CtrlZ = 0x1A;

int Cycle(int value, int length)
{
    int r = value % length;
    return r < 0 ? r + length : r;
}

} // namespace

int ConfigTwin::Shift(int column, int lineNumber)
{
    return Cycle(column, ScrambleKeys::ConfigColumnCycle) + Cycle(lineNumber, ScrambleKeys::ConfigLineCycle) +
           ScrambleKeys::ConfigShiftOffset;
}

bool ConfigTwin::IsUnsafe(unsigned char byte)
{
    return byte == 0 || byte == '\n' || byte == '\r' || byte == 0x1A;
}

std::string ConfigTwin::Scramble(const std::string& line, int lineNumber)
{
    std::string out;
    out.reserve(line.size() + line.size() / 8 + 4);
    for (char c : line) {
        int column = static_cast<int>(out.size());
        unsigned char shifted = static_cast<unsigned char>(static_cast<unsigned char>(c) + Shift(column, lineNumber));
        // A shifted byte equal to the marker would pass for an escape when read back, so it is
        // escaped like the unsafe ones.
        if (IsUnsafe(shifted) || shifted == ScrambleKeys::ConfigEscapeMarker) {
            out += Marker;
            out += Marker;
            out += c;
        } else {
            out += static_cast<char>(shifted);
        }
    }
    return out;
}

std::string ConfigTwin::Unscramble(const std::string& line, int lineNumber)
{
    bool cutShort = false;
    return Decode(line, lineNumber, cutShort);
}

std::string ConfigTwin::Unscramble(const std::string& line, int lineNumber, bool& damaged)
{
    std::string out = Decode(line, lineNumber, damaged);
    for (char& c : out) {
        if (c == '\n' || c == CtrlZ) {
            c = ' ';
            damaged = true;
        }
    }
    return out;
}

std::string ConfigTwin::Decode(const std::string& line, int lineNumber, bool& cutShort)
{
    std::string out;
    out.reserve(line.size());
    cutShort = false;
    std::string::size_type p = 0;
    while (p < line.size()) {
        if (line[p] == Marker && p + 1 < line.size() && line[p + 1] == Marker) {
            // Escapes are undone in the same pass, at the columns the writer counted; a
            // doubled marker in the restored text is therefore plain text and stays.
            if (p + 2 < line.size()) {
                out += line[p + 2];
            } else {
                cutShort = true;
            }
            p += 3;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(line[p]);
        out += static_cast<char>(static_cast<unsigned char>(c - Shift(static_cast<int>(p), lineNumber)));
        ++p;
    }
    return out;
}
