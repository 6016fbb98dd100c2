/*
 * Loads the in-game menu's layout through ConfigFileMenuDialog and checks the result against the
 * geometry the menu needs. The reader first parses the file, LoadPictures then brings in the
 * images, and the checks go from the frame pieces to the buttons, the animation strip and its
 * sound. The debug log is searched last, so that it covers all the loads before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataSetSupport.h"
#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "game/board/OrvanConfigFile.h"
#include "tests/support/TestSupport.h"

namespace {

using MenuLayout = data_testing::ShippedConfig;

// The in-game menu's layout through its own reader: every piece, strip and sound it names
// loads, and the pieces and the button column fit one another.
TEST_F(MenuLayout, LoadsEveryPieceButtonAndSound)
{
    ConfigFileMenuDialog layout("cfg/menudialog.cfg", false);
    layout.LoadPictures();
    Image* pieces[] = {layout._imgTop, layout._imgMid, layout._imgBottom};
    for (Image* piece : pieces) {
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetW(), layout._imgTop->GetW());
    }
    EXPECT_GT(layout._imgMid->GetH(), 0);

    std::vector<int> ids;
    for (ConfigButtonRecord* record : layout._buttons) {
        ids.push_back(record->id);
        // A button image holds four frames side by side: a strip 400 wide gives buttons of 100,
        // which must fit the width of the top piece.
        EXPECT_EQ(record->image->GetW() % 4, 0) << record->id;
        EXPECT_LE(record->image->GetW() / 4, layout._imgTop->GetW()) << record->id;
        EXPECT_EQ(record->esc, record->id == 7) << record->id;
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    ASSERT_NE(layout._animImage, nullptr);
    // Stops the test on a bad count, as the next lines divide by it.
    ASSERT_GT(layout._animFrames, 1);
    EXPECT_EQ(layout._animImage->GetW() % layout._animFrames, 0);
    EXPECT_EQ(layout._animImage->GetW() / layout._animFrames, layout._animImage->GetH());
    EXPECT_GT(layout._fadeTime, 0);
    EXPECT_EQ(layout._orientation, 1);
    Sound::Init(layout._animSound);
    EXPECT_NE(Sound::Play(layout._animSound, 0), -1) << layout._animSound;
    Channel::StopAll();
    EXPECT_FALSE(testing_support::DebugLogContains("not loaded"));
}

} // namespace
