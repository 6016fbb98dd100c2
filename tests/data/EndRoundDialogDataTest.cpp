#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "DataSetSupport.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/shell/HighScores.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/EndRoundDialog.h"
#include "game/flow/StoryConfigFile.h"
#include "tests/support/TestSupport.h"

using data_testing::Box;
using data_testing::FileWidth;

namespace {

const Box kScreen{0, 0, 800, 600};

// Pixel width of the whole file behind an image.
std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"ERROR", "WARNING"});
}

// The end-of-round dialog as the game opens it, on a copy of the shipped data set read by the
// game's own readers.
class ShippedEndRound : public data_testing::ShippedGameStage {
protected:
    ShippedEndRound() : ShippedGameStage(true) {}

    void SetUp() override
    {
        ShippedGameStage::SetUp();
        _story = std::make_unique<StoryConfigFile>("cfg/story.cfg", false);
        // A player's machine after a first game: the board has its record.
        testing_support::WriteFile("scores.cfg", "[rounds]\nsc2-3-1=4000\npl2-3-1=Bee\n");
        _store = std::make_unique<HighScores>(_config->_textEmpty);
        _look.reset(EndRoundDialog::MakeAttributes(_config.get(), nullptr));
    }

    void TearDown() override
    {
        delete _dialog;
        _dialog = nullptr;
        _look.reset();
        _store.reset();
        _story.reset();
        ShippedGameStage::TearDown();
    }

    // Without the application the consolation is the first one.
    EndRoundDialog* Open(bool lost, int level, int round, int cycle)
    {
        delete _dialog;
        _dialog = new EndRoundDialog(nullptr, lost, 12345, level, round, cycle, "Ant", _config.get(), _story.get(),
                                     _store.get(), _stage->GetCast(), EndRoundDialog::DialogIdEndRound, _look.get(),
                                     nullptr);
        const Point at = _config->_endRoundDialogPos;
        _dialog->Show(0, 0, at.x, at.y, false, 0);
        // Past the skull's first run and a few blinks of the arrow.
        Frames(200);
        return _dialog;
    }

    std::unique_ptr<StoryConfigFile> _story;
    std::unique_ptr<HighScores> _store;
    std::unique_ptr<DialogAttributes> _look;
    EndRoundDialog* _dialog = nullptr;
};

} // namespace

TEST_F(ShippedEndRound, AWonALostAndTheLastBoardOpenWithEveryPictureAndTextInside)
{
    struct Case {
        bool lost;
        int level;
        int round;
        int cycle;
    };
    for (const Case& c : std::vector<Case>{{false, 2, 3, 1}, {true, 3, 4, 2}, {false, 5, 10, 3}}) {
        SCOPED_TRACE(std::string(c.lost ? "lost " : "won ") + std::to_string(c.level) + "-" + std::to_string(c.round));
        Open(c.lost, c.level, c.round, c.cycle);
        ASSERT_FALSE(_dialog->ShowsPlainBackground());
        ASSERT_NE(_dialog->GetCanvas(), nullptr);
        const Box inside{0, 0, _dialog->GetCanvas()->GetW(), _dialog->GetCanvas()->GetH()};
        const Box onScreen{_dialog->GetX(), _dialog->GetY(), inside.w, inside.h};
        EXPECT_TRUE(onScreen.Inside(kScreen)) << onScreen;

        int pictures = 0;
        for (DialogItem* item : _dialog->GetItems()) {
            if (Image* image = item->GetImage()) {
                ++pictures;
                ASSERT_NE(image->GetCanvas(), nullptr);
                EXPECT_NE(image->GetCanvas()->GetSurface(), nullptr) << "the file did not load";
                EXPECT_EQ(item->GetFrameWidth() * item->GetFrameCount(), FileWidth(image)) << "whole frames";
                const Box box{item->GetX(), item->GetY(), item->GetFrameWidth(), item->GetFrameHeight()};
                EXPECT_TRUE(box.Inside(inside)) << box;
            }
        }
        const int board = EndRoundDialog::GetBoardFrameNum(c.level, c.round);
        const int expected = 2 + (board + 1) + 1 + 1 + (c.level == 5 && c.round == 10 ? 2 : 0);
        EXPECT_EQ(pictures, expected) << "buttons, path markers, rank picture, skull, the last board's cross and arrow";
        ASSERT_NE(_dialog->GetSkullItem(), nullptr);
        EXPECT_GE(_dialog->GetSkullFrames(), 4) << "the skull strip animates";
        EXPECT_EQ(_dialog->GetSkullItem()->GetFrameWidth(), _dialog->GetSkullItem()->GetFrameHeight())
            << "skullframes cuts the strip into its square frames";

        for (DialogItem* item : {_dialog->GetCaptionItem(), _dialog->GetRankItem()}) {
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->GetText().empty());
            EXPECT_TRUE(item->GetFont() && item->GetFont()->IsOpen());
            const Box box{item->GetX(), item->GetY(), item->GetTextSize().w, item->GetTextSize().h};
            EXPECT_TRUE(box.Inside(inside)) << item->GetText() << " " << box;
        }
        for (DialogItem* item : {_dialog->GetScoreItem(), _dialog->GetRecordItem(), _dialog->GetHolderItem()}) {
            ASSERT_NE(item, nullptr);
            const Box box{item->GetX(), item->GetY(), EndRoundDialog::ScoreLineWidth, item->GetFont()->GetH()};
            EXPECT_TRUE(box.Inside(inside)) << box;
        }
        std::vector<DialogItem*> stories;
        for (DialogItem* item : _dialog->GetItems()) {
            if (item->GetKind() == ItemTextBox) {
                stories.push_back(item);
            }
        }
        ASSERT_EQ(stories.size(), 1u);
        const Box story{stories[0]->GetX(), stories[0]->GetY(), stories[0]->GetTextSize().w, stories[0]->GetTextSize().h};
        EXPECT_TRUE(story.Inside(inside)) << story;
        EXPECT_EQ(stories[0]->GetText(), c.lost ? _story->_loseTexts.front()
                                                : _story->StoryText(board, c.cycle));
        EXPECT_FALSE(_dialog->SkullAnimating()) << "the skull's run ends";
    }
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// The reader falls back silently on a key the file does not give: every key the dialog reads
// must be in the shipped file.
TEST(EndRoundDialogKeys, EveryKeyTheDialogReadsIsGiven)
{
    const data_testing::ConfigText text = data_testing::ReadConfig("cfg/orvan.cfg");
    std::vector<std::pair<std::string, std::string>> keys;
    for (const char* key : {"img", "dialogpos", "img1", "img1pos", "img2", "img2pos", "imgtryagain", "imgtryagainpos",
                            "button1img", "button1pos", "button2img", "button2pos", "arrowsimg", "arrowspos", "ximg",
                            "xpos", "rankimg", "rankpos", "rankspace", "pathimg", "fontcol", "textshadow",
                            "fontshadowcol", "levelpos", "rankoffsety", "scorepos", "hiscorepos", "achievedbypos",
                            "storypos", "storydim", "storyfontcol", "storyfont", "storyfontsize", "storyfontstyle"}) {
        keys.emplace_back("endround", key);
    }
    for (int n = 1; n <= 36; ++n) {
        keys.emplace_back("endround", "p" + std::to_string(n));
    }
    for (int n = 1; n <= 5; ++n) {
        keys.emplace_back("endround", "color" + std::to_string(n));
    }
    for (const char* key : {"font", "fontsize1", "fontsize2", "fontstyle", "skullimg", "skullpos", "skullframes",
                            "skullsound", "skullspeed", "skullloops"}) {
        keys.emplace_back("replay", key);
    }
    keys.emplace_back("game", "dialogfadetime");
    keys.emplace_back("game", "dialogshadow");
    for (const char* key : {"level", "points", "explorer", "adventurer", "excavator", "surveyor", "researcher"}) {
        keys.emplace_back("text", key);
    }
    for (const auto& [section, key] : keys) {
        EXPECT_FALSE(text.Get(section, key).empty()) << section << " " << key;
    }
    EXPECT_TRUE(text.problems.empty()) << text.problems.front();
}
