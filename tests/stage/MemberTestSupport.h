#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/runtime/GameTime.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/stage/StageListeners.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace stage_support {

// Every cue it hears, with the game time of the member that sent it; react runs after the
// record is taken, so it may delete the member.
class CueRecorder : public CueListener {
public:
    struct Heard {
        CastMember* member;
        int code;
        unsigned int time;
    };

    void Cue(CastMember* member, int code, int) override
    {
        heard.push_back({member, code, member->GetCurrentTime()});
        if (react) {
            react(member, code);
        }
    }

    std::vector<int> Codes() const
    {
        std::vector<int> out;
        for (const Heard& h : heard) {
            out.push_back(h.code);
        }
        return out;
    }

    std::vector<Heard> heard;
    std::function<void(CastMember*, int)> react;
};

// A stage on the dummy screen whose game clock moves only when the test says so. The clock
// starts at 0 when the stage is made.
class MemberClockTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        _stage = std::make_unique<RecordingManager>(&_host, OpenScreen(), false);
        _cast = _stage->GetCast();
    }
    void TearDown() override
    {
        _stage.reset();
        StageTest::TearDown();
    }

    // Moves the clock on by ms, then runs one frame.
    void Frame(unsigned int ms)
    {
        _ticks.Advance(ms);
        _stage->DoIt();
    }

    unsigned int GameNow() { return static_cast<unsigned int>(_stage->GetGameTime()->Time()); }

    // A plain member of the cast, shown, 20 x 20.
    CastMember* Box(int x, int y, int priority = 5)
    {
        CastMember* m = new CastMember(_cast, x, y, priority);
        m->SetDimensions(20, 20);
        m->Show();
        return m;
    }

    testing_support::FakeTicks _ticks{20000};
    TestHost _host;
    std::unique_ptr<RecordingManager> _stage;
    Cast* _cast = nullptr;
    CueRecorder _cues;
};

} // namespace stage_support
