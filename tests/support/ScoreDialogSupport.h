#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"

class CastMemberDialog;
class DialogItem;

// What the score dialogs of the shell and of the game share in their tests: the fixture art,
// the colours it is painted in, the scores file and the pixel counts on a dialog's canvas.
namespace score_testing {

constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

// Channels a 16-bit canvas keeps exactly, each telling one rank's text apart (0 is unused).
extern const Color RankColors[6];
extern const Color OverlayColor;
// The colour key of every keyed picture: the top left pixel of a strip.
extern const Color KeyColor;

// "r,g,b", as configuration files write a colour.
std::string ColorText(const Color& c);

// A BMP strip of equal frames in one colour with the key colour in the strip's top left pixel,
// or in every frame's when keyEveryFrame is set (then a frame drawn unkeyed leaves a hole
// whichever frame it is).
void WriteSolidStrip(const std::string& path, int frameW, int frameH, int frames, const Color& color,
                     bool keyEveryFrame = false);

// One finished game of the best-games table.
struct Game {
    int score;
    std::string name;
    int level;
    int round;
    int cycle;
};

// A scores file holding these best games, then the board scores given as [rounds] lines.
std::string GamesFile(const std::vector<Game>& games, const std::string& rounds = "");

// Where a replay dialog opens: the furthest board and rank reached (board 7 at rank 2), the
// model's board and rank, and whether it is the layout shown after a replay.
struct ReplayStart {
    int maxLevel = 2;
    int maxRound = 3;
    int maxCycle = 2;
    int level = 1;
    int round = 2;
    int cycle = 2;
    bool layoutB = false;
};

// The area a text item paints: a few pixels right of and below its position.
Rectangle TextArea(DialogItem* item);

// Number of pixels of the dialog's canvas in the area, or where the item paints its text or
// picture, that have exactly this colour; 0 without a canvas or item.
int CountPixels(CastMemberDialog* dialog, const Rectangle& area, const Color& color);
int CountPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color);

} // namespace score_testing
