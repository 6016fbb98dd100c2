#pragma once

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

class CastMember;
class DialogItem;
class Image;
class OrvanApp;
class OrvanScript;

namespace game_driver {

// The game program in this process, started as its main starts it, in a game directory of its
// own: the shipped data set copied in, time that moves only when told, and the player's mouse
// and keys queued as SDL events for the program's own loop to take. The play-throughs and the
// benchmarks run the game through it.
class GameDriver {
public:
    // However long the game's time, a run until something happens gives up after this.
    static constexpr int RealTimeLimitSeconds = 60;

    // Copies the data set into gameDir (made when missing) and makes it the working directory.
    explicit GameDriver(const std::string& gameDir);
    // Ends a game still running, then gives back the working directory and the system ticks.
    ~GameDriver();

    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    static std::string DataDir();
    const std::string& GameDir() const { return _gameDir; }

    // Files of the game directory, by path relative to it; "" when it cannot be read.
    void WriteFile(const std::string& relative, const std::string& text) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Sets one key of a configuration file of the game directory (before the game reads it).
    void SetConfigValue(const std::string& relative, const std::string& section, const std::string& key,
                        const std::string& value) const;

    // The program's start: the application made and started. False when the start-up failed.
    // realTime keeps the system ticks and the per-frame yield as the program has them.
    bool Start(bool realTime = false);
    // One pass of the program's loop after ms of time; false once the program is quitting.
    bool Step(unsigned int ms = 10);
    // Passes of step ms until done holds; false when it did not within ms or the program quit.
    bool RunUntil(const std::function<bool()>& done, unsigned int ms, unsigned int step = 10);
    void Run(unsigned int ms, unsigned int step = 10);
    // The program's end: its exit work, the application deleted. The exit status.
    int Finish();
    bool Running() const { return _running; }
    // A resource loading thread of the program is at work.
    bool Loading() const;

    // The pointer moves to (x, y), the button goes down and comes up, one pass apart each.
    void Click(int x, int y, int button = 1);
    void ClickMember(CastMember* member);
    // A click in the middle of a dialog's item.
    void ClickItem(CastMember* dialog, DialogItem* item);
    void Press(SDLKey key, SDLMod mod = KMOD_NONE, Uint16 unicode = 0);
    // Each character typed as a key of its own.
    void Type(const std::string& text);
    void PushQuit();

    OrvanApp* App() const { return _app; }
    OrvanScript* Script() const;
    // The state of the program's script, -1 without one.
    int State() const;
    // Every state the script entered so far, in order, repeats kept once.
    const std::vector<int>& StatesSeen() const { return _statesSeen; }
    bool Saw(int state) const;
    // The dialog on the stage, null when none; its id, 0 when none.
    CastMember* Dialog() const;
    int DialogId() const;
    // Every dialog taken off the stage at once, as the script does when it changes screens.
    void DisposeDialogs();
    // The picture behind the stage's cast; null when none.
    Image* Background() const;
    // A shown button of the stage's cast with this id; null when none.
    CastMember* Button(int id) const;
    // The item of the dialog on the stage with this id; null when none.
    DialogItem* Item(int id) const;
    unsigned int Now() const { return _now; }

    // Lines of the game's debug.txt holding mark, without their tick stamps.
    std::vector<std::string> LogLinesWith(const std::string& mark) const;
    // Lines holding any of marks, each once.
    std::vector<std::string> LogLinesWithAny(const std::vector<std::string>& marks) const;
    // The errors of debug.txt: the lines its error frames enclose.
    std::vector<std::string> LogErrors() const;

private:
    void NoteState();

    std::string _gameDir;
    std::string _previousDir;
    OrvanApp* _app = nullptr;
    bool _running = false;
    bool _fakeTicks = false;
    unsigned int _now = 20000;
    std::vector<int> _statesSeen;
};

// A returning player before the game starts: windowed settings without the update check or the
// speed probe, a player list naming Tester, and Tester's progress with every tutorial hint seen,
// so that no balloon holds the board.
void WriteReturningPlayer(const GameDriver& game, int level, int round, int cycle, int lives);

// A player who has not played yet before the game starts: the same settings and a player list
// naming him, without progress, so that the opening story and the tutorial hints come.
void WriteNewPlayer(const GameDriver& game, const std::string& name);

// Play has begun: the board takes the player's clicks.
bool Playing(const GameDriver& game);

// The first move the model finds, clicked gem by gem on the screen; false when there is none.
bool PlayFirstMove(GameDriver& game);

} // namespace game_driver
