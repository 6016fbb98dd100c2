#pragma once

#include <string>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/runtime/EventHandler.h"
#include "framework/stage/StageHost.h"

class AnimationManager;
class Cast;
class CastMemberCursor;
class ConfigFile;
class ConfigFileGame;
class ConfigFileSplash;
class DialogAttributes;
class Font;
class Skin;
class StageScript;
class WebUpdater;

// The engine's application, the class a game derives from: it starts SDL with the settings, opens
// the screen and the stage, audio and the font library, turns SDL events into stage input, runs
// one stage frame per loop pass and shuts everything down in order. Its members are public: the
// shell and the game read the settings, the stage, the update check and the dialog looks directly.
class FRAMEWORK_API Framework : public EventHandler, public StageHost, public SkinFactory {
public:
    // The nine engine fonts, by place.
    enum FrameworkFont {
        FontNormal,
        FontBold,
        FontItalic,
        FontUnderline,
        FontSmallNormal,
        FontSmallBold,
        FontSmallItalic,
        FontSmallUnderline,
        FontDialog,
        FrameworkFontCount
    };
    static constexpr int FpsWindowSize = 20;
    // How long shutdown waits for an update check that has not ended.
    static constexpr unsigned UpdaterWaitMs = 5000;

    Framework();
    ~Framework() override;

    static Framework* GetApp();

    bool OnInit(int argc, char** argv) override;
    void OnIdle(unsigned elapsed) override;
    void OnExit() override;
    void DoIt() override;

    void OnInputFocus() override;
    void OnInputBlur() override;
    void OnMouseFocus() override;
    void OnMouseBlur() override;
    void ResetScreenMode() override;
    void OnMinimize() override;
    void OnRestore() override;
    void OnKeyDown(SDLKey sym, SDLMod mod, Uint16 unicode) override;
    void OnKeyUp(SDLKey sym, SDLMod mod, Uint16 unicode) override;
    void OnMouseMove(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel, bool left, bool right, bool middle) override;
    void OnLButtonDown(Uint16 x, Uint16 y) override;
    void OnLButtonUp(Uint16 x, Uint16 y) override;
    void OnRButtonDown(Uint16 x, Uint16 y) override;
    void OnRButtonUp(Uint16 x, Uint16 y) override;
    void OnMButtonDown(Uint16 x, Uint16 y) override;
    void OnMButtonUp(Uint16 x, Uint16 y) override;
    void OnExpose() override;

    virtual void CloseFrameworkFonts();
    virtual void CreateFrameworkFonts();
    virtual std::string GetGameName();
    // Opens the 800 x 600 window and makes the stage on it; null when no screen opens.
    virtual AnimationManager* CreateAnimationManager(bool unused);
    virtual void CreateFonts();
    // A plain skin that the caller owns; the arguments are for games with skins of their own.
    Skin* CreateSkin(int id, ConfigFile* file) override;
    virtual void SetDialogAttributes();
    virtual void SetTitle(const char* title, const char* iconFile);
    virtual const char* GetDefaultFontName();
    virtual void SetDefaultFontName(const std::string& name);
    virtual int GetDefaultFontSize();
    virtual int GetDefaultSmallFontSize();
    virtual int GetDefaultDialogSize();
    virtual SDL_PixelFormat* GetSWPixelFormat();
    void ShowCursor() override;
    virtual void HideCursor();
    virtual bool CursorVisible();
    // Returns the switch as it was.
    virtual bool ToggleDropShadows(bool on);
    virtual void PauseGame();
    virtual void UnPauseGame();
    virtual int SetVolumeSounds(int volume);
    virtual int SetVolumeMusic(int volume);
    virtual void SetHighDetail(bool on);
    bool GetHighDetail() override;
    virtual std::string GetPlayerFileName();
    virtual std::string GetPlayerName();
    bool HasInputFocus() override;
    virtual void CreateCursors(ConfigFileSplash* splash, Cast* cast);
    virtual void ShowFPS(bool on);
    bool ShowFPS() override;
    void SetFPS(int fps) override;
    virtual int GetFPS();
    int GetMovingAverageFPS() override;
    virtual void SetSeed(unsigned seed);
    virtual int RandInt(int a, int b);
    // The resource hooks; a loading thread calls them with true, on its own thread.
    virtual int LoadMenuResources(bool threaded);
    virtual int LoadGameResources(bool threaded);
    virtual int LoadOtherResources(int kind, bool threaded);
    // The running script, not owned.
    virtual void SetScript(StageScript* script);
    bool AllowDoubleBufferMode() override;
    virtual bool AllowLoadingThread();

    ConfigFileGame* GetStageSettings() override;
    Font* GetFPSFont() override;

    CastMemberCursor* _cursor = nullptr;
    bool _cursorVisible = true;
    AnimationManager* _animationManager = nullptr;
    ConfigFileGame* _settings = nullptr;
    Font* _fonts[FrameworkFontCount] = {};
    DialogAttributes* _dialogAttributes = nullptr;
    DialogAttributes* _dialogAttributesYesNo = nullptr;
    DialogAttributes* _dialogAttributesPlain = nullptr;
    WebUpdater* _webUpdater = nullptr;
    std::string _playerFile;
    bool _paused = false;
    bool _inputFocus = true;
    bool _highDetail = true;
    std::string _defaultFontName = "fonts/arial.ttf";
    int _fpsCount = 0;
    int _lastFps = 0;
    bool _showFps = false;
    int _fpsAverage = 0;
    int* _fpsWindow = nullptr;
    StageScript* _script = nullptr;

protected:
    // Shutdown's wait for the update check; tests shorten it.
    unsigned _updaterWaitMs = UpdaterWaitMs;

private:
    void StopUpdater();
    void PauseSound();
    void ResumeSound();

    static Framework* _theApp;
};
