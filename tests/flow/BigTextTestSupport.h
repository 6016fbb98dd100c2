#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/Framework.h"
#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"
#include "tests/support/AppStageSupport.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace big_text_testing {

// Every cue a listener heard, with the game time it came at.
class CueRecorder : public CueListener {
public:
    struct Heard {
        CastMember* member;
        int code;
        int extra;
        unsigned int at;
    };

    explicit CueRecorder(GameTime* clock) : _clock(clock) {}
    void Cue(CastMember* member, int code, int extra) override;

    std::vector<Heard> heard;

private:
    GameTime* _clock;
};

// The game script, remembering when each of its states ran.
class StateRecordingScript : public OrvanScript {
public:
    using OrvanScript::OrvanScript;
    void DoState(int state) override;
    // The game times at which this state ran.
    std::vector<unsigned int> RanAt(int state) const;

    std::vector<std::pair<int, unsigned int>> ran;
    // Off: the game's own states are only recorded, for tests of one member on its own.
    bool runGameStates = true;
};

// The round screen on the dummy screen and audio device: the shipped game configuration with
// its pictures, read by the script's own loading, the script on the stage with its board model
// on level 1, and a clock that moves only when the test says so.
class BigTextTest : public stage_support::AppStageTest<Framework> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the clock on by ms and runs one frame.
    void Frame(unsigned int ms);
    // Frames of step ms until ms have passed.
    void Run(unsigned int ms, unsigned int step = 5);
    unsigned int Now();
    std::vector<std::string> Sounds() { return _sounds->Take(); }
    // Whether the object of this debug serial number still exists.
    static bool Alive(int serial);

    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<StateRecordingScript> _script;
    OrvanConfigFile* _config = nullptr;
    OrvanGameLogic* _logic = nullptr;
};

} // namespace big_text_testing
