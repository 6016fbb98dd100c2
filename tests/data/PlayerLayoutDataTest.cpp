/*
 * Loads the layouts for choosing, entering and deleting a player through their three readers, one
 * after the other in a single test. For each it checks that the images and fonts are there and
 * that the texts are not blank. The dialogs share one debug log, so the single search at the end
 * answers for all three.
 */
#include <gtest/gtest.h>

#include "DataSetSupport.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/TestSupport.h"

namespace {

using PlayerLayouts = data_testing::ShippedConfig;

// Rejects "0" as well as the empty string, so a text that reads "0" fails the checks below.
bool Given(const std::string& text) { return !text.empty() && text != "0"; }

// The three player dialogs' layouts through their own readers: every image and font they name
// loads and every text they show is there.
TEST_F(PlayerLayouts, LoadEveryImageFontAndText)
{
    ConfigFilePlayAsDialog playAs("cfg/dplayas.cfg", nullptr, false);
    for (Image* image : {playAs._okImage, playAs._cancelImage, playAs._deleteImage, playAs._upImage,
                         playAs._downImage, playAs.GetBackground().GetImage()}) {
        // A missing image ends the whole test here, since the strip check after the loop uses
        // _okImage without asking again.
        ASSERT_NE(image, nullptr);
    }
    EXPECT_EQ(playAs._okImage->GetW() % 4, 0);
    EXPECT_NE(playAs._listFont, nullptr);
    EXPECT_GT(playAs._listDim.h, 0);
    EXPECT_TRUE(Given(playAs._welcome));
    EXPECT_TRUE(Given(playAs._newPlayer));

    ConfigFileEnterNameDialog enterName("cfg/dentername.cfg", nullptr, false);
    for (Image* image : {enterName._okImage, enterName._cancelImage, enterName.GetBackground().GetImage()}) {
        ASSERT_NE(image, nullptr);
    }
    for (Font* font : {enterName._bodyFont, enterName._inputFont, enterName._infoFont}) {
        EXPECT_NE(font, nullptr);
    }
    // A name must be allowed more than one character.
    EXPECT_GT(enterName._limit, 1);
    for (const std::string& text : {enterName._bodyText, enterName._enter1, enterName._enter2,
                                    enterName._cannotBeEmpty, enterName._alreadyInUse, enterName._badName}) {
        // The text printed on failure is the rejected one, so it shows whether it was empty or
        // "0", though not which member held it.
        EXPECT_TRUE(Given(text)) << text;
    }

    ConfigFileDeleteNameDialog deleteName("cfg/ddelname.cfg", nullptr, false);
    EXPECT_NE(deleteName._yesButton.GetImage(), nullptr);
    EXPECT_NE(deleteName._noButton.GetImage(), nullptr);
    EXPECT_NE(deleteName.GetBackground().GetImage(), nullptr);
    EXPECT_NE(deleteName._deleteText.GetFont(), nullptr);
    EXPECT_TRUE(Given(deleteName._deleteText.GetText()));
    EXPECT_FALSE(testing_support::DebugLogContains("not loaded"));
}

} // namespace
