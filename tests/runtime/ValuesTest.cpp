/*
 * Checks the text helpers and a value type that keeps text and reads it as a number, comparing
 * exact results. The tests with a table loop over its rows and print the row's input on failure,
 * so a new case needs only a new row. No test shares state with another, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/runtime/MultiType.h"
#include "framework/runtime/StringUtils.h"

// Commas appear only in numbers from 1,000 upward: negative ones come out as plain digits, so
// -5000 has none. Rows such as 1002003 check that zeros inside a group survive, giving 1,002,003.
TEST(StringUtils, FormatNumGroupsThousands)
{
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1005, "1,005"},
        {100000, "100,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1002003, "1,002,003"},
        {1000000000, "1,000,000,000"},
        {2147483647, "2,147,483,647"},
        {-1000, "-1000"},
        {-5000, "-5000"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::FormatNum(c.n), c.text) << c.n;
    }
}

// Both ends are stripped, while the blank inside "a b" stays. Text made of blanks and tabs alone
// gives an empty string.
TEST(StringUtils, TrimTakesOnlyBlanksAndTabs)
{
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {" \tkey \t", "key"},
        {"", ""},
        {" \t \t", ""},
        {"a b", "a b"},
        {"value\r\n", "value\r\n"},
        {"\nvalue", "\nvalue"},
        {"x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::Trim(c.text), c.trimmed) << '"' << c.text << '"';
    }
}

TEST(StringUtils, SplitStringPieces)
{
    using Pieces = std::vector<std::string>;
    const struct {
        const char* text;
        const char* delimiter;
        // With true the delimiter stays at the front of the piece it opens: a,b,c gives a, then
        // ,b, then ,c. With false it is dropped.
        bool keep;
        Pieces pieces;
    } cases[] = {
        {"a,b,c", ",", false, {"a", "b", "c"}},
        {"a,b,c", ",", true, {"a", ",b", ",c"}},
        // A delimiter right after another one does not cut.
        {"a,,b", ",", false, {"a", ",b"}},
        {"a,,b", ",", true, {"a", ",,b"}},
        {",a", ",", false, {"a"}},
        {"a,", ",", false, {"a"}},
        {"a,", ",", true, {"a", ","}},
        {"abc", ",", false, {"abc"}},
        {"", ",", false, {}},
        {"one two  three", " ", true, {"one", " two", "  three"}},
        {"a::b::c", "::", false, {"a", "b", "c"}},
        {"a,b", "", false, {"a,b"}},
    };
    for (const auto& c : cases) {
        Pieces out;
        int count = StringUtils::SplitString(c.text, c.delimiter, out, c.keep);
        EXPECT_EQ(out, c.pieces) << c.text << " keep " << c.keep;
        EXPECT_EQ(count, static_cast<int>(c.pieces.size())) << c.text << " keep " << c.keep;
    }
}

TEST(StringUtils, SplitStringAppendsToWhatIsThere)
{
    // New pieces go behind the entry already there, and the return value counts just the new ones:
    // 2, though the vector then holds 3.
    std::vector<std::string> out = {"kept"};
    EXPECT_EQ(StringUtils::SplitString("x,y", ",", out, false), 2);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
    EXPECT_EQ(StringUtils::SplitString("", ",", out, false), 0);
    EXPECT_EQ(out.size(), 3u);
}

TEST(MultiType, TextReadsAsANumber)
{
    const struct {
        const char* text;
        double value;
        // The cast to int cuts toward zero, so -12.9 gives -12 and -0.5 gives 0.
        int truncated;
    } cases[] = {
        {"3.75", 3.75, 3},   {"  42abc", 42.0, 42}, {"", 0.0, 0},     {"abc", 0.0, 0},
        {"12.9", 12.9, 12},  {"-12.9", -12.9, -12}, {"1e3", 1000, 1000}, {"\t-0.5", -0.5, 0},
    };
    for (const auto& c : cases) {
        MultiType value(c.text);
        EXPECT_DOUBLE_EQ(static_cast<double>(value), c.value) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<int>(static_cast<double>(value)), c.truncated) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<std::string>(value), c.text) << "the text is kept unchanged";
    }
}

// Six significant digits are kept, as printf does with %g: 1234567 becomes 1.23457e+06.
TEST(MultiType, NumbersAreWrittenInGeneralFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {64, "64"},           {0.5, "0.5"},     {2000000, "2e+06"}, {1234567, "1.23457e+06"},
        {-3.25, "-3.25"},     {0.0001, "0.0001"}, {0.00001, "1e-05"}, {0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<std::string>(MultiType(c.value)), c.text) << c.value;
        MultiType assigned("old");
        assigned = c.value;
        EXPECT_EQ(static_cast<std::string>(assigned), c.text) << c.value;
    }
}

TEST(MultiType, CopiesAndAssignmentsKeepTheText)
{
    MultiType original(std::string("7.5 apples"));
    MultiType copy(original);
    MultiType assigned;
    EXPECT_EQ(static_cast<std::string>(assigned), "");
    assigned = original;
    EXPECT_EQ(static_cast<std::string>(copy), "7.5 apples");
    EXPECT_EQ(static_cast<std::string>(assigned), "7.5 apples");
    // Giving one value new text must leave the value it was copied from alone, which the check of
    // the original below shows.
    assigned = std::string("9");
    EXPECT_DOUBLE_EQ(static_cast<double>(assigned), 9.0);
    EXPECT_EQ(static_cast<std::string>(original), "7.5 apples");
    EXPECT_EQ(static_cast<std::string>(MultiType(static_cast<const char*>(nullptr))), "");
}
