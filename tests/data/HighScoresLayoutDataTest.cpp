#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/shell/ConfigFileHighScores.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/TestSupport.h"

using data_testing::ConfigText;
using data_testing::FileWidth;
using data_testing::ReadConfig;
using data_testing::ScoreScreenStrips;
using data_testing::Strip;

namespace {

using HighScoresLayoutData = data_testing::ShippedConfig;

const char* const kLayout = "cfg/dhighscores.cfg";

bool Given(const std::string& text) { return !text.empty() && text != "0"; }

std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"ERROR", "WARNING"});
}

TEST_F(HighScoresLayoutData, EveryImageFontAndTextLoadsInWholeFrames)
{
    ConfigFileHighScores c(kLayout, nullptr, false);
    std::vector<Strip> strips =
        ScoreScreenStrips(c, ConfigFile::ToInt(c.Value("replay", "skullframes", 1.0)));
    strips.push_back({"background img", c.GetBackground().GetImage(), 1});
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.what);
        ASSERT_NE(strip.image, nullptr);
        ASSERT_NE(strip.image->GetCanvas(), nullptr);
        ASSERT_NE(strip.image->GetCanvas()->GetSurface(), nullptr) << "the file did not load";
        EXPECT_EQ(FileWidth(strip.image) % strip.frames, 0) << FileWidth(strip.image) << " wide, " << strip.frames;
    }
    // The screens centre the caption on the width of the back they stand on.
    EXPECT_EQ(FileWidth(c.GetBackground().GetImage()), FileWidth(c._replayImage));
    EXPECT_TRUE(c._replaySliderKnobImage->GetCanvas()->GetSurface()->flags & SDL_SRCCOLORKEY);

    for (Font* font : {c._replayFont1, c._replayFont2, c.GetFont()}) {
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsOpen());
        EXPECT_GT(font->GetH(), 10);
    }
    for (const std::string& text :
         {c._replayTitleText, c._textLevel, c._textExplorer, c._textAdventurer, c._textExcavator, c._textSurveyor,
          c._textResearcher, c._textHighGame, c._textFirst, c._textSecond, c._textThird, c._textTh,
          c._textHighLevel, c._textYourHighest, c._textHighest, c._textAchievedBy, c._textEmpty}) {
        EXPECT_TRUE(Given(text)) << text;
    }
    // The screens write "label: value"; a label of its own colon would show two.
    for (const std::string& label : {c._textYourHighest, c._textHighest, c._textAchievedBy}) {
        EXPECT_NE(label.back(), ':') << label;
    }
    EXPECT_GT(c._dialogFadeTime, 0);
    EXPECT_GT(c._highScoresVerticalSpacing5, 0);
    EXPECT_GT(c._highScoresVerticalSpacing, 0);
    EXPECT_GT(c._highScoresNameWidth, 0);
    EXPECT_GT(c._replayRadioSpacing, 0);
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// The engine's screens look as the game's own: every key they share has the game's value.
TEST_F(HighScoresLayoutData, TheScreensShareTheGamesLook)
{
    const ConfigText layout = ReadConfig(kLayout);
    const ConfigText game = ReadConfig("cfg/orvan.cfg");
    EXPECT_TRUE(layout.problems.empty()) << layout.problems.front();
    for (const char* section : {"game", "replay", "highscores", "text"}) {
        ASSERT_TRUE(layout.sections.count(section)) << section;
        for (const auto& [key, value] : layout.sections.at(section)) {
            EXPECT_EQ(value, game.Get(section, key)) << section << "/" << key;
        }
    }
    EXPECT_EQ(layout.Get("background", "img"), game.Get("replay", "img"));
    EXPECT_EQ(layout.Get("background", "shadow"), game.Get("game", "dialogshadow"));
}

} // namespace
