/*
 * Makes the pictures and the configuration the score dialogs are tested with, and the checks that
 * read the result off a dialog's canvas. SetUp writes the pictures to disk and fills _layout with
 * DefaultLayout, and a test may change entries there before the readers are made from it. Picture
 * sizes, layout entries and the header's constants describe the same dialog, so a change to one of
 * them has to be carried through to the others. The pixel counts rely on the background, the
 * overlay and the key each having a colour of its own.
 */
#include "tests/flow/GameScoreDialogTestSupport.h"

#include <SDL.h>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"

namespace score_dialogs {

// A const at namespace scope is private to its source file unless declared extern beforehand. The
// header's declarations do that for these two, so this file must include it or the tests would not
// link.
const Color BackColor(40, 60, 90, 255);
// Must match "overlaypos" in DefaultLayout, because OverlayPixels counts at this place.
const Point OverlayPos(440, 10);

namespace {

// Every frame keyed, so a frame drawn unkeyed leaves a hole whichever frame it is.
void WriteStrip(const std::string& path, int frameW, int frameH, int frames, const Color& color)
{
    WriteSolidStrip(path, frameW, frameH, frames, color, true);
}

// The overlay's left quarter is its key colour: keyed, the background shows there.
void WriteOverlay(const std::string& path)
{
    // 24 bits with no alpha mask, so the key is an ordinary colour in the saved file. The size is
    // the one OverlayPixels counts over.
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 30, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, OverlayColor.r, OverlayColor.g, OverlayColor.b));
    // 10 of the 40 columns: 300 of the 1200 pixels carry the key, which leaves 900 in
    // OverlayColor.
    SDL_Rect keyed{0, 0, 10, 30};
    SDL_FillRect(strip, &keyed, SDL_MapRGB(strip->format, KeyColor.r, KeyColor.g, KeyColor.b));
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

void WritePictures()
{
    // One plain colour for the pictures other than the background and the overlay, so that they
    // add nothing to a count of overlay pixels.
    const Color grey(90, 90, 100, 255);
    // This picture's 500 x 400 is the size the positions in DefaultLayout are laid out for.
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
    // The frame count comes from the constant that "skullframes" is also written from, so strip
    // and configuration cannot drift apart.
    WriteStrip("images/skull.bmp", 10, 10, SkullStripFrames, grey);
}

} // namespace

void GameScoreDialogTest::SetUp()
{
    GameDialogTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) {
        return;
    }
    WritePictures();
    _layout = DefaultLayout();
}

// Returns a fresh map on each call, so a test can change single entries without touching another
// test's layout.
GameScoreDialogTest::Layout GameScoreDialogTest::DefaultLayout()
{
    Layout l;
    // Entries are keyed by section and key together, so "levelpos" can stand in both "replay" and
    // "highscores". Setting the same pair a second time replaces its value.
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
    // Ranks count from 1, in the keys as well as in RankColors: k = 3 writes "radio3img" and
    // "color3" from RankColors[3]. The five buttons share one picture file, so the rank colours
    // are what tells ranks apart.
    for (int k = 1; k <= 5; ++k) {
        l[{"replay", "radio" + std::to_string(k) + "img"}] = "images/radio.bmp";
        l[{"replay", "color" + std::to_string(k)}] = ColorText(RankColors[k]);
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

void GameScoreDialogTest::Show(CastMemberDialogImage* dialog)
{
    ASSERT_NE(dialog, nullptr);
    dialog->Show(0, 0, -1, -1, false, 0);
    // This frame takes 20 ms of the dialog's first second, which the skull check has to allow for.
    Frame();
}

void GameScoreDialogTest::ExpectSkullRunsAfterASecondAndAfterAPressOutside(CastMemberDialog* dialog,
                                                                           DialogItem* skull)
{
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->GetFrameCount(), SkullStripFrames);
    EXPECT_EQ(skull->GetFrameWidth(), 10);
    // Empties what was heard so far, so that a sound from before does not count as the skull's.
    _sounds->Take();
    // Six changes a loop, to frames 1 to 5 and back to 0, which makes twelve for the two loops.
    const SkullSteps run = SkullRuns(SkullLoops);
    // Show left one frame of the dialog's first second behind.
    EXPECT_TRUE(WatchSkull(skull, 900).empty()) << "nothing moves in the dialog's first second";
    // The window reaches well past the end of the loops, so a loop too many would be caught as
    // well as a missing one.
    EXPECT_EQ(WatchSkull(skull, 2000), run);

    const int alpha = dialog->GetAlpha();
    ClickOutside();
    // The click's own frame may already have moved the nudge on, so each state from the dimming to
    // the end of the nudge is accepted.
    EXPECT_GE(dialog->GetState(), DialogStateNudgeDim) << "the press outside nudges the dialog";
    EXPECT_LE(dialog->GetState(), DialogStateNudgeDone);
    EXPECT_EQ(WatchSkull(skull, 2000), run);
    // The nudge dims the dialog for a moment only: its alpha must be back at the old value, and
    // the press must not have closed it.
    EXPECT_EQ(dialog->GetAlpha(), alpha);
    EXPECT_EQ(_cast->GetDialog(), dialog);
}

// At most 900 of the 1200 pixels in this area can match, since the overlay's left quarter is keyed
// and shows the background.
int GameScoreDialogTest::OverlayPixels(CastMemberDialog* dialog)
{
    return CountPixels(dialog, Rectangle(OverlayPos.x, OverlayPos.y, 40, 30), OverlayColor);
}

// Gives 0 without a dialog or a canvas too, so a test should make sure that the dialog is up
// before it trusts a 0.
int GameScoreDialogTest::KeyHoles(CastMemberDialog* dialog)
{
    Canvas* canvas = dialog ? dialog->GetCanvas() : nullptr;
    if (!canvas) {
        return 0;
    }
    // The background's own corner pixel is taken off: a canvas with that one key pixel gives 1 - 1
    // = 0, and three unkeyed frames would give 3.
    return CountPixels(dialog, Rectangle(0, 0, canvas->GetW(), canvas->GetH()), KeyColor) - 1;
}

// A missing item counts as no pixels, so a test that expects some text fails on the number and
// does not crash.
int GameScoreDialogTest::CountTextPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color)
{
    return item ? CountPixels(dialog, TextArea(item), color) : 0;
}

} // namespace score_dialogs
