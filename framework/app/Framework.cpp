/*
 * Joins the SDL application loop to the animation stage and owns what surrounds it: screen
 * manager, software cursor, fonts, dialog looks, settings, audio and the update check. Start-up
 * runs in a fixed order, because fonts and dialog looks need the pixel format of the stage, and
 * the destructor takes things down before SDL itself quits. Input and window events arrive through
 * the On... methods and pass to the animation manager, which may be null early or after a failed
 * start. Focus, minimise and pause handling share the game clock and the paused flag, so that a
 * deliberate pause outlasts a change of window state.
 */
#include "framework/app/Framework.h"

#include <algorithm>
#include <chrono>

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "framework/app/WebUpdater.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/Skin.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/runtime/GameTime.h"
#include "framework/runtime/Random.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Audio.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberCursor.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "framework/stage/StageScript.h"

Framework* Framework::_theApp = nullptr;

namespace {

// The shell's states; a game's begin here.
constexpr int FirstGameState = 100;
constexpr int SoundChannels = 10;
constexpr int AudioFrequency = 22050;
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int ScreenDepth = 32;

// Gives 1 or 0 instead of the masked bit, so the log stays readable: SDL_FULLSCREEN is 0x80000000,
// which would print as a negative number once converted to int.
int Flag(Uint32 flags, Uint32 bit) { return (flags & bit) != 0 ? 1 : 0; }

} // namespace

Framework::Framework() : EventHandler()
{
    _theApp = this;
    SetName("Framework");
    // Dialogs and controls sit below the application and ask for skins through this.
    SkinFactory::Register(this);
    // Images are not converted until the screen exists.
    Canvas::SetDefaultPixelFormat(nullptr);
    // Loaded here and not in OnInit, because OnInit already reads the updater switch and the audio
    // buffer size from it.
    _settings = new ConfigFileGame("game.cfg");
    // The parentheses zero the window, which SetFPS relies on: it sums the old entries from its
    // first call on.
    _fpsWindow = new int[FpsWindowSize]();
}

// Teardown order matters here: fonts close while SDL_ttf is still up, mixer channels go before the
// audio device, and the log closes after StopUpdater, which may still write a warning to it.
Framework::~Framework()
{
    SkinFactory::Unregister(this);
    CloseFrameworkFonts();
    delete _dialogAttributes;
    delete _dialogAttributesYesNo;
    delete _dialogAttributesPlain;
    _dialogAttributes = _dialogAttributesYesNo = _dialogAttributesPlain = nullptr;
    delete _settings;
    _settings = nullptr;
    StopUpdater();
    Channel::Allocate(0);
    Audio::Close();
    // ShowCursor may have put the cursor into the stage's cast, so the cursor is deleted while the
    // manager still exists.
    delete _cursor;
    _cursor = nullptr;
    // The manager owns the screen surface, so it goes before SDL does.
    delete _animationManager;
    _animationManager = nullptr;
    delete[] _fpsWindow;
    _fpsWindow = nullptr;
    DebugLifetime::DumpStats();
    Debug::CloseDebugFile();
    // OnInit can return false before SDL_ttf was started, so the library is shut down only if it
    // is running.
    if (TTF_WasInit()) {
        TTF_Quit();
    }
    SDL_Quit();
    // Cleared only if it still points here; a second instance built later would have taken over
    // the pointer, and that one has to stay reachable.
    if (_theApp == this) {
        _theApp = nullptr;
    }
}

// Ends the update check without letting it hold up the exit for long. It waits up to
// _updaterWaitMs for the check to finish, then either deletes the object or releases it to delete
// itself. The pointer is null afterwards, so a second call does nothing.
void Framework::StopUpdater()
{
    if (!_webUpdater) {
        return;
    }
    // From here on the check writes nothing to the log, which is about to close.
    _webUpdater->Silence();
    // The check runs on real sockets, so its wait is on the real clock, not on the engine's
    // replaceable tick source.
    auto start = std::chrono::steady_clock::now();
    while (_webUpdater->IsRunning()) {
        auto waited = std::chrono::steady_clock::now() - start;
        // The limit is tested before each 20 ms sleep, so the wait can overrun it by about one
        // sleep.
        if (waited > std::chrono::milliseconds(_updaterWaitMs)) {
            DebugVar(0, "Web Updater Did not Quit Properly! Please check the readme.rtf for information about "
                        "disabling your personal firewall.");
            break;
        }
        SDL_Delay(20);
    }
    // A check that still runs deletes itself when its work returns.
    if (_webUpdater->IsRunning()) {
        // The state is asked for again instead of being remembered from the loop, so a check that
        // finished just after the timeout is deleted here in the ordinary way.
        _webUpdater->Release();
    } else {
        delete _webUpdater;
    }
    _webUpdater = nullptr;
}

Framework* Framework::GetApp() { return _theApp; }

// Returns false, which ends start-up, when there is no screen or no font system. Audio trouble is
// only logged, and the game goes on without sound.
bool Framework::OnInit(int argc, char** argv)
{
    Application::OnInit(argc, argv);
    // The engine draws its own cursor.
    SDL_ShowCursor(SDL_DISABLE);
    // With the setting off the pointer stays null, and StopUpdater then returns at once.
    if (_settings->_allowWebUpdater) {
        _webUpdater = new WebUpdater(this);
    }
    _animationManager = CreateAnimationManager(false);
    if (!_animationManager) {
        DebugVar(-1, "No screen and no stage: start-up ends");
        return false;
    }
    _animationManager->SetMasterInput(false);
    // Replaces the null format set in the constructor, now that a paint canvas can exist to take
    // the format from.
    Canvas::SetDefaultPixelFormat(GetSWPixelFormat());
    // Channels are requested only once the device is open. Getting fewer than asked for is logged
    // and does not stop start-up.
    if (!Audio::Open(_settings->_audioBufferSize, AudioFrequency, AUDIO_S16LSB, 2)) {
        DebugVar(-1, "Failed to Open Audio");
    } else if (!Channel::Allocate(SoundChannels)) {
        DebugVar(-1, "Could not Allocate all requested sound channels. Some may have initialized");
    }
    // SDL_ttf counts its initialisations, so a second TTF_Init would leave the library running
    // after the single TTF_Quit in the destructor.
    if (TTF_WasInit() == 0 && TTF_Init() == -1) {
        DebugVar(-1, "Could not initialize TTF system");
        return false;
    }
    // Fonts come first because SetDialogAttributes hands two of them to the dialog looks.
    CreateFonts();
    SetDialogAttributes();
    return true;
}

void Framework::OnIdle(unsigned) {}

void Framework::OnExit()
{
    Application::OnExit();
    // The script is borrowed through SetScript and not deleted by this class, so whoever owns it
    // must keep it alive until this wait is over.
    if (_script) {
        _script->WaitOnThreads();
    }
}

void Framework::DoIt()
{
    Application::DoIt();
    if (_animationManager) {
        _animationManager->DoIt();
    }
}

// Opens the screen and wraps it in a new manager that the caller owns, or returns null if SDL
// gives no screen. The argument is ignored. Most of the body logs what the display offers, for
// diagnosing machines from their log.
AnimationManager* Framework::CreateAnimationManager(bool)
{
    // Before the video mode is set, SDL reports the format of the best available mode here; the
    // second query below describes the mode actually in use.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    DebugOut("Hardware Surfaces available: ", info ? static_cast<int>(info->hw_available) : 0);
    DebugOut("Video memory available: ", info ? static_cast<int>(info->video_mem) : 0);
    DebugOut("Best supported Display Mode: BitsPP: ", info && info->vfmt ? info->vfmt->BitsPerPixel : 0);
    // Flags of 0 ask for a software surface in a window. SDL may return something different, so
    // the flags logged below are read from the surface itself.
    SDL_Surface* screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenDepth, 0);
    if (!screen) {
        DebugOut("Could not create primary Video Surface.");
        // Flushed at once, since start-up ends after this and these lines are what explains why.
        DebugFlush();
        return nullptr;
    }
    info = SDL_GetVideoInfo();
    DebugOut("Video memory available after screen surface created: ", info ? static_cast<int>(info->video_mem) : 0);
    DebugOut("fullScreen set: ", Flag(screen->flags, SDL_FULLSCREEN));
    DebugOut("doublebuf set: ", Flag(screen->flags, SDL_DOUBLEBUF));
    DebugOut("hwsurface set: ", Flag(screen->flags, SDL_HWSURFACE));
    // Mask, shift and loss describe how a colour is packed. With Rmask 0x00FF0000, Rshift is 16
    // and Rloss is 0, so a red of 255 is stored as 255 << 16 with no bits dropped.
    const SDL_PixelFormat* f = screen->format;
    DebugOut("Display format: BitsPerPixel: ", f->BitsPerPixel);
    DebugOut("Display format: Rmask: ", static_cast<int>(f->Rmask));
    DebugOut("Display format: Gmask: ", static_cast<int>(f->Gmask));
    DebugOut("Display format: Bmask: ", static_cast<int>(f->Bmask));
    DebugOut("Display format: Amask: ", static_cast<int>(f->Amask));
    DebugOut("Display format: Rloss: ", f->Rloss);
    DebugOut("Display format: Gloss: ", f->Gloss);
    DebugOut("Display format: Bloss: ", f->Bloss);
    DebugOut("Display format: Aloss: ", f->Aloss);
    DebugOut("Display format: Rshift: ", f->Rshift);
    DebugOut("Display format: Gshift: ", f->Gshift);
    DebugOut("Display format: Bshift: ", f->Bshift);
    DebugOut("Display format: Ashift: ", f->Ashift);
    DebugFlush();
    return new AnimationManager(this, screen, (screen->flags & SDL_FULLSCREEN) != 0);
}

std::string Framework::GetGameName() { return "None"; }

// Input reaches the stage only while it exists.

void Framework::OnKeyDown(SDLKey sym, SDLMod mod, Uint16 unicode)
{
    if (_animationManager) {
        _animationManager->KeyDown(sym, mod, unicode);
    }
}

void Framework::OnKeyUp(SDLKey sym, SDLMod mod, Uint16 unicode)
{
    if (_animationManager) {
        _animationManager->KeyUp(sym, mod, unicode);
    }
}

// The software cursor follows the mouse even when there is no stage. A move with any button held
// reaches the stage as a drag, otherwise as a plain move; the relative distances are not used.
void Framework::OnMouseMove(Uint16 x, Uint16 y, Sint16, Sint16, bool left, bool right, bool middle)
{
    if (_cursor) {
        _cursor->Move(x, y, false);
    }
    if (!_animationManager) {
        return;
    }
    if (left || right || middle) {
        _animationManager->MouseDrag(x, y);
    } else {
        _animationManager->MouseMove(x, y);
    }
}

void Framework::OnLButtonDown(Uint16 x, Uint16 y)
{
    if (_animationManager) {
        // Button numbers follow SDL's own: 1 is left, 2 is middle and 3 is right, in the down and
        // up handlers alike.
        _animationManager->MouseDown(x, y, 1);
    }
}

void Framework::OnLButtonUp(Uint16 x, Uint16 y)
{
    if (_animationManager) {
        _animationManager->MouseUp(x, y, 1);
    }
}

void Framework::OnMButtonDown(Uint16 x, Uint16 y)
{
    if (_animationManager) {
        _animationManager->MouseDown(x, y, 2);
    }
}

void Framework::OnMButtonUp(Uint16 x, Uint16 y)
{
    if (_animationManager) {
        _animationManager->MouseUp(x, y, 2);
    }
}

void Framework::OnRButtonDown(Uint16 x, Uint16 y)
{
    if (_animationManager) {
        _animationManager->MouseDown(x, y, 3);
    }
}

void Framework::OnRButtonUp(Uint16 x, Uint16 y)
{
    if (_animationManager) {
        _animationManager->MouseUp(x, y, 3);
    }
}

void Framework::PauseSound()
{
    // Music that is not playing is left alone, so ResumeSound, which looks for paused music, does
    // not start a piece that had already stopped.
    if (Music::IsPlaying()) {
        Music::Pause();
    }
    Sound::Pause();
}

void Framework::ResumeSound()
{
    if (Music::IsPaused()) {
        Music::Resume();
    }
    Sound::Resume();
}

// Restarts the clock and repaints only in shell states: at state 99 the clock starts, at state 100
// it is left to the game. OnInputBlur uses the same limit, so the two stay a pair and must change
// together.
void Framework::OnInputFocus()
{
    _inputFocus = true;
    if (!_animationManager) {
        return;
    }
    StageScript* script = _animationManager->GetScript();
    if (script && script->GetState() < FirstGameState) {
        // A pause made through PauseGame survives losing and regaining focus; only UnPauseGame
        // ends it.
        if (!_paused) {
            _animationManager->GetGameTime()->Start();
        }
        _animationManager->RepaintAll(false);
    }
    ResumeSound();
}

void Framework::OnInputBlur()
{
    _inputFocus = false;
    if (!_animationManager) {
        return;
    }
    StageScript* script = _animationManager->GetScript();
    if (script && script->GetState() < FirstGameState) {
        _animationManager->GetGameTime()->Stop();
        _animationManager->RepaintAll(false);
    }
    PauseSound();
}

void Framework::OnMinimize()
{
    if (!_animationManager) {
        return;
    }
    // Unlike a loss of focus, minimising stops the clock in game states too, as long as a script
    // is present.
    if (_animationManager->GetScript()) {
        _animationManager->GetGameTime()->Stop();
    }
    PauseSound();
}

void Framework::OnRestore()
{
    if (!_animationManager) {
        return;
    }
    // Same rule as on focus: a paused game comes back to the screen with its clock still stopped.
    if (!_paused) {
        _animationManager->GetGameTime()->Start();
    }
    _animationManager->RepaintAll(true);
    ResumeSound();
}

void Framework::OnMouseFocus()
{
    if (!_animationManager) {
        return;
    }
    // The cursor returns only if ShowCursor was the last request, so a game that hid it does not
    // see it reappear when the mouse re-enters the window.
    if (CursorVisible() && _cursor) {
        _cursor->Show();
    }
    _animationManager->RepaintAll(false);
}

void Framework::OnMouseBlur()
{
    if (_animationManager && _cursor) {
        // Hides the cursor directly and leaves _cursorVisible alone. Calling HideCursor here would
        // clear the flag, and OnMouseFocus would then not bring the cursor back.
        _cursor->Hide();
    }
}

void Framework::OnExpose()
{
    if (_animationManager) {
        _animationManager->RepaintAll(false);
    }
}

void Framework::ResetScreenMode()
{
    if (_animationManager) {
        _animationManager->ResetScreenMode();
    }
}

void Framework::PauseGame()
{
    // The flag is what OnInputFocus and OnRestore consult. It does not count, so one UnPauseGame
    // clears it however often PauseGame was called.
    _paused = true;
    if (_animationManager) {
        _animationManager->GetGameTime()->Stop();
    }
    PauseSound();
}

void Framework::UnPauseGame()
{
    _paused = false;
    if (_animationManager) {
        _animationManager->GetGameTime()->Start();
    }
    ResumeSound();
}

void Framework::SetHighDetail(bool on) { _highDetail = on; }

bool Framework::GetHighDetail() { return _highDetail; }

bool Framework::HasInputFocus() { return _inputFocus; }

// Returns the previous setting, so a caller can restore it later. The stage is repainted only when
// the value really changes.
bool Framework::ToggleDropShadows(bool on)
{
    bool was = Application::DropShadowsAllowed();
    if (was != on) {
        Application::AllowDropShadows(on);
        if (_animationManager) {
            _animationManager->RepaintAll(false);
        }
    }
    return was;
}

// Cursor

void Framework::CreateCursors(ConfigFileSplash* splash, Cast* cast)
{
    // Without a splash configuration the present cursor is kept; past this point it is deleted
    // even if the new one then fails to load.
    if (!splash) {
        return;
    }
    delete _cursor;
    _cursor = nullptr;
    const ConfigFileSplash::CursorLook* looks[3] = {&splash->_arrowCursor, &splash->_handCursor,
                                                     &splash->_waitCursor};
    // Starts as nulls, so an image that fails to load leaves its slot null. Only the arrow, slot
    // 0, is required; hand and wait may reach the cursor object as null.
    Image* images[3] = {};
    for (int i = 0; i < 3; ++i) {
        const ConfigFileSplash::CursorLook& look = *looks[i];
        SDL_PixelFormat* format = splash->_cursorsUsePerPixelAlpha ? Canvas::KeepFileFormat() : nullptr;
        // A frame count of 0 or less in the configuration becomes 1, while 8 stays 8, so the strip
        // always has at least one column.
        auto* resource = new ImageResource(look.image, std::max(1, look.frames), 1, format);
        if (!resource->GetSurface()) {
            DebugVar(-1, "Cursor image %s did not load", look.image.c_str());
            delete resource;
            continue;
        }
        resource->AllowImageDelete(true);
        images[i] = new Image(resource, 0, 0);
    }
    if (!images[0]) {
        // Without an arrow the player would have no pointer at all: fall back to the system's.
        delete images[1];
        // Either image may be null if it failed to load, and deleting null does nothing.
        delete images[2];
        DebugVar(-1, "No software cursor: the system cursor is shown instead");
        // OnInit switched the system cursor off, so it has to be switched on again here.
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    _cursor = new CastMemberCursor(cast, images[0], looks[0]->hotSpot, images[1], looks[1]->hotSpot, images[2],
                                   looks[2]->hotSpot, looks[0]->loopDelay, looks[1]->loopDelay, looks[2]->loopDelay);
    _cursor->UseTransparentBackground();
    // The drop shadow is added only for images without per-pixel alpha.
    if (!splash->_cursorsUsePerPixelAlpha) {
        _cursor->SetDropShadow(splash->_cursorShadow.x, splash->_cursorShadow.y, Color(0, 0, 0, 255), 48);
    }
    _cursor->Loop(32, -1, 0, looks[0]->loopDelay);
}

void Framework::ShowCursor()
{
    // Recorded even when no cursor exists yet. CreateCursors does not read the flag, so ShowCursor
    // is needed again after it, or the mouse entering the window.
    _cursorVisible = true;
    if (!_cursor) {
        return;
    }
    // The cursor may have been built for another cast; it moves to the stage's present cast before
    // it is shown.
    if (_animationManager && _cursor->GetCast() != _animationManager->GetCast()) {
        _cursor->SetCast(_animationManager->GetCast());
    }
    _cursor->Show();
}

void Framework::HideCursor()
{
    _cursorVisible = false;
    if (_cursor) {
        _cursor->Hide();
    }
}

bool Framework::CursorVisible() { return _cursorVisible; }

// Fonts, dialog looks and skins

void Framework::CreateFonts()
{
    // Closing first keeps a repeated call from leaking fonts. The dialog looks were built with
    // pointers to the old fonts, so SetDialogAttributes must run again after a later call.
    CloseFrameworkFonts();
    CreateFrameworkFonts();
}

void Framework::CreateFrameworkFonts()
{
    // The order must match the font indexes that follow FontNormal and FontSmallNormal: with i =
    // 1, both FontNormal + 1 and FontSmallNormal + 1 become bold.
    const int styles[4] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_UNDERLINE};
    std::string name = GetDefaultFontName();
    for (int i = 0; i < 4; ++i) {
        _fonts[FontNormal + i] = new Font(name, GetDefaultFontSize(), styles[i]);
        _fonts[FontSmallNormal + i] = new Font(name, GetDefaultSmallFontSize(), styles[i]);
    }
    _fonts[FontDialog] = new Font(name, GetDefaultDialogSize(), TTF_STYLE_BOLD);
}

void Framework::CloseFrameworkFonts()
{
    // Taken by reference so that the null lands in the array itself, which makes a second call,
    // such as the one in the destructor, harmless.
    for (Font*& font : _fonts) {
        if (font) {
            font->Close();
            delete font;
            font = nullptr;
        }
    }
}

// The pointer refers to the member string and can become invalid when SetDefaultFontName is
// called, so copy the name if it must be kept.
const char* Framework::GetDefaultFontName() { return _defaultFontName.c_str(); }

// Fonts already open keep their old face; the new name takes effect at the next CreateFonts.
void Framework::SetDefaultFontName(const std::string& name) { _defaultFontName = name; }

int Framework::GetDefaultFontSize() { return 24; }

int Framework::GetDefaultSmallFontSize() { return 16; }

int Framework::GetDefaultDialogSize() { return 16; }

// Rebuilds the three dialog looks: OK and Cancel, Yes and No, and plain. The old objects are
// deleted, so pointers to them must not be kept across a call.
void Framework::SetDialogAttributes()
{
    delete _dialogAttributes;
    delete _dialogAttributesYesNo;
    delete _dialogAttributesPlain;
    const Color white(255, 255, 255, 255);
    const Color gold(224, 182, 54, 255);
    const Color black(0, 0, 0, 255);
    // Null when there is no stage or no paint surface.
    SDL_PixelFormat* format = GetSWPixelFormat();
    _dialogAttributes = new DialogAttributes(_fonts[FontDialog], _fonts[FontBold], format);
    _dialogAttributes->InitImages("images/dback.gif", "images/dok.gif", "images/dcancel.jpg", "images/dradio.gif",
                                  "images/dcheck.gif", "images/dicon.gif");
    _dialogAttributes->InitColors(white, white, gold, white, black);
    _dialogAttributes->InitOtherAttributes(2, 0);
    _dialogAttributesYesNo = new DialogAttributes(_fonts[FontDialog], _fonts[FontBold], format);
    _dialogAttributesYesNo->InitImages("images/dback.gif", "images/dyes.gif", "images/dno.gif", "images/dradio.gif",
                                       "images/dcheck.gif", "images/dicon.gif");
    _dialogAttributesYesNo->InitColors(white, white, gold, white, black);
    _dialogAttributesYesNo->InitOtherAttributes(2, 0);
    // This look skips InitOtherAttributes and keeps whatever the constructor of DialogAttributes
    // set.
    _dialogAttributesPlain = new DialogAttributes(_fonts[FontDialog], _fonts[FontBold], format);
    _dialogAttributesPlain->InitImages("", "", "", "images/dradio.gif", "images/dcheck.gif", "");
    _dialogAttributesPlain->InitColors(white, white, gold, white, black);
}

// Both arguments are ignored. Each call makes a new skin and keeps no pointer to it here.
Skin* Framework::CreateSkin(int, ConfigFile*) { return new Skin(); }

void Framework::SetTitle(const char* title, const char* iconFile)
{
    SDL_WM_SetCaption(title, iconFile);
    if (!iconFile || !*iconFile) {
        return;
    }
    SDL_Surface* icon = IMG_Load(iconFile);
    if (!icon) {
        DebugVar(-1, "Window icon %s did not load: %s", iconFile, IMG_GetError());
        return;
    }
    // With a null mask SDL works out the transparent parts from the icon's own colour key or
    // alpha.
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

// The format belongs to the paint canvas's surface: callers must not free it, nor use it after the
// stage is gone.
SDL_PixelFormat* Framework::GetSWPixelFormat()
{
    if (!_animationManager) {
        return nullptr;
    }
    Canvas* paint = _animationManager->GetPaintCanvas();
    SDL_Surface* surface = paint ? paint->GetSurface() : nullptr;
    return surface ? surface->format : nullptr;
}

// Frame rate

void Framework::ShowFPS(bool on) { _showFps = on; }

bool Framework::ShowFPS() { return _showFps; }

// Slides the window one place left, summing the values it keeps, then appends the new one. With a
// size of 4 holding 10, 20, 30, 40, a new 50 gives a sum of 90 and an average of (90 + 50) / 4 =
// 35. The division drops any fraction.
void Framework::SetFPS(int fps)
{
    ++_fpsCount;
    _lastFps = fps;
    int sum = 0;
    for (int i = 0; i < FpsWindowSize - 1; ++i) {
        _fpsWindow[i] = _fpsWindow[i + 1];
        sum += _fpsWindow[i];
    }
    _fpsWindow[FpsWindowSize - 1] = fps;
    _fpsAverage = (sum + fps) / FpsWindowSize;
}

int Framework::GetFPS() { return _lastFps; }

// Reports 0 until the window has filled, since its initial zeros would pull the average down: with
// a size of 4, a first sample of 60 would average 15.
int Framework::GetMovingAverageFPS() { return _fpsCount >= FpsWindowSize ? _fpsAverage : 0; }

Font* Framework::GetFPSFont() { return _fonts[FontSmallBold]; }

// Volumes

int Framework::SetVolumeSounds(int volume)
{
    // The mixer reads its freed channel table once the device is closed.
    if (!Audio::IsOpen()) {
        return 0;
    }
    // Channel -1 addresses every mixer channel at once, and a volume of -1 changes nothing and
    // just reads the present level.
    return Mix_Volume(-1, volume);
}

// Returns the volume that was set before; a negative value only queries it.
int Framework::SetVolumeMusic(int volume) { return Mix_VolumeMusic(volume); }

// Player

std::string Framework::GetPlayerFileName() { return _playerFile; }

// Cuts at the first dot, so "slot1.old.sav" gives "slot1". Without a dot, find returns npos and
// the whole name comes back.
std::string Framework::GetPlayerName() { return _playerFile.substr(0, _playerFile.find('.')); }

// Random numbers

void Framework::SetSeed(unsigned seed) { Random::SetSeed(seed); }

int Framework::RandInt(int a, int b) { return Random::RandInt(a, b); }

// Resources and the script

int Framework::LoadMenuResources(bool threaded) { return _script ? _script->LoadMenuResources(threaded) : 0; }

int Framework::LoadGameResources(bool) { return 0; }

int Framework::LoadOtherResources(int, bool) { return 0; }

void Framework::SetScript(StageScript* script) { _script = script; }

// Falls back to true when the settings are gone, as they are partway through the destructor.
bool Framework::AllowDoubleBufferMode() { return _settings ? _settings->_allowDoubleBuffered : true; }

bool Framework::AllowLoadingThread() { return _settings ? _settings->_allowLoadingThread : true; }

ConfigFileGame* Framework::GetStageSettings() { return _settings; }
