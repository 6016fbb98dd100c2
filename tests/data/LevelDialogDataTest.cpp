#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/StoryConfigFile.h"
#include "tests/support/TestSupport.h"

using data_testing::Box;

namespace {

// The shipped game configuration and story file through the game's readers, on a stage.
class LevelDialogData : public data_testing::ShippedGameStage {
protected:
    void SetUp() override
    {
        ShippedGameStage::SetUp();
        _story = std::make_unique<StoryConfigFile>("cfg/story.cfg", false);
    }
    void TearDown() override
    {
        _stage->GetCast()->DestroyCastMembers();
        _story.reset();
        ShippedGameStage::TearDown();
    }

    LevelInfo* Level(int number)
    {
        for (LevelInfo* level : _config->_levels) {
            if (level->_number == number) {
                return level;
            }
        }
        return nullptr;
    }

    std::unique_ptr<StoryConfigFile> _story;
};

struct Screen {
    std::string name;
    bool notLost;
    int level;
    int cycle;
};

std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"WARNING", "ERROR", "Init Failed", "not loaded"});
}

} // namespace

// Every screen the game shows with this dialog, at every level and rank it can come at: its
// pictures load, its buttons stand inside it clear of its texts and pictures, and its texts fit.
TEST_F(LevelDialogData, EveryScreenLoadsAndItsButtonsAndTextsFit)
{
    std::vector<Screen> screens = {{"opening story", true, 0, 1}, {"closing screen", true, 5, 5}};
    for (int level = 1; level <= 5; ++level) {
        for (int cycle = 1; cycle <= (level == 5 ? 4 : 1); ++cycle) {
            screens.push_back({"level " + std::to_string(level) + " rank " + std::to_string(cycle), true, level, cycle});
        }
        screens.push_back({"game over at level " + std::to_string(level), false, level, 3});
    }
    ASSERT_EQ(_config->_levels.size(), 5u);
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // The widest score a game can plausibly reach.
        LevelDialog dialog(0, s.notLost, s.level ? Level(s.level) : nullptr, s.cycle, _config.get(), _story.get(),
                           _stage->GetCast(), 102, nullptr, nullptr, 9999999);
        dialog.Show(0, 0, -1, -1, false, 0);
        _ticks->Advance(20);
        _stage->DoIt();
        ASSERT_TRUE(dialog.IsShown());
        EXPECT_FALSE(dialog.ShowsPlainBackground());
        const Box whole{0, 0, dialog.GetCanvas()->GetW(), dialog.GetCanvas()->GetH()};
        EXPECT_LE(whole.w, 800);
        EXPECT_LE(whole.h, 600);

        std::vector<Box> covered;
        for (DialogItem* item : dialog.GetItems()) {
            if (item->GetKind() == ItemTextBox) {
                Font* font = item->GetFont();
                ASSERT_NE(font, nullptr);
                const Dimension box = item->GetTextSize();
                EXPECT_LE(item->GetTextBoxLineCount() * font->TextDim("Wg").h, box.h) << item->GetText();
                for (int line = 0; line < item->GetTextBoxLineCount(); ++line) {
                    EXPECT_LE(item->GetTextBoxLineWidth(line), box.w) << item->GetText();
                }
                covered.push_back(Box{item->GetX(), item->GetY(), box.w, box.h});
            } else if (item->GetKind() == ItemText) {
                // The score line is centred in its width and drawn 5 pixels in.
                const Dimension text = item->GetTextSize();
                EXPECT_LE(text.w, _config->_loseWidth) << item->GetText();
                covered.push_back(Box{item->GetX() + 5, item->GetY(), _config->_loseWidth, text.h});
            } else if (item->GetKind() == ItemImage) {
                covered.push_back(Box{item->GetX(), item->GetY(), item->GetFrameWidth(), item->GetFrameHeight()});
            }
        }
        for (const Box& b : covered) {
            EXPECT_TRUE(b.Inside(whole)) << b;
        }
        ASSERT_FALSE(dialog.GetButtons().empty());
        for (DialogItem* button : dialog.GetButtons()) {
            const Box b{button->GetX(), button->GetY(), button->GetFrameWidth(), button->GetFrameHeight()};
            EXPECT_GT(b.w, 0) << "button " << button->GetID();
            EXPECT_TRUE(b.Inside(whole)) << "button " << button->GetID() << " " << b;
            for (const Box& other : covered) {
                EXPECT_FALSE(b.Overlaps(other)) << "button " << button->GetID() << " " << b << " over " << other;
            }
        }
        dialog.Detach();
    }
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// The dialog keys its picture on the top-left pixel: that colour may fill the corner, but a pixel
// of it anywhere else would be a hole through the picture.
TEST_F(LevelDialogData, EveryBackgroundKeysOutNoMoreThanItsCorner)
{
    std::vector<std::string> pictures = {_config->_between0ImageName, _config->_loseImageName};
    for (const LevelInfo* level : _config->_levels) {
        pictures.push_back(level->_betweenImageName);
    }
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        const data_testing::LoadedImage picture(name);
        ASSERT_TRUE(picture);
        const SDL_Color key = picture.Pixel(0, 0);
        int holes = 0;
        for (int y = 0; y < picture.surface()->h; ++y) {
            for (int x = 0; x < picture.surface()->w; ++x) {
                holes += (x >= 8 || y >= 8) && data_testing::SameColour(picture.Pixel(x, y), key) ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0);
    }
}

// The keyed corner of a full-screen picture shows the backdrop the game puts behind the level
// dialogs: it must look much like the picture around it, or the corner shows as a square.
TEST_F(LevelDialogData, TheKeyedCornerOfEveryScreenBlendsWithTheBackdropBehindIt)
{
    const data_testing::LoadedImage backdrop(_config->_betweenBackImageName);
    ASSERT_TRUE(backdrop);
    std::vector<std::string> pictures = {_config->_between0ImageName};
    for (const LevelInfo* level : _config->_levels) {
        pictures.push_back(level->_betweenImageName);
    }
    constexpr int kRing = 4;
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        const data_testing::LoadedImage picture(name);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture.surface()->w, backdrop.surface()->w);
        ASSERT_EQ(picture.surface()->h, backdrop.surface()->h);
        const SDL_Color key = picture.Pixel(0, 0);
        int right = 0;
        int bottom = 0;
        while (right + 1 < picture.surface()->w && data_testing::SameColour(picture.Pixel(right + 1, 0), key)) {
            ++right;
        }
        while (bottom + 1 < picture.surface()->h && data_testing::SameColour(picture.Pixel(0, bottom + 1), key)) {
            ++bottom;
        }
        // Mean colours of the backdrop in the corner and of the picture in a ring round it.
        long hole[3] = {0, 0, 0};
        long ring[3] = {0, 0, 0};
        int holeCount = 0;
        int ringCount = 0;
        for (int y = 0; y <= bottom + kRing; ++y) {
            for (int x = 0; x <= right + kRing; ++x) {
                const bool keyed = x <= right && y <= bottom;
                const SDL_Color c = keyed ? backdrop.Pixel(x, y) : picture.Pixel(x, y);
                long* sum = keyed ? hole : ring;
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++(keyed ? holeCount : ringCount);
            }
        }
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_NEAR(hole[ch] / holeCount, ring[ch] / ringCount, 12)
                << "channel " << ch << " of the corner " << right + 1 << " x " << bottom + 1;
        }
    }
}
