#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/media/Image.h"
#include "game/board/GameMemberType.h"
#include "game/flow/ReadySetGo.h"
#include "tests/flow/BigTextTestSupport.h"
#include "tests/support/CasePrinting.h"

using big_text_testing::BigTextTest;
using big_text_testing::CueRecorder;
using testing_support::DebugLogContains;

namespace {

constexpr int Speed = 500;
constexpr int Delay = 1000;
// A cue may come a few 5 ms frames after its time: each step moves on in the next frame.
constexpr unsigned int FrameSlack = 25;

class ReadySetGoTest : public BigTextTest {
protected:
    void SetUp() override
    {
        BigTextTest::SetUp();
        _config->_bigTextSpeed = Speed;
        _config->_bigTextDelaySpeed = Delay;
        _listener = std::make_unique<CueRecorder>(_stage->GetGameTime());
    }

    // As the script makes it: on the game cast at priority 4, the script's banner.
    ReadySetGo* Make()
    {
        _script->_banner = new ReadySetGo(_cast, _config, _listener.get(), _script.get(), 4);
        return _script->_banner;
    }
    // As the script shows a word: the text, then shown.
    void ShowText(ReadySetGo* banner, int picture, int style)
    {
        banner->ShowText(picture, style);
        banner->Show();
        _shownAt = Now();
    }
    // Frames of 5 ms until the listener heard something or ms passed; the time since ShowText.
    unsigned int RunUntilCue(unsigned int ms)
    {
        for (unsigned int passed = 0; passed < ms && _listener->heard.empty(); passed += 5) {
            Frame(5);
        }
        return _listener->heard.empty() ? 0 : _listener->heard.front().at - _shownAt;
    }
    void ExpectOneDoneCue(ReadySetGo* banner, int picture)
    {
        ASSERT_EQ(_listener->heard.size(), 1u);
        EXPECT_EQ(_listener->heard[0].member, banner);
        EXPECT_EQ(_listener->heard[0].code, CueBannerDone);
        EXPECT_EQ(_listener->heard[0].extra, picture);
    }

    std::unique_ptr<CueRecorder> _listener;
    unsigned int _shownAt = 0;
};

TEST_F(ReadySetGoTest, StandsAtItsHomeAsTheGamesBannerMember)
{
    ReadySetGo* banner = Make();
    EXPECT_EQ(banner->GetClassMemberType(), GameMemberTypeReadySetGo);
    EXPECT_EQ(banner->GetPriority(), 4);
    EXPECT_EQ(banner->GetX(), _config->_bigTextCenterPos.x);
    EXPECT_EQ(banner->GetY(), _config->_bigTextCenterPos.y);
    EXPECT_EQ(banner->GetW(), _config->_bigTextImages[1]->GetW());
}

TEST_F(ReadySetGoTest, TheSlideEntersFromTheRightArrivesAfterItsSpeedAndReportsAfterItsDelay)
{
    ReadySetGo* banner = Make();
    const int homeX = _config->_bigTextCenterPos.x;
    const int homeY = _config->_bigTextCenterPos.y;
    ShowText(banner, 3, ReadySetGo::StyleSlide);
    EXPECT_EQ(banner->GetX(), ReadySetGo::SlideStartX);
    EXPECT_EQ(banner->GetY(), homeY);

    Run(Speed / 2);
    EXPECT_GT(banner->GetX(), homeX);
    EXPECT_LT(banner->GetX(), ReadySetGo::SlideStartX);
    EXPECT_EQ(banner->GetY(), homeY);
    EXPECT_TRUE(banner->ScaleIsFullSize());
    Run(Speed / 2 + 10);
    EXPECT_EQ(banner->GetX(), homeX);
    EXPECT_TRUE(_listener->heard.empty()) << "the word holds for the delay first";

    const unsigned int cueAfter = RunUntilCue(3000);
    EXPECT_GE(cueAfter, static_cast<unsigned int>(Speed + Delay));
    EXPECT_LE(cueAfter, Speed + Delay + FrameSlack);
    Run(2000);
    ExpectOneDoneCue(banner, 3);
    EXPECT_EQ(banner->GetX(), homeX);
}

TEST_F(ReadySetGoTest, ThePulseSwellsPastFullSizeSnapsBackAndReportsAfterItsDelay)
{
    ReadySetGo* banner = Make();
    ShowText(banner, 2, ReadySetGo::StylePulse);
    EXPECT_NEAR(banner->GetScale(), ReadySetGo::StartScale, 0.001);
    EXPECT_EQ(banner->GetX(), _config->_bigTextCenterPos.x);
    float largest = 0;
    for (int passed = 0; passed < Speed + 40; passed += 5) {
        Frame(5);
        largest = std::max(largest, banner->GetScale());
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_TRUE(banner->ScaleIsFullSize()) << banner->GetScale();

    const unsigned int cueAfter = RunUntilCue(3000);
    EXPECT_GE(cueAfter, static_cast<unsigned int>(Speed + ReadySetGo::PulseSnapMs + Delay));
    EXPECT_LE(cueAfter, Speed + ReadySetGo::PulseSnapMs + Delay + FrameSlack);
    Run(2000);
    ExpectOneDoneCue(banner, 2);
}

TEST_F(ReadySetGoTest, TheGrowthGrowsFromATenthAndReportsTheMomentItIsFull)
{
    ReadySetGo* banner = Make();
    ShowText(banner, 6, ReadySetGo::StyleGrow);
    EXPECT_NEAR(banner->GetScale(), ReadySetGo::StartScale, 0.001);
    Run(Speed / 2);
    EXPECT_NEAR(banner->GetScale(), 0.55f, 0.03f);
    const unsigned int cueAfter = RunUntilCue(3000);
    EXPECT_GE(cueAfter, static_cast<unsigned int>(Speed));
    EXPECT_LE(cueAfter, Speed + FrameSlack);
    EXPECT_TRUE(banner->ScaleIsFullSize());
    Run(2000);
    ExpectOneDoneCue(banner, 6);
}

// The level's offset is taken at every word, so a new level moves the home position.
TEST_F(ReadySetGoTest, EachWordStandsAtTheHomeOfTheLevelBeingPlayed)
{
    _config->_bigTextOffsets[3] = 20;
    ReadySetGo* banner = Make();
    const int homeX = _config->_bigTextCenterPos.x;

    _logic->_level = 3;
    ShowText(banner, 3, ReadySetGo::StyleSlide);
    EXPECT_EQ(banner->GetCenterX(), homeX + 20);
    RunUntilCue(3000);
    EXPECT_EQ(banner->GetX(), homeX + 20);

    _logic->_level = 1;
    ShowText(banner, 2, ReadySetGo::StylePulse);
    EXPECT_EQ(banner->GetCenterX(), homeX);
    EXPECT_EQ(banner->GetX(), homeX);
}

// A word shown while the last one is still on its way starts clean: the old one never reports.
TEST_F(ReadySetGoTest, ANewWordMidwayReplacesTheOldOneAndOnlyItReports)
{
    ReadySetGo* banner = Make();
    ShowText(banner, 3, ReadySetGo::StyleSlide);
    Run(200);
    ShowText(banner, 6, ReadySetGo::StylePulse);
    EXPECT_EQ(banner->GetX(), _config->_bigTextCenterPos.x);
    const unsigned int cueAfter = RunUntilCue(4000);
    EXPECT_GE(cueAfter, static_cast<unsigned int>(Speed + ReadySetGo::PulseSnapMs + Delay));
    Run(3000);
    ExpectOneDoneCue(banner, 6);
    EXPECT_EQ(banner->GetX(), _config->_bigTextCenterPos.x);
}

struct BadWord {
    const char* name;
    int picture;
    int style;
    // The word's picture is swapped for one whose file did not load.
    bool brokenPicture;
    const char* logged;
};

void PrintTo(const BadWord& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "picture", c.picture, "style", c.style,
                                 "brokenPicture", c.brokenPicture, "logged", c.logged);
}

class ReadySetGoBadWordTest : public ReadySetGoTest, public ::testing::WithParamInterface<BadWord> {};

// Whatever is wrong with the word, the round must go on: the banner reports the number it was
// given, on its usual time, and the log says why nothing showed.
TEST_P(ReadySetGoBadWordTest, IsLoggedAndStillReportsOnTime)
{
    const BadWord& w = GetParam();
    std::unique_ptr<Image> broken;
    Image* kept = nullptr;
    if (w.brokenPicture) {
        broken = std::make_unique<Image>("images/no-such-word.gif", nullptr);
        kept = _config->_bigTextImages[w.picture];
        _config->_bigTextImages[w.picture] = broken.get();
    }
    ReadySetGo* banner = Make();
    ShowText(banner, w.picture, w.style);
    const unsigned int cueAfter = RunUntilCue(4000);
    const unsigned int due = w.style == ReadySetGo::StyleGrow    ? Speed
                             : w.style == ReadySetGo::StyleSlide ? Speed + Delay
                             : w.style == ReadySetGo::StylePulse ? Speed + ReadySetGo::PulseSnapMs + Delay
                                                                 : 0;
    EXPECT_GE(cueAfter, due);
    EXPECT_LE(cueAfter, due + FrameSlack);
    Run(2000);
    ExpectOneDoneCue(banner, w.picture);
    EXPECT_TRUE(DebugLogContains(w.logged));
    if (kept) {
        _config->_bigTextImages[w.picture] = kept;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, ReadySetGoBadWordTest,
    ::testing::Values(BadWord{"PictureZeroSliding", 0, ReadySetGo::StyleSlide, false, "has no picture 0"},
                      BadWord{"PictureSevenPulsing", 7, ReadySetGo::StylePulse, false, "has no picture 7"},
                      BadWord{"NegativePictureGrowing", -1, ReadySetGo::StyleGrow, false, "has no picture -1"},
                      BadWord{"UnloadedPictureGrowing", 5, ReadySetGo::StyleGrow, true, "picture 5 did not load"},
                      BadWord{"UnloadedPicturePulsing", 2, ReadySetGo::StylePulse, true, "picture 2 did not load"},
                      BadWord{"UnknownStyle", 2, 9, false, "has no style 9"}),
    testing_support::CaseNamed());

// A change of state with no delay would never run: a configuration without speed or delay
// must not leave the round waiting for the banner.
TEST_F(ReadySetGoTest, WithoutSpeedOrDelayEveryStyleReportsWithinAFewFrames)
{
    _config->_bigTextSpeed = 0;
    _config->_bigTextDelaySpeed = 0;
    for (int style : {ReadySetGo::StyleGrow, ReadySetGo::StyleSlide, ReadySetGo::StylePulse}) {
        SCOPED_TRACE(style);
        _listener->heard.clear();
        ReadySetGo* banner = Make();
        ShowText(banner, 3, style);
        // The pulse's snap back keeps its own 16 ms.
        EXPECT_LE(RunUntilCue(1000), ReadySetGo::PulseSnapMs + FrameSlack);
        ExpectOneDoneCue(banner, 3);
        delete banner;
        EXPECT_EQ(_script->_banner, nullptr);
    }
}

TEST_F(ReadySetGoTest, AMissingScaleShowsTheWordsAtFullSize)
{
    _config->_bigTextScale = 0.0;
    ReadySetGo* banner = Make();
    ShowText(banner, 3, ReadySetGo::StyleSlide);
    EXPECT_TRUE(banner->ScaleIsFullSize()) << banner->GetScale();
    EXPECT_TRUE(DebugLogContains("scale 0 is not above 0"));
}

// Off the stage between its words the banner belongs to nobody else; on it the cast deletes it.
TEST_F(ReadySetGoTest, TheEndOfTheGameDeletesTheBannerOnOrOffTheStageAndForgetsIt)
{
    ReadySetGo* offStage = Make();
    offStage->SetCast(nullptr);
    Frame(10);
    const int offSerial = offStage->GetSerial();
    _script->DestroyGame();
    EXPECT_EQ(_script->_banner, nullptr);
    EXPECT_FALSE(Alive(offSerial));

    const int onSerial = Make()->GetSerial();
    _script->DestroyGame();
    EXPECT_EQ(_script->_banner, nullptr);
    EXPECT_FALSE(Alive(onSerial));

    Make();
    _cast->DestroyCastMembers();
    EXPECT_EQ(_script->_banner, nullptr) << "a banner the cast deleted is not kept";
    Frame(10);

    // Taken off in the frame the script goes: deleted only at the frame's end, after the script.
    ReadySetGo* leaving = Make();
    leaving->SetCast(nullptr);
    const int leavingSerial = leaving->GetSerial();
    _stage->SetScript(nullptr);
    _script.reset();
    Frame(10);
    EXPECT_FALSE(Alive(leavingSerial));
}

} // namespace
