#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "DataSetSupport.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/geometry/Rectangle.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/StoryConfigFile.h"
#include "tests/support/TestSupport.h"

namespace {

// The shipped story file through the game's reader, beside the shipped game configuration.
class ShippedStory : public data_testing::ShippedConfig {
protected:
    void SetUp() override
    {
        ShippedConfig::SetUp();
        _story = std::make_unique<StoryConfigFile>("cfg/story.cfg", false);
    }
    void TearDown() override
    {
        _story.reset();
        ShippedConfig::TearDown();
    }

    // The text wrapped as the dialogs' text box wraps it: every line within the width, and the
    // lines together within the height.
    static void ExpectFits(const std::string& text, Font* font, Dimension box, const std::string& what)
    {
        SCOPED_TRACE(what + ": " + text);
        ASSERT_NE(font, nullptr);
        DialogItem item(nullptr, ItemTextBox, 0, 0, 0, 1, box.w, false, box.h, 2);
        item.SetTextProperties(text, font, Color(0, 0, 0, 255), 0);
        const int lines = item.GetTextBoxLineCount();
        ASSERT_GT(lines, 0);
        EXPECT_LE(lines * font->TextDim("Wg").h, box.h) << lines << " lines";
        for (int line = 0; line < lines; ++line) {
            EXPECT_LE(item.GetTextBoxLineWidth(line), box.w) << "line " << line;
        }
    }

    std::unique_ptr<StoryConfigFile> _story;
};

bool Given(const std::string& text) { return text.size() > 1 && text != "0"; }

bool Overlaps(const Rectangle& a, const Rectangle& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// One story per board in both lists, a few consolations, and each in the end-of-round story box.
TEST_F(ShippedStory, EveryBoardHasAStoryThatFitsTheEndOfRoundBox)
{
    ASSERT_EQ(_story->_storyTexts.size(), static_cast<size_t>(StoryConfigFile::BoardCount));
    ASSERT_EQ(_story->_story2Texts.size(), static_cast<size_t>(StoryConfigFile::BoardCount));
    ASSERT_GE(_story->_loseTexts.size(), 3u);
    int boards = 0;
    for (LevelInfo* level : Levels()) {
        boards += static_cast<int>(level->_rounds.size());
    }
    EXPECT_EQ(boards, StoryConfigFile::BoardCount) << "the game's level table";

    Font* font = Config()._endRoundStoryFont;
    const Dimension box = Config()._endRoundStoryDim;
    ASSERT_GT(box.w, 0);
    for (int board = 0; board < StoryConfigFile::BoardCount; ++board) {
        for (int rank : {1, 2}) {
            const std::string text = _story->StoryText(board, rank);
            EXPECT_TRUE(Given(text));
            ExpectFits(text, font, box, "board " + std::to_string(board) + " rank " + std::to_string(rank));
            if (rank == 2) {
                EXPECT_NE(text, _story->StoryText(board, 1));
            }
        }
    }
    for (const std::string& text : _story->_loseTexts) {
        ExpectFits(text, font, box, "consolation");
    }
    EXPECT_FALSE(testing_support::DebugLogContains("WARNING"));
}

// The opening, rank and closing texts fit their boxes in the fonts the level dialog gives them,
// and every font and picture loads.
TEST_F(ShippedStory, TheStoryScreensFitAndLoad)
{
    StoryConfigFile& story = *_story;
    ASSERT_NE(story._betweenFont, nullptr);
    ASSERT_NE(story._betweenFont2, nullptr);
    EXPECT_TRUE(story._betweenFont->IsOpen());
    EXPECT_TRUE(story._betweenFont2->IsOpen());
    Font* openingFonts[] = {story._betweenFont, story._betweenFont2, story._betweenFont};
    for (int n = 0; n < StoryConfigFile::OpeningTextCount; ++n) {
        EXPECT_TRUE(Given(story._openingTexts[n]));
        ExpectFits(story._openingTexts[n], openingFonts[n], story._openingDim[n], "opening " + std::to_string(n + 1));
    }
    for (int rank = 1; rank <= StoryConfigFile::RankCount; ++rank) {
        EXPECT_TRUE(Given(story.RankText(rank)));
        ExpectFits(story.RankText(rank), story._betweenFont, story._rankTextDim, "rank " + std::to_string(rank));
    }
    EXPECT_TRUE(Given(story._finalText2));
    ExpectFits(story._finalText2, story._betweenFont, story._finalText2Dim, "closing");

    // The rank screen shows four ranks, a frame each; its pictures are laid over the screen after
    // the rank text, so they keep off its box.
    const Rectangle textBox(story._rankTextPos.x, story._rankTextPos.y, story._rankTextDim.w, story._rankTextDim.h);
    const Rectangle screen(0, 0, 800, 600);
    story.LoadRankPictures();
    for (auto [image, pos] : {std::pair{story._rankOverlay, story._rankOverlayPos},
                              std::pair{story._rankImage, story._rankImagePos}}) {
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetW() % 4, 0);
        const Rectangle frame(pos.x, pos.y, image->GetW() / 4, image->GetH());
        EXPECT_FALSE(Overlaps(frame, textBox)) << pos.x << "," << pos.y;
        EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.x + frame.w <= screen.w && frame.y + frame.h <= screen.h);
    }
    EXPECT_FALSE(testing_support::DebugLogContains("WARNING"));
}

// The story's second line is set in italics. A slant the font library puts on an upright face
// spaces the letters badly, so the line has an italic face of its own, which the library never
// slants again.
TEST_F(ShippedStory, TheSecondStoryFontIsARealItalicFace)
{
    ASSERT_NE(_story->_betweenFont2, nullptr);
    TTF_Font* face = _story->_betweenFont2->GetRawFont();
    ASSERT_NE(face, nullptr);
    const char* style = TTF_FontFaceStyleName(face);
    ASSERT_NE(style, nullptr);
    EXPECT_NE(std::string(style).find("Italic"), std::string::npos) << style;
    // Both fonts keep the story's size.
    EXPECT_EQ(_story->_betweenFont2->GetH(), _story->_betweenFont->GetH());
}
