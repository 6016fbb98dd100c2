/*
 * Small configuration files are written into the working directory, read by a StoryConfigFile, and
 * the outcome is compared with the members it filled. The constructor does the reading, so a test
 * writes its file first and then builds the object; the two rank pictures come later, through
 * LoadRankPictures. Two reading rules run through the cases: text lists close their gaps, while
 * fixed slots such as opening and rank texts keep their place with the default "0". Failures to
 * load and odd text counts are checked through the debug log, which the tests search for fixed
 * pieces of text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/runtime/ConfigFile.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/flow/StoryConfigFile.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogLines;

namespace {

using Texts = std::vector<std::string>;

// Configuration files have CR LF line ends.
void WriteLines(const std::string& path, const Texts& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    testing_support::WriteFile(path, text);
}

// Counts lines, not hits: a line that holds the text twice still adds one.
int LogLinesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : DebugLogLines()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// "s<level>-<round>=<prefix> <level>-<round>" for every board of the game: 5, 6, 7, 8, 10 rounds.
Texts EveryBoard(const std::string& prefix)
{
    // The result has 5 + 6 + 7 + 8 + 10 = 36 lines in board order, so a line's index is also its
    // board's index: index 7 is board 2-3, after the five of level 1 and two of level 2.
    Texts lines;
    const int rounds[] = {5, 6, 7, 8, 10};
    for (int level = 1; level <= 5; ++level) {
        for (int round = 1; round <= rounds[level - 1]; ++round) {
            const std::string board = std::to_string(level) + "-" + std::to_string(round);
            lines.push_back("s" + board + "=" + prefix + " " + board);
        }
    }
    return lines;
}

// The first list is taken by value, so the copy can be extended and returned while the caller's
// own list stays as it was.
Texts Join(Texts a, const Texts& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives every case a screen surface and a running font library. Both must be up before a
// StoryConfigFile opens its font. Objects local to a test body are destroyed before TearDown runs,
// so they are gone by the time TTF_Quit shuts the library down, and the base class is torn down
// last.
class StoryConfig : public stage_support::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        ASSERT_NE(OpenScreen(), nullptr);
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override
    {
        TTF_Quit();
        StageTest::TearDown();
    }

    // A strip of frames x 1 of 30 x 20 pixels.
    static void WriteStrip(const std::string& path, int frames)
    {
        // The masks put red in the high byte of 24 bits and leave no alpha. Four frames give a
        // picture of 120 x 20. An ASSERT that fails in here leaves just this helper, and the
        // calling test runs on.
        SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 30 * frames, 20, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(strip, nullptr);
        SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 200, 160, 90));
        ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
        SDL_FreeSurface(strip);
    }

    const std::string _font = std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf";
};

// One file and what it must produce: lines is the content written, story the expected _storyTexts
// and story2 the expected _story2Texts.
struct ListCase {
    const char* name;
    Texts lines;
    Texts story;
    Texts story2;
};

} // namespace

// The lists hold the texts the file gives, in board order, without gaps: a round without a text
// and a text of one character take no place.
TEST_F(StoryConfig, StoryListsKeepBoardOrderAndSkipMissingTexts)
{
    // The third case lists its keys out of order and puts [story2] first, yet the result follows
    // level and round, not the position in the file. It also shows that round 10 is looked up on
    // each level, even on level 1, which has five boards: s1-10 is kept. The last case guards
    // against a text being used as a format string.
    const ListCase cases[] = {
        {"level 1 has texts for rounds 1 to 5 only",
         {"[story]", "s1-1=one", "s1-2=two", "s1-3=three", "s1-4=four", "s1-5=five", "s1-6=", "s1-7=", "s1-8=",
          "s1-9=", "s1-10=", "s2-1=level two", "s2-2=and on"},
         {"one", "two", "three", "four", "five", "level two", "and on"},
         {}},
        {"one character is skipped, two are kept",
         {"[story]", "s1-1=x", "s1-2=ab", "s1-3=.", "[story2]", "s1-1=y", "s1-2=cd"},
         {"ab"},
         {"cd"}},
        {"the lists are read apart, level by level, round by round",
         {"[story2]", "s3-2=later", "s1-10=first", "[story]", "s5-10=last", "s2-1=earlier"},
         {"earlier", "last"},
         {"first", "later"}},
        {"a text is data, kept as written", {"[story]", "s1-1=100% sure: %s%n"}, {"100% sure: %s%n"}, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so it has to be written before the object that reads
        // it is built.
        WriteLines("story.cfg", c.lines);
        StoryConfigFile story("story.cfg", false);
        EXPECT_EQ(story._storyTexts, c.story);
        EXPECT_EQ(story._story2Texts, c.story2);
    }
}

TEST_F(StoryConfig, ConsolationTextsFollowTheirCount)
{
    // num limits which keys are looked up, not how many texts result. With num=4 the reader looks
    // for lose1 to lose4: "a" is dropped for having one character, "bb" stays and the two missing
    // keys add nothing, which leaves one text. Without num no key is read at all.
    const struct {
        const char* name;
        Texts lines;
        Texts expected;
    } cases[] = {
        {"num 3 with the second empty", {"[lose]", "num=3", "lose1=Chin up.", "lose2=", "lose3=Again!"},
         {"Chin up.", "Again!"}},
        {"keys past num are not read", {"[lose]", "num=1", "lose1=Only me", "lose2=Not me"}, {"Only me"}},
        {"num past the keys", {"[lose]", "num=4", "lose1=a", "lose2=bb"}, {"bb"}},
        {"no num", {"[lose]", "lose1=Never read"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLines("story.cfg", c.lines);
        StoryConfigFile story("story.cfg", false);
        EXPECT_EQ(story._loseTexts, c.expected);
    }
}

TEST_F(StoryConfig, ScreenTextsAndLayoutGoIntoTheirMembers)
{
    // Both strips have to exist before LoadRankPictures is called further down.
    WriteStrip("overlay.bmp", 4);
    WriteStrip("rank.bmp", 4);
    // Some keys differ by little: between5-2 is the text of rank two, while between5-2pos and
    // between5-2dim place the closing text between5-5-2. The rank texts share the single
    // between5pos and between5dim. No betweenfont2 is given, so the second font comes from the
    // first one's face with its own style.
    WriteLines("story.cfg",
               {"[story]", "betweenfont=" + _font, "betweenfontsize=18", "betweenfontstyle=0", "betweenfontstyle2=2",
                "betweenfontcol=60,30,10", "betweentextshadow=2", "betweenfontshadowcol=250,240,200",
                "between0-1=The first page.", "between0-2=The second page.", "between0-3=The third page.",
                "between0-1pos=10,20", "between0-2pos=30,40", "between0-3pos=50,60", "between0-1dim=100,50",
                "between0-2dim=110,60", "between0-3dim=120,70", "between5-1=Rank one", "between5-2=Rank two",
                "between5-4=Rank four", "between5-5=Rank five", "between5pos=200,210", "between5dim=300,90",
                "between5-5-2=The very end.", "between5-2pos=220,230", "between5-2dim=320,80",
                "between5overlayimg=overlay.bmp", "between5overlaypos=5,6", "between5rankimg=rank.bmp",
                "between5rankpos=7,8"});
    StoryConfigFile story("story.cfg", false);

    ASSERT_NE(story._betweenFont, nullptr);
    ASSERT_NE(story._betweenFont2, nullptr);
    EXPECT_TRUE(story._betweenFont->IsOpen());
    EXPECT_TRUE(story._betweenFont2->IsOpen());
    // Style 0 is normal and 2 is italic in the font library's flags, so the two fonts must differ
    // although they share one face and size.
    EXPECT_EQ(TTF_GetFontStyle(story._betweenFont->GetRawFont()), TTF_STYLE_NORMAL);
    EXPECT_EQ(TTF_GetFontStyle(story._betweenFont2->GetRawFont()), TTF_STYLE_ITALIC);
    // The height is compared with the same face opened directly at 18, so no number taken from the
    // face is fixed here.
    EXPECT_EQ(story._betweenFont->GetH(), Font(_font, 18).GetH());
    EXPECT_TRUE(story._betweenFontColor == Color(60, 30, 10, 255));
    EXPECT_EQ(story._betweenTextShadow, 2);
    EXPECT_TRUE(story._betweenShadowColor == Color(250, 240, 200, 255));

    const char* const opening[] = {"The first page.", "The second page.", "The third page."};
    // The written values rise in even steps: for n = 1 the formulas give position 30,40 and size
    // 110,60, as in between0-2pos and between0-2dim.
    for (int n = 0; n < StoryConfigFile::OpeningTextCount; ++n) {
        EXPECT_EQ(story._openingTexts[n], opening[n]);
        EXPECT_EQ(story._openingPos[n], Point(10 + 20 * n, 20 + 20 * n));
        EXPECT_EQ(story._openingDim[n], Dimension(100 + 10 * n, 50 + 10 * n));
    }
    // The missing rank 3 keeps its place with the default.
    EXPECT_EQ(story._rankTexts, (Texts{"Rank one", "Rank two", "0", "Rank four", "Rank five"}));
    EXPECT_EQ(story._rankTextPos, Point(200, 210));
    EXPECT_EQ(story._rankTextDim, Dimension(300, 90));
    EXPECT_EQ(story._finalText2, "The very end.");
    EXPECT_EQ(story._finalText2Pos, Point(220, 230));
    EXPECT_EQ(story._finalText2Dim, Dimension(320, 80));

    // The rank screen's pictures wait for its first showing.
    EXPECT_EQ(story._rankOverlay, nullptr);
    // Reading the file must not decode the pictures; that is left to the explicit call.
    EXPECT_FALSE(story.RankPicturesLoaded());
    story.LoadRankPictures();
    ASSERT_NE(story._rankOverlay, nullptr);
    ASSERT_NE(story._rankImage, nullptr);
    // The pointer is kept so that a second call can be shown to leave the same object in place. A
    // second decode would replace it, and anything still holding the first picture would be left
    // with a stale pointer.
    Image* overlay = story._rankOverlay;
    story.LoadRankPictures();
    EXPECT_EQ(story._rankOverlay, overlay) << "decoded once";
    // The width is that of the whole strip, 4 frames of 30 pixels, not of one frame.
    EXPECT_EQ(story._rankOverlay->GetW(), 120);
    EXPECT_EQ(story._rankImage->GetH(), 20);
    EXPECT_EQ(story._rankOverlayPos, Point(5, 6));
    EXPECT_EQ(story._rankImagePos, Point(7, 8));
}

TEST_F(StoryConfig, MissingKeysTakeTheirDefaults)
{
    // Two ways of having no keys: a file without the expected sections, and a file that does not
    // exist. The s1-1 under [elsewhere] must not be picked up, because a key counts within its own
    // section.
    for (const char* file : {"story.cfg", "missing.cfg"}) {
        SCOPED_TRACE(file);
        WriteLines("story.cfg", {"[elsewhere]", "s1-1=not a story"});
        StoryConfigFile story(file, false);
        // With no picture named, the call must do nothing harmful and leave both pointers null.
        story.LoadRankPictures();
        EXPECT_TRUE(story._storyTexts.empty());
        EXPECT_TRUE(story._story2Texts.empty());
        EXPECT_TRUE(story._loseTexts.empty());
        EXPECT_EQ(story._betweenFont, nullptr);
        EXPECT_EQ(story._betweenFont2, nullptr);
        EXPECT_EQ(story._rankOverlay, nullptr);
        EXPECT_EQ(story._rankImage, nullptr);
        EXPECT_TRUE(story._betweenFontColor == Color(0, 0, 0, 255));
        EXPECT_TRUE(story._betweenShadowColor == Color(0, 0, 0, 255));
        EXPECT_EQ(story._betweenTextShadow, 0);
        for (int n = 0; n < StoryConfigFile::OpeningTextCount; ++n) {
            // A missing text reads as "0", not as an empty string, so code that shows these
            // members has to reckon with that value.
            EXPECT_EQ(story._openingTexts[n], "0");
            EXPECT_EQ(story._openingPos[n], Point(0, 0));
            EXPECT_EQ(story._openingDim[n], Dimension(0, 0));
        }
        // The list has RankCount entries even when no rank is given, which keeps rank r at index r
        // - 1.
        EXPECT_EQ(story._rankTexts, Texts(StoryConfigFile::RankCount, "0"));
        EXPECT_EQ(story._finalText2, "0");
        EXPECT_EQ(story._rankTextDim, Dimension(0, 0));
        EXPECT_EQ(story._finalText2Pos, Point(0, 0));
        EXPECT_EQ(story._rankOverlayPos, Point(0, 0));
    }
}

// A named font or picture that does not load is no font or picture, said once in the log.
TEST_F(StoryConfig, FontsAndPicturesThatDoNotLoadAreNone)
{
    WriteStrip("rank.bmp", 4);
    WriteLines("story.cfg", {"[story]", "betweenfont=fonts/none.ttf", "betweenfontsize=18",
                             "between5overlayimg=images/none.gif", "between5rankimg=rank.bmp"});
    StoryConfigFile story("story.cfg", false);
    story.LoadRankPictures();
    EXPECT_EQ(story._betweenFont, nullptr);
    EXPECT_EQ(story._betweenFont2, nullptr);
    EXPECT_EQ(story._rankOverlay, nullptr);
    ASSERT_NE(story._rankImage, nullptr);
    // Two lines are expected for one bad name: no betweenfont2 is given, so the second font is
    // tried from the betweenfont name as well and reports its own failure.
    EXPECT_EQ(LogLinesWith("betweenfont=fonts/none.ttf did not open"), 2);
    EXPECT_EQ(LogLinesWith("between5overlayimg=images/none.gif did not load"), 1);
}

// The second font may name a face of its own; one that does not open is no second font, and
// the first font stays.
TEST_F(StoryConfig, TheSecondFontTakesAFaceOfItsOwnWhenOneIsNamed)
{
    const std::string italic = std::string(ORVANDEL_DATA_DIR) + "/fonts/sansitalic.ttf";
    // Both styles are 0, so an italic look can come from the second face alone and not from a
    // style laid over the first.
    WriteLines("story.cfg", {"[story]", "betweenfont=" + _font, "betweenfont2=" + italic, "betweenfontsize=18",
                             "betweenfontstyle=0", "betweenfontstyle2=0"});
    {
        StoryConfigFile story("story.cfg", false);
        ASSERT_NE(story._betweenFont, nullptr);
        ASSERT_NE(story._betweenFont2, nullptr);
        // This name is stored in the face itself and does not change with the style set on the
        // font, so it tells which file was opened.
        EXPECT_STREQ(TTF_FontFaceStyleName(story._betweenFont->GetRawFont()), "Regular");
        EXPECT_STREQ(TTF_FontFaceStyleName(story._betweenFont2->GetRawFont()), "Italic");
        EXPECT_EQ(story._betweenFont2->GetH(), Font(italic, 18).GetH());
    }
    WriteLines("story.cfg", {"[story]", "betweenfont=" + _font, "betweenfont2=fonts/none.ttf", "betweenfontsize=18"});
    StoryConfigFile story("story.cfg", false);
    EXPECT_NE(story._betweenFont, nullptr);
    EXPECT_EQ(story._betweenFont2, nullptr);
    EXPECT_EQ(LogLinesWith("betweenfont2=fonts/none.ttf did not open"), 1);
}

// The screens ask by board and rank; whatever they ask, the answer comes from within the lists.
TEST_F(StoryConfig, AccessorsStayWithinTheLists)
{
    // The lists end up with two texts in [story] and one in [story2], and ranks 2 to 4 are left
    // out on purpose, so that requests can fall past an end or on a gap.
    WriteLines("story.cfg", {"[story]", "s1-1=first one", "s1-2=first two", "between5-1=Rank one",
                             "between5-5=Rank five", "[story2]", "s1-1=second one", "[lose]", "num=2",
                             "lose1=Lost one", "lose2=Lost two"});
    StoryConfigFile story("story.cfg", false);
    // Boards count from 0. Rank 1 or lower reads the first list, rank 2 and above the second. A
    // board outside the chosen list gives an empty text and is not moved to the nearest one: board
    // 1 at rank 3 is empty because the second list holds a single text.
    const struct {
        int board;
        int rank;
        const char* expected;
    } stories[] = {{0, 1, "first one"}, {1, 1, "first two"}, {0, 2, "second one"}, {0, 5, "second one"},
                   {1, 3, ""},          {2, 1, ""},          {35, 1, ""},          {-1, 1, ""},
                   {0, 0, "first one"}};
    for (const auto& c : stories) {
        EXPECT_EQ(story.StoryText(c.board, c.rank), c.expected) << "board " << c.board << ", rank " << c.rank;
    }
    EXPECT_EQ(story.LoseText(0), "Lost one");
    EXPECT_EQ(story.LoseText(1), "Lost two");
    // Unlike StoryText, these two accessors pull the request back into range: index 2 of two texts
    // gives the last, and -3 the first. RankText counts from 1, so 0 becomes rank 1 and 7 becomes
    // rank 5.
    EXPECT_EQ(story.LoseText(2), "Lost two");
    EXPECT_EQ(story.LoseText(-3), "Lost one");
    EXPECT_EQ(story.RankText(1), "Rank one");
    EXPECT_EQ(story.RankText(3), "0");
    EXPECT_EQ(story.RankText(5), "Rank five");
    EXPECT_EQ(story.RankText(7), "Rank five");
    EXPECT_EQ(story.RankText(0), "Rank one");

    // num promises two texts but none is there. With an empty list there is no nearest entry to
    // fall back on, so the answer must be an empty text.
    WriteLines("empty.cfg", {"[lose]", "num=2"});
    StoryConfigFile empty("empty.cfg", false);
    EXPECT_EQ(empty.LoseText(0), "");
    EXPECT_EQ(empty.StoryText(0, 1), "");
}

// A file whose lists do not give one text per board says so in one line; a whole file says nothing.
TEST_F(StoryConfig, ATextCountOtherThanTheBoardsIsLogged)
{
    const std::string warning = "story texts in [story]";
    WriteLines("whole.cfg", Join(Join({"[story]"}, EveryBoard("Story")), Join({"[story2]"}, EveryBoard("Again"))));
    {
        StoryConfigFile whole("whole.cfg", false);
        EXPECT_EQ(whole._storyTexts.size(), 36u);
        EXPECT_EQ(whole._story2Texts.size(), 36u);
        // Index 35 is the last of the 36 boards, and index 7 is board 2-3, which ties the list
        // index to the board order.
        EXPECT_EQ(whole.StoryText(35, 1), "Story 5-10");
        EXPECT_EQ(whole.StoryText(7, 2), "Again 2-3");
    }
    EXPECT_EQ(LogLinesWith(warning), 0);

    Texts short1 = EveryBoard("Story");
    // Emptying board 2-3 shortens the list to 35 and moves each later text one board forward, the
    // slip the log line is there to reveal.
    short1[7] = "s2-3=";
    // s1-6 names a round that level 1 does not have. It is still read and makes the second list
    // one too long, 37 for 36 boards.
    WriteLines("short.cfg", Join(Join({"[story]"}, short1), Join({"[story2]", "s1-6=extra"}, EveryBoard("Again"))));
    {
        StoryConfigFile shorter("short.cfg", false);
        EXPECT_EQ(shorter._storyTexts.size(), 35u);
        EXPECT_EQ(shorter._story2Texts.size(), 37u);
    }
    // Both lists are wrong, yet a single line reports them together.
    EXPECT_EQ(LogLinesWith(warning), 1);
    EXPECT_EQ(LogLinesWith("short.cfg has 35 story texts in [story] and 37 in [story2] for the game's 36 boards"), 1);
}

// While scrambling is on the reader reads the scrambled twin, as every other game file.
TEST_F(StoryConfig, ReadsTheScrambledTwin)
{
    WriteLines("plain.cfg", {"[story]", "s1-1=From the twin", "[lose]", "num=1", "lose1=Twin too"});
    ASSERT_TRUE(ConfigFile::Encrypt("plain.cfg", "story.cfge"));
    // The switch is static and outlives this test, so it has to be turned off again below;
    // otherwise later readers would look for scrambled files too.
    ConfigFile::TurnEncryption(true);
    {
        StoryConfigFile story("story.cfg", false);
        EXPECT_EQ(story._storyTexts, Texts{"From the twin"});
        EXPECT_EQ(story._loseTexts, Texts{"Twin too"});
    }
    ConfigFile::TurnEncryption(false);
    // No plain story.cfg was there, so the texts can only have come from story.cfge, and reading
    // it left no plain copy behind.
    EXPECT_FALSE(std::filesystem::exists("story.cfg"));
}
