/*
 * Checks a typed player name for use as a file name and maps it to that file, comparing two names
 * through the same lower-case form the file name is built from.
 */
#include "framework/shell/PlayerName.h"

PlayerName::Problem PlayerName::Check(const std::string& name)
{
    if (name.empty()) {
        return Empty;
    }
    if (name.size() > MaxBytes) {
        return TooLong;
    }
    // Unsigned bytes keep UTF-8 bytes from 128 up from comparing as negative, which would refuse
    // them as below 32.
    for (unsigned char c : name) {
        if (c < 32 || c == 127 || c == '/' || c == '\\') {
            return BadCharacter;
        }
    }
    if (name[0] == '.' || name.find("..") != std::string::npos) {
        return BadDots;
    }
    return Acceptable;
}

std::string PlayerName::Lower(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string PlayerName::FileName(const std::string& name) { return Lower(name) + ".plr"; }

bool PlayerName::SameFile(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }
