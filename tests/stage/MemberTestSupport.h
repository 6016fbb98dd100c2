#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "framework/runtime/Application.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/media/Font.h"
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

// The stage on the dummy screen, with a host whose answers the test sets, and its cast.
class CastStageTest : public StageTest {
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

    TestHost _host;
    std::unique_ptr<RecordingManager> _stage;
    Cast* _cast = nullptr;
};

// The stage whose game clock moves only when the test says so. The clock starts at 0 when the
// stage is made.
class MemberClockTest : public CastStageTest {
protected:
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
    CueRecorder _cues;
};

// For the members that draw text: the font library started and the shipped Arial open at the
// given size. Drop shadows, which a test may turn on, are off again after it.
class FontStageTest : public StageTest {
protected:
    explicit FontStageTest(int fontSize) : _fontSize(fontSize) {}

    void SetUp() override
    {
        StageTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font = std::make_unique<Font>(std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf", _fontSize);
        ASSERT_TRUE(font->IsOpen());
    }

    void TearDown() override
    {
        font.reset();
        Application::AllowDropShadows(false);
        TTF_Quit();
        StageTest::TearDown();
    }

    std::unique_ptr<Font> font;

private:
    int _fontSize;
};

} // namespace stage_support
