#include "tests/flow/GameScoreDialogTestSupport.h"

#include <filesystem>

#include <SDL_ttf.h>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/stage/Canvas.h"
#include "framework/stage/Cast.h"
#include "tests/support/SurfaceCompare.h"

namespace fs = std::filesystem;

namespace score_dialogs {

const Color BackColor(40, 60, 90, 255);
const Color OverlayColor(128, 40, 168, 255);
const Color KeyColor(255, 0, 255, 255);
const Color RankColors[6] = {Color(0, 0, 0, 255),     Color(248, 24, 24, 255),  Color(24, 248, 24, 255),
                             Color(24, 24, 248, 255), Color(248, 248, 24, 255), Color(24, 248, 248, 255)};
const Point OverlayPos(440, 10);

namespace {

std::string Text(const Color& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A strip of equal frames in one colour; the top left pixel of every frame is the colour key,
// so a frame drawn unkeyed leaves a hole whichever frame it is.
void WriteStrip(const std::string& path, int frameW, int frameH, int frames, const Color& color)
{
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, frameW * frames, frameH, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, color.r, color.g, color.b));
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Rect corner{static_cast<Sint16>(frame * frameW), 0, 1, 1};
        SDL_FillRect(strip, &corner, SDL_MapRGB(strip->format, KeyColor.r, KeyColor.g, KeyColor.b));
    }
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

// The overlay's left quarter is its key colour: keyed, the background shows there.
void WriteOverlay(const std::string& path)
{
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 30, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, OverlayColor.r, OverlayColor.g, OverlayColor.b));
    SDL_Rect keyed{0, 0, 10, 30};
    SDL_FillRect(strip, &keyed, SDL_MapRGB(strip->format, KeyColor.r, KeyColor.g, KeyColor.b));
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

void WritePictures()
{
    fs::create_directories("images");
    fs::create_directories("fonts");
    fs::create_directories("cfg");
    testing_support::CopyFromData("fonts/arial.ttf");
    const Color grey(90, 90, 100, 255);
    WriteStrip("images/back.bmp", 500, 400, 1, BackColor);
    WriteOverlay("images/overlay.bmp");
    WriteStrip("images/boards.bmp", 20, 20, 37, grey);
    WriteStrip("images/outline.bmp", 24, 28, 5, grey);
    WriteStrip("images/radio.bmp", 20, 20, 4, grey);
    WriteStrip("images/slider.bmp", 210, 10, 1, grey);
    WriteStrip("images/knob.bmp", 10, 10, 1, grey);
    // Every button picture a file of its own, so a test sees which one a button shows.
    for (const char* name : {"play", "return", "menu", "boardscores", "bestgames", "done"}) {
        WriteStrip(std::string("images/") + name + ".bmp", 40, 20, 4, grey);
    }
    WriteStrip("images/hslevel.bmp", 10, 10, 1, grey);
    WriteStrip("images/hsboards.bmp", 10, 10, 36, grey);
    WriteStrip("images/hsranks.bmp", 10, 10, 5, grey);
    WriteStrip("images/skull.bmp", 10, 10, SkullStripFrames, grey);
}

} // namespace

void RecordingListener::DialogButtonClicked(int dialog, int item, int button)
{
    log.push_back("clicked " + std::to_string(dialog) + " " + std::to_string(item) + " " + std::to_string(button));
}

void RecordingListener::DialogItemSet(int dialog, int item, int value, bool)
{
    log.push_back("set " + std::to_string(dialog) + " " + std::to_string(item) + " " + std::to_string(value));
}

void RecordingListener::DialogDetached(int dialog)
{
    log.push_back("detached " + std::to_string(dialog));
}

void GameScoreDialogTest::SetUp()
{
    StageTest::SetUp();
    // A time of its own for each test: the dialogs remember the tick of the key that closed one.
    static unsigned int start = 20000;
    start += 1000000;
    _ticks = std::make_unique<testing_support::FakeTicks>(start);
    ConfigFile::TurnEncryption(false);
    testing_support::WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n");
    _app = std::make_unique<Framework>();
    ASSERT_NE(OpenScreen(), nullptr);
    Canvas::SetDefaultPixelFormat(_screen->format);
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    _sounds = std::make_unique<testing_support::NamedSounds>(std::vector<std::string>{"AU_SKULL"});
    _stage = std::make_unique<stage_support::RecordingManager>(_app.get(), _screen, false);
    _app->_animationManager = _stage.get();
    _cast = _stage->GetCast();
    WritePictures();
    _layout = DefaultLayout();
    WriteScores("[rounds]\n");
    // The game has been running a while when the player opens the dialogs.
    Run(2000, 100);
}

void GameScoreDialogTest::TearDown()
{
    if (_cast) {
        _cast->DestroyCastMembers();
    }
    _look.reset();
    _store.reset();
    _config.reset();
    _app->_animationManager = nullptr;
    _stage.reset();
    _sounds.reset();
    _app.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    _ticks.reset();
    StageTest::TearDown();
}

GameScoreDialogTest::Layout GameScoreDialogTest::DefaultLayout()
{
    Layout l;
    auto set = [&](const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries) {
        for (const auto& [key, value] : entries) {
            l[{section, key}] = value;
        }
    };
    set("replay", {
                      {"img", "images/back.bmp"},
                      {"overlayimg", "images/overlay.bmp"},
                      {"overlaypos", "440,10"},
                      {"button1img", "images/play.bmp"},
                      {"button2imga", "images/return.bmp"},
                      {"button2imgb", "images/menu.bmp"},
                      {"button1posa", "100,360"},
                      {"button2posa", "200,360"},
                      {"button1posb", "300,360"},
                      {"button2posb", "400,360"},
                      {"boardsimg", "images/boards.bmp"},
                      {"boardsoutlineimg", "images/outline.bmp"},
                      {"boardspos", "300,120"},
                      {"radiopos", "30,100"},
                      {"radiospacing", "30"},
                      {"sliderimg", "images/slider.bmp"},
                      {"sliderknobimg", "images/knob.bmp"},
                      {"sliderpos", "200,300"},
                      {"sliderorientation", "1"},
                      {"font", "fonts/arial.ttf"},
                      {"fontsize1", "20"},
                      {"fontsize2", "14"},
                      {"fontstyle", "0"},
                      {"titletext", "Replay a board"},
                      {"titlepos", "20,10"},
                      {"titlecol", "255,255,255"},
                      {"replaytextshadow", "1"},
                      {"replaytextshadowcol", "0,0,0"},
                      {"levelpos", "0,260"},
                      {"levelcol", "200,200,200"},
                      {"yourhighestpos", "20,320"},
                      {"highestpos", "20,335"},
                      {"achievedbypos", "20,350"},
                      {"skullimg", "images/skull.bmp"},
                      {"skullpos", "20,370"},
                      {"skullframes", std::to_string(SkullStripFrames)},
                      {"skullsound", "AU_SKULL"},
                      {"skullspeed", std::to_string(SkullSpeed)},
                      {"skullloops", std::to_string(SkullLoops)},
                  });
    for (int k = 1; k <= 5; ++k) {
        l[{"replay", "radio" + std::to_string(k) + "img"}] = "images/radio.bmp";
        l[{"replay", "color" + std::to_string(k)}] = Text(RankColors[k]);
    }
    set("highscores", {
                          {"showlevelscoresimg", "images/boardscores.bmp"},
                          {"showgamescoresimg", "images/bestgames.bmp"},
                          {"doneimg", "images/done.bmp"},
                          {"button1pos", "120,360"},
                          {"button2pos", "320,360"},
                          {"textcolor", "255,255,0"},
                          {"scorespos5", "40,80"},
                          {"verticalspacing5", "50"},
                          {"scorespos", "40,70"},
                          {"verticalspacing", "25"},
                          {"positionwidth", "40"},
                          {"namewidth", "120"},
                          {"scorewidth", "100"},
                          {"nameoffset", "50"},
                          {"scoreoffset", "180"},
                          {"level", "images/hslevel.bmp"},
                          {"levelpos", "300,0"},
                          {"levels", "images/hsboards.bmp"},
                          {"levelspos", "320,0"},
                          {"ranks", "images/hsranks.bmp"},
                          {"rankspos", "340,0"},
                      });
    set("game", {{"dialogfadetime", std::to_string(FadeMs)}, {"dialogshadow", "6,6"}});
    set("text", {
                    {"level", "Level"},
                    {"explorer", "Explorer"},
                    {"adventurer", "Adventurer"},
                    {"excavator", "Excavator"},
                    {"surveyor", "Surveyor"},
                    {"researcher", "Researcher"},
                    {"highgame", "Best games"},
                    {"highlevel", "Board scores"},
                    {"first", "1st"},
                    {"second", "2nd"},
                    {"third", "3rd"},
                    {"th", "th"},
                    {"yourhighest", "Your best"},
                    {"highest", "Record"},
                    {"achievedby", "Held by"},
                    {"empty", "-"},
                });
    return l;
}

void GameScoreDialogTest::Readers()
{
    if (_config) {
        return;
    }
    std::map<std::string, std::string> sections;
    for (const auto& [where, value] : _layout) {
        sections[where.first] += where.second + "=" + value + "\r\n";
    }
    std::string text;
    for (const auto& [section, entries] : sections) {
        text += "[" + section + "]\r\n" + entries;
    }
    testing_support::WriteFile("cfg/orvan.cfg", text);
    _config = std::make_unique<OrvanConfigFile>("cfg/orvan.cfg", false);
    _store = std::make_unique<HighScores>(_config->_textEmpty);
}

void GameScoreDialogTest::Show(CastMemberDialogImage* dialog)
{
    ASSERT_NE(dialog, nullptr);
    dialog->Show(0, 0, -1, -1, false, 0);
    Frame();
}

void GameScoreDialogTest::Frame(unsigned int ms)
{
    _ticks->Advance(ms);
    _stage->DoIt();
}

void GameScoreDialogTest::Run(unsigned int ms, unsigned int step)
{
    for (unsigned int passed = 0; passed < ms; passed += step) {
        Frame(step);
    }
}

void GameScoreDialogTest::Click(CastMemberDialog* dialog, DialogItem* item, int dx, int dy)
{
    ASSERT_NE(item, nullptr);
    const int x = dialog->GetX() + item->GetX() + dx;
    const int y = dialog->GetY() + item->GetY() + dy;
    _stage->MouseDown(x, y, 1);
    _stage->MouseUp(x, y, 1);
    Frame();
}

void GameScoreDialogTest::ClickOutside()
{
    _stage->MouseDown(5, 5, 1);
    _stage->MouseUp(5, 5, 1);
    Frame(10);
}

void GameScoreDialogTest::Key(SDLKey key, unsigned short ch)
{
    _stage->KeyDown(key, KMOD_NONE, ch);
    Frame();
}

void GameScoreDialogTest::ExpectSkullRunsAfterASecondAndAfterAPressOutside(CastMemberDialog* dialog,
                                                                           DialogItem* skull)
{
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->GetFrameCount(), SkullStripFrames);
    EXPECT_EQ(skull->GetFrameWidth(), 10);
    _sounds->Take();
    // Each change: the frame shown afterwards and whether the sound started with it.
    auto watch = [&](unsigned int ms) {
        std::vector<std::pair<int, bool>> steps;
        int shown = skull->GetFrame();
        for (unsigned int passed = 0; passed < ms; passed += 10) {
            Frame(10);
            const bool sounded = !_sounds->Take().empty();
            if (skull->GetFrame() != shown || sounded) {
                steps.emplace_back(skull->GetFrame(), sounded);
                shown = skull->GetFrame();
            }
        }
        return steps;
    };
    const std::vector<std::pair<int, bool>> loop = {{1, false}, {2, true}, {3, false}, {4, false}, {5, false}, {0, false}};
    std::vector<std::pair<int, bool>> run;
    for (int n = 0; n < SkullLoops; ++n) {
        run.insert(run.end(), loop.begin(), loop.end());
    }
    // Show left one frame of the dialog's first second behind.
    EXPECT_TRUE(watch(900).empty()) << "nothing moves in the dialog's first second";
    EXPECT_EQ(watch(2000), run);

    const int alpha = dialog->GetAlpha();
    ClickOutside();
    EXPECT_GE(dialog->GetState(), DialogStateNudgeDim) << "the press outside nudges the dialog";
    EXPECT_LE(dialog->GetState(), DialogStateNudgeDone);
    EXPECT_EQ(watch(2000), run);
    EXPECT_EQ(dialog->GetAlpha(), alpha);
    EXPECT_EQ(_cast->GetDialog(), dialog);
}

int GameScoreDialogTest::CountPixels(CastMemberDialog* dialog, const Rectangle& area, const Color& color)
{
    Canvas* canvas = dialog ? dialog->GetCanvas() : nullptr;
    return testing_support::CountColorPixels(canvas ? canvas->GetSurface() : nullptr, area, color);
}

int GameScoreDialogTest::OverlayPixels(CastMemberDialog* dialog)
{
    return CountPixels(dialog, Rectangle(OverlayPos.x, OverlayPos.y, 40, 30), OverlayColor);
}

int GameScoreDialogTest::KeyHoles(CastMemberDialog* dialog)
{
    Canvas* canvas = dialog ? dialog->GetCanvas() : nullptr;
    if (!canvas) {
        return 0;
    }
    return CountPixels(dialog, Rectangle(0, 0, canvas->GetW(), canvas->GetH()), KeyColor) - 1;
}

int GameScoreDialogTest::CountTextPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color)
{
    if (!item) {
        return 0;
    }
    return CountPixels(dialog, Rectangle(item->GetX(), item->GetY(), item->GetTextSize().w + 8,
                                         item->GetTextSize().h + 4),
                       color);
}

} // namespace score_dialogs
