#include "tests/shell/ScoreDialogTestSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <SDL.h>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Canvas.h"
#include "tests/support/SurfaceCompare.h"

namespace fs = std::filesystem;

namespace score_support {

// Channels a 16-bit canvas keeps exactly.
const Color RankColors[6] = {Color(0, 0, 0, 255),     Color(248, 24, 24, 255),  Color(24, 248, 24, 255),
                             Color(24, 24, 248, 255), Color(248, 248, 24, 255), Color(24, 248, 248, 255)};
const Color OverlayColor(128, 40, 168, 255);

namespace {

void WriteStrip(const std::string& path, int frameW, int frameH, int frames, const Color& color)
{
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, frameW * frames, frameH, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, color.r, color.g, color.b));
    // Images made transparent take their top left pixel as the key; only that one pixel goes.
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(strip, &corner, SDL_MapRGB(strip->format, 255, 0, 255));
    ASSERT_EQ(SDL_SaveBMP(strip, path.c_str()), 0);
    SDL_FreeSurface(strip);
}

std::string Text(const Color& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

} // namespace

void ScoreDialogTest::SetUp()
{
    PlayerDialogTest::SetUp();
    fs::create_directories("images");
    const Color grey(90, 90, 100, 255);
    WriteStrip("images/hsback.bmp", 640, 480, 1, Color(40, 60, 90, 255));
    WriteStrip("images/hsoverlay.bmp", 30, 20, 1, OverlayColor);
    WriteStrip("images/hsboards.bmp", 20, 20, 37, grey);
    WriteStrip("images/hsoutline.bmp", 24, 28, 5, grey);
    WriteStrip("images/hsradio.bmp", 20, 20, 4, grey);
    WriteStrip("images/hsslider.bmp", 210, 10, 1, grey);
    WriteStrip("images/hsknob.bmp", 10, 10, 1, grey);
    WriteStrip("images/hsbutton.bmp", 40, 20, 4, grey);
    WriteStrip("images/hslevel.bmp", 20, 20, 1, grey);
    WriteStrip("images/hslevels.bmp", 20, 20, 36, grey);
    WriteStrip("images/hsranks.bmp", 20, 20, 5, grey);
    std::string cfg = "[replay]\n"
                      "img=images/hsback.bmp\noverlayimg=images/hsoverlay.bmp\noverlaypos=20,440\n"
                      "button1img=images/hsbutton.bmp\nbutton2imga=images/hsbutton.bmp\nbutton2imgb=images/hsbutton.bmp\n"
                      "button1posa=100,420\nbutton2posa=200,420\nbutton1posb=300,420\nbutton2posb=400,420\n"
                      "boardsimg=images/hsboards.bmp\nboardsoutlineimg=images/hsoutline.bmp\nboardspos=100,120\n"
                      "radiopos=300,100\nradiospacing=30\n"
                      "sliderimg=images/hsslider.bmp\nsliderknobimg=images/hsknob.bmp\nsliderpos=100,300\n"
                      "sliderorientation=1\n"
                      "font=fonts/arial.ttf\nfontsize1=20\nfontsize2=14\nfontstyle=0\n"
                      "titlepos=90,20\ntitlecol=255,255,255\ntitletext=Replay a board\n"
                      "replaytextshadow=1\nreplaytextshadowcol=0,0,0\n"
                      "levelpos=0,60\nlevelcol=200,200,200\n"
                      "yourhighestpos=90,340\nhighestpos=90,360\nachievedbypos=90,380\n";
    for (int k = 1; k <= 5; ++k) {
        cfg += "radio" + std::to_string(k) + "img=images/hsradio.bmp\n";
        cfg += "color" + std::to_string(k) + "=" + Text(RankColors[k]) + "\n";
    }
    cfg += "[highscores]\n"
           "showlevelscoresimg=images/hsbutton.bmp\nshowgamescoresimg=images/hsradio.bmp\ndoneimg=images/hsbutton.bmp\n"
           "button1pos=100,430\nbutton2pos=300,430\ntextcolor=255,255,0\n"
           "scorespos5=40,80\nverticalspacing5=50\nscorespos=40,70\nverticalspacing=30\n"
           "positionwidth=60\nnamewidth=150\nscorewidth=100\nnameoffset=70\nscoreoffset=230\n"
           "level=images/hslevel.bmp\nlevelpos=340,0\nlevels=images/hslevels.bmp\nlevelspos=370,0\n"
           "ranks=images/hsranks.bmp\nrankspos=400,0\n"
           "[text]\n"
           "level=Level\nexplorer=Explorer\nadventurer=Adventurer\nexcavator=Excavator\nsurveyor=Surveyor\n"
           "researcher=Researcher\nhighgame=Best games\nhighlevel=Board scores\nfirst=1st\nsecond=2nd\n"
           "third=3rd\nth=th\nyourhighest=Your best\nhighest=Record\nachievedby=Held by\nempty=-\n";
    testing_support::WriteFile("cfg/dscores.cfg", cfg);
}

void ScoreDialogTest::TearDown()
{
    _store.reset();
    PlayerDialogTest::TearDown();
    _look.reset();
    _layout.reset();
}

void ScoreDialogTest::OpenStore(const std::string& scoresFile)
{
    if (!_layout) {
        _layout = std::make_unique<ConfigFileHighScores>("cfg/dscores.cfg", nullptr, false);
    }
    testing_support::WriteFile("scores.cfg", scoresFile);
    _store = std::make_unique<HighScores>(_layout->_textEmpty);
}

void ScoreDialogTest::Show(CastMemberDialogImage* dialog)
{
    ASSERT_NE(dialog, nullptr);
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(20);
}

int CountPixels(CastMemberDialog* dialog, DialogItem* item, const Color& color)
{
    if (!item) {
        return 0;
    }
    const bool text = item->GetKind() == ItemText;
    // Texts are drawn a few pixels right of and below their position.
    const int w = text ? item->GetTextSize().w + 8 : item->GetFrameWidth();
    const int h = text ? item->GetTextSize().h + 4 : item->GetFrameHeight();
    return CountPixels(dialog, Rectangle(item->GetX(), item->GetY(), w, h), color);
}

int CountPixels(CastMemberDialog* dialog, const Rectangle& area, const Color& color)
{
    Canvas* canvas = dialog ? dialog->GetCanvas() : nullptr;
    return testing_support::CountColorPixels(canvas ? canvas->GetSurface() : nullptr, area, color);
}

} // namespace score_support
