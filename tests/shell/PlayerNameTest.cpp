/*
 * Pins which player names are accepted and how a name maps to its progress file. The first test
 * runs a table of names through Check, the second compares what FileName and SameFile give.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/shell/PlayerName.h"

namespace {

struct NameCase {
    std::string name;
    PlayerName::Problem problem;
};

TEST(PlayerName, RefusesEveryNameThatCouldLeaveTheGameDirectory)
{
    // The rows sit on the limits: 64 characters pass and 65 do not, and a single dot inside a name
    // passes while a leading or doubled one is refused. The explicit length 5 keeps the zero byte
    // in the name; without it the string would end at "nul" and the case would test nothing.
    const NameCase cases[] = {
        {"Comet", PlayerName::Acceptable},
        {"Anna Lee", PlayerName::Acceptable},
        {"R2.D2", PlayerName::Acceptable},
        {std::string(64, 'x'), PlayerName::Acceptable},
        {"", PlayerName::Empty},
        {std::string(65, 'x'), PlayerName::TooLong},
        {"a/b", PlayerName::BadCharacter},
        {"a\\b", PlayerName::BadCharacter},
        {"tab\there", PlayerName::BadCharacter},
        {std::string("nul\0x", 5), PlayerName::BadCharacter},
        {"del\x7f", PlayerName::BadCharacter},
        {".hidden", PlayerName::BadDots},
        {".", PlayerName::BadDots},
        {"..", PlayerName::BadDots},
        {"a..b", PlayerName::BadDots},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(PlayerName::Check(c.name), c.problem) << "name \"" << c.name << "\"";
    }
}

TEST(PlayerName, NamesDifferingOnlyInCaseShareOneProgressFile)
{
    EXPECT_EQ(PlayerName::FileName("Comet"), "comet.plr");
    EXPECT_EQ(PlayerName::FileName("COMET"), PlayerName::FileName("comet"));
    EXPECT_TRUE(PlayerName::SameFile("Comet", "cOMET"));
    EXPECT_FALSE(PlayerName::SameFile("Comet", "Comets"));
    // Bytes beyond ASCII are kept as they are, never folded into another name.
    EXPECT_EQ(PlayerName::FileName("J\xc3\x96rg"), "j\xc3\x96rg.plr");
}

} // namespace
