/*
 * Checks the shipped screens by arithmetic on their layout. The config reader supplies images,
 * fonts and positions, small helpers turn these into rectangles, and the tests ask whether each
 * rectangle lies inside the screen or its dialog and whether neighbours stay apart. Strips are
 * measured by the width of their file and divided by the number of frames they are cut into, so
 * the whole-frame test underpins the layout tests that use a single frame's size. Where only the
 * look of a picture can settle a question, as for the lives digits and the cursors, its pixels are
 * read. The splash test stands apart: it copies the data set itself and reads its own config file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataSetSupport.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"
#include "tests/support/TestSupport.h"

using data_testing::At;
using data_testing::Box;
using data_testing::FileWidth;
using data_testing::HudBoxes;
using data_testing::LevelHudBoxes;
using data_testing::LoadedImage;
using data_testing::Placed;
using data_testing::ScoreScreenStrips;
using data_testing::ShippedConfig;
using data_testing::Strip;

namespace {

using ScreenData = ShippedConfig;

// Screen size in pixels; full-screen pictures must match it exactly and boxes are tested against
// it.
const int kScreenW = 800;
const int kScreenH = 600;

const Box kScreen{0, 0, kScreenW, kScreenH};

// Takes the height from the surface behind the image's resource and falls back to the image's own
// height where there is no resource or no surface. The image itself must not be null.
int FileHeight(Image* image)
{
    ImageResource* grid = image->GetResource();
    return grid && grid->GetSurface() ? grid->GetSurface()->h : image->GetH();
}

// One frame of an image that its user cuts into frames of one row, placed at p.
Box FrameAt(Image* image, const Point& p, int frames)
{
    // The division drops any remainder: a strip 402 wide in 4 frames counts as 100 per frame. The
    // whole-frame test reports such a strip, so the sizes here can be relied on only while that
    // test passes.
    return Box{p.x, p.y, FileWidth(image) / frames, FileHeight(image)};
}

// Used where the config gives a part's place relative to something else, such as a picture within
// a score row.
Point Plus(const Point& a, const Point& b) { return Point(a.x + b.x, a.y + b.y); }

// Hands back the lines themselves instead of a yes or no, so that a failing test can print the
// first one.
std::vector<std::string> Complaints()
{
    return testing_support::DebugLogLinesWith({"ERROR", "WARNING"});
}

// Every image of the round screen and the dialogs, with the frames the game cuts it into.
std::vector<Strip> ScreenImages(OrvanConfigFile& c, int skullFrames)
{
    std::vector<Strip> out = ScoreScreenStrips(c, skullFrames);
    // The number is how many frames lie side by side in the file, with 1 for a plain picture. The
    // text only labels a failure. Frame counts repeated in the layout tests, such as 180 for the
    // path strip, have to agree with the ones here.
    const std::vector<Strip> others = {
        {"bigtext imgnums", c._bigTextDigitsImage, 10},
        {"overlays top", c._overlayTopImage, 1},
        {"overlays left", c._overlayLeftImage, 1},
        {"overlays bottom", c._overlayBottomImage, 1},
        {"overlays right", c._overlayRightImage, 1},
        {"overlays logo", c._logoImage, 1},
        {"lives img", c._livesImage, 2},
        {"lives imgnums", c._livesDigitsImage, OrvanConfigFile::LivesDigitFrames},
        {"endround img", c._endRoundImage, 1},
        {"endround img1", c._endRoundImage1, 1},
        {"endround img2", c._endRoundImage2, 1},
        {"endround imgtryagain", c._endRoundTryAgainImage, 1},
        {"endround button1img", c._endRoundButton1Image, 4},
        {"endround button2img", c._endRoundButton2Image, 4},
        {"endround arrowsimg", c._endRoundArrowsImage, 5},
        {"endround ximg", c._endRoundXImage, 5},
        {"endround rankimg", c._endRoundRankImage, 5},
        {"endround pathimg", c._endRoundPathImage, 180},
        {"instruct img", c._instructImage, 1},
        {"instruct instructimg", c._instructInstructImage, 1},
        {"instruct buttonimg", c._instructButtonImage, 4},
        {"hints balloon", c._hintBalloonImage, 1},
        {"hints donesmall", c._hintDoneImage, 4},
    };
    out.insert(out.end(), others.begin(), others.end());
    for (int n = 1; n <= 6; ++n)
        out.push_back({"bigtext img", c._bigTextImages[n], 1});
    // These arrays are used from index 1, and the layout tests index the timer pictures by level
    // number, so there is one set for each of the levels 1 to 5.
    for (int n = 1; n <= 5; ++n) {
        out.push_back({"timer img", c._timerImages[n], 3});
        out.push_back({"timer imgtongue", c._timerTongueImages[n], 1});
        out.push_back({"timer imgeye", c._timerEyeImages[n], 1});
        out.push_back({"menubutton img", c._menuButtonImages[n], 4});
    }
    for (int n = 1; n <= 8; ++n)
        out.push_back({"hints hint", c._hintImages[n], 1});
    return out;
}

// The skull's frame count comes from the config instead of being fixed here, so the strip check
// and the dialog checks both cut the skull by the same number.
int SkullFrames(OrvanConfigFile& c) { return ConfigFile::ToInt(c.Value("replay", "skullframes", 0.0)); }

// Where a board's picture stands on the screen.
Box PictureBox(const RoundInfo& round)
{
    // The picture is loaded only to be measured and is released on return. One that cannot be
    // loaded yields a box of zero width and height at the board's position.
    std::unique_ptr<Canvas> picture(Canvas::LoadImg(round._imageName));
    return Box{round._offset.x, round._offset.y, picture ? picture->GetW() : 0, picture ? picture->GetH() : 0};
}

} // namespace

TEST_F(ScreenData, EveryImageAndFontOfTheScreensLoadsInWholeFrames)
{
    OrvanConfigFile& c = Config();
    const int skullFrames = SkullFrames(c);
    // The count is also the divisor for the skull strip in the loop below.
    EXPECT_GE(skullFrames, 4) << "the skull should animate";
    for (const Strip& used : ScreenImages(c, skullFrames)) {
        SCOPED_TRACE(used.what);
        // The three assertions run from the outside in, as each pointer is followed by the next
        // line and by the width check after them.
        ASSERT_NE(used.image, nullptr);
        ASSERT_NE(used.image->GetCanvas(), nullptr);
        ASSERT_NE(used.image->GetCanvas()->GetSurface(), nullptr) << "the file did not load";
        // A strip 400 wide in 4 frames leaves 0 and passes; 402 leaves 2 and fails.
        EXPECT_EQ(FileWidth(used.image) % used.frames, 0) << FileWidth(used.image) << " wide, " << used.frames << " frames";
    }
    // The reader cuts these itself.
    for (int n = 1; n <= 5; ++n) {
        // Once the image is cut, its width is that of one frame: a file 120 wide in 3 frames must
        // report 40. An image left uncut would report 120 and fail.
        EXPECT_EQ(c._timerImages[n]->GetW() * 3, FileWidth(c._timerImages[n]));
        EXPECT_EQ(c._menuButtonImages[n]->GetW() * 4, FileWidth(c._menuButtonImages[n]));
    }
    EXPECT_EQ(c._bigTextDigitsImage->GetW() * 10, FileWidth(c._bigTextDigitsImage));
    for (Font* font : {c._scoreFont, c._replayFont1, c._replayFont2, c._endRoundFont1, c._endRoundFont2,
                       c._endRoundStoryFont, c._instructFont}) {
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsOpen());
        EXPECT_GT(font->GetH(), 10);
    }
    // Gathered after all images and fonts have been visited, so a complaint logged on the way is
    // included.
    const std::vector<std::string> complaints = Complaints();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(ScreenData, TheLivesDisplayHasAFrameForEveryCountFromNoneToTwentyOne)
{
    Image* digits = Config()._livesDigitsImage;
    ASSERT_NE(digits, nullptr);
    // Counts 0 to 21 make 22 frames, the number the mask loop below is built on.
    ASSERT_EQ(digits->GetResource()->GetColumns(), 22);
    // The file is loaded a second time on its own, because the comparison needs its raw pixels.
    const LoadedImage strip(Config().Value("lives", "imgnums", ""));
    ASSERT_TRUE(strip);
    // The masks are built from alpha alone; without an alpha channel they would say nothing about
    // the shape of a digit.
    ASSERT_TRUE(strip.HasAlphaChannel());
    const int w = strip.surface()->w / 22;
    const int h = strip.surface()->h;
    std::vector<std::vector<bool>> masks;
    for (int f = 0; f < 22; ++f) {
        // One flag per pixel, stored row by row: in a frame 20 wide, x 5 on row 2 is entry 45.
        std::vector<bool> mask(w * h);
        // The unused member of the colour carries the alpha, and a pixel counts as drawn above
        // 128. Frame f starts f * w pixels into the strip, so with w at 20, x 5 of frame 3 is read
        // from column 65.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mask[y * w + x] = strip.Pixel(f * w + x, y).unused > 128;
        // Frames are compared as outlines, each pair once. Two digits that differed in colour but
        // not in shape would count as the same.
        masks.push_back(mask);
    }
    for (int a = 0; a < 22; ++a)
        for (int b = a + 1; b < 22; ++b)
            EXPECT_NE(masks[a], masks[b]) << "frames " << a << " and " << b << " look the same";
    // The icon has its own look in replays.
    EXPECT_EQ(Config()._livesImage->GetResource()->GetColumns(), 2);
}

TEST_F(ScreenData, TextsPicturesMusicAndSoundsTheScreensNameAreThere)
{
    OrvanConfigFile& c = Config();
    const std::vector<std::string> texts = {
        c._textLevel,       c._textExplorer,    c._textAdventurer, c._textExcavator,  c._textSurveyor,  c._textResearcher,
        c._textPoints,      c._textHighGame,    c._textFirst,      c._textSecond,     c._textThird,     c._textTh,
        c._textHighLevel,   c._textYourHighest, c._textHighest,    c._textAchievedBy, c._textSkip1,     c._textScore,
        c._textSkip2,       c._textSkip3,       c._textAccept,     c._textEnterReplay, c._textReplay1,  c._textReplay2,
        c._textReplay3,     c._textReplay4,     c._textContinue,   c._textReturn,     c._textAutosave,  c._textReturn1,
        c._textReturn2,     c._textReturn3,     c._textReturn4,    c._textReturn5,    c._textReturn6,   c._textRestart,
        c._textEndGame1,    c._textEndGame2,    c._textEndGame3,   c._textEndGame4,   c._textAlsoLose,  c._textEmpty,
        c._replayTitleText,
    };
    // A text of 0 is refused as well as an empty one.
    for (const std::string& text : texts) {
        EXPECT_NE(text, "0");
        EXPECT_FALSE(text.empty());
    }
    // The rank titles, each beside the longest caption, fit the end-of-round dialog's title line.
    const int width = c._endRoundImage->GetW();
    // The widest line is caption, a gap of 10, then the rank title. In a dialog 500 wide these
    // three together may take 460, as 40 is kept free.
    const int caption = c._endRoundFont1->TextDim(c._textLevel + " 5-10").w;
    for (const std::string& rank : {c._textExplorer, c._textAdventurer, c._textExcavator, c._textSurveyor, c._textResearcher})
        EXPECT_LE(caption + 10 + c._endRoundFont2->TextDim(rank).w, width - 40) << rank;

    // The config holds these pictures by file name only, so each is loaded here to prove that the
    // name leads to a real image.
    for (const std::string& name : {c._between0ImageName, c._betweenBackImageName, c._againImageName, c._menuImageName,
                                    c._continueImageName, c._startImageName, c._endImageName}) {
        std::unique_ptr<Canvas> picture(Canvas::LoadImg(name));
        EXPECT_TRUE(picture && picture->GetSurface()) << name;
    }
    // These two have to cover the screen exactly; a picture of any other size fails, larger ones
    // included.
    for (const std::string& name : {c._between0ImageName, c._betweenBackImageName}) {
        std::unique_ptr<Canvas> picture(Canvas::LoadImg(name));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->GetW(), kScreenW) << name;
        EXPECT_EQ(picture->GetH(), kScreenH) << name;
    }
    std::unique_ptr<Music> music(Music::LoadMusic(c._endRoundMusicFile));
    EXPECT_TRUE(music && music->IsValid()) << c._endRoundMusicFile;
    std::set<std::string> sounds;
    // A key may carry the prefix DELAY_, which is cut off: DELAY_boom is entered as boom. The set
    // keeps one entry if both forms of a name occur.
    for (const std::string& key : c.GetKeysInSection("sounds"))
        sounds.insert(key.rfind("DELAY_", 0) == 0 ? key.substr(6) : key);
    // The skull may be silent, written as none; otherwise its sound must be one of the names
    // collected above.
    EXPECT_TRUE(c._replaySkullSound == "none" || sounds.count(c._replaySkullSound)) << c._replaySkullSound;
    const std::vector<std::string> complaints = Complaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(ScreenData, TheRoundScreenLeavesEveryBoardClearAndStaysOnTheScreen)
{
    OrvanConfigFile& c = Config();
    std::vector<Box> pictures;
    for (const LevelInfo* level : c._levels)
        for (const RoundInfo* round : level->_rounds)
            pictures.push_back(PictureBox(*round));
    // Fixes the number of boards before the overlap checks, which would pass without testing
    // anything if the list were empty.
    ASSERT_EQ(pictures.size(), 36u);

    const int scoreH = c._scoreFont->GetH();
    std::vector<Placed> hud = HudBoxes(c);
    std::vector<Placed> perLevel = LevelHudBoxes(c);
    for (const std::vector<Placed>* members : {&hud, &perLevel})
        for (const Placed& member : *members) {
            EXPECT_TRUE(member.box.Inside(kScreen)) << member.what << " " << member.box;
            for (const Box& picture : pictures)
                EXPECT_FALSE(member.box.Overlaps(picture)) << member.what << " " << member.box << " covers the board " << picture;
        }
    // The HUD's members do not cover each other; the frame's pieces meet edge to edge and the
    // logo sits on its top rail.
    hud.push_back(perLevel[0]);
    // The per-level boxes join the list only now, after the loop above has held both lists against
    // the boards; added earlier, they would be tested there twice.
    hud.push_back(perLevel[1]);
    // Each pair is looked at once, with a before b. The exception for the logo therefore depends
    // on the order of the list: the top overlay has to come before the logo, or their intended
    // overlap would be reported.
    for (size_t a = 0; a < hud.size(); ++a)
        for (size_t b = a + 1; b < hud.size(); ++b)
            if (!(hud[a].what == "overlay top" && hud[b].what == "logo")) {
                EXPECT_FALSE(hud[a].box.Overlaps(hud[b].box)) << hud[a].what << " " << hud[a].box << " and " << hud[b].what
                                                              << " " << hud[b].box;
            }

    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Box gauge = At(c._timerImages[level], c._timerPos);
        // The full tongue and the eye are drawn clipped to the gauge: they must lie inside it.
        const Point tongue = Plus(c._timerPos, c._timerBarOffset);
        // The tongue's place is an offset from the gauge, so the gauge's position is added first.
        // The eye further down is given directly in screen coordinates.
        EXPECT_TRUE(At(c._timerTongueImages[level], tongue).Inside(gauge));
        // At least one pixel of tongue per tick: 200 ticks need a tongue 200 wide or more.
        EXPECT_GE(c._timerTongueImages[level]->GetW(), c._timerTicks) << "the tongue must be as long as the gauge";
        EXPECT_TRUE(At(c._timerEyeImages[level], c._timerEyePos).Inside(gauge));
    }
    EXPECT_GE(c._timerTicks, 60);
    // Each unit of the gauge stands for a whole number of milliseconds of every round, the
    // shortest being a round of the first cycle, which adds no time.
    const int ticks = std::max(c._timerTicks, 1);
    // A round time of 60 is 60000 milliseconds, which on a gauge of 240 ticks makes 250 for each.
    // The divisor was raised to at least 1, so a tick count of 0 fails the check above without a
    // division by zero here.
    for (const LevelInfo* level : c._levels)
        for (const RoundInfo* round : level->_rounds)
            EXPECT_GE(round->_time * 1000 / ticks, 1) << ShippedConfig::Where(*round);

    // The banners stand over the middle of the boards; the bonus counter and its digits on screen.
    int left = kScreenW, right = 0, top = kScreenH, bottom = 0;
    // The limits start reversed, left at the screen's right edge and right at 0, so the first
    // board replaces them and the result is the smallest rectangle around all boards.
    for (const Box& p : pictures) {
        left = std::min(left, p.x);
        right = std::max(right, p.x + p.w);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.h);
    }
    // Picture 4 is left out because it belongs to the bonus counter and has its own position,
    // tested below.
    for (int n : {1, 2, 3, 5, 6}) {
        const Box banner = At(c._bigTextImages[n], Point(c._bigTextCenterPos.x + c._bigTextOffsets[1], c._bigTextCenterPos.y));
        EXPECT_TRUE(banner.Inside(kScreen)) << n;
        // Boards reaching from x 200 to 760 have their middle at 480, so the banner's middle may
        // lie from 476 to 484.
        EXPECT_NEAR(banner.x + banner.w / 2, (left + right) / 2, 4) << n;
        EXPECT_NEAR(banner.y + banner.h / 2, (top + bottom) / 2, 4) << n;
    }
    // The banner boxes above use the pictures' plain sizes, which match what is shown only at a
    // scale of 1.
    EXPECT_DOUBLE_EQ(c._bigTextScale, 1.0);
    EXPECT_TRUE(At(c._bigTextImages[4], c._bonusPos).Inside(kScreen));
    const Box score{c._scorePos.x, c._scorePos.y, c._scoreWidth, scoreH};
    for (int i = 0; i < 4; ++i) {
        const Box digit = At(c._bigTextDigitsImage, Point(c._bonusDigitsPos.x + i * c._bonusDigitsOffsetPos.x,
                                                          c._bonusDigitsPos.y + i * c._bonusDigitsOffsetPos.y));
        EXPECT_TRUE(digit.Inside(kScreen)) << i;
        // The collected digits fall by (36 - 24 i, 213 + 6 i) and should land on the score.
        const int x = digit.x + digit.w / 2 + 36 - 24 * i;
        const int y = digit.y + digit.h / 2 + 213 + 6 * i;
        // Digit 0 moves by (36, 213) and digit 3 by (-36, 231), so the four draw together as they
        // fall. The test uses each digit's middle, and allows it to come down up to 12 pixels
        // below the score line.
        EXPECT_TRUE(x >= score.x && x < score.x + score.w && y >= score.y && y < score.y + score.h + 12)
            << "digit " << i << " lands at " << x << "," << y << ", the score is at " << score;
    }
}

// The banner and the bonus counter take every value from the shipped file, none from the
// reader's defaults, and what they show stays on the screen at every level's offset.
TEST_F(ScreenData, TheBannerAndTheBonusCounterHaveEveryKeyAndStayOnTheScreenOnEveryLevel)
{
    const data_testing::ConfigText text = data_testing::ReadConfig("cfg/orvan.cfg");
    std::vector<std::string> keys = {"pos",      "centerpos", "speed",          "delayspeed",
                                     "scale",    "imgnums",   "bonuspos",       "bonusdigitspos",
                                     "bonusdigitsoffsetpos"};
    // Adds twelve numbered keys to the nine above. All are looked up in the plain text of the
    // file, where a default cannot hide a gap.
    for (int n = 1; n <= 6; ++n) {
        keys.push_back("img" + std::to_string(n));
        keys.push_back("bigtextoffset" + std::to_string(n));
    }
    for (const std::string& key : keys)
        EXPECT_FALSE(text.Get("bigtext", key).empty()) << "bigtext " << key;
    for (const char* key : {"winbonuspoints", "winbonusincrement"})
        EXPECT_FALSE(text.Get("game", key).empty()) << "game " << key;

    OrvanConfigFile& c = Config();
    EXPECT_GE(c._bigTextSpeed, 1);
    EXPECT_GE(c._bigTextDelaySpeed, 1);
    EXPECT_GT(c._winBonusIncrement, 0);
    EXPECT_GE(c._winBonusPointsX, 0);
    // Strictly greater, so equal values fail too. With the limit below, the larger one can be at
    // most 9999.
    EXPECT_GT(c._winBonusPointsY, c._winBonusPointsX);
    EXPECT_LE(c._winBonusPointsY, 9999) << "the counter has four digits";
    EXPECT_TRUE(At(c._bigTextImages[1], c._bigTextPos).Inside(kScreen)) << "where the banner is made";

    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int offset = c._bigTextOffsets[level];
        for (int n : {1, 2, 3, 5, 6}) {
            const Box word = At(c._bigTextImages[n], Point(c._bigTextCenterPos.x + offset, c._bigTextCenterPos.y));
            // The pulse swells a tenth past the shown size, about the picture's middle.
            const double swell = c._bigTextScale + 0.1;
            // At scale 1 a word of 300 by 80 swells to 330 by 88. Adding 0.5 before the cast
            // rounds to the nearest pixel.
            const int w = static_cast<int>(word.w * swell + 0.5);
            const int h = static_cast<int>(word.h * swell + 0.5);
            // Half of the growth goes to each side: the 300 by 80 word moves 15 left and 4 up.
            const Box swollen{word.x + (word.w - w) / 2, word.y + (word.h - h) / 2, w, h};
            EXPECT_TRUE(swollen.Inside(kScreen)) << "picture " << n << " " << swollen;
        }
        const Box banner = At(c._bigTextImages[4], Point(c._bonusPos.x + offset, c._bonusPos.y));
        EXPECT_TRUE(banner.Inside(kScreen)) << banner;
        for (int i = 0; i < 4; ++i) {
            // The level's offset shifts banner and digits alike and only sideways, so it is added
            // once to each x and never to y.
            const Box digit = At(c._bigTextDigitsImage, Point(c._bonusDigitsPos.x + i * c._bonusDigitsOffsetPos.x + offset,
                                                              c._bonusDigitsPos.y + i * c._bonusDigitsOffsetPos.y));
            // Under the bonus picture: within its width, below its middle.
            EXPECT_GE(digit.x, banner.x) << "digit " << i << " " << digit << " banner " << banner;
            EXPECT_LE(digit.x + digit.w, banner.x + banner.w) << "digit " << i << " " << digit << " banner " << banner;
            EXPECT_GE(digit.y, banner.y + banner.h / 2) << "digit " << i << " " << digit << " banner " << banner;
        }
    }
}

TEST_F(ScreenData, TheDialogsStayOnTheScreenAndHoldTheirItems)
{
    OrvanConfigFile& c = Config();
    const int skullFrames = SkullFrames(c);

    const Box endRound = At(c._endRoundImage, c._endRoundDialogPos);
    EXPECT_TRUE(endRound.Inside(kScreen)) << endRound;
    // The items' positions count from the dialog's own corner, so they are tested against a box
    // that starts at 0, 0 and not against the dialog's place on the screen.
    const Box endRoundInside{0, 0, endRound.w, endRound.h};
    std::vector<std::pair<std::string, Box>> items = {
        {"img1", At(c._endRoundImage1, c._endRoundImage1Pos)},
        {"img2", At(c._endRoundImage2, c._endRoundImage2Pos)},
        {"imgtryagain", At(c._endRoundTryAgainImage, c._endRoundTryAgainPos)},
        {"button1", FrameAt(c._endRoundButton1Image, c._endRoundButton1Pos, 4)},
        {"button2", FrameAt(c._endRoundButton2Image, c._endRoundButton2Pos, 4)},
        {"arrows", FrameAt(c._endRoundArrowsImage, c._endRoundArrowsPos, 5)},
        {"x", FrameAt(c._endRoundXImage, c._endRoundXPos, 5)},
        {"story", Box{c._endRoundStoryPos.x, c._endRoundStoryPos.y, c._endRoundStoryDim.w, c._endRoundStoryDim.h}},
        {"skull", FrameAt(c._replaySkullImage, c._replaySkullPos, skullFrames)},
    };
    // Ranks stand below one another: rank 1 at the given position, rank 5 four spacings lower.
    for (int rank = 1; rank <= 5; ++rank)
        items.push_back({"rank " + std::to_string(rank),
                         FrameAt(c._endRoundRankImage,
                                 Point(c._endRoundRankPos.x, c._endRoundRankPos.y + (rank - 1) * c._endRoundRankSpace), 5)});
    // A set drops repeated positions, so its size falls below 36 as soon as two boards share one.
    std::set<std::pair<int, int>> spots;
    for (int n = 1; n <= 36; ++n) {
        items.push_back({"p" + std::to_string(n), FrameAt(c._endRoundPathImage, c._endRoundPath[n], 180)});
        spots.insert({c._endRoundPath[n].x, c._endRoundPath[n].y});
    }
    EXPECT_EQ(spots.size(), 36u) << "two boards share a place on the journey";
    for (const auto& [what, box] : items)
        EXPECT_TRUE(box.Inside(endRoundInside)) << "end of round " << what << " " << box;
    // A text line has no size in the config, so 250 pixels of width and the height of one font
    // line are reserved for each.
    for (const Point& line : {c._endRoundScorePos, c._endRoundHiScorePos, c._endRoundAchievedByPos})
        EXPECT_TRUE((Box{line.x, line.y, 250, c._endRoundFont1->GetH()}).Inside(endRoundInside));
    // Entries 3 and 4 are the two buttons by their place in the list above; an item inserted
    // before them would shift these indices.
    EXPECT_FALSE(items[3].second.Overlaps(items[4].second)) << "the two buttons overlap";

    // The replay and score dialogs are shown centred on their common background.
    const Box replay{0, 0, c._replayImage->GetW(), c._replayImage->GetH()};
    // A centred dialog stays on the screen as long as it is no larger than the screen, so its size
    // is all that needs testing. Its items are then held against a box at 0, 0.
    EXPECT_LE(replay.w, kScreenW);
    EXPECT_LE(replay.h, kScreenH);
    // The outline starts 2 pixels left of the boards picture and 4 above it. Score button 1
    // appears twice because two pictures share its place, one for each view.
    std::vector<std::pair<std::string, Box>> replayItems = {
        {"overlay", At(c._replayOverlayImage, c._replayOverlayPos)},
        {"button1a", FrameAt(c._replayButton1Image, c._replayButton1PosA, 4)},
        {"button1b", FrameAt(c._replayButton1Image, c._replayButton1PosB, 4)},
        {"button2a", FrameAt(c._replayButton2ImageA, c._replayButton2PosA, 4)},
        {"button2b", FrameAt(c._replayButton2ImageB, c._replayButton2PosB, 4)},
        {"boards", FrameAt(c._replayBoardsImage, c._replayBoardsPos, 37)},
        {"outline", FrameAt(c._replayBoardsOutlineImage, Point(c._replayBoardsPos.x - 2, c._replayBoardsPos.y - 4), 5)},
        {"slider", At(c._replaySliderImage, c._replaySliderPos)},
        {"skull", FrameAt(c._replaySkullImage, c._replaySkullPos, skullFrames)},
        {"score button 1", FrameAt(c._highScoresLevelScoresImage, c._highScoresButton1Pos, 4)},
        {"score button 1, other view", FrameAt(c._highScoresGameScoresImage, c._highScoresButton1Pos, 4)},
        {"score button 2", FrameAt(c._highScoresDoneImage, c._highScoresButton2Pos, 4)},
    };
    for (int rank = 1; rank <= 5; ++rank)
        replayItems.push_back({"rank button " + std::to_string(rank),
                               FrameAt(c._replayRadioImages[rank],
                                       Point(c._replayRadioPos.x, c._replayRadioPos.y + (rank - 1) * c._replayRadioSpacing), 4)});
    // The rows of both score tables with their pictures.
    const Point tables[] = {c._highScoresScoresPos5, c._highScoresScoresPos};
    // Tables, spacing and rows run in parallel: index 0 is the table of five rows, index 1 the one
    // of ten.
    const int spacing[] = {c._highScoresVerticalSpacing5, c._highScoresVerticalSpacing};
    const int rows[] = {5, 10};
    for (int t = 0; t < 2; ++t) {
        // Only the last row is measured, as it reaches lowest. With ten rows spaced 30 apart it
        // lies 270 below the first.
        const Point last(tables[t].x, tables[t].y + (rows[t] - 1) * spacing[t]);
        const int rowH = c._replayFont1->GetH();
        replayItems.push_back({"score row", Box{last.x, last.y, c._highScoresScoreOffset + c._highScoresScoreWidth, rowH}});
        replayItems.push_back({"level picture", FrameAt(c._highScoresLevelImage, Plus(last, c._highScoresLevelPos), 1)});
        replayItems.push_back({"board picture", FrameAt(c._highScoresLevelsImage, Plus(last, c._highScoresLevelsPos), 36)});
        replayItems.push_back({"rank picture", FrameAt(c._highScoresRanksImage, Plus(last, c._highScoresRanksPos), 5)});
        // The columns must follow one another without overlap: position, name, score, level
        // picture. A name at offset 30 and 150 wide needs the score to start at 180 or later.
        EXPECT_LE(c._highScoresPositionWidth, c._highScoresNameOffset);
        EXPECT_LE(c._highScoresNameOffset + c._highScoresNameWidth, c._highScoresScoreOffset);
        EXPECT_LE(c._highScoresScoreOffset + c._highScoresScoreWidth, c._highScoresLevelPos.x);
    }
    for (const auto& [what, box] : replayItems)
        EXPECT_TRUE(box.Inside(replay)) << "replay " << what << " " << box;

    // Hints and the done button are placed relative to the balloon, so its box starts at 0, 0 as
    // well.
    const Box balloon{0, 0, c._hintBalloonImage->GetW(), c._hintBalloonImage->GetH()};
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(At(c._hintImages[n], c._hintPos).Inside(balloon)) << "hint " << n;
    const Box done = FrameAt(c._hintDoneImage, c._hintButtonPos, 4);
    EXPECT_TRUE(done.Inside(balloon));
    EXPECT_FALSE(done.Overlaps(At(c._hintImages[1], c._hintPos)));

    EXPECT_TRUE(At(c._instructImage, Point(0, 0)).Inside(kScreen));
    EXPECT_TRUE(At(c._instructInstructImage, c._instructPos).Inside(kScreen));
    EXPECT_TRUE(FrameAt(c._instructButtonImage, c._instructButtonPos, 4).Inside(kScreen));
    // Both positions are tested with the size of the start picture, whose width is divided by 4
    // because the file holds four button frames.
    for (const Point& p : {c._between0ContinuePos, c._endImagePos}) {
        std::unique_ptr<Canvas> button(Canvas::LoadImg(c._startImageName));
        ASSERT_TRUE(button);
        EXPECT_TRUE((Box{p.x, p.y, button->GetW() / 4, button->GetH()}).Inside(kScreen));
    }
}

TEST(SplashConfiguration, GivesTheSplashLookAndThreeAnimatedCursors)
{
    // Has to come first: this test has no fixture, and the config path below is relative to the
    // current directory.
    data_testing::CopyDataSetHere();
    ConfigFile splash("cfg/splash.cfg");
    // These reads show that the keys exist; the values are judged afterwards.
    for (const char* key : {"img", "fadetime", "music", "nomenu", "defaultfont", "cursorsuseperpixelalpha", "cusrorshadow"})
        EXPECT_NO_THROW(splash.Value("background", key, "", false)) << key;
    EXPECT_EQ(static_cast<std::string>(splash.Value("background", "defaultfont", "")), "fonts/arial.ttf");
    // The default fails the test on purpose: 0 is not above 0, so a missing key cannot pass. The
    // nomenu check below does the same with a default of 1 where 0 is expected.
    EXPECT_GT(static_cast<double>(splash.Value("background", "fadetime", 0.0)), 0.0);
    EXPECT_EQ(static_cast<double>(splash.Value("background", "nomenu", 1.0)), 0.0);
    // Either the entry is 0, for no music, or the file it names must load.
    EXPECT_TRUE(splash.Value("background", "music", "").Text() == "0" ||
                std::unique_ptr<Music>(Music::LoadMusic(splash.Value("background", "music", ""))) != nullptr);
    const LoadedImage picture(splash.Value("background", "img", ""));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.surface()->w, kScreenW);
    EXPECT_EQ(picture.surface()->h, kScreenH);
    // One switch for all cursors: each strip below must have an alpha channel exactly when this is
    // set.
    const bool ownAlpha = static_cast<double>(splash.Value("background", "cursorsuseperpixelalpha", 0.0)) != 0.0;

    for (const char* cursor : {"arrowcursor", "handcursor", "waitcursor"}) {
        SCOPED_TRACE(cursor);
        for (const char* key : {"img", "frames", "hotspot", "loopdelay"})
            EXPECT_NO_THROW(splash.Value(cursor, key, "", false)) << key;
        const int frames = ConfigFile::ToInt(splash.Value(cursor, "frames", 0.0));
        // Ends the test on a count of 0, which the remainder and the division below could not
        // take.
        ASSERT_GE(frames, 1);
        const LoadedImage strip(splash.Value(cursor, "img", ""));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip.HasAlphaChannel(), ownAlpha);
        ASSERT_EQ(strip.surface()->w % frames, 0);
        const int w = strip.surface()->w / frames;
        const int h = strip.surface()->h;
        EXPECT_EQ(w, h) << "square frames";
        // The default of -1, -1 lies outside every frame, so a missing hot spot fails the range
        // check that follows.
        const Point hot = splash.ValueAsPoint(cursor, "hotspot", Point(-1, -1));
        EXPECT_TRUE(hot.x >= 0 && hot.x < w && hot.y >= 0 && hot.y < h) << hot.x << "," << hot.y;
        // The hot spot is on the drawn cursor, not beside it.
        int near = 0;
        // Searches up to 2 pixels around the hot spot, at most 5 by 5, cut off at the frame's
        // edges: for a hot spot at 0, 0 only x and y from 0 to 2 are read. One pixel with alpha
        // above 128 is enough. As x stays below w, this looks at the first frame alone.
        for (int y = std::max(0, hot.y - 2); y <= std::min(h - 1, hot.y + 2); ++y)
            for (int x = std::max(0, hot.x - 2); x <= std::min(w - 1, hot.x + 2); ++x)
                near += strip.Pixel(x, y).unused > 128;
        EXPECT_GT(near, 0);
        EXPECT_GE(ConfigFile::ToInt(splash.Value(cursor, "loopdelay", -1.0)), 0);
        if (std::string(cursor) == "waitcursor") {
            EXPECT_GE(frames, 4);
            // Every frame differs from the one before it, so the cursor visibly turns.
            for (int f = 1; f < frames; ++f) {
                // Counts the pixels that changed between two neighbouring frames.
                int differ = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const SDL_Color a = strip.Pixel((f - 1) * w + x, y);
                        const SDL_Color b = strip.Pixel(f * w + x, y);
                        // A change of alpha alone counts too, so a shape that moves without
                        // changing colour is noticed.
                        differ += !data_testing::SameColour(a, b) || a.unused != b.unused;
                    }
                // A handful of changed pixels is not enough; at least 21 are needed.
                EXPECT_GT(differ, 20) << "frame " << f;
            }
        }
    }
    // Asked last, so the count covers all the reads made above.
    EXPECT_EQ(splash.NumErrors(), 0);
}

// The first board explains itself in balloons that point at its gems: at a possible move, at the
// gems of a match, at a goal cell, at the gem a swap moved, at a cursed gem in the next cycle.
// Whichever gem a balloon points at, it stays on the screen and within the board's frame. The
// balloon opens at the gem less (90, 60) and glides on by (65, -80).
TEST_F(ScreenData, TheFirstBoardsBalloonsStayWithinTheFrameWhicheverGemTheyPointAt)
{
    OrvanConfigFile& c = Config();
    ASSERT_NE(c._hintBalloonImage, nullptr);
    const int w = c._hintBalloonImage->GetW();
    const int h = c._hintBalloonImage->GetH();
    const Box top = At(c._overlayTopImage, c._overlayTopPos);
    const Box bottom = At(c._overlayBottomImage, c._overlayBottomPos);
    const Box left = At(c._overlayLeftImage, c._overlayLeftPos);
    const Box right = At(c._overlayRightImage, c._overlayRightPos);
    // The frame is the smallest rectangle around the four overlay pieces. Its far edges are found
    // as position plus size, and subtracting the near edge gives width and height: edges at 180
    // and 780 make it 600 wide.
    const int frameLeft = std::min({top.x, bottom.x, left.x});
    const int frameTop = std::min({top.y, left.y, right.y});
    const Box frame{frameLeft, frameTop, std::max({top.x + top.w, bottom.x + bottom.w, right.x + right.w}) - frameLeft,
                    std::max({bottom.y + bottom.h, left.y + left.h, right.y + right.h}) - frameTop};
    const std::vector<LevelInfo*> levels = Levels();
    // Both lists must hold something before front() may be called on them.
    ASSERT_FALSE(levels.empty());
    ASSERT_FALSE(levels.front()->_rounds.empty());
    const RoundInfo& first = *levels.front()->_rounds.front();
    const int originX = first._offset.x + first._rowOffset.x;
    const int originY = first._offset.y + first._rowOffset.y;
    // The board has two layouts, and a balloon may point at a gem in either, so both are walked.
    for (const std::vector<std::string>* rows : {&first._rows, &first._hiRows}) {
        for (size_t j = 0; j < rows->size(); ++j) {
            for (size_t col = 0; col < (*rows)[j].size(); ++col) {
                // A 0 marks a cell without a gem, which no balloon points at.
                if ((*rows)[j][col] == '0') {
                    continue;
                }
                // Cells are 40 pixels apart. Columns run to the right, but rows run upwards from
                // the origin, hence the minus for y: column 3 of row 2 lies 120 right of the
                // origin and 80 above it.
                const int gemX = originX + 40 * static_cast<int>(col);
                const int gemY = originY - 40 * static_cast<int>(j);
                // This is the place where the glide ends, 25 left of the gem and 140 above it: a
                // gem at 400, 300 puts the balloon's corner at 375, 160.
                const Box balloon{gemX - 90 + 65, gemY - 60 - 80, w, h};
                EXPECT_TRUE(balloon.Inside(kScreen) && balloon.Inside(frame))
                    << "the balloon " << balloon << " for the gem at " << gemX << "," << gemY << " leaves the frame "
                    << frame;
            }
        }
    }
}
