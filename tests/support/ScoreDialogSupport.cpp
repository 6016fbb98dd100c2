/*
 * Makes the art and the scores text that score dialog tests start from, and counts pixels of a
 * given colour on the dialog's canvas to tell what was painted. The item form of CountPixels works
 * out the item's area and passes it to the area form, which does the counting.
 */
#include "tests/support/ScoreDialogSupport.h"

#include <gtest/gtest.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "tests/support/SurfaceCompare.h"

namespace score_testing {

// The channels are 0, 24, 248 or 255; 24 is 3 * 8 and 248 is 31 * 8, so cutting those to five bits
// drops only zero bits.
const Color RankColors[6] = {Color(0, 0, 0, 255),     Color(248, 24, 24, 255),  Color(24, 248, 24, 255),
                             Color(24, 24, 248, 255), Color(248, 248, 24, 255), Color(24, 248, 248, 255)};
const Color OverlayColor(128, 40, 168, 255);
const Color KeyColor(255, 0, 255, 255);

std::string ColorText(const Color& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

void WriteSolidStrip(const std::string& path, int frameW, int frameH, int frames, const Color& color,
                     bool keyEveryFrame)
{
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, frameW * frames, frameH, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, color.r, color.g, color.b));
    // Without keyEveryFrame the loop runs once and marks frame 0 alone. With 20-pixel frames, the
    // corner of frame 2 lies at x = 40.
    for (int frame = 0; frame < (keyEveryFrame ? frames : 1); ++frame) {
        SDL_Rect corner{static_cast<Sint16>(frame * frameW), 0, 1, 1};
        SDL_FillRect(strip, &corner, SDL_MapRGB(strip->format, KeyColor.r, KeyColor.g, KeyColor.b));
    }
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

std::string GamesFile(const std::vector<Game>& games, const std::string& rounds)
{
    std::string text = "[games]\n";
    for (size_t i = 0; i < games.size(); ++i) {
        // Keys count from 1, so games[0] is written as sc1, pl1, l1, r1 and c1.
        const std::string n = std::to_string(i + 1);
        const Game& g = games[i];
        text += "sc" + n + "=" + std::to_string(g.score) + "\npl" + n + "=" + g.name + "\nl" + n + "=" +
                std::to_string(g.level) + "\nr" + n + "=" + std::to_string(g.round) + "\nc" + n + "=" +
                std::to_string(g.cycle) + "\n";
    }
    return text + "[rounds]\n" + rounds;
}

Rectangle TextArea(DialogItem* item)
{
    // The margin widens a 50x12 text to an area of 58x16.
    return Rectangle(item->GetX(), item->GetY(), item->GetTextSize().w + 8, item->GetTextSize().h + 4);
}

int CountPixels(CastMemberDialog* dialog, const Rectangle& area, const Color& color)
{
    Canvas* canvas = dialog ? dialog->GetCanvas() : nullptr;
    return testing_support::CountColorPixels(canvas ? canvas->GetSurface() : nullptr, area, color);
}

int CountPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color)
{
    if (!item) {
        return 0;
    }
    // Item positions are relative to the dialog, as its canvas is, so the dialog's own position is
    // not added here as PressAndRelease does for the screen.
    const Rectangle area = item->GetKind() == ItemText
                               ? TextArea(item)
                               : Rectangle(item->GetX(), item->GetY(), item->GetFrameWidth(), item->GetFrameHeight());
    return CountPixels(dialog, area, color);
}

} // namespace score_testing
