#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/stage/Cast.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The game script on a stage of the dummy screen, with an application and a board model.
class OrvanScriptTest : public stage_support::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        ConfigFile::TurnEncryption(false);
        testing_support::WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n");
        testing_support::WriteFile("orvan.cfg", "");
        _app = std::make_unique<Framework>();
        ASSERT_NE(OpenScreen(), nullptr);
        _sounds = std::make_unique<testing_support::NamedSounds>(std::vector<std::string>{"AU_EXTRALIFE"});
        _config = std::make_unique<OrvanConfigFile>("orvan.cfg", false);
        _stage = std::make_unique<stage_support::RecordingManager>(_app.get(), _screen, false);
        _app->_animationManager = _stage.get();
        _gameCast = _stage->GetCast();
        _script = std::make_unique<OrvanScript>(_app.get(), _stage->GetGameTime());
        ConfigFile::TurnEncryption(false);
        _script->_logic = new OrvanGameLogic(_app.get(), _config.get());
    }

    void TearDown() override
    {
        _script.reset();
        ConfigFile::TurnEncryption(false);
        if (_app) {
            _app->_animationManager = nullptr;
        }
        _stage.reset();
        _sounds.reset();
        _config.reset();
        _app.reset();
        StageTest::TearDown();
    }

    void At(int level, int round, int cycle)
    {
        _script->_logic->_level = level;
        _script->_logic->_round = round;
        _script->_logic->_cycle = cycle;
    }

    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<Framework> _app;
    std::unique_ptr<testing_support::NamedSounds> _sounds;
    std::unique_ptr<OrvanConfigFile> _config;
    std::unique_ptr<stage_support::RecordingManager> _stage;
    std::unique_ptr<OrvanScript> _script;
    Cast* _gameCast = nullptr;
};

struct HintRule {
    const char* name;
    int hint;
    int level;
    int round;
    int cycle;
    bool replay;
    bool seen;
    // The hint passes every refusal rule and is recorded as seen.
    bool passes;
};

class HintRuleTest : public OrvanScriptTest, public ::testing::WithParamInterface<HintRule> {};

// No hint popup exists on the stage yet, so ShowHint never answers true; a hint that passes the
// rules is recorded as seen all the same.
TEST_P(HintRuleTest, AHintIsRefusedOutsideItsBoardInReplayModeAndOnceSeen)
{
    const HintRule& r = GetParam();
    At(r.level, r.round, r.cycle);
    _script->_replayMode = r.replay;
    _script->_hintShown[r.hint] = r.seen;
    EXPECT_FALSE(_script->ShowHint(r.hint, 100, 100));
    EXPECT_EQ(_script->_hintShown[r.hint], r.seen || r.passes);
    for (int other = 1; other <= OrvanScript::HintCount; ++other) {
        if (other != r.hint) {
            EXPECT_FALSE(_script->_hintShown[other]) << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HintRuleTest,
    ::testing::Values(HintRule{"Hint2OnTheFirstBoard", 2, 1, 1, 1, false, false, true},
                      HintRule{"Hint2InReplayMode", 2, 1, 1, 1, true, false, false},
                      HintRule{"Hint2SeenBefore", 2, 1, 1, 1, false, true, false},
                      HintRule{"Hint4OnRoundTwo", 4, 1, 2, 1, false, false, false},
                      HintRule{"Hint1InCycleTwo", 1, 1, 1, 2, false, false, false},
                      HintRule{"Hint8Repeats", 8, 1, 1, 1, false, true, true},
                      HintRule{"Hint8OnLevelTwo", 8, 2, 1, 1, false, false, false},
                      HintRule{"Hint7InCycleTwo", 7, 1, 1, 2, false, false, true},
                      HintRule{"Hint7InCycleOne", 7, 1, 1, 1, false, false, false},
                      HintRule{"Hint5OnAnyBoardOfCycleOne", 5, 3, 4, 1, false, false, true},
                      HintRule{"Hint6InCycleThree", 6, 1, 1, 3, false, false, false}),
    [](const ::testing::TestParamInfo<HintRule>& info) { return std::string(info.param.name); });

TEST_F(OrvanScriptTest, AHintNumberOutOfRangeIsLoggedAndRefused)
{
    At(1, 1, 1);
    EXPECT_FALSE(_script->ShowHint(9, 0, 0));
    EXPECT_FALSE(_script->ShowHint(0, 0, 0));
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: there is no hint 9"));
}

TEST_F(OrvanScriptTest, AnExtraLifeSoundsOutsideReplayModeOnly)
{
    _script->AwardExtraLife(150000, 1);
    EXPECT_EQ(_sounds->Take(), std::vector<std::string>{"AU_EXTRALIFE"});
    _script->_replayMode = true;
    _script->AwardExtraLife(250000, 1);
    EXPECT_TRUE(_sounds->Take().empty());
}

TEST_F(OrvanScriptTest, TheSweepRestartsOnceAndOnlyInHighDetail)
{
    _app->SetHighDetail(false);
    _script->RestartSweep();
    EXPECT_FALSE(_script->_sweepRunning);
    _app->SetHighDetail(true);
    _script->_sweepColumn = 3;
    _script->_sweepRow = 2;
    _script->RestartSweep();
    EXPECT_TRUE(_script->_sweepRunning);
    EXPECT_EQ(_script->_sweepColumn, 0);
    EXPECT_EQ(_script->_sweepRow, 0);
    _script->_sweepRunning = false;
    _script->RestartSweep();
    EXPECT_FALSE(_script->_sweepRunning);
}

TEST_F(OrvanScriptTest, ClosingDialogsDisposesOfThemAndIsSafeWithoutACast)
{
    Cast* cast = _stage->GetCast();
    auto* dialog = new stage_support::TestDialog(cast, 10, 10, false);
    ASSERT_TRUE(cast->AttachDialog(dialog, false, false));
    _script->CloseDialogs();
    EXPECT_EQ(dialog->detached, 1);
    EXPECT_EQ(cast->GetDialog(), nullptr);
    delete dialog;

    // A script whose application has no stage has no game cast.
    _app->_animationManager = nullptr;
    {
        OrvanScript alone(_app.get(), _stage->GetGameTime());
        EXPECT_EQ(alone._gameCast, nullptr);
        alone.CloseDialogs();
        EXPECT_EQ(alone.GetGameLogic(), nullptr);
    }
    _app->_animationManager = _stage.get();
}

} // namespace
