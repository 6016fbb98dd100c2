/*
 * Opens LevelDialog in its different forms (opening story, next level, closing screen, game over)
 * and checks what it paints, what its buttons report and that it frees what it made. The fixture
 * writes plain coloured pictures and two configuration files, then builds the stage and the
 * readers over them, so a pixel read off the canvas tells which picture and frame is shown. What
 * the dialog reports is collected by Recorder and taken in portions between steps. Time passes
 * only through Frame, so fades and the wait before clicks are counted in frames of known length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "framework/dialogs/DialogItem.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "framework/stage/StageListeners.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/LevelDialog.h"
#include "game/flow/StoryConfigFile.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogContains;
using Log = std::vector<std::string>;

namespace {

// The same number as the id of the play-again button. In a log line the first number is the dialog
// and the one after "clicked" is the button.
constexpr int DialogId = 102;
// Enter and Esc have key codes equal to the characters they type, which lets Key() send one value
// as both.
constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

// Every colour of the fixture differs from the others, so a pixel tells which picture, which
// button and which frame is shown.
const Color StoryBack(200, 180, 120);
// Index 0 is a filler, so that LevelBack[n] is the background of level n.
const Color LevelBack[6] = {Color(0, 0, 0), Color(40, 80, 160), Color(80, 80, 160), Color(120, 80, 160),
                            Color(160, 80, 160), Color(200, 80, 160)};
const Color LoseBack(120, 0, 40);
const Color StartFace(0, 200, 0);
const Color ContinueFace(0, 160, 200);
const Color EndFace(200, 200, 0);
const Color AgainFace(0, 120, 0);
const Color MenuFace(160, 0, 160);
// Fills frames 1 to 3 of each button strip. A button that shows its own colour is therefore on
// frame 0.
const Color PressedFace(100, 100, 100);
// Four frames for ranks 1 to 4, rank r on frame r - 1. Rank 5 gets the closing screen, which shows
// neither picture.
const Color Ladder[4] = {Color(250, 10, 10), Color(250, 60, 10), Color(250, 110, 10), Color(250, 160, 10)};
const Color Seal[4] = {Color(10, 10, 250), Color(10, 60, 250), Color(10, 110, 250), Color(10, 160, 250)};
// The story's text colour. No picture uses it, so counting its pixels finds text and nothing else.
const Color Ink(230, 20, 60);

const char* const Opening[3] = {"The tide went out.", "A road of stones.", "You set off."};
const char* const Ranks[5] = {"Rank one words.", "Rank two words.", "Rank three words.", "Rank four words.",
                              "Rank five words."};
const char* const FinalText = "The very end.";

// Serves two ends: the colour format of the configuration lines, and comparisons whose failures
// print readable numbers. Alpha is left out.
std::string Text(const Color& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Frames of frameW x frameH side by side, one colour each. The key colour sits in the top left
// pixel only, as keyed art has it.
void WriteStrip(const std::string& path, int frameW, int frameH, const std::vector<Color>& frames)
{
    const int count = static_cast<int>(frames.size());
    // One row of frames: four button frames of 120 x 40 make a strip 480 wide. There is no alpha
    // channel, so the key is a plain colour.
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, frameW * count, frameH, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    for (int f = 0; f < count; ++f) {
        SDL_Rect frame{static_cast<Sint16>(f * frameW), 0, static_cast<Uint16>(frameW), static_cast<Uint16>(frameH)};
        SDL_FillRect(strip, &frame, SDL_MapRGB(strip->format, frames[f].r, frames[f].g, frames[f].b));
    }
    // Just the first frame has the key pixel. The tests sample points away from a picture's
    // corner, so they do not hit it.
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(strip, &corner, SDL_MapRGB(strip->format, 255, 0, 255));
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

// Each line ends in CR LF, the last one included.
void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    testing_support::WriteFile(path, text);
}

// Without a canvas, or outside it, the answer is black with alpha 0. No screen in the tables
// expects black, so such a miss fails the comparison.
Color PixelAt(CastMemberDialog* dialog, int x, int y)
{
    SDL_Surface* surface = dialog->GetCanvas() ? dialog->GetCanvas()->GetSurface() : nullptr;
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return Color(0, 0, 0, 0);
    }
    SDL_LockSurface(surface);
    Uint32 pixel = 0;
    const int bytes = surface->format->BytesPerPixel;
    // Rows may be padded, so the row offset goes by pitch and not by width: with a pitch of 3200
    // and 4 bytes a pixel, x = 5 and y = 2 is byte 6420. The target starts at 0 because fewer than
    // four bytes may be copied; on a little-endian machine those are the low ones.
    std::memcpy(&pixel, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes, bytes);
    SDL_UnlockSurface(surface);
    Color c;
    SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
    return c;
}

// The right and bottom edges are exclusive. An area may reach past the canvas, since PixelAt
// answers for points outside it.
int CountPixels(CastMemberDialog* dialog, const Rectangle& area, const Color& color)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            count += PixelAt(dialog, x, y).Equals(color) ? 1 : 0;
        }
    }
    return count;
}

// What the dialog tells its listener, with the dialog's id: "102 clicked 101 0", "102 detached".
class Recorder : public DialogListener {
public:
    // The last number is the mouse button: 1 for a left click, 0 when a key closed the dialog.
    void DialogButtonClicked(int dialog, int item, int button) override
    {
        log.push_back(std::to_string(dialog) + " clicked " + std::to_string(item) + " " + std::to_string(button));
    }
    void DialogDetached(int dialog) override { log.push_back(std::to_string(dialog) + " detached"); }
    // Hands over the messages and leaves the log empty, so a check sees just what came since the
    // one before. Messages not taken would turn up in the next check.
    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    Log log;
};

// How the game script would make the dialog.
struct Screen {
    // False asks for the game over screen, but only together with a level record. With level 0 the
    // opening story is shown either way.
    bool notLost = true;
    int level = 0;  // 0: no level record
    // The player's rank. On level 5 it picks the text and the pictures, and from 5 on it turns the
    // screen into the closing one.
    int cycle = 1;
    // Painted on the game over screen, with commas between the thousands.
    int score = 0;
    // With 0 there is no fade-out, and the dialog detaches in the same frame as the key or click
    // that closes it.
    int fadeTime = 0;
};

Screen OpeningStory() { return Screen{}; }
Screen Between(int level, int cycle) { return Screen{true, level, cycle, 0, 0}; }
Screen GameOver(int level, int cycle, int score) { return Screen{false, level, cycle, score, 0}; }

// The dummy screen and a stage on an injected clock, with a small game configuration and story
// file of plain coloured pictures (dialog coordinates):
//   story and closing background 800 x 600; level backgrounds 800 x 600, continue at 300 + 10 n, 500;
//   game over 480 x 340, again at 60,260, menu at 260,260, score line at 40,100 (400 wide, centred);
//   buttons 120 x 40 frames; start at 320,520, end at 340,540;
//   opening texts at 100,60 / 100,200 / 100,340 (600 x 100); rank text at 100,60 (600 x 150);
//   closing text at 100,260 (600 x 120); ladder (120 x 40 frames) at 100,300, seal (60 x 60) at 340,380.
class LevelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test on a time of its own: the dialogs remember the tick of the key that closed one.
        static unsigned int start = 10000;
        start += 1000000;
        _ticks = std::make_unique<testing_support::FakeTicks>(start);
        testing_support::CopyFromData("fonts/arial.ttf");
        std::filesystem::create_directories("images");
        std::filesystem::create_directories("cfg");
        // Used by two screens, the opening story and the closing screen. Those two are told apart
        // by their button and texts.
        WriteStrip("images/between0.bmp", 800, 600, {StoryBack});
        for (int n = 1; n <= 5; ++n) {
            WriteStrip("images/between" + std::to_string(n) + ".bmp", 800, 600, {LevelBack[n]});
        }
        WriteStrip("images/lose.bmp", 480, 340, {LoseBack});
        const struct {
            const char* file;
            Color face;
        } buttons[] = {{"start", StartFace}, {"continue", ContinueFace}, {"end", EndFace}, {"again", AgainFace},
                       {"menu", MenuFace}};
        for (const auto& b : buttons) {
            WriteStrip(std::string("images/") + b.file + ".bmp", 120, 40,
                       {b.face, PressedFace, PressedFace, PressedFace});
        }
        WriteStrip("images/ladder.bmp", 120, 40, {Ladder[0], Ladder[1], Ladder[2], Ladder[3]});
        WriteStrip("images/seal.bmp", 60, 60, {Seal[0], Seal[1], Seal[2], Seal[3]});
        // Both files must be written before the readers are made at the end of SetUp, or those
        // would find nothing to read.
        WriteGameConfig("images/start.bmp");
        WriteStory();

        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0);
        // This surface belongs to SDL and is not freed by the fixture.
        SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        _stage = std::make_unique<AnimationManager>(nullptr, screen, false);
        _stage->SetFrameYield([] {});
        _cast = _stage->GetCast();
        _stage->DoIt();
        _config = std::make_unique<OrvanConfigFile>("cfg/orvan.cfg", false);
        _story = std::make_unique<StoryConfigFile>("cfg/story.cfg", false);
    }

    // Takes things down in reverse order of use. The dialog goes first, since it was given the
    // cast, the configuration, the story and the listener. The stage follows, then the two
    // readers, the font library and the screen, and the clock goes last.
    void TearDown() override
    {
        delete _dialog;
        _dialog = nullptr;
        // GoogleTest calls TearDown even when an ASSERT in SetUp failed, and then the cast may not
        // have been fetched yet.
        if (_cast) {
            _cast->DestroyCastMembers();
        }
        _stage.reset();
        _story.reset();
        _config.reset();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _ticks.reset();
    }

    // The start picture's name is a parameter so that a test can name a file that does not exist.
    static void WriteGameConfig(const std::string& startImage)
    {
        std::vector<std::string> lines = {
            "[lose]", "img=images/lose.bmp", "pos=40,100", "width=400", "justify=2", "col=240,200,40",
            "font=fonts/arial.ttf", "fontsize=20", "fontstyle=0", "text=Final score:",
            "[levelsdialog]", "between0img=images/between0.bmp", "between0continuepos=320,520",
            "againimg=images/again.bmp", "menuimg=images/menu.bmp", "continueimg=images/continue.bmp",
            "startimg=" + startImage, "endimgname=images/end.bmp", "endimgpos=340,540"};
        // The button's place tells the levels apart: level 2 has its continue button at 320,500
        // and level 5 at 350,500, the values the screen table expects.
        for (int n = 1; n <= 5; ++n) {
            const std::string level = std::to_string(n);
            lines.insert(lines.end(), {"[level" + level + "]", "img=images/level" + level + ".jpg",
                                       "betweenimg=images/between" + level + ".bmp",
                                       "continuepos=" + std::to_string(300 + 10 * n) + ",500", "againpos=60,260",
                                       "menupos=260,260"});
        }
        WriteLines("cfg/orvan.cfg", lines);
    }

    static void WriteStory()
    {
        std::vector<std::string> lines = {
            "[story]", "betweenfont=fonts/arial.ttf", "betweenfontsize=18", "betweenfontstyle=0",
            "betweenfontstyle2=2", "betweenfontcol=" + Text(Ink), "between0-1pos=100,60", "between0-2pos=100,200",
            "between0-3pos=100,340", "between0-1dim=600,100", "between0-2dim=600,100", "between0-3dim=600,100",
            "between5pos=100,60", "between5dim=600,150", "between5-5-2=" + std::string(FinalText),
            "between5-2pos=100,260", "between5-2dim=600,120", "between5overlayimg=images/ladder.bmp",
            "between5overlaypos=100,300", "between5rankimg=images/seal.bmp", "between5rankpos=340,380"};
        // The keys count from 1 and the array from 0: Opening[0] is written as "between0-1".
        for (int n = 0; n < 3; ++n) {
            lines.push_back("between0-" + std::to_string(n + 1) + "=" + Opening[n]);
        }
        // Rank 3 becomes "between5-3" with Ranks[2]. The closing text has the longer key
        // "between5-5-2" because it is a second text for rank 5.
        for (int rank = 1; rank <= 5; ++rank) {
            lines.push_back("between5-" + std::to_string(rank) + "=" + Ranks[rank - 1]);
        }
        WriteLines("cfg/story.cfg", lines);
    }

    // Searches by the level's number, not by its place in the list. An unknown number gives null,
    // which the dialog would take for the opening story.
    LevelInfo* Level(int number)
    {
        for (LevelInfo* level : _config->_levels) {
            if (level->_number == number) {
                return level;
            }
        }
        return nullptr;
    }

    // Made and shown as the game script does it: centred, no time-out, not a pop-up.
    LevelDialog* Open(const Screen& s, OrvanConfigFile* config, StoryConfigFile* story)
    {
        // The fixture owns one dialog at a time. A pointer kept from an earlier Open is dead from
        // here on.
        delete _dialog;
        // The level record comes from the fixture's own _config, whichever configuration is passed
        // in, so a dialog opened without one still gets its level.
        _dialog = new LevelDialog(s.fadeTime, s.notLost, s.level ? Level(s.level) : nullptr, s.cycle, config, story,
                                  _cast, DialogId, nullptr, &_listener, s.score);
        _dialog->Show(0, 0, -1, -1, false, 0);
        // 60 ms, enough to attach and paint. It is still too early for a click, so a test that
        // clicks calls WaitForClicks next.
        Frames(3);
        return _dialog;
    }
    LevelDialog* Open(const Screen& s) { return Open(s, _config.get(), _story.get()); }

    // The clock moves before the stage runs, so the frame already sees the new time.
    void Frame(unsigned int ms = 20)
    {
        _ticks->Advance(ms);
        _stage->DoIt();
    }
    void Frames(int count, unsigned int ms = 20)
    {
        for (int i = 0; i < count; ++i) {
            Frame(ms);
        }
    }
    // Sends the key going down, with its code as the typed character too. That holds for Enter and
    // Esc, the two keys used here.
    void Key(SDLKey key)
    {
        _stage->KeyDown(key, KMOD_NONE, static_cast<unsigned short>(key));
        Frame();
    }
    // Stage coordinates. Press and release both arrive before the frame that follows.
    void ClickAt(int x, int y)
    {
        _stage->MouseDown(x, y, 1);
        _stage->MouseUp(x, y, 1);
        Frame();
    }
    // The cast takes no click in the first 350 ms after a dialog attaches.
    void WaitForClicks() { Frames(20); }
    // Items are placed relative to their dialog, so the dialog's position is added. Ten pixels in
    // from the corner is well inside a 120 x 40 button.
    void Click(DialogItem* item)
    {
        ASSERT_NE(item, nullptr);
        ClickAt(_dialog->GetX() + item->GetX() + 10, _dialog->GetY() + item->GetY() + 10);
    }

    std::unique_ptr<testing_support::FakeTicks> _ticks;
    std::unique_ptr<AnimationManager> _stage;
    // Fetched from the stage, so it must not be used once the stage is gone.
    Cast* _cast = nullptr;
    std::unique_ptr<OrvanConfigFile> _config;
    std::unique_ptr<StoryConfigFile> _story;
    LevelDialog* _dialog = nullptr;
    Recorder _listener;
};

// A button as expected on the canvas, in dialog coordinates. The ids are 101 for start, continue
// and end alike, 102 for playing again and 103 for the menu.
struct ButtonAt {
    int id;
    int x;
    int y;
    Color face;
};

// Keeps the order of the list, which matters because the last button is the one that takes Enter.
std::vector<int> Ids(const std::vector<DialogItem*>& items)
{
    std::vector<int> ids;
    for (DialogItem* item : items) {
        ids.push_back(item->GetID());
    }
    return ids;
}

} // namespace

TEST_F(LevelDialogTest, EachScreenShowsItsBackgroundButtonsTextsAndPictures)
{
    struct Case {
        const char* name;
        Screen screen;
        Color background;
        std::vector<ButtonAt> buttons;
        std::vector<std::string> texts;
        // The pictures' colours: each shows the frame of its rank.
        std::vector<Color> pictures;
        // The rank the dialog should report, which can differ from the one given: 0 is read as 1
        // and 6 as 5.
        int cycle;
    };
    const std::string r1 = Ranks[0];
    const std::string r3 = Ranks[2];
    const std::string r5 = Ranks[4];
    const std::vector<std::string> opening = {Opening[0], Opening[1], Opening[2]};
    const std::vector<ButtonAt> gameOver = {{102, 60, 260, AgainFace}, {103, 260, 260, MenuFace}};
    const std::vector<ButtonAt> theEnd = {{101, 340, 540, EndFace}};
    const Case cases[] = {
        {"opening story", OpeningStory(), StoryBack, {{101, 320, 520, StartFace}}, opening, {}, 1},
        {"opening story of a lost game", Screen{false, 0, 2, 500, 0}, StoryBack, {{101, 320, 520, StartFace}},
         opening, {}, 2},
        {"level 2 to come", Between(2, 1), LevelBack[2], {{101, 320, 500, ContinueFace}}, {}, {}, 1},
        {"level 4 at the last rank", Between(4, 5), LevelBack[4], {{101, 340, 500, ContinueFace}}, {}, {}, 5},
        {"level 5 at rank 3", Between(5, 3), LevelBack[5], {{101, 350, 500, ContinueFace}}, {r3},
         {Ladder[2], Seal[2]}, 3},
        {"level 5 at rank 0 reads rank 1", Between(5, 0), LevelBack[5], {{101, 350, 500, ContinueFace}}, {r1},
         {Ladder[0], Seal[0]}, 1},
        {"closing screen", Between(5, 5), StoryBack, theEnd, {r5, FinalText}, {}, 5},
        {"closing screen at cycle 6", Between(5, 6), StoryBack, theEnd, {r5, FinalText}, {}, 5},
        {"game over", GameOver(3, 2, 1234567), LoseBack, gameOver, {"Final score: 1,234,567"}, {}, 2},
        {"game over with no points on the last board", GameOver(5, 5, 0), LoseBack, gameOver, {"Final score: 0"},
         {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDialog* dialog = Open(c.screen);
        EXPECT_EQ(dialog->GetName(), "Level Dialog");
        EXPECT_EQ(dialog->GetCycle(), c.cycle);
        // A point near the left edge at half height, clear of the texts, buttons and pictures of
        // these screens.
        EXPECT_EQ(Text(PixelAt(dialog, 5, dialog->GetCanvas()->GetH() / 2)), Text(c.background));

        // Has to be fatal, because the loop below indexes both lists by the same number.
        ASSERT_EQ(dialog->GetButtons().size(), c.buttons.size());
        for (size_t n = 0; n < c.buttons.size(); ++n) {
            DialogItem* button = dialog->GetButtons()[n];
            const ButtonAt& want = c.buttons[n];
            EXPECT_EQ(button->GetID(), want.id);
            EXPECT_EQ(button->GetX(), want.x);
            EXPECT_EQ(button->GetY(), want.y);
            EXPECT_EQ(button->GetExit(), ExitOk);
            // The middle of a 120 x 40 button.
            EXPECT_EQ(Text(PixelAt(dialog, want.x + 60, want.y + 20)), Text(want.face)) << "button " << want.id;
        }
        // Screens of a game that goes on, or has ended well, begin with button 101; game over
        // begins with 102.
        const bool lost = c.buttons.front().id != 101;
        EXPECT_EQ(dialog->GetContinueButton() != nullptr, !lost);
        EXPECT_EQ(dialog->GetAgainButton() != nullptr, lost);
        EXPECT_EQ(dialog->GetToMenuButton() != nullptr, lost);

        std::vector<std::string> texts;
        std::vector<DialogItem*> pictures;
        // Sorts the items by kind but keeps their order, so the lists in the table have to follow
        // the order in which the dialog makes them.
        for (DialogItem* item : dialog->GetItems()) {
            if (item->GetKind() == ItemText || item->GetKind() == ItemTextBox) {
                texts.push_back(item->GetText());
            } else if (item->GetKind() == ItemImage) {
                pictures.push_back(item);
            }
        }
        EXPECT_EQ(texts, c.texts);
        ASSERT_EQ(pictures.size(), c.pictures.size());
        for (size_t n = 0; n < pictures.size(); ++n) {
            // 20 pixels in from the corner lies inside both the 120 x 40 ladder and the 60 x 60
            // seal.
            EXPECT_EQ(Text(PixelAt(dialog, pictures[n]->GetX() + 20, pictures[n]->GetY() + 20)), Text(c.pictures[n]))
                << "picture " << n;
        }
        Frame();
    }
}

TEST_F(LevelDialogTest, TheRankTextIsCentredInItsBoxBeforeLevelFiveAndTopAlignedElsewhere)
{
    struct Case {
        const char* name;
        Screen screen;
        Rectangle box;
        bool centred;
    };
    const Case cases[] = {
        {"level 5 at rank 3", Between(5, 3), Rectangle(100, 60, 600, 150), true},
        {"closing screen", Between(5, 5), Rectangle(100, 60, 600, 150), false},
        {"closing text", Between(5, 5), Rectangle(100, 260, 600, 120), false},
        {"opening story", OpeningStory(), Rectangle(100, 200, 600, 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDialog* dialog = Open(c.screen);
        // Compares two bands, each 30 pixels high. For the box at 60 with a height of 150 they
        // cover 60 to 90 and 120 to 150. The texts must stay short enough for one line, since a
        // second line could reach into the other band.
        const Rectangle top(c.box.x, c.box.y, c.box.w, 30);
        const Rectangle middle(c.box.x, c.box.y + c.box.h / 2 - 15, c.box.w, 30);
        if (c.centred) {
            EXPECT_EQ(CountPixels(dialog, top, Ink), 0);
            EXPECT_GT(CountPixels(dialog, middle, Ink), 0);
        } else {
            EXPECT_GT(CountPixels(dialog, top, Ink), 0);
            EXPECT_EQ(CountPixels(dialog, middle, Ink), 0);
        }
    }
}

// Every button has exit Ok, so the last one made takes Enter; no button takes Esc.
TEST_F(LevelDialogTest, EnterActsAsTheLastButtonAndEscDoesNothing)
{
    struct Case {
        const char* name;
        Screen screen;
        // The id Enter should report: the last button, which is 103 on the game over screen and
        // 101 where there is one button.
        int enter;
    };
    const Case cases[] = {
        {"opening story", OpeningStory(), 101},
        {"level 3 to come", Between(3, 2), 101},
        {"level 5 at rank 2", Between(5, 2), 101},
        {"closing screen", Between(5, 5), 101},
        {"game over", GameOver(2, 1, 900), 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDialog* dialog = Open(c.screen);
        Key(KeyEsc);
        // Gives a late reaction to Esc time to show before the log is checked.
        Frames(5);
        EXPECT_EQ(_listener.Take(), Log{});
        EXPECT_TRUE(dialog->IsCurrentDialog());
        EXPECT_FALSE(dialog->IsClosing());

        Key(KeyEnter);
        // Without a fade-out the dialog is off the cast before the script hears the button.
        EXPECT_EQ(_listener.Take(), (Log{"102 detached", "102 clicked " + std::to_string(c.enter) + " 0"}));
        // The dialog can still be asked after it has detached, because the fixture deletes it and
        // the cast does not.
        EXPECT_FALSE(dialog->IsCurrentDialog());
    }
}

TEST_F(LevelDialogTest, AClickOnAButtonClosesWithItsIdAndAClickOutsideChangesNothing)
{
    // Game over is the one screen smaller than the stage. The others are 800 x 600 and leave no
    // outside to click on.
    LevelDialog* dialog = Open(GameOver(4, 3, 10));
    WaitForClicks();
    // Makes sure that 5,5 really is outside. Centred on an 800 wide stage, the 480 wide dialog
    // starts at 160.
    ASSERT_GT(dialog->GetX(), 5);
    for (int n = 0; n < 3; ++n) {
        ClickAt(5, 5);
        EXPECT_EQ(dialog->GetAlpha(), 255);
    }
    // A dimming that started late would show within these 200 ms.
    Frames(10);
    EXPECT_EQ(dialog->GetAlpha(), 255);
    EXPECT_EQ(_listener.Take(), Log{});
    EXPECT_TRUE(dialog->IsCurrentDialog());

    Click(dialog->GetAgainButton());
    EXPECT_EQ(_listener.Take(), (Log{"102 detached", "102 clicked 102 1"}));

    // The click above closed the dialog, so each further button needs a new one and a new wait
    // before the cast takes clicks.
    Open(GameOver(4, 3, 10));
    WaitForClicks();
    Click(_dialog->GetToMenuButton());
    EXPECT_EQ(_listener.Take(), (Log{"102 detached", "102 clicked 103 1"}));

    Open(Between(2, 1));
    WaitForClicks();
    Click(_dialog->GetContinueButton());
    EXPECT_EQ(_listener.Take(), (Log{"102 detached", "102 clicked 101 1"}));
}

TEST_F(LevelDialogTest, TheFadeOutIsAHundredMillisecondsShorterThanTheFadeIn)
{
    struct Case {
        int fadeTime;
        int in;
        int out;
    };
    // The difference stops at zero: 500 gives 400, 100 gives 0, and 0 stays 0 and does not become
    // -100.
    for (const Case& c : {Case{500, 500, 400}, Case{100, 100, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.fadeTime);
        Screen screen = Between(2, 1);
        screen.fadeTime = c.fadeTime;
        LevelDialog* dialog = Open(screen);
        EXPECT_EQ(dialog->GetFadeInTime(), c.in);
        EXPECT_EQ(dialog->GetFadeOutTime(), c.out);
        // 600 ms, which outlasts the longest fade-in before the next dialog replaces this one.
        Frames(30);
    }

    Screen screen = Between(2, 1);
    screen.fadeTime = 500;
    LevelDialog* dialog = Open(screen);
    // Open ran 60 of the 500 ms, so the dialog is still partly transparent. The 25 frames below
    // bring it to 560 ms, past the end of the fade.
    EXPECT_LT(dialog->GetAlpha(), 255);
    Frames(25);
    EXPECT_EQ(dialog->GetAlpha(), 255);
    Key(KeyEnter);
    // With a fade-out the order is the reverse of the one without: the button is reported at once
    // and the detaching follows when the fade is over.
    EXPECT_EQ(_listener.Take(), Log{"102 clicked 101 0"});
    // With the frame run by Key this makes 18 frames or 360 ms, still inside the 400 ms fade-out.
    // Five more make 460 ms, and the dialog must be gone.
    Frames(17);
    EXPECT_EQ(_listener.Take(), Log{});
    Frames(5);
    EXPECT_EQ(_listener.Take(), Log{"102 detached"});
}

TEST_F(LevelDialogTest, MissingPicturesAndConfigurationsLeaveAScreenThatStillCloses)
{
    WriteGameConfig("images/nostart.bmp");
    std::filesystem::remove("images/between0.bmp");
    // A reader of its own is needed because _config was read in SetUp, before the file was
    // changed.
    OrvanConfigFile sparse("cfg/orvan.cfg", false);
    LevelDialog* dialog = Open(OpeningStory(), &sparse, _story.get());
    EXPECT_TRUE(DebugLogContains("WARNING: Level Dialog: image \"images/nostart.bmp\" did not load"));
    EXPECT_TRUE(DebugLogContains("WARNING: Level Dialog: image \"images/between0.bmp\" did not load"));
    EXPECT_TRUE(dialog->ShowsPlainBackground());
    ASSERT_NE(dialog->GetContinueButton(), nullptr);
    // The start button and the three opening texts. The button is made even though its picture is
    // missing, or nothing could close the screen.
    EXPECT_EQ(dialog->GetItems().size(), 4u);
    Key(KeyEnter);
    EXPECT_EQ(_listener.Take(), (Log{"102 detached", "102 clicked 101 0"}));

    struct Case {
        const char* name;
        Screen screen;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"opening story", OpeningStory(), {101}},
        {"level 5 at rank 2", Between(5, 2), {101}},
        {"closing screen", Between(5, 5), {101}},
        {"game over", GameOver(1, 1, 40), {102, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither configuration nor story is given. The buttons must come out with the same ids
        // and order as usual, so that Enter still closes the screen.
        dialog = Open(c.screen, nullptr, nullptr);
        EXPECT_EQ(Ids(dialog->GetButtons()), c.buttons);
        Key(KeyEnter);
        EXPECT_EQ(_listener.Take(), (Log{"102 detached", "102 clicked " + std::to_string(c.buttons.back()) + " 0"}));
    }
    EXPECT_TRUE(DebugLogContains("WARNING: Level Dialog: no game configuration"));
}

TEST_F(LevelDialogTest, DeletingTheDialogFreesEverythingItMade)
{
    // Decoded on the rank screen's first showing, they belong to the story from then on.
    _story->LoadRankPictures();
    for (const Screen& screen : {OpeningStory(), Between(5, 3), Between(5, 5), GameOver(2, 2, 77)}) {
        // Objects made from here on have serials of this number or higher. The rank pictures were
        // loaded before it, so they fall outside the range that must be empty.
        const int first = Debug::NextSerial();
        Open(screen);
        Key(KeyEnter);
        Frames(3);
        // Read before the delete but after the closing, so that objects made while the dialog
        // closed are covered as well.
        const int last = Debug::NextSerial();
        delete _dialog;
        _dialog = nullptr;
        for (int serial = first; serial < last; ++serial) {
            // An empty name stands for an object that no longer exists. The serial in the message
            // tells which one was left over.
            EXPECT_EQ(Debug::ObjectName(serial), "") << "serial " << serial;
        }
    }
    // The story's rank pictures stay the story's.
    EXPECT_NE(_story->_rankOverlay->GetCanvas(), nullptr);
    EXPECT_NE(_story->_rankImage->GetCanvas(), nullptr);
}
