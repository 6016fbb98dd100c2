#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DataSetSupport.h"
#include "framework/geometry/Rectangle.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"
#include "game/flow/TimerGauge.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using data_testing::At;
using data_testing::Box;
using data_testing::LoadedImage;
using testing_support::PixelAt;

namespace {

// The shipped game configuration on a stage, for the round HUD's members.
using HudData = data_testing::ShippedGameStage;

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


Box Grown(const Box& b, int margin) { return Box{b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin}; }

int Luminance(const SDL_Color& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

} // namespace

// A framed box on the HUD panel is a promise that something stands in it. On every level's
// background, the panel has no box edge (a long run of a sharp step in brightness from one row
// to the next) but where a member of the round's HUD stands.
TEST_F(HudData, EveryBoxThePanelFramesHoldsAMemberOfTheHud)
{
    OrvanConfigFile& c = *_config;
    // The panel's own rim runs round it, inside the left 250 pixels of the screen.
    const Box panel{20, 20, 212, 560};
    constexpr int kMargin = 12;
    constexpr int kLongestFreeEdge = 100;
    const int scoreH = c._scoreFont ? c._scoreFont->GetH() : 0;
    for (const LevelInfo* level : c._levels) {
        SCOPED_TRACE(level->_imageName);
        std::vector<Box> members = {
            At(c._timerImages[level->_number], c._timerPos),
            At(c._menuButtonImages[level->_number], c._menuButtonPos),
            At(c._livesImage, c._livesPos),
            At(c._livesDigitsImage, c._livesNumsPos),
            Box{c._scoreLabelPos.x, c._scoreLabelPos.y, c._scoreLabelWidth, scoreH},
            Box{c._scorePos.x, c._scorePos.y, c._scoreWidth, scoreH},
        };
        ASSERT_FALSE(level->_rounds.empty());
        const LoadedImage statue(level->_rounds.back()->_statueImageName);
        ASSERT_TRUE(statue);
        members.push_back(Box{level->_statuePos.x, level->_statuePos.y, statue.surface()->w, statue.surface()->h});

        const LoadedImage background(level->_imageName);
        ASSERT_TRUE(background);
        const auto free = [&](int x, int y) {
            for (const Box& m : members) {
                if (Box{x, y, 1, 3}.Overlaps(Grown(m, kMargin))) {
                    return false;
                }
            }
            return true;
        };
        for (int y = panel.y; y + 2 < panel.y + panel.h; ++y) {
            int run = 0;
            for (int x = panel.x; x < panel.x + panel.w; ++x) {
                const bool edge = free(x, y) && std::abs(Luminance(background.Pixel(x, y)) -
                                                         Luminance(background.Pixel(x, y + 2))) > 10;
                run = edge ? run + 1 : 0;
                ASSERT_LT(run, kLongestFreeEdge) << "an edge at y " << y << " ending at x " << x
                                                 << " frames a box that nothing fills";
            }
        }
    }
}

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
        Frames(50, 10);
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
