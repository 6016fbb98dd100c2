#pragma once

#include <cstddef>
#include <string>

#include "framework/Export.h"

// The text of an update notice as the update host sends it: parts separated by "*". A notice
// that holds "ood*" announces a newer version and its field 1 is the address to open; any other
// is a news item whose field 1 is the text to show and field 2 the address.
class FRAMEWORK_API UpdateNotice {
public:
    // The box's Yes button and its link line; the update button's blinks for a stored notice.
    static constexpr int YesButton = 1;
    static constexpr int LinkLine = 5;
    static constexpr int ButtonBlinks = 25;

    static constexpr std::size_t MaxBytes = 1024;
    // As many lines as the box's plain text form holds.
    static constexpr int MaxLines = 15;

    // The notice as it may be stored and shown: without control characters (those of UTF-8's
    // second set too), at most MaxBytes long and never cut inside a UTF-8 sequence.
    static std::string Clean(const std::string& notice);
    // "" and "0" are no notice.
    static bool IsNotice(const std::string& cleaned);
    // A text for the box's marked-up form with at most MaxLines lines: the line breaks past the
    // last allowed one become blanks.
    static std::string LimitLines(const std::string& text);

    static bool IsAnnouncement(const std::string& notice);
    // Field k (from 1): the text after the k-th "*" up to the next one or the end. False, with
    // field left empty, when the notice has fewer than k "*".
    static bool Field(const std::string& notice, int k, std::string& field);
    static std::string Field(const std::string& notice, int k);
};
