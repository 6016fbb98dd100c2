#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/CastMember.h"
#include "framework/stage/StageDialog.h"
#include "framework/stage/StageHost.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

class Cast;
class Image;

namespace stage_support {

// The dummy video driver's 800 x 600 screen, opened for the test and closed after it.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    SDL_Surface* OpenScreen(bool fullScreen = false);

    SDL_Surface* _screen = nullptr;
};

// The dummy screen with the font library started, and a plain stage on it whose clock moves only
// when the test says so; a frame never yields the processor.
class ClockedStageTest : public ::testing::Test {
protected:
    // Starts the clock at firstTick, then opens the screen and makes the stage.
    void OpenStage(unsigned int firstTick);
    // The cast's members, the stage, the screen and the clock go, whichever of them are there.
    void TearDown() override;

    // One frame, after the time moved on by ms.
    void Frame(unsigned int ms = 20);
    void Frames(int count, unsigned int ms = 20);
    // A key press, for the next frame.
    void Key(SDLKey key, unsigned short ch);

    std::unique_ptr<testing_support::FakeTicks> _ticks;
    std::unique_ptr<AnimationManager> _stage;
    Cast* _cast = nullptr;
};

// A host whose answers the test sets.
class TestHost : public StageHost {
public:
    bool GetHighDetail() override { return highDetail; }
    bool ShowFPS() override { return showFps; }
    Font* GetFPSFont() override { return font; }
    int GetMovingAverageFPS() override { return averageFps; }
    void SetFPS(int fps) override { reportedFps.push_back(fps); }

    bool highDetail = true;
    bool showFps = false;
    Font* font = nullptr;
    int averageFps = 0;
    std::vector<int> reportedFps;
};

// The stage, recording what reached the display: the rectangles of every update and every flip.
class RecordingManager : public AnimationManager {
public:
    RecordingManager(StageHost* host, SDL_Surface* screen, bool fullScreen);

    void UpdateRects() override;
    bool Flip() override;

    std::vector<Rectangle> sent;
    int updates = 0;
    int flips = 0;
    // The dummy driver never gives a hardware double buffer; the tests of the back-buffer path
    // pretend it does, unless they are about what a software screen gets.
    bool grantDoubleBuffer = true;

protected:
    bool ScreenIsDoubleBuffered(const SDL_Surface* screen) const override;
};

// A member that fills its rectangle (or draws its outline) in one colour, and counts its ticks
// and paints. A drop-shadow offset widens its area; the shadow is drawn darker.
class BoxMember : public CastMember {
public:
    BoxMember(Cast* cast, int x, int y, int w, int h, int priority, Color color, bool outline = false);

    int GetClassMemberType() override { return type; }
    void Paint(Canvas* canvas) override;
    void Animate(unsigned int time) override;

    void SetColor(Color c)
    {
        color = c;
        Repaint();
    }

    Color color;
    bool outline;
    int type = 100;
    int ticks = 0;
    int paints = 0;
    int removedTold = 0;
    unsigned int lastTime = 0;
    std::function<void(BoxMember*)> onAnimate;
    void RemovedFromCast() override;
};

// A dialog for the cast's slots: it records what the cast asks of it.
class TestDialog : public StageDialog {
public:
    TestDialog(Cast* cast, int x, int y, bool modeless);

    bool IsModeless() override { return modeless; }
    void Detach() override;
    void SetMembersDirty() override { ++membersDirty; }
    void MouseDownOutsideOfDialog() override {}
    bool OnPixel(int, int) override { return true; }
    bool MouseUp(int x, int y, int button) override;

    bool modeless;
    int detached = 0;
    int membersDirty = 0;
};

// A background image of one colour for the cast, and the same colour as a plain surface in the
// screen's format.
struct SolidBackground {
    SolidBackground(Cast* cast, SDL_Surface* screen, Color color);
    ~SolidBackground();

    testing_support::SurfacePtr plain;
    std::unique_ptr<Image> image;
};

// Every pixel the members paint, drawn from scratch: background, then the visible members back
// to front, with the fade overlay where the cast lays it.
SDL_Surface* RenderFromScratch(AnimationManager& stage, SDL_Surface* background);

// A screen-sized background with detail everywhere, so a rectangle painted from the wrong
// place shows; in the screen's format.
SDL_Surface* PatternBackground(SDL_PixelFormat* fmt);

} // namespace stage_support
