/*
 * Loads the menu's and the game's resources, on a thread of their own or on the caller's, and
 * decides whether the menu can be used. StartLoading allows one thread per kind, TakeResult
 * collects a finished one, and MenuStillLoading is asked repeatedly until _menuLoaded is set.
 * LoadMenuResources sets that flag after its readers are complete, which is what makes them ready
 * for the main thread. EssentialMenuFaults then lists what the menu cannot do without, and
 * CheckMenuUsable ends the game if the list is not empty.
 */
#include "framework/shell/AppScript.h"

#include <SDL.h>

#include "framework/app/Framework.h"
#include "framework/app/LoadingThread.h"
#include "framework/runtime/Application.h"
#include "framework/shell/AppScriptConfigText.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

using app_script_text::Given;

// An image or font the reader made may still hold nothing: a file that is empty or not a picture.
bool Loaded(Image* image) { return image && image->GetW() > 0 && image->GetH() > 0; }

bool Loaded(Font* font) { return font && font->IsOpen(); }

// "" when the button's image has pixels, else the line that names the layout and the image.
std::string MissingImage(ConfigFile& layout, const std::string& section, Image* image, const std::string& what)
{
    if (Loaded(image)) {
        return "";
    }
    // The file name is read again only to word the fault. For section "okbutton", an img of
    // "ok.png" ends the line with "[okbutton] img ok.png did not load", while a missing or "0"
    // value ends it with "[okbutton] img names no image".
    const std::string file = layout.Value(section, "img", "").Text();
    return layout.GetFileName() + ": " + what + ": [" + section + "] img " +
           (Given(file) ? file + " did not load" : "names no image");
}

// A field of no size or without its font cannot be typed into or read.
std::string MissingField(ConfigFile& layout, const std::string& section, Font* font, Dimension size,
                         const std::string& what)
{
    if (Loaded(font) && size.w > 0 && size.h > 0) {
        return "";
    }
    // One reason is reported per field, and the font comes first: a missing size is named only
    // when the font did load.
    const std::string file = layout.Value(section, "font", "").Text();
    return layout.GetFileName() + ": " + what + ": [" + section + "] " +
           (Loaded(font) ? "dim gives it no size" : Given(file) ? "font " + file + " did not load" : "names no font");
}

} // namespace

// The sign of the result picks the message: below zero is a failure, above zero a success, and
// zero logs nothing.
void AppScript::LogResult(int kind, int result)
{
    bool menu = kind == LoadingThread::MenuResources;
    if (result < 0) {
        if (menu) {
            DebugVar(1, "MENU Screen failed to load some resources: %d", result);
        } else {
            DebugVar(1, "GAME failed to load some resources: %d", result);
        }
    } else if (result > 0) {
        if (menu) {
            DebugVar(1, "MENU Screen loaded resources: %d", result);
        } else {
            DebugVar(1, "GAME loaded resources: %d", result);
        }
    }
}

// Collects a thread that has ended and empties the caller's slot, which is passed by reference. An
// empty slot or a running thread is left alone, so this never blocks.
void AppScript::TakeResult(LoadingThread*& thread)
{
    if (!thread || thread->IsRunning()) {
        return;
    }
    // Kind and result must be read before the delete; the kind is needed again after it.
    int kind = thread->GetKind();
    LogResult(kind, thread->GetReturnValue());
    delete thread;
    thread = nullptr;
    if (kind == LoadingThread::GameResources) {
        // Whatever the result, the loading is over: the game goes on with what loaded.
        _gameLoaded = true;
    }
}

// Returns true only if a new thread was started.
bool AppScript::StartLoading(int kind)
{
    LoadingThread*& slot = kind == LoadingThread::MenuResources ? _menuLoadingThread : _gameLoadingThread;
    // A finished thread still in the slot is collected first, or it would block the new start. For
    // the game this sets _gameLoaded, which is reset below.
    TakeResult(slot);
    // KindRunning also catches a running thread of this kind that is not held in the slot.
    if (slot || LoadingThread::KindRunning(kind)) {
        DebugVar(1, "INFO: Resources of kind %d are loading already; no second loading thread", kind);
        return false;
    }
    if (kind == LoadingThread::MenuResources) {
        _menuLoadStarted = true;
    } else {
        _gameLoaded = false;
    }
    // The flags above are set before the thread exists, so they cannot overwrite anything it
    // reports.
    slot = new LoadingThread(_frame, kind);
    return true;
}

// Besides answering, this moves the loading on: it collects a finished thread, starts one if none
// was ever started, and gives up when loading ended without setting the flag.
bool AppScript::MenuStillLoading()
{
    if (_menuLoaded) {
        return false;
    }
    if (_menuLoadingThread && _menuLoadingThread->IsRunning()) {
        return true;
    }
    TakeResult(_menuLoadingThread);
    // The flag is tested again because the thread may have set it and ended after the first test.
    if (_menuLoaded) {
        return false;
    }
    if (LoadingThread::KindRunning(LoadingThread::MenuResources)) {
        return true;
    }
    // The splash never got to start it.
    if (!_menuLoadStarted) {
        return StartLoading(LoadingThread::MenuResources);
    }
    DebugVar(-1, "WARNING: The menu resources did not load; the menu goes on without them");
    // Setting the flag here makes the warning appear once and lets the next call return at the
    // first test.
    _menuLoaded = true;
    return false;
}

// Runs the load on the calling thread, which is held up until it is done.
void AppScript::LoadMenuHere()
{
    LogResult(LoadingThread::MenuResources, _frame->LoadMenuResources(false));
}

void AppScript::LoadGameHere()
{
    LogResult(LoadingThread::GameResources, _frame->LoadGameResources(false));
    _gameLoaded = true;
}

int AppScript::LoadMenuResources(bool slow)
{
    // The menu's readers are made here, before the flag: the main thread uses them once it is set.
    LoadMenuReader(slow);
    LoadPlayerReaders(slow);
    LoadRulesReader(slow);
    LoadOptionsReaders(slow);
    _welcomePrefix = PlayerWelcomePrefix();
    // The faults are gathered before the flag is set, because the check reads the same config
    // readers the main thread may use from then on. The flag is set even when there are faults, so
    // that waiting ends.
    const bool usable = EssentialMenuFaults().empty();
    _menuLoaded = true;
    return usable ? 1 : -1;
}

// An empty list means the menu is usable; this is also the answer when there is no menu at all.
std::vector<std::string> AppScript::EssentialMenuFaults()
{
    std::vector<std::string> faults;
    auto note = [&faults](const std::string& fault) {
        if (!fault.empty()) {
            faults.push_back(fault);
        }
    };
    if (NoMenu()) {
        return faults;
    }
    if (!_menuConfig) {
        note("cfg/menu.cfg: the main menu was not read");
    } else if (_menuConfig->_startButtons.empty()) {
        if (_menuConfig->_numStartButtons < 1) {
            note(_menuConfig->GetFileName() + ": the main menu has no start button: [background] numstartbuttons "
                                              "gives none");
        }
        // This is reached only when no start button loaded, so a null image is passed to get a
        // line for each: a count of 2 reports startbutton1 and startbutton2. A single loaded
        // button is enough to skip all this.
        for (int n = 1; n <= _menuConfig->_numStartButtons; ++n) {
            note(MissingImage(*_menuConfig, "startbutton" + std::to_string(n), nullptr, "start button"));
        }
    }
    if (ConfigFileEnterNameDialog* entry = _enterNameLayout) {
        note(MissingField(*entry, "textinput", entry->_inputFont, entry->_inputDim, "the name entry's text field"));
        note(MissingImage(*entry, "okbutton", entry->_okImage, "the name entry's OK button"));
    } else {
        note("cfg/dentername.cfg: the name entry was not read");
    }
    if (ConfigFilePlayAsDialog* players = _playAsLayout) {
        note(MissingField(*players, "playerlist", players->_listFont, players->_listDim, "the player dialog's list"));
        note(MissingImage(*players, "okbutton", players->_okImage, "the player dialog's OK button"));
    } else {
        note("cfg/dplayas.cfg: the player dialog was not read");
    }
    return faults;
}

bool AppScript::CheckMenuUsable()
{
    const std::vector<std::string> faults = EssentialMenuFaults();
    if (faults.empty()) {
        return true;
    }
    // A menu without these would hold the player on a screen with no way into a game.
    for (const std::string& fault : faults) {
        DebugVar(-1, "ERROR: Damaged data file %s", fault.c_str());
    }
    DebugVar(-1, "ERROR: The menu cannot be used without these; the game ends. Reinstall the game's data files.");
    Application::Quit(DamagedDataExitCode);
    return false;
}

// Blocks until both threads have ended, the menu's first, and then collects their results, so
// neither slot holds a thread afterwards.
void AppScript::WaitOnThreads()
{
    for (LoadingThread** slot : {&_menuLoadingThread, &_gameLoadingThread}) {
        while (*slot && (*slot)->IsRunning()) {
            SDL_Delay(ThreadPollMs);
        }
        TakeResult(*slot);
    }
}

void AppScript::LoadMenuReader(bool slow)
{
    if (NoMenu() || _menuConfig) {
        return;
    }
    _menuConfig = new ConfigFileMenu("cfg/menu.cfg", nullptr, slow);
}
