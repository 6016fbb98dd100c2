/*
 * Sets up the round screen for tests and steps it by hand. SetUp opens the application and stage,
 * puts a recording script on it and has that script load its resources and create the game
 * objects; after that, time passes through Frame, which moves the fake clock and then runs the
 * stage once. The script and the cue recorder stamp what they note with the same kind of game
 * time, so tests can compare the moments.
 */
#include "tests/flow/BigTextTestSupport.h"

#include <SDL_ttf.h>

#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Debug.h"
#include "framework/runtime/GameTime.h"
#include "framework/media/Canvas.h"

namespace big_text_testing {

void CueRecorder::Cue(CastMember* member, int code, int extra)
{
    heard.push_back({member, code, extra, static_cast<unsigned int>(_clock->Time())});
}

// The state is noted before it runs, so even one whose work is switched off appears in ran. States
// below GameStateCreateObjects go to the game script regardless of runGameStates; the others then
// fall through to AnimatedAppScript, past the game's own handling.
void StateRecordingScript::DoState(int state)
{
    GameTime* clock = GetClock();
    ran.emplace_back(state, clock ? static_cast<unsigned int>(clock->Time()) : 0);
    if (runGameStates || state < GameStateCreateObjects) {
        OrvanScript::DoState(state);
    } else {
        AnimatedAppScript::DoState(state);
    }
}

std::vector<unsigned int> StateRecordingScript::RanAt(int state) const
{
    std::vector<unsigned int> times;
    for (const auto& [s, at] : ran) {
        if (s == state) {
            times.push_back(at);
        }
    }
    return times;
}

void BigTextTest::SetUp()
{
    AppStageTest::SetUp();
    testing_support::CopyWithMedia("cfg/orvan.cfg");
    OpenApp();
    // A failed ASSERT inside OpenApp returns from OpenApp alone, so the failure has to be checked
    // here before the application is used.
    if (HasFatalFailure()) {
        return;
    }
    // Registered before the configuration's own sounds, so these are the ones that play.
    OpenStage({"AU_BONUS", "AU_ADDBONUS", "AU_EXTRALIFE"});
    _script = std::make_unique<StateRecordingScript>(_app.get(), _stage->GetGameTime());
    ConfigFile::TurnEncryption(false);
    _stage->SetCast(_cast);
    _stage->SetScript(_script.get());
    // Past the shell's own states, as when a game has started.
    _script->ChangeState(OrvanScript::GameStatePlay);
    ASSERT_EQ(_script->LoadGameResources(false), 1);
    ASSERT_TRUE(_script->CreateGameObjects());
    _config = _script->_config;
    _logic = _script->_logic;
    ASSERT_NE(_config, nullptr);
    ASSERT_NE(_logic, nullptr);
    _logic->Reset();
    _logic->_level = 1;
    Frame(10);
}

void BigTextTest::TearDown()
{
    // The stage lets go of the script before it is deleted, and both happen while the stage still
    // exists.
    _stage->SetScript(nullptr);
    _script.reset();
    AppStageTest::TearDown();
}

void BigTextTest::Frame(unsigned int ms)
{
    _ticks.Advance(ms);
    _stage->DoIt();
}

// Whole steps are run, so the time is rounded up: Run(12, 5) makes three frames and moves the
// clock 15 ms. A step of 0 would never end.
void BigTextTest::Run(unsigned int ms, unsigned int step)
{
    for (unsigned int passed = 0; passed < ms; passed += step) {
        Frame(step);
    }
}

unsigned int BigTextTest::Now()
{
    return static_cast<unsigned int>(_stage->GetGameTime()->Time());
}

bool BigTextTest::Alive(int serial)
{
    return !Debug::ObjectName(serial).empty();
}

} // namespace big_text_testing
