#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "framework/app/Framework.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace stage_support {

// The engine's application (of the test's own type App) on a recording stage of the dummy
// screen, as the game runs its rounds and dialogs: scrambling off, a game.cfg without the update
// check, the screen in the canvases' default format, the font library started. A fixture makes
// the application and the stage at the point of its SetUp it needs them; TearDown takes down in
// the order the engine needs whatever of them is there.
template <class App>
class AppStageTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        ConfigFile::TurnEncryption(false);
        testing_support::WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n");
    }

    void TearDown() override
    {
        ConfigFile::TurnEncryption(false);
        if (_app) {
            _app->_animationManager = nullptr;
        }
        _stage.reset();
        _sounds.reset();
        _app.reset();
        Canvas::SetDefaultPixelFormat(nullptr);
        StageTest::TearDown();
    }

    virtual std::unique_ptr<App> NewApp() { return std::make_unique<App>(); }

    // The application, and the screen it paints on.
    void OpenApp()
    {
        _app = NewApp();
        ASSERT_NE(OpenScreen(), nullptr);
        Canvas::SetDefaultPixelFormat(_screen->format);
        ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    }

    // The stage of the application, after these sounds are registered by name (so these are
    // the ones that play, and the test hears them); none registers nothing.
    void OpenStage(const std::vector<std::string>& sounds = {})
    {
        if (!sounds.empty()) {
            _sounds = std::make_unique<testing_support::NamedSounds>(sounds);
        }
        _stage = std::make_unique<RecordingManager>(_app.get(), _screen, false);
        _app->_animationManager = _stage.get();
        _cast = _stage->GetCast();
    }

    std::unique_ptr<App> _app;
    std::unique_ptr<testing_support::NamedSounds> _sounds;
    std::unique_ptr<RecordingManager> _stage;
    Cast* _cast = nullptr;
};

} // namespace stage_support
