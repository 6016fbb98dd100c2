/*
 * Runs the whole game inside the test process, on a copy of its data, by pushing SDL events and
 * running one frame at a time. A test constructs a GameDriver, writes settings and player files,
 * calls Start, then steps, clicks and types, and ends with Finish or the destructor. Unless real
 * time is asked for, the game's clock is _now, which moves only in Step. Start and Step also
 * record the script's state, so a test can ask later whether a state was reached. The current
 * directory and the tick source belong to the process, so only one driver can be live at a time.
 */
#include "tests/driver/GameDriver.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/Application.h"
#include "framework/runtime/Debug.h"
#include "framework/runtime/Ticks.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMember.h"
#include "framework/media/Image.h"
#include "game/board/GameBoard.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/flow/OrvanApp.h"
#include "game/flow/OrvanScript.h"
#include "tests/support/DialogItems.h"

namespace fs = std::filesystem;

namespace game_driver {

namespace {

// SDL_Event is a union whose members all begin with the type, so both type writes land on the same
// byte. The state has to agree with the type, as code may read either one.
SDL_Event KeyEvent(Uint8 type, SDLKey key, SDLMod mod, Uint16 unicode)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.keysym.unicode = unicode;
    return event;
}

} // namespace

// Pass an absolute directory: the file helpers join _gameDir with a name after the current
// directory has moved, so a relative "run" would then mean run/run. Files already there that the
// data does not contain are kept.
GameDriver::GameDriver(const std::string& gameDir) : _gameDir(gameDir)
{
    _previousDir = fs::current_path().string();
    fs::create_directories(_gameDir);
    fs::copy(DataDir(), _gameDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::current_path(_gameDir);
}

GameDriver::~GameDriver()
{
    // The game is shut down while its clock and directory are still in place.
    if (_app) {
        Finish();
    }
    if (_fakeTicks) {
        // The tick source captures this driver, so it must be removed before the driver is gone.
        Ticks::ResetSource();
    }
    std::error_code ignored;
    // The error_code form keeps a vanished directory from throwing out of the destructor.
    fs::current_path(_previousDir, ignored);
}

std::string GameDriver::DataDir() { return GAME_DRIVER_DATA_DIR; }

void GameDriver::WriteFile(const std::string& relative, const std::string& text) const
{
    const fs::path path = fs::path(_gameDir) / relative;
    fs::create_directories(path.parent_path());
    // Binary mode keeps the "\r\n" in the text exactly as given; an existing file is replaced as a
    // whole.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string GameDriver::ReadFile(const std::string& relative) const
{
    std::ifstream in(fs::path(_gameDir) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool GameDriver::Exists(const std::string& relative) const { return fs::exists(fs::path(_gameDir) / relative); }

// Copies the file line by line and changes one value. A matching key is replaced, a missing key is
// added at the end of its section, and a missing section is added at the end of the file. Keys and
// sections match by exact case, with no spaces around the equals sign, and each line ends in
// "\r\n" afterwards.
void GameDriver::SetConfigValue(const std::string& relative, const std::string& section, const std::string& key,
                                const std::string& value) const
{
    // A text edit, so the rest of the file stays as it ships.
    std::istringstream in(ReadFile(relative));
    std::string out;
    std::string line;
    std::string current;
    bool done = false;
    bool sectionSeen = false;
    while (std::getline(in, line)) {
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\r') {
            bare.pop_back();
        }
        if (!bare.empty() && bare.front() == '[') {
            // A new header closes the section before it, the last chance to add the key there.
            // Setting y=2 in [a] for "[a] x=1 [b]" puts y=2 between x=1 and [b].
            if (!done && current == section) {
                out += key + "=" + value + "\r\n";
                done = true;
            }
            // For "[game]" the bracket is at 5, so four characters from index 1 give "game".
            current = bare.substr(1, bare.find(']') - 1);
            sectionSeen = sectionSeen || current == section;
        } else if (!done && current == section && bare.compare(0, key.size() + 1, key + "=") == 0) {
            out += key + "=" + value + "\r\n";
            done = true;
            // Skips the copy below, so the old line does not survive beside the new one.
            continue;
        }
        out += bare + "\r\n";
    }
    if (!done) {
        // With the key still unplaced, a current section equal to the wanted one means it is the
        // last in the file, so the key can follow without a new header.
        if (!sectionSeen || current != section) {
            out += "[" + section + "]\r\n";
        }
        out += key + "=" + value + "\r\n";
    }
    WriteFile(relative, out);
}

bool GameDriver::Start(bool realTime)
{
    if (!realTime) {
        _fakeTicks = true;
        // Set before the application is created, so that start-up already reads the driver's
        // clock.
        Ticks::SetSource([this] { return _now; });
    }
    _app = new OrvanApp();
    int status = 0;
    _running = Application::Begin(0, nullptr, status);
    if (_running && !realTime && _app->_animationManager) {
        // Time is the driver's: a frame has nothing to wait for.
        _app->_animationManager->SetFrameYield([] {});
    }
    // Records a state reached during Begin, before the first Step.
    NoteState();
    return _running;
}

bool GameDriver::Loading() const
{
    OrvanScript* script = Script();
    return script && script->ResourcesLoading();
}

// Runs one frame, and returns false once the game has stopped. The clock moves first, so the frame
// sees the new time; after a stop neither clock nor game moves.
bool GameDriver::Step(unsigned int ms)
{
    if (!_running) {
        return false;
    }
    if (_fakeTicks && Loading()) {
        // The loading threads run on real time: they get some before the next frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _now += ms;
    _running = Application::RunOnce();
    NoteState();
    return _running;
}

// Tests the condition before each frame and once more at the end. With ms 1000 and step 20 that is
// at most 50 counted frames. A step of 0 would leave only the real-time limit, which is checked
// between frames and cannot interrupt one that blocks.
bool GameDriver::RunUntil(const std::function<bool()>& done, unsigned int ms, unsigned int step)
{
    // Frames spent waiting on a loading thread do not count against the limit, which is the
    // game's own time; a thread that never ends still cannot hold the run for ever.
    const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(RealTimeLimitSeconds);
    for (unsigned int passed = 0; passed < ms;) {
        if (done()) {
            return true;
        }
        // Read before the step, so the frame in which loading ends is not counted either.
        const bool waiting = Loading();
        if (!Step(step) || std::chrono::steady_clock::now() > realLimit) {
            // The last frame may have met the condition even though it also stopped the game.
            return done();
        }
        if (!waiting) {
            passed += step;
        }
    }
    return done();
}

// Rounds up to whole steps: 50 ms in steps of 20 runs three frames, 60 ms. Unlike RunUntil, it
// counts loading frames too.
void GameDriver::Run(unsigned int ms, unsigned int step)
{
    for (unsigned int passed = 0; passed < ms && Step(step); passed += step) {
    }
}

int GameDriver::Finish()
{
    if (!_app) {
        return -1;
    }
    // A game that is quitting has already made RunOnce return false but still needs End; one that
    // stopped otherwise, or never began, only has its exit code read. Both come before the delete.
    const int status = _running || Application::IsQuitting() ? Application::End() : Application::GetExitCode();
    _running = false;
    delete _app;
    // Makes a second Finish return -1 and the destructor skip it.
    _app = nullptr;
    return status;
}

// Moves, presses and releases at a screen position, each in a frame of its own, so the game sees
// the pointer arrive before the button goes down. Coordinates are stored as 16 bits unsigned, so a
// negative one would wrap to a large value.
void GameDriver::Click(int x, int y, int button)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<Uint16>(x);
    motion.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&motion);
    Step();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = static_cast<Uint8>(button);
    press.button.state = SDL_PRESSED;
    press.button.x = static_cast<Uint16>(x);
    press.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&press);
    Step();
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    SDL_PushEvent(&release);
    Step();
}

void GameDriver::ClickMember(CastMember* member)
{
    if (member) {
        Click(member->GetX() + member->GetW() / 2, member->GetY() + member->GetH() / 2);
    }
}

// Item positions are relative to the dialog: a dialog at 100 with an item at 30 that is 80 wide is
// clicked at 100 + 30 + 40 = 170. A null dialog or item runs no frame.
void GameDriver::ClickItem(CastMember* dialog, DialogItem* item)
{
    if (dialog && item) {
        // Image items know their size; for the others a point just inside their corner does.
        const int w = item->GetFrameWidth() > 0 ? item->GetFrameWidth() : 20;
        const int h = item->GetFrameHeight() > 0 ? item->GetFrameHeight() : 20;
        Click(dialog->GetX() + item->GetX() + w / 2, dialog->GetY() + item->GetY() + h / 2);
    }
}

void GameDriver::Press(SDLKey key, SDLMod mod, Uint16 unicode)
{
    SDL_Event down = KeyEvent(SDL_KEYDOWN, key, mod, unicode);
    SDL_PushEvent(&down);
    Step();
    SDL_Event up = KeyEvent(SDL_KEYUP, key, mod, unicode);
    SDL_PushEvent(&up);
    Step();
}

// Takes two frames per character. SDL key codes for letters are the lower-case ones, so 'T' (84)
// becomes key 84 - 65 + 97 = 116, 't', with shift set and 84 as its unicode. Other characters use
// their own code as the key, without shift.
void GameDriver::Type(const std::string& text)
{
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool upper = u >= 'A' && u <= 'Z';
        const SDLKey key = static_cast<SDLKey>(upper ? u - 'A' + 'a' : u);
        Press(key, upper ? KMOD_LSHIFT : KMOD_NONE, u);
    }
}

// Only queues the event; the game meets it in the next Step.
void GameDriver::PushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

OrvanScript* GameDriver::Script() const { return _app ? _app->GetOrvanScript() : nullptr; }

int GameDriver::State() const
{
    OrvanScript* script = Script();
    return script ? script->GetState() : -1;
}

// States are noted after Begin and after each frame, so one entered and left within a single frame
// is not found.
bool GameDriver::Saw(int state) const
{
    return std::find(_statesSeen.begin(), _statesSeen.end(), state) != _statesSeen.end();
}

CastMember* GameDriver::Dialog() const
{
    if (!_app || !_app->_animationManager || !_app->_animationManager->GetCast()) {
        return nullptr;
    }
    return dynamic_cast<CastMember*>(_app->_animationManager->GetCast()->GetDialog());
}

// Returns 0 when there is no dialog or it is not a CastMemberDialog, so a dialog whose ID is 0
// cannot be told from none.
int GameDriver::DialogId() const
{
    auto* dialog = dynamic_cast<CastMemberDialog*>(Dialog());
    return dialog ? dialog->GetID() : 0;
}

void GameDriver::DisposeDialogs()
{
    if (_app && _app->_animationManager && _app->_animationManager->GetCast()) {
        _app->_animationManager->GetCast()->ForceDialogsDispose();
    }
}

Image* GameDriver::Background() const
{
    Cast* cast = _app && _app->_animationManager ? _app->_animationManager->GetCast() : nullptr;
    return cast ? cast->GetBackground() : nullptr;
}

// Hidden buttons are passed over, so an id shared by a hidden and a visible button finds the
// visible one.
CastMember* GameDriver::Button(int id) const
{
    Cast* cast = _app && _app->_animationManager ? _app->_animationManager->GetCast() : nullptr;
    if (!cast) {
        return nullptr;
    }
    for (CastMember* member : cast->GetCastMembers()) {
        auto* button = dynamic_cast<CastMemberButton*>(member);
        if (button && button->GetID() == id && button->IsVisible()) {
            return button;
        }
    }
    return nullptr;
}

DialogItem* GameDriver::Item(int id) const
{
    return testing_support::FindItem(dynamic_cast<CastMemberDialog*>(Dialog()), id);
}

std::vector<std::string> GameDriver::LogLinesWith(const std::string& mark) const { return LogLinesWithAny({mark}); }

// The log is flushed first, so lines still in memory are in the file when it is read. A line
// holding several marks is returned once.
std::vector<std::string> GameDriver::LogLinesWithAny(const std::vector<std::string>& marks) const
{
    Debug::FlushLog();
    std::vector<std::string> lines;
    std::istringstream in(ReadFile("debug.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (std::any_of(marks.begin(), marks.end(),
                        [&](const std::string& mark) { return line.find(mark) != std::string::npos; })) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> GameDriver::LogErrors() const
{
    static const std::string marker = "***ERROR***";
    std::vector<std::string> errors;
    for (const std::string& line : LogLinesWith(marker)) {
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\r' || bare.back() == '\n')) {
            bare.pop_back();
        }
        // The search matches the marker anywhere, but only lines that start with it and have text
        // after it count: "***ERROR***No file" gives "No file".
        if (bare.size() > marker.size() && bare.compare(0, marker.size(), marker) == 0) {
            errors.push_back(bare.substr(marker.size()));
        }
    }
    return errors;
}

// Keeps each state once, in the order first seen; the -1 for a missing script is not recorded.
void GameDriver::NoteState()
{
    const int state = State();
    if (state >= 0 && !Saw(state)) {
        _statesSeen.push_back(state);
    }
}

namespace {

// Windowed, without the update check or the speed probe.
void WriteTestSettings(const GameDriver& game)
{
    // Replaces the whole file, so a SetConfigValue on game.cfg has to come after this.
    game.WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\nfullscreen=0\r\ncheckcpu=0\r\n");
}

void WritePlayerList(const GameDriver& game, const std::string& name)
{
    game.WriteFile("players.cfg", "[info]\r\nn=2\r\ncurplayer=" + name + "\r\n[players]\r\n" + name + "=1\r\n");
}

} // namespace

// Call it before Start. The best values are set equal to the current ones, so level 3 writes both
// level=3 and bestlevel=3.
void WriteReturningPlayer(const GameDriver& game, int level, int round, int cycle, int lives)
{
    std::string progress = "[state]\r\n";
    const auto put = [&](const std::string& key, int value) {
        progress += key + "=" + std::to_string(value) + "\r\n";
    };
    put("level", level);
    put("round", round);
    put("cycle", cycle);
    put("lives", lives);
    for (const char* key : {"conseclosses", "badges", "levelscore", "roundscore", "levelnextbonuslife",
                            "roundnextbonuslife"}) {
        put(key, 0);
    }
    put("bestlevel", level);
    put("bestround", round);
    put("bestcycle", cycle);
    // Follows HintCount, so a hint added to the script gets its key here too.
    for (int n = 1; n <= OrvanScript::HintCount; ++n) {
        put("hint" + std::to_string(n), 1);
    }
    WriteTestSettings(game);
    WritePlayerList(game, "Tester");
    game.WriteFile("tester.plr", progress);
}

// Writes no progress file for the name, which is what sets this apart from a returning player.
void WriteNewPlayer(const GameDriver& game, const std::string& name)
{
    WriteTestSettings(game);
    WritePlayerList(game, name);
}

// The play state alone is not enough: a move must be on offer and the board must exist before a
// test can click on spaces.
bool Playing(const GameDriver& game)
{
    OrvanScript* script = game.Script();
    OrvanGameLogic* logic = script ? script->GetGameLogic() : nullptr;
    return game.State() == OrvanScript::GameStatePlay && logic && !logic->_possibleMoves.empty() && script->_board;
}

// Clicks the first possible move and then its partner. True means that both clicks were sent, not
// that the game accepted the move.
bool PlayFirstMove(GameDriver& game)
{
    OrvanScript* script = game.Script();
    OrvanGameLogic* logic = script ? script->GetGameLogic() : nullptr;
    GameBoard* board = script ? script->_board : nullptr;
    if (!logic || !board || logic->_possibleMoves.empty() || logic->_partnerMoves.empty()) {
        return false;
    }
    // The braces copy both cells before the first click. That click runs frames in which the game
    // may change the move lists, so references into them could dangle.
    for (const Point& cell : {logic->_possibleMoves.front(), logic->_partnerMoves.front()}) {
        OrvanSpace* space = board->GetSpace(cell.x, cell.y);
        if (!space) {
            return false;
        }
        game.Click(space->GetX() + space->GetW() / 2, space->GetY() + space->GetH() / 2);
    }
    return true;
}

} // namespace game_driver
