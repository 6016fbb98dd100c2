/*
 * Checks the statue and its glowing eyes in the shipped configuration, level by level: the
 * settings and eye sequences, then the statue pieces of the rounds, then the strip of eye frames.
 * Pictures go through ImageResource and Image for loading and placement, and through LoadedImage
 * where single pixels matter. A pixel shows something when it differs from the key colour, and
 * growth, brightness and fit are all judged by that. The first test bounds the sequence digits by
 * the frame count, and the last one proves that the strip really divides into that many frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"

using data_testing::At;
using data_testing::Box;
using data_testing::HudBoxes;
using data_testing::LevelHudBoxes;
using data_testing::Placed;
using data_testing::LoadedImage;
using data_testing::SameColour;

namespace {

using StatueData = data_testing::ShippedConfig;

// The colour that stands for empty. The tests also demand it at pixel 0,0 of the pieces and
// strips, because a picture is keyed on its top-left pixel.
const SDL_Color Key{255, 0, 255, 0};

// Which pixels of a keyed picture show something.
std::vector<bool> Covered(const LoadedImage& picture)
{
    // The result runs row by row, so in a picture 10 wide the pixel at x 3, y 2 is entry 23. Two
    // results can be compared entry by entry only when their pictures have the same width. The
    // picture must have loaded.
    const int w = picture.surface()->w;
    const int h = picture.surface()->h;
    std::vector<bool> out(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y * w + x)] = !SameColour(picture.Pixel(x, y), Key);
    return out;
}

// What the round screen shows besides the statue, wherever it is on the screen.
std::vector<Placed> HudAndBoards(OrvanConfigFile& c)
{
    // Takes in the boards of all levels, not just the one under test, so a statue has to keep
    // clear of boards it never shares the screen with.
    std::vector<Placed> out = HudBoxes(c);
    for (const Placed& member : LevelHudBoxes(c))
        out.push_back(member);
    for (const LevelInfo* level : c._levels)
        for (const RoundInfo* round : level->_rounds) {
            std::unique_ptr<Canvas> picture(Canvas::LoadImg(round->_imageName));
            EXPECT_TRUE(picture && picture->GetSurface()) << round->_imageName;
            if (picture)
                out.push_back({"board " + data_testing::ShippedConfig::Where(*round),
                               Box{round->_offset.x, round->_offset.y, picture->GetW(), picture->GetH()}});
        }
    return out;
}

// The sequences the eyes may play on a level: on the last level one for each cycle.
std::vector<std::string> Sequences(const LevelInfo& level)
{
    // Only the level numbered MaxLevels has its second to fifth sequences checked; on the others
    // those keys are left out.
    if (level._number != OrvanConfigFile::MaxLevels)
        return {level._statueEyesSequence1};
    return {level._statueEyesSequence1, level._statueEyesSequence2, level._statueEyesSequence3,
            level._statueEyesSequence4, level._statueEyesSequence5};
}

} // namespace

TEST_F(StatueData, EveryLevelGivesItsStatueAndEyesTheirKeys)
{
    ASSERT_EQ(Levels().size(), 5u);
    for (const LevelInfo* level : Levels()) {
        SCOPED_TRACE("level " + std::to_string(level->_number));
        EXPECT_NE(level->_statueEyesImageName, "0");
        EXPECT_GE(level->_statueEyesFrames, 2);
        // A sequence is a string of single digits, so 0 to 9 is all it can name and ten frames is
        // the ceiling.
        EXPECT_LE(level->_statueEyesFrames, 10) << "a digit of the sequence names a frame";
        EXPECT_GE(level->_statueEyesAnimSpeed, 20);
        // Frame 0 is the unlit one, so the sound has to sit on a later frame that exists.
        EXPECT_GT(level->_statueEyesSoundFrame, 0);
        EXPECT_LT(level->_statueEyesSoundFrame, level->_statueEyesFrames);
        EXPECT_GT(level->_statueAlpha, 0);
        EXPECT_LE(level->_statueAlpha, 255);
        EXPECT_GE(level->_statuePlayingAlphaStart, 0);
        // Together these keep 0 <= start < end <= statue alpha <= 255.
        EXPECT_LT(level->_statuePlayingAlphaStart, level->_statuePlayingAlphaEnd);
        EXPECT_LE(level->_statuePlayingAlphaEnd, level->_statueAlpha) << "the glow stays fainter than the reward";
        for (const std::string& sequence : Sequences(*level)) {
            SCOPED_TRACE(sequence);
            EXPECT_NE(sequence, "0");
            EXPECT_GE(sequence.size(), 8u);
            // Turns the frame number into its digit, 4 into '4', and looks for it in the sequence.
            // This works for one digit only, which the ceiling of ten frames ensures.
            EXPECT_NE(sequence.find(static_cast<char>('0' + level->_statueEyesSoundFrame)), std::string::npos)
                << "the win sound never rings";
            for (char ch : sequence) {
                // Stops at a character that is no digit, since the subtraction below would not
                // give a frame number for it. With 6 frames, '5' passes and '6' fails.
                ASSERT_TRUE(ch >= '0' && ch <= '9');
                EXPECT_LT(ch - '0', level->_statueEyesFrames);
            }
        }
        if (level->_number == 3) {
            EXPECT_NE(level->_statueEyesSequence1.find('5'), std::string::npos) << "the ember eyes crackle at 5";
        }
        for (const RoundInfo* round : level->_rounds)
            EXPECT_NE(round->_statueImageName, "0") << data_testing::ShippedConfig::Where(*round);
    }
}

TEST_F(StatueData, EveryPieceLoadsAndTheStatueGrowsRoundByRoundClearOfTheBoardsAndTheHud)
{
    const Box screen{0, 0, 800, 600};
    // Gathered once, since the boxes do not depend on the level being looked at.
    const std::vector<Placed> others = HudAndBoards(Config());
    for (const LevelInfo* level : Levels()) {
        SCOPED_TRACE("level " + std::to_string(level->_number));
        // Reset for each level, so a statue is compared with its own earlier rounds and not with
        // the previous level's.
        std::vector<bool> before;
        int coveredBefore = 0;
        Box first{0, 0, 0, 0};
        for (const RoundInfo* round : level->_rounds) {
            SCOPED_TRACE(round->_statueImageName);
            // As the game script loads a piece.
            ImageResource* grid = new ImageResource(round->_statueImageName, 1, 1, nullptr);
            // The grid is made with new and this test does not delete it; this call leaves its
            // release to the Image built on it.
            grid->AllowImageDelete(true);
            Image piece(grid, 0, 0);
            ASSERT_TRUE(grid->GetSurface()) << "does not load";
            const Box box = At(&piece, level->_statuePos);
            // The first round's box sets the size that the level's later pieces must match.
            if (round == level->_rounds.front())
                first = box;
            EXPECT_EQ(box.w, first.w) << "the pieces are pictures of one statue";
            EXPECT_EQ(box.h, first.h);
            EXPECT_TRUE(box.Inside(screen)) << box;
            for (const auto& [what, other] : others)
                EXPECT_FALSE(box.Overlaps(other)) << "the statue " << box << " covers the " << what << " " << other;

            const LoadedImage picture(round->_statueImageName);
            ASSERT_TRUE(picture);
            EXPECT_TRUE(SameColour(picture.Pixel(0, 0), Key)) << "keyed on its top-left pixel";
            const std::vector<bool> covered = Covered(picture);
            int count = 0;
            for (size_t i = 0; i < covered.size(); ++i) {
                count += covered[i];
                // Nothing to compare in the first round. Later, entry i is the same spot in both
                // pictures because the pieces share one size.
                if (!before.empty() && before[i]) {
                    ASSERT_TRUE(covered[i]) << "the piece loses pixel " << i << " of the rounds before it";
                }
            }
            // With the pixel check above, each piece must hold all of the one before and more: 500
            // pixels followed by the same 500 fails. The first piece is measured against 0, so it
            // cannot be blank.
            EXPECT_GT(count, coveredBefore) << "the round adds nothing to the statue";
            before = covered;
            coveredBefore = count;
        }
    }
}

TEST_F(StatueData, TheEyesAreAStripOfTheirFramesLyingOnTheCompletedStatuesHead)
{
    for (const LevelInfo* level : Levels()) {
        SCOPED_TRACE("level " + std::to_string(level->_number));
        const int frames = level->_statueEyesFrames;
        // The frame count is a divisor further down, so zero has to stop the test here.
        ASSERT_GT(frames, 0);
        // As the game script cuts the eyes.
        ImageResource* grid = new ImageResource(level->_statueEyesImageName, frames, 1, nullptr);
        grid->AllowImageDelete(true);
        Image eyes(grid, 0, 0);
        ASSERT_TRUE(grid->GetSurface()) << level->_statueEyesImageName << " does not load";
        EXPECT_EQ(grid->GetSurface()->w % frames, 0) << "not whole frames";
        EXPECT_EQ(eyes.GetNumFrames(), frames);

        const LoadedImage strip(level->_statueEyesImageName);
        ASSERT_TRUE(strip);
        EXPECT_TRUE(SameColour(strip.Pixel(0, 0), Key));
        // Width of one frame: a strip 240 wide with 6 frames gives 40, and frame 2 then starts at
        // x 80.
        const int w = strip.surface()->w / frames;
        const int h = strip.surface()->h;
        // Frame 0 is never shown lit; every other frame lights more than the one before.
        int lit = 0;
        for (int f = 0; f < frames; ++f) {
            int count = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    count += !SameColour(strip.Pixel(f * w + x, y), Key);
            // Frame 0 must be blank, which leaves lit at 0, so frame 1 needs at least one lit
            // pixel and each later frame more than its neighbour on the left.
            if (f == 0)
                EXPECT_EQ(count, 0);
            else
                EXPECT_GT(count, lit) << "frame " << f;
            lit = count;
        }

        // The last round's piece is the completed statue, since the pieces only grow.
        const RoundInfo* last = level->_rounds.back();
        const LoadedImage statue(last->_statueImageName);
        ASSERT_TRUE(statue);
        const Box whole{level->_statuePos.x, level->_statuePos.y, statue.surface()->w, statue.surface()->h};
        const Box box{level->_statueEyesPos.x, level->_statueEyesPos.y, w, h};
        EXPECT_TRUE(box.Inside(whole)) << "the eyes " << box << " stand off the statue " << whole;
        // The eyes themselves, as the first lit frame shows them, lie on the completed statue; the
        // brighter frames' glow may spill past its head.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!SameColour(strip.Pixel(w + x, y), Key)) {
                    // Moves an eye pixel from the strip to the statue's own coordinates by way of
                    // the screen. With the statue at 300,200 and the eyes at 330,220, eye pixel
                    // 5,4 falls on statue pixel 35,24.
                    ASSERT_FALSE(SameColour(statue.Pixel(box.x - whole.x + x, box.y - whole.y + y), Key))
                        << "an eye glows beside the statue at " << x << "," << y;
                }
    }
}
