#pragma once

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

    static bool IsAnnouncement(const std::string& notice);
    // Field k (from 1): the text after the k-th "*" up to the next one or the end. False, with
    // field left empty, when the notice has fewer than k "*".
    static bool Field(const std::string& notice, int k, std::string& field);
    static std::string Field(const std::string& notice, int k);
};
