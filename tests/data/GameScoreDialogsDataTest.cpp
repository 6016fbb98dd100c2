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
#include "game/flow/OrvanHighScoresDialog.h"
#include "game/flow/OrvanReplayDialog.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using data_testing::Box;
using data_testing::FileWidth;

namespace {

const Box kScreen{0, 0, 800, 600};
// The widest name a player can enter: twelve letters.
const char* const kWideName = "MMMMMMMMMMMM";
// The dialog picture's rounded corners are keyed, within this margin.
constexpr int kFrame = 12;

std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"ERROR", "WARNING"});
}

std::string Games(int count)
{
    std::string text = "[games]\n";
    for (int n = 1; n <= count; ++n) {
        const std::string k = std::to_string(n);
        text += "sc" + k + "=" + std::to_string(1000000 - n * 1000) + "\npl" + k + "=" + (n == 1 ? kWideName : "Ant" + k) +
                "\nl" + k + "=5\nr" + k + "=10\nc" + k + "=" + std::to_string(1 + n % 5) + "\n";
    }
    return text;
}

// The game's high-score and replay dialogs as the game opens them, on a copy of the shipped data
// set read by the game's own reader.
class ShippedScoreDialogs : public data_testing::ShippedGameStage {
protected:
    ShippedScoreDialogs() : ShippedGameStage(true) {}

    void TearDown() override
    {
        _dialog.reset();
        _look.reset();
        _store.reset();
        ShippedGameStage::TearDown();
    }

    // A player's machine after some games, with the widest name holding the board records.
    void Store(int games)
    {
        std::string rounds = "[rounds]\n";
        for (const char* board : {"1-1-1", "2-3-2", "5-10-5"}) {
            rounds += std::string("sc") + board + "=1234567\npl" + board + "=" + kWideName + "\nsc_" + kWideName +
                      "_" + board + "=1234567\n";
        }
        testing_support::WriteFile("scores.cfg", Games(games) + rounds);
        _store = std::make_unique<HighScores>(_config->_textEmpty);
    }

    void Show(CastMemberDialogImage* dialog)
    {
        dialog->Show(0, 0, -1, -1, false, 0);
        // Past the skull's first run.
        Frames(200);
    }

    // Every picture the dialog shows loaded and cut into whole frames, every picture and text
    // inside the dialog, the dialog on the screen.
    void ExpectWholeAndInside(CastMemberDialogImage* dialog)
    {
        ASSERT_FALSE(dialog->ShowsPlainBackground());
        ASSERT_NE(dialog->GetCanvas(), nullptr);
        const Box inside{0, 0, dialog->GetCanvas()->GetW(), dialog->GetCanvas()->GetH()};
        const Box onScreen{dialog->GetX(), dialog->GetY(), inside.w, inside.h};
        EXPECT_TRUE(onScreen.Inside(kScreen)) << onScreen;
        for (DialogItem* item : dialog->GetItems()) {
            if (!item->IsVisible()) {
                continue;
            }
            if (Image* image = item->GetImage()) {
                ASSERT_NE(image->GetCanvas(), nullptr);
                EXPECT_NE(image->GetCanvas()->GetSurface(), nullptr) << "the file did not load";
                EXPECT_EQ(item->GetFrameWidth() * item->GetFrameCount(), FileWidth(image)) << "whole frames";
                const Box box{item->GetX(), item->GetY(), item->GetFrameWidth(), item->GetFrameHeight()};
                EXPECT_TRUE(box.Inside(inside)) << box;
            } else if (item->GetKind() == ItemText && !item->GetText().empty()) {
                EXPECT_TRUE(item->GetFont() && item->GetFont()->IsOpen()) << item->GetText();
                // Where the text was drawn, its justification and shadow included.
                const Rectangle painted = item->GetPaintRect();
                const Box box{painted.x, painted.y, painted.w, painted.h};
                EXPECT_TRUE(box.Inside(inside)) << item->GetText() << " " << box;
            }
        }
    }

    // A click at the middle of the slider's track chooses the middle board, 4-1.
    void ExpectSliderMoves(OrvanScoreBoardDialog* dialog)
    {
        DialogItem* slider = dialog->GetSliderItem();
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(slider->GetImage(), nullptr);
        const int x = dialog->GetX() + slider->GetX() + slider->GetImage()->GetW() / 2;
        const int y = dialog->GetY() + slider->GetY() + slider->GetImage()->GetH() / 2;
        _stage->MouseDown(x, y, 1);
        _stage->MouseUp(x, y, 1);
        Frames(5);
        EXPECT_EQ(slider->GetSliderValue(), 50);
        EXPECT_EQ(dialog->GetShownLevel(), 4);
        EXPECT_EQ(dialog->GetShownRound(), 1);
    }

    // No key colour within the dialog's rounded frame: each such pixel would be a hole through
    // the dialog, left by a picture drawn unkeyed.
    void ExpectNoHoles(CastMemberDialogImage* dialog)
    {
        Canvas* canvas = dialog->GetCanvas();
        const Rectangle within(kFrame, kFrame, canvas->GetW() - 2 * kFrame, canvas->GetH() - 2 * kFrame);
        EXPECT_EQ(testing_support::CountColorPixels(canvas->GetSurface(), within, Color(255, 0, 255, 255)), 0);
    }

    // The title stands in the band across the top of the dialog: its letters, in the title's
    // colour, are centred on the dialog.
    void ExpectTitleCentred(OrvanScoreBoardDialog* dialog)
    {
        DialogItem* title = dialog->GetTitleItem();
        ASSERT_NE(title, nullptr);
        ASSERT_FALSE(title->GetText().empty());
        ASSERT_NE(title->GetFont(), nullptr);
        SDL_Surface* canvas = dialog->GetCanvas()->GetSurface();
        const Color ink = _config->_replayTitleColor;
        int left = canvas->w;
        int right = -1;
        for (int y = title->GetY(); y < title->GetY() + title->GetFont()->GetH() && y < canvas->h; ++y) {
            for (int x = 0; x < canvas->w; ++x) {
                if (testing_support::ColorsNear(testing_support::PixelAt(canvas, x, y), ink, 24)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, left) << title->GetText() << " shows no letter";
        EXPECT_NEAR((left + right) / 2, canvas->w / 2, 3) << title->GetText() << " drawn from x " << left << " to " << right;
    }

    std::unique_ptr<HighScores> _store;
    std::unique_ptr<DialogAttributes> _look;
    std::unique_ptr<CastMemberDialogImage> _dialog;
};

} // namespace

TEST_F(ShippedScoreDialogs, TheHighScoreDialogOpensWithBothTablesAndTheBoardView)
{
    _look.reset(OrvanHighScoresDialog::MakeAttributes(_config.get(), nullptr));
    for (int games : {3, 10}) {
        SCOPED_TRACE(std::to_string(games) + " games");
        Store(games);
        _dialog.reset();
        auto* dialog = new OrvanHighScoresDialog(5, 10, 5, 2, 3, 2, 2, 3, 2, kWideName, _config.get(), _store.get(),
                                                 _stage->GetCast(), OrvanHighScoresDialog::DialogIdGameHighScores,
                                                 _look.get(), nullptr);
        _dialog.reset(dialog);
        Show(dialog);
        ASSERT_EQ(dialog->GetRows().size(), games > 5 ? 10u : 5u);
        ASSERT_NE(dialog->GetRows().front()->boardItem, nullptr);
        EXPECT_EQ(dialog->GetRows().front()->nameItem->GetText(), kWideName);
        ExpectWholeAndInside(dialog);
        ExpectNoHoles(dialog);
        ExpectTitleCentred(dialog);
        ASSERT_NE(dialog->GetSkull().GetItem(), nullptr);
        EXPECT_GE(dialog->GetSkull().GetFrames(), 4) << "the skull strip animates";
        EXPECT_EQ(dialog->GetSkull().GetItem()->GetFrameWidth(), dialog->GetSkull().GetItem()->GetFrameHeight());
        EXPECT_FALSE(dialog->GetSkull().IsAnimating()) << "the skull's run ends";

        dialog->ShowLevelScores();
        Frames(5);
        EXPECT_EQ(dialog->GetHolderItem()->GetText(), std::string("Held by: ") + kWideName);
        ExpectWholeAndInside(dialog);
        ExpectNoHoles(dialog);
        ExpectTitleCentred(dialog);
        EXPECT_EQ(dialog->GetRankButtons().size(), 5u);
        ExpectSliderMoves(dialog);
        dialog->SliderSet(OrvanScoreBoardDialog::SliderId, 100);
        dialog->DialogButtonClicked(dialog->GetID(), OrvanScoreBoardDialog::FirstRankButtonId + 4, 1);
        Frames(5);
        EXPECT_EQ(dialog->GetCaptionItem()->GetText(), "Level 5-10");
        ExpectWholeAndInside(dialog);
    }
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(ShippedScoreDialogs, TheReplayDialogOpensFromTheMenuAndAfterAReplayedBoard)
{
    Store(3);
    _look.reset(OrvanReplayDialog::MakeAttributes(_config.get(), nullptr, false));
    for (bool afterReplay : {false, true}) {
        SCOPED_TRACE(afterReplay);
        OrvanReplayDialog::SetImages(_look.get(), _config.get(), afterReplay);
        _dialog.reset();
        auto* dialog = new OrvanReplayDialog(afterReplay, 2, 3, 2, 2, 3, 2, 2, 3, 2, kWideName, _config.get(),
                                             _store.get(), _stage->GetCast(), OrvanReplayDialog::DialogIdGameReplay,
                                             _look.get(), nullptr);
        _dialog.reset(dialog);
        Show(dialog);
        ASSERT_NE(dialog->GetOkButton(), nullptr);
        ASSERT_NE(dialog->GetCancelButton(), nullptr);
        EXPECT_EQ(dialog->GetCancelButton()->GetImage(),
                  afterReplay ? _config->_replayButton2ImageB : _config->_replayButton2ImageA);
        EXPECT_FALSE(dialog->GetOkButton()->IsInactive());
        ExpectWholeAndInside(dialog);
        ExpectNoHoles(dialog);
        ExpectTitleCentred(dialog);
        EXPECT_GE(dialog->GetSkull().GetFrames(), 4);
        // A board beyond the reach shows the locked picture from the same strip.
        ExpectSliderMoves(dialog);
        EXPECT_EQ(dialog->GetBoardItem()->GetFrame(), OrvanScoreBoardDialog::LockedFrame);
        EXPECT_TRUE(dialog->GetOkButton()->IsInactive());
        ExpectWholeAndInside(dialog);
    }
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// The reader falls back silently on a key the file does not give: every key the two dialogs
// read must be in the shipped file.
TEST(GameScoreDialogKeys, EveryKeyTheDialogsReadIsGiven)
{
    const data_testing::ConfigText text = data_testing::ReadConfig("cfg/orvan.cfg");
    std::vector<std::pair<std::string, std::string>> keys;
    for (const char* key :
         {"img", "overlayimg", "overlaypos", "button1img", "button1posa", "button1posb", "button2imga", "button2posa",
          "button2imgb", "button2posb", "radiopos", "radiospacing", "boardsimg", "boardsoutlineimg", "boardspos",
          "skullimg", "skullpos", "skullframes", "skullsound", "skullspeed", "skullloops", "sliderimg",
          "sliderknobimg", "sliderpos", "sliderorientation", "font", "fontsize1", "fontsize2", "fontstyle",
          "titletext", "titlepos", "titlecol", "replaytextshadow", "replaytextshadowcol", "levelpos", "levelcol",
          "yourhighestpos", "highestpos", "achievedbypos"}) {
        keys.emplace_back("replay", key);
    }
    for (int n = 1; n <= 5; ++n) {
        keys.emplace_back("replay", "radio" + std::to_string(n) + "img");
        keys.emplace_back("replay", "color" + std::to_string(n));
    }
    for (const char* key : {"textcolor", "showlevelscoresimg", "showgamescoresimg", "doneimg", "button1pos",
                            "button2pos", "level", "levelpos", "levels", "levelspos", "ranks", "rankspos",
                            "scorespos5", "scorespos", "verticalspacing5", "verticalspacing", "positionwidth",
                            "namewidth", "scorewidth", "nameoffset", "scoreoffset"}) {
        keys.emplace_back("highscores", key);
    }
    for (const char* key : {"level", "explorer", "adventurer", "excavator", "surveyor", "researcher", "highgame",
                            "first", "second", "third", "th", "highlevel", "yourhighest", "highest", "achievedby",
                            "empty"}) {
        keys.emplace_back("text", key);
    }
    keys.emplace_back("game", "dialogfadetime");
    keys.emplace_back("game", "dialogshadow");
    for (const auto& [section, key] : keys) {
        EXPECT_FALSE(text.Get(section, key).empty()) << section << " " << key;
    }
    EXPECT_TRUE(text.problems.empty()) << text.problems.front();
}
