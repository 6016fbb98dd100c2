/*
 * Follows the bonus counter from its pop-up through counting and collecting to the payment into
 * the score, and checks that it leaves the stage and the script's pointer behind it. The tests
 * make the counter as the script would, move time with Frame and Run, and read back digits,
 * sounds, script states and score. Game states are recorded but not run, so the tests call Add and
 * StartCollect themselves. Sounds are taken from a log that empties when read, which makes the
 * order of the checks matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/geometry/Point.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "game/board/GameMemberType.h"
#include "game/flow/BonusImage.h"
#include "game/flow/TimerGauge.h"
#include "tests/flow/BigTextTestSupport.h"
#include "tests/support/CasePrinting.h"

using big_text_testing::BigTextTest;
using testing_support::DebugLogContains;

namespace {

class BonusImageTest : public BigTextTest {
protected:
    void SetUp() override
    {
        BigTextTest::SetUp();
        // The counter alone: the round's states that would count and collect it stay still.
        _script->runGameStates = false;
    }

    // As the round's end makes it: the script's bonus counter on the game cast.
    BonusImage* Make()
    {
        // The counter is kept by raw pointer and no test deletes it through this one: it goes with
        // the collection, the cast or the end of the game, and the pointer may be stale or null
        // afterwards.
        _script->_bonusImage = new BonusImage(_script.get(), _cast, _config);
        return _script->_bonusImage;
    }
    // Made, popped up and reported to the script.
    BonusImage* MakeShown()
    {
        BonusImage* bonus = Make();
        Run(400);
        Sounds();
        return bonus;
    }
    // Which digits show, thousands first ('-' hidden), and their frames.
    static std::string Digits(BonusImage* bonus)
    {
        std::string out;
        for (int i = 0; i < BonusImage::DigitCount; ++i) {
            CastMemberImage* digit = bonus->GetDigit(i);
            out += digit && digit->IsVisible() ? static_cast<char>('0' + digit->GetFrame()) : '-';
        }
        return out;
    }
    // The digit must still exist, as there is no null check here, unlike in Digits.
    static Point DigitPlace(BonusImage* bonus, int i)
    {
        return Point(bonus->GetDigit(i)->GetX(), bonus->GetDigit(i)->GetY());
    }
    // Takes the whole log, not just the sound asked for. A second call sees what was played since
    // the first, so two different sounds cannot be counted over the same stretch of time.
    int Count(const std::string& sound)
    {
        const std::vector<std::string> played = Sounds();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    // The counter's own member and its four digits.
    int CountersMembers()
    {
        int n = 0;
        for (CastMember* member : _cast->GetCastMembers()) {
            const std::string name = member->GetName();
            // The comparison adds 1 or 0. Finding "BonusDigit" with rfind at position 0 is a test
            // for the start of the name, so all digits match whatever follows it.
            n += name == "BonusImage" || name.rfind("BonusDigit", 0) == 0;
        }
        return n;
    }
};

TEST_F(BonusImageTest, PopsUpWithItsSoundAndTellsTheScriptWhichStartsCountingASecondLater)
{
    BonusImage* bonus = Make();
    EXPECT_EQ(bonus->GetClassMemberType(), GameMemberTypeBonusImage);
    EXPECT_EQ(bonus->GetX(), _config->_bonusPos.x);
    EXPECT_EQ(bonus->GetY(), _config->_bonusPos.y);
    EXPECT_EQ(CountersMembers(), 5);
    EXPECT_EQ(bonus->GetCount(), _config->_winBonusPointsX);

    Frame(5);
    EXPECT_FALSE(bonus->IsVisible()) << "step 0 hides it";
    EXPECT_NEAR(bonus->GetScale(), BonusImage::PopStartScale, 0.001);
    Run(10);
    EXPECT_TRUE(bonus->IsVisible());
    EXPECT_EQ(Count("AU_BONUS"), 1);
    float largest = 0;
    // The scale is sampled every 5 ms because it passes through the overshoot and settles at full
    // size; looking at the end alone would miss the peak.
    for (int passed = 0; passed < 300; passed += 5) {
        Frame(5);
        largest = std::max(largest, bonus->GetScale());
    }
    EXPECT_NEAR(largest, BonusImage::PopOvershootScale, 0.01f);
    EXPECT_TRUE(bonus->ScaleIsFullSize());
    EXPECT_EQ(Digits(bonus), "----") << "no digit shows before the first addition";

    // Taken up to 300 ms after the pop-up reported, so the second's wait may already be partly
    // over. If shownAt were 20400, counting could start anywhere from 21100 to 21400.
    const unsigned int shownAt = Now();
    ASSERT_TRUE(_script->RanAt(OrvanScript::GameStateCountBonus).empty());
    Run(1100);
    const std::vector<unsigned int> counting = _script->RanAt(OrvanScript::GameStateCountBonus);
    ASSERT_EQ(counting.size(), 1u);
    // The pop-up reported between the last scaling seen and the wait that followed.
    EXPECT_GE(counting[0], shownAt + 1000 - 300);
    EXPECT_LE(counting[0], shownAt + 1000);
}

struct Counted {
    int count;
    const char* shown;
};

// GoogleTest finds this through the argument's namespace and prints the fields when a case fails,
// in place of raw bytes.
void PrintTo(const Counted& c, std::ostream* out)
{
    testing_support::PrintFields(out, "count", c.count, "shown", c.shown);
}

class BonusDigitsTest : public BonusImageTest, public ::testing::WithParamInterface<Counted> {};

// Leading digits never show as zeros.
TEST_P(BonusDigitsTest, ShowAsManyDigitsAsTheCountHas)
{
    // With a start of 0 the amount added is the count itself, and a cap of 9999 lets every case
    // through unclipped.
    _config->_winBonusPointsX = 0;
    _config->_winBonusPointsY = 9999;
    BonusImage* bonus = MakeShown();
    bonus->Add(GetParam().count);
    EXPECT_EQ(bonus->GetCount(), GetParam().count);
    EXPECT_EQ(Digits(bonus), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Counts, BonusDigitsTest,
                         ::testing::Values(Counted{9, "---9"}, Counted{10, "--10"}, Counted{100, "-100"},
                                           Counted{1000, "1000"}, Counted{2468, "2468"}, Counted{907, "-907"}),
                         [](const ::testing::TestParamInfo<Counted>& info) {
                             // GoogleTest allows no spaces or punctuation in these names, so the
                             // number gets a plain prefix, as in Count907.
                             return "Count" + std::to_string(info.param.count);
                         });

TEST_F(BonusImageTest, CountsFromTheShippedStartToTheCapSoundingAtEveryNewHundred)
{
    BonusImage* bonus = MakeShown();
    const int start = _config->_winBonusPointsX;
    const int cap = _config->_winBonusPointsY;
    const int step = _config->_winBonusIncrement;
    // The numbers expected below rest on these shipped values; the test stops here if the
    // configuration differs.
    ASSERT_EQ(start, 100);
    ASSERT_EQ(cap, 5000);
    ASSERT_EQ(step, 10);

    bonus->Add(step);
    EXPECT_EQ(Digits(bonus), "-110") << "the hundreds show from the first addition";
    // From 100 to 110 no new hundred is reached, so nothing sounds.
    EXPECT_EQ(Count("AU_BONUS"), 0);
    int sounded = 0;
    std::vector<int> soundedAt;
    while (bonus->GetCount() < cap) {
        bonus->Add(step);
        // Reading the log after each addition empties it, so a sound found here belongs to the
        // addition just made.
        if (Count("AU_BONUS") > 0) {
            ++sounded;
            soundedAt.push_back(bonus->GetCount());
        }
    }
    // (5000 - 100) / 100 = 49 sounds, at 200, 300 and so on up to 5000; the starting 100 is not
    // among them.
    EXPECT_EQ(sounded, (cap - start) / 100);
    for (int at : soundedAt) {
        EXPECT_EQ(at % 100, 0) << at;
    }
    EXPECT_EQ(Digits(bonus), "5000");

    // One small and one large addition at the cap: both leave the count where it is, and as no new
    // hundred comes, neither sounds.
    bonus->Add(step);
    bonus->Add(1000);
    EXPECT_EQ(bonus->GetCount(), cap);
    EXPECT_EQ(Digits(bonus), "5000");
    EXPECT_EQ(Count("AU_BONUS"), 0);
}

// A cap above four digits must not show a frame past the strip.
TEST_F(BonusImageTest, AThousandsDigitAboveNineShowsNine)
{
    _config->_winBonusPointsY = 20000;
    BonusImage* bonus = MakeShown();
    // Add takes an amount and not a total, so the current count is subtracted. The thousands come
    // to 12 and are shown as 9, while the 345 below them stays as it is: "9345".
    bonus->Add(12345 - bonus->GetCount());
    EXPECT_EQ(Digits(bonus), "9345");
}

TEST_F(BonusImageTest, TheDigitsFallOnlyAfterTheCollectionStartsAndTheBonusReachesTheScoreOnce)
{
    _logic->SetScore(9000);
    // Far enough off that the bonus earns no life here.
    _logic->_nextLifeScore = 1000000;
    const int badges = _logic->_badges;
    BonusImage* bonus = MakeShown();
    bonus->Add(1400);
    ASSERT_EQ(bonus->GetCount(), 1500);
    Point before[BonusImage::DigitCount];
    for (int i = 0; i < BonusImage::DigitCount; ++i) {
        before[i] = DigitPlace(bonus, i);
    }
    // Five seconds without StartCollect show that time alone neither moves the digits nor pays the
    // bonus.
    Run(5000);
    for (int i = 0; i < BonusImage::DigitCount; ++i) {
        EXPECT_EQ(DigitPlace(bonus, i).x, before[i].x);
        EXPECT_EQ(DigitPlace(bonus, i).y, before[i].y);
    }
    EXPECT_EQ(_logic->GetScore(), 9000);

    bonus->StartCollect();
    // Called twice on purpose: the second call must not restart the flight or pay again, which the
    // positions, the score and the badge count below would show.
    bonus->StartCollect();
    // Six steps 45 ms apart; the last waits 200 ms before the bonus is paid.
    Run(6 * 45);
    ASSERT_EQ(_script->_bonusImage, bonus);
    for (int i = 0; i < BonusImage::DigitCount; ++i) {
        SCOPED_TRACE(i);
        // The digits draw together as they fall: the first moves 36 to the right, the last 36 to
        // the left (36 - 24 * 3), and each lands 6 lower than the one before it.
        EXPECT_EQ(DigitPlace(bonus, i).x, before[i].x + 36 - 24 * i);
        EXPECT_EQ(DigitPlace(bonus, i).y, before[i].y + 213 + 6 * i);
        EXPECT_NEAR(bonus->GetDigit(i)->GetScale(), 0.4f, 0.001f);
    }
    EXPECT_FALSE(bonus->IsVisible());
    EXPECT_EQ(_logic->GetScore(), 9000);

    // Taken while the counter still exists; after the next run the pointer dangles, and the serial
    // number is the way left to ask about it.
    const int serial = bonus->GetSerial();
    Run(300);
    // The old 9000 plus the bonus of 1500.
    EXPECT_EQ(_logic->GetScore(), 10500);
    EXPECT_EQ(_logic->_badges, badges + 1);
    EXPECT_EQ(Count("AU_ADDBONUS"), 1);
    EXPECT_EQ(_script->_bonusImage, nullptr);
    EXPECT_FALSE(Alive(serial));
    EXPECT_EQ(CountersMembers(), 0);

    const unsigned int paidAt = Now();
    Run(3000);
    EXPECT_EQ(_logic->GetScore(), 10500) << "paid once";
    const std::vector<unsigned int> reward = _script->RanAt(OrvanScript::GameStateStatueReward);
    ASSERT_EQ(reward.size(), 1u);
    // The reward state comes a second after the payment, which fell somewhere within the last 300
    // ms run; hence a window from 700 to 1000 ms after paidAt.
    EXPECT_LE(reward[0], paidAt + 1000);
    EXPECT_GE(reward[0], paidAt + 1000 - 300);
}

TEST_F(BonusImageTest, TheScoreDisplayShowsTheNewScoreWithThousandsSeparators)
{
    // The score display is made with the round's HUD, so this has to come before the bonus is
    // added.
    _script->CreateRoundHud(1);
    ASSERT_NE(_script->_scoreText, nullptr);
    _logic->SetScore(998000);
    // Kept well above the new score of 998000 + 2500 = 1000500, so that no extra life comes into
    // it.
    _logic->_nextLifeScore = 5000000;
    _script->AddBonusToScore(2500);
    EXPECT_EQ(_logic->GetScore(), 1000500);
    EXPECT_EQ(_script->_scoreText->GetText(), "1,000,500");
}

// The bonus goes through the model, so it can earn the next life.
TEST_F(BonusImageTest, ABonusThatCrossesTheNextLifeScoreEarnsTheLife)
{
    // The score starts 100 short of the next life, so 500 carries it 400 past the mark, enough for
    // exactly one life.
    _logic->SetScore(_logic->_nextLifeScore - 100);
    const int lives = _logic->GetLives();
    _script->AddBonusToScore(500);
    EXPECT_EQ(_logic->GetLives(), lives + 1);
}

// The counting starts from the time left on the gauge.
TEST_F(BonusImageTest, OnlyThePoppedUpStepStartsTheCountingFromTheGaugesValue)
{
    _script->CreateRoundHud(1);
    ASSERT_NE(_script->_timerGauge, nullptr);
    _script->_timerGauge->SetValue(37);
    // Any step but the popped-up one must be ignored: with 3 the counter stays 0 and no counting
    // follows, though 1500 ms is longer than the second's wait.
    _script->BonusShown(3);
    Run(1500);
    EXPECT_TRUE(_script->RanAt(OrvanScript::GameStateCountBonus).empty());
    EXPECT_EQ(_script->_counter, 0);
    _script->BonusShown(4);
    // The gauge is read at the moment of the report, before the wait for the counting state
    // begins.
    EXPECT_EQ(_script->_counter, 37);
    Run(1500);
    EXPECT_EQ(_script->RanAt(OrvanScript::GameStateCountBonus).size(), 1u);
}

TEST_F(BonusImageTest, OnALevelWithAnOffsetTheCounterAndItsDigitsStandThatFarRight)
{
    // The offsets are indexed by level number, and both values are set before Make because the
    // counter takes its place when it is made.
    _config->_bigTextOffsets[2] = 20;
    _logic->_level = 2;
    BonusImage* bonus = Make();
    EXPECT_EQ(bonus->GetX(), _config->_bonusPos.x + 20);
    for (int i = 0; i < BonusImage::DigitCount; ++i) {
        // The offset is added once to each digit and not multiplied by its index: the last stands
        // at the base plus three spacings plus 20. The heights do not change.
        EXPECT_EQ(DigitPlace(bonus, i).x, _config->_bonusDigitsPos.x + i * _config->_bonusDigitsOffsetPos.x + 20);
        EXPECT_EQ(DigitPlace(bonus, i).y, _config->_bonusDigitsPos.y + i * _config->_bonusDigitsOffsetPos.y);
    }
}

// However the counter goes, the script's pointer goes with it and nothing runs on it after.
TEST_F(BonusImageTest, ACounterTheCastDeletesMidCountIsForgottenByTheScript)
{
    BonusImage* bonus = MakeShown();
    bonus->Add(10);
    _cast->DestroyCastMembers();
    EXPECT_EQ(_script->_bonusImage, nullptr);
    // Gives anything still scheduled for the deleted counter time to run; the test would then fail
    // by touching freed memory.
    Run(2000);
}

TEST_F(BonusImageTest, TheEndOfTheGameMidFlightDeletesTheCounterAndPaysNothing)
{
    BonusImage* bonus = MakeShown();
    bonus->Add(500);
    bonus->StartCollect();
    // Some 100 ms into a flight of six 45 ms steps, so the digits are moving and the bonus has not
    // been paid.
    Run(100);
    const int serial = bonus->GetSerial();
    _script->DestroyGame();
    EXPECT_EQ(_script->_bonusImage, nullptr);
    EXPECT_FALSE(Alive(serial));
    Run(2000);
    EXPECT_EQ(CountersMembers(), 0);
    EXPECT_EQ(Count("AU_ADDBONUS"), 0);
}

// Removed in this frame, the counter is deleted only at its end, after the script has gone.
TEST_F(BonusImageTest, ACounterStillLeavingTheStageWhenTheScriptGoesDoesNotReachIt)
{
    BonusImage* bonus = MakeShown();
    const int serial = bonus->GetSerial();
    bonus->Remove();
    // Remove takes effect at the end of a frame and none has run since, so the counter is still
    // there to outlive the script.
    ASSERT_TRUE(Alive(serial));
    // The stage drops the script before it is deleted, as in TearDown, which later repeats both
    // calls on an already empty pointer without effect.
    _stage->SetScript(nullptr);
    _script.reset();
    Frame(10);
    EXPECT_FALSE(Alive(serial));
}

// A digit deleted by someone else first is let go; the counter goes on with the others.
TEST_F(BonusImageTest, ADigitDeletedFromOutsideIsNeverTouchedAgain)
{
    BonusImage* bonus = MakeShown();
    delete bonus->GetDigit(1);
    EXPECT_EQ(bonus->GetDigit(1), nullptr);
    bonus->Add(1000);
    // 100 + 1000 = 1100, with the deleted hundreds digit read as '-'.
    EXPECT_EQ(Digits(bonus), "1-00");
    bonus->StartCollect();
    // Collecting must still reach its end with one digit gone, removing the counter and the three
    // that remain.
    Run(1000);
    EXPECT_EQ(_script->_bonusImage, nullptr);
    EXPECT_EQ(CountersMembers(), 0);
}

// Which pictures are taken away, and the line that must then appear in the debug log.
struct MissingArt {
    const char* name;
    bool noBanner;
    bool noDigits;
    const char* logged;
};

void PrintTo(const MissingArt& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "noBanner", c.noBanner, "noDigits", c.noDigits,
                                 "logged", c.logged);
}

class BonusMissingArtTest : public BonusImageTest, public ::testing::WithParamInterface<MissingArt> {};

// Without its pictures the counter still pops up on time, counts and pays, so the round goes on.
TEST_P(BonusMissingArtTest, IsLoggedAndTheRoundGoesOn)
{
    const MissingArt& m = GetParam();
    // Kept so that the configuration gets its pictures back at the end. The checks in between are
    // all EXPECT, since a failing ASSERT would return early and skip that.
    Image* banner = _config->_bigTextImages[4];
    Image* digits = _config->_bigTextDigitsImage;
    if (m.noBanner) {
        _config->_bigTextImages[4] = nullptr;
    }
    if (m.noDigits) {
        _config->_bigTextDigitsImage = nullptr;
    }
    const int score = _logic->GetScore();
    BonusImage* bonus = Make();
    // Long enough for the pop-up and the second's wait after it, so the counting state must have
    // been entered by now.
    Run(1400);
    EXPECT_EQ(_script->RanAt(OrvanScript::GameStateCountBonus).size(), 1u) << "the pop-up reported";
    bonus->Add(250);
    bonus->StartCollect();
    Run(1000);
    // The starting 100 plus the 250 added, the same sum as with all pictures in place.
    EXPECT_EQ(_logic->GetScore(), score + 350);
    EXPECT_EQ(_script->_bonusImage, nullptr);
    EXPECT_TRUE(DebugLogContains(m.logged));
    _config->_bigTextImages[4] = banner;
    _config->_bigTextDigitsImage = digits;
}

// A case holds one log line, so the one without either picture checks for the banner's message
// alone.
INSTANTIATE_TEST_SUITE_P(
    Art, BonusMissingArtTest,
    ::testing::Values(MissingArt{"NoBonusPicture", true, false, "The bonus picture (bigtext img4) did not load"},
                      MissingArt{"NoDigitStrip", false, true, "The bonus digits (bigtext imgnums) did not load"},
                      MissingArt{"Neither", true, true, "The bonus picture (bigtext img4) did not load"}),
    testing_support::CaseNamed());

} // namespace
