/*
 * Lays out on disk the small bitmaps and the configuration file that the score and replay screens
 * read, then opens the score store on top of them. SetUp writes the files, OpenStore parses the
 * layout and builds a store on the scores text a test supplies, and Show puts a dialog up and runs
 * frames. _layout and _store stay empty until OpenStore has run, so a test that needs either calls
 * it first.
 */
#include "tests/shell/ScoreDialogTestSupport.h"

#include <filesystem>

#include "framework/dialogs/CastMemberDialogImage.h"

namespace fs = std::filesystem;

namespace score_support {

using namespace score_testing;

void ScoreDialogTest::SetUp()
{
    PlayerDialogTest::SetUp();
    fs::create_directories("images");
    // Strips in this grey look alike; the background and the overlay have colours of their own, so
    // a pixel can tell them apart from the rest.
    const Color grey(90, 90, 100, 255);
    WriteSolidStrip("images/hsback.bmp", 640, 480, 1, Color(40, 60, 90, 255));
    WriteSolidStrip("images/hsoverlay.bmp", 30, 20, 1, OverlayColor);
    WriteSolidStrip("images/hsboards.bmp", 20, 20, 37, grey);
    WriteSolidStrip("images/hsoutline.bmp", 24, 28, 5, grey);
    WriteSolidStrip("images/hsradio.bmp", 20, 20, 4, grey);
    WriteSolidStrip("images/hsslider.bmp", 210, 10, 1, grey);
    WriteSolidStrip("images/hsknob.bmp", 10, 10, 1, grey);
    WriteSolidStrip("images/hsbutton.bmp", 40, 20, 4, grey);
    WriteSolidStrip("images/hslevel.bmp", 20, 20, 1, grey);
    WriteSolidStrip("images/hslevels.bmp", 20, 20, 36, grey);
    WriteSolidStrip("images/hsranks.bmp", 20, 20, 5, grey);
    // The sections reuse key names with other values, so a line must stay under its own header:
    // levelpos is 0,60 for the replay screen and 340,0 for the high scores.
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
    // These lines are appended before the next header, so they still belong to the replay section.
    // RankColors is read at 1 to 5, not from 0; k = 1 gives radio1img and color1.
    for (int k = 1; k <= 5; ++k) {
        cfg += "radio" + std::to_string(k) + "img=images/hsradio.bmp\n";
        cfg += "color" + std::to_string(k) + "=" + ColorText(RankColors[k]) + "\n";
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

// The store goes before the base class tears down its part, while the look and the layout outlive
// both. The store was built from the layout's _textEmpty, so the layout must not go first.
void ScoreDialogTest::TearDown()
{
    _store.reset();
    PlayerDialogTest::TearDown();
    _look.reset();
    _layout.reset();
}

// May be called again in one test with other scores: the layout is kept and only the store is
// replaced. The old store lives until the new one is built, because the assignment comes last.
void ScoreDialogTest::OpenStore(const std::string& scoresFile)
{
    if (!_layout) {
        _layout = std::make_unique<ConfigFileHighScores>("cfg/dscores.cfg", nullptr, false);
    }
    testing_support::WriteFile("scores.cfg", scoresFile);
    _store = std::make_unique<HighScores>(_layout->_textEmpty);
}

// A null dialog fails the test but returns only from this helper, so the caller's next lines still
// run. The 20 frames let the dialog open before the test looks at it.
void ScoreDialogTest::Show(CastMemberDialogImage* dialog)
{
    ASSERT_NE(dialog, nullptr);
    dialog->Show(0, 0, -1, -1, false, 0);
    Frames(20);
}

} // namespace score_support
