#pragma once

#include <cstddef>
#include <string>

#include "framework/Export.h"

// A player's name becomes the name of the player's progress file in the game directory, so the
// one mapping below is used by everything that reads, writes or deletes such a file, and a
// name that could reach outside the game directory is refused where it is typed.
class FRAMEWORK_API PlayerName {
public:
    // The longest name, in bytes, that a player may enter.
    static constexpr std::size_t MaxBytes = 64;

    enum Problem {
        Acceptable = 0,
        Empty,
        TooLong,
        // "/", "\\", control characters (below 32 and 127).
        BadCharacter,
        // A leading "." (which covers "." and ".."), or ".." anywhere.
        BadDots,
    };

    static Problem Check(const std::string& name);
    static bool IsAcceptable(const std::string& name) { return Check(name) == Acceptable; }
    // The progress file of the player: the name in lower case followed by ".plr". Names that
    // differ only in letter case share one file, so they count as the same player.
    static std::string FileName(const std::string& name);
    static bool SameFile(const std::string& a, const std::string& b);
    // The name in lower case (ASCII letters only; other bytes are kept).
    static std::string Lower(const std::string& name);
};
