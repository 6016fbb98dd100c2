#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DataSetSupport.h"
#include "framework/geometry/Rectangle.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Audio.h"
#include "framework/stage/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/Channel.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/TimerGauge.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using testing_support::PixelAt;

namespace {

// The shipped game configuration on a stage, for the round HUD's members.
class HudData : public data_testing::ShippedStage {
protected:
    void SetUp() override
    {
        ShippedStage::SetUp();
        ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16SYS, 2));
        ASSERT_TRUE(Channel::Allocate(10));
        _config = std::make_unique<OrvanConfigFile>("cfg/orvan.cfg", false);
    }
    void TearDown() override
    {
        _stage->GetCast()->DestroyCastMembers();
        Channel::StopAll();
        Channel::Allocate(0);
        _config.reset();
        Audio::Close();
        ShippedStage::TearDown();
    }

    void Run(unsigned int ms)
    {
        for (unsigned int passed = 0; passed < ms; passed += 10) {
            _ticks->Advance(10);
            _stage->DoIt();
        }
    }

    std::unique_ptr<OrvanConfigFile> _config;
};

bool Differs(const Color& a, const Color& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
}

// The columns of the area where the two canvases differ in at least two pixels: first and last,
// and how many; first is -1 when none do.
struct Columns {
    int first = -1;
    int last = -1;
    int count = 0;
};

Columns ChangedColumns(Canvas* a, Canvas* b, const Rectangle& area)
{
    Columns out;
    for (int x = area.x; x < area.x + area.w; ++x) {
        int changed = 0;
        for (int y = area.y; y < area.y + area.h; ++y) {
            changed += Differs(PixelAt(a->GetSurface(), x, y), PixelAt(b->GetSurface(), x, y)) ? 1 : 0;
        }
        if (changed >= 2) {
            out.first = out.first < 0 ? x : out.first;
            out.last = x;
            ++out.count;
        }
    }
    return out;
}

} // namespace

// The tongue comes out of the mouth by one pixel per unit of time left: with any time left some
// of it shows, its tip where the value puts it, and at none all of it is inside the head.
TEST_F(HudData, TheGaugeShowsItsTongueUntilTheLastUnitOfTimeOnEveryLevel)
{
    const Point pos = _config->_timerPos;
    const int mouth = pos.x + _config->_timerBarOffset.x;
    for (int level = 1; level <= OrvanConfigFile::MaxLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto* gauge = new TimerGauge(_stage->GetCast(), _config->_timerImages[level], _config->_timerTongueImages[level],
                                     _config->_timerEyeImages[level], pos, _config->_timerBarOffset,
                                     _config->_timerEyePos, _config->_timerTicks);
        gauge->Open();
        Run(500);
        ASSERT_EQ(gauge->GetGaugeFrame(), TimerGauge::FrameOpen);
        ASSERT_FALSE(gauge->IsClosed());
        const Rectangle area(gauge->GetX(), gauge->GetY(), gauge->GetW(), gauge->GetH());
        const auto paint = [&](int value) {
            auto canvas = std::make_unique<Canvas>(800, 600, nullptr);
            canvas->FillRect(Rectangle(0, 0, 800, 600), Color(20, 40, 60, 255));
            gauge->SetValue(value);
            gauge->Paint(canvas.get());
            return canvas;
        };
        const std::unique_ptr<Canvas> empty = paint(0);
        for (int value = 1; value <= gauge->GetTicks(); ++value) {
            const std::unique_ptr<Canvas> shown = paint(value);
            const Columns tongue = ChangedColumns(empty.get(), shown.get(), area);
            ASSERT_GT(tongue.count, 0) << value << " units: the gauge looks empty";
            ASSERT_GE(tongue.first, mouth - 1) << value << " units: the tongue shows at an empty gauge too";
            ASSERT_LE(tongue.last, mouth + value) << value << " units";
            ASSERT_GE(tongue.last, mouth + value - 2) << value << " units: the tip is hidden";
            ASSERT_GE(tongue.count, value - 2) << value << " units";
        }
        gauge->SetCast(nullptr);
        delete gauge;
    }
}
