#pragma once

#include <string>

// The update notice the game keeps in the menu configuration ("promolink", "url"), read and
// written the way the game does: in the scrambled twin when there is one or scrambling is on.
// A data update replaces the menu configuration and drops its twin; this carries the player's
// notice over into the new one.
class StoredNotice {
public:
    static constexpr const char* Section = "promolink";
    static constexpr const char* Key = "url";

    enum ReadResult {
        NoNotice,
        Found,
        // The file or its twin is there but does not read.
        Unreadable,
    };

    // The notice stored for the menu configuration at menuPath (its twin first). A missing file
    // is no notice. Makes no twin of a plain file.
    static ReadResult Read(const std::string& menuPath, std::string& notice);
    // Stores the notice as the game would: with scrambling on in the twin, made from the plain
    // file when missing, so the plain file keeps the bytes of the data set. False, and nothing
    // written, when the notice is none or the file does not take it.
    static bool Store(const std::string& menuPath, const std::string& notice);
};
