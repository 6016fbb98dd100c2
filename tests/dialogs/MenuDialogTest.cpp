/*
 * Tests menus built from layout files, from parsing to the answer the listener receives. Helpers
 * compose the lines of a layout and write its pictures, Read parses the file, and NewMenu builds a
 * menu from the result, which loads the pictures if needed. Tests then compare positions and
 * pixels, or show the menu and send clicks and keys. The fixture keeps one layout at a time, so a
 * menu has to be deleted before the next Read replaces the layout under it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/DialogItems.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/SurfaceCompare.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

using Log = std::vector<std::string>;
using Lines = std::vector<std::string>;

// A layout file of the given lines, under a name of its own.
std::string WriteLayout(const std::string& name, const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    std::string file = name + ".cfg";
    WriteFile(file, text);
    return file;
}

// The small layout: top 200 x 40 red, middle 200 x 20 green, bottom 200 x 40 blue, buttons of
// 160-pixel strips 30 high, spaced 80 / 10 / 10.
Lines Pieces()
{
    // Building these lines also writes the three bitmaps, as WriteStrip saves a file and returns
    // its name.
    return Lines{"[background]",
                 "imgtop=" + WriteStrip("top", 200, 40, {Red}),
                 "imgmid=" + WriteStrip("mid", 200, 20, {Green}),
                 "imgbottom=" + WriteStrip("bottom", 200, 40, {Blue}),
                 "buttonspacetop=80",
                 "buttonspacebetween=10",
                 "buttonspacebottom=10",
                 "xoffset=0"};
}

Lines Buttons(const std::vector<int>& ids, int escId, int stripW = 160)
{
    // Each frame is a quarter of the strip, so 160 gives buttons 40 wide and 1200 gives 300. The
    // width is part of the file name, which keeps strips of different widths apart. Frame 0 is
    // yellow here, unlike the red of the look's own buttons.
    std::string strip = WriteStrip("strip" + std::to_string(stripW), stripW / 4, 30, {Yellow, Green, Red, Blue});
    Lines lines{"[buttons]"};
    for (size_t i = 0; i < ids.size(); ++i) {
        std::string n = std::to_string(i + 1);
        lines.push_back("button" + n + "img=" + strip);
        lines.push_back("button" + n + "id=" + std::to_string(ids[i]));
        // An escId that is not in the list, such as -1, writes no esc line at all.
        if (ids[i] == escId) {
            lines.push_back("button" + n + "esc=1");
        }
    }
    return lines;
}

Lines Join(Lines a, const Lines& b)
{
    // Order matters when joining: lines without a header belong to the section last opened, so
    // extra background keys must come before the [buttons] part.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MenuDialogTest : public DialogTest {
protected:
    ConfigFileMenuDialog* Read(const Lines& lines)
    {
        // The counter gives every layout its own file, starting with menu1.cfg, and tests that
        // look for a warning rely on that name.
        _layout = std::make_unique<ConfigFileMenuDialog>(WriteLayout("menu" + std::to_string(++_files), lines), false);
        return _layout.get();
    }
    MenuDialog* NewMenu(ConfigFileMenuDialog* layout, bool all = true, int skipId = 0)
    {
        // The caller deletes the menu. The layout stays with the fixture.
        return new MenuDialog(layout, _cast, 103, &_listener, all, skipId);
    }
    // Shown at 300, 100, then past the 350 ms in which the cast drops presses.
    void ShowAndSettle(MenuDialog* menu)
    {
        menu->Show(0, 0, 300, 100, false, 0);
        ASSERT_TRUE(menu->IsShown());
        Frames(20);
    }
    void ClickButton(MenuDialog* menu, int id)
    {
        DialogItem* item = FindButton(menu, id);
        // The assertion leaves only this helper, so after a missing button the test itself carries
        // on without a click.
        ASSERT_NE(item, nullptr) << id;
        Click(ScreenX(menu, item) + 5, ScreenY(menu, item) + 5);
    }
    std::vector<int> Ids(MenuDialog* menu)
    {
        std::vector<int> ids;
        for (DialogItem* item : menu->GetButtons()) {
            ids.push_back(item->GetID());
        }
        return ids;
    }
    // Reads the background image the menu composed from its pieces, before buttons are painted and
    // without needing to show the menu.
    Color BackgroundAt(MenuDialog* menu, int x, int y) { return PixelAt(menu->GetBackImage()->GetCanvas()->GetSurface(), x, y); }

    std::unique_ptr<ConfigFileMenuDialog> _layout;
    int _files = 0;
};

TEST_F(MenuDialogTest, TheReaderTakesItsDefaultsAndKeepsEveryButtonWithAPicture)
{
    // An empty file shows the value each key takes when it is absent.
    ConfigFileMenuDialog* empty = Read({});
    EXPECT_EQ(empty->_imgTop, nullptr);
    EXPECT_EQ(empty->_pos, Point(0, 0));
    EXPECT_EQ(empty->_shadow, Point(7, 7));
    EXPECT_EQ(empty->_fadeTime, -1);
    EXPECT_EQ(empty->_priority, 1);
    EXPECT_EQ(empty->_dimAlpha, 128);
    EXPECT_EQ(empty->_orientation, 1);
    EXPECT_EQ(empty->_buttonSpaceTop, 80);
    EXPECT_EQ(empty->_buttonSpaceBetween, 10);
    EXPECT_EQ(empty->_buttonSpaceBottom, 10);
    EXPECT_EQ(empty->_animSound, "none");
    EXPECT_TRUE(empty->_buttons.empty());

    std::string strip = WriteStrip("reader", 40, 30, {Yellow, Green, Red, Blue});
    // maxbuttons limits the numbers that are read, not the buttons that load: entries 1 to 3 are
    // tried, 2 fails, and 4 is not used to fill the gap. The fadetime of 300.7 is cut to 300.
    ConfigFileMenuDialog* layout =
        Read({"[background]", "maxbuttons=3", "pos=320,560", "fadetime=300.7", "dimalpha=96", "orientation=0",
              "[openanim]", "img=" + strip, "frames=4", "pos=5,6", "speed=80", "sound=AU_OPEN", "loops=2",
              "[buttons]", "button1img=" + strip, "button1id=7", "button1esc=1", "button2img=missing.gif",
              "button2id=8", "button3img=" + strip, "button3id=4", "button3esc=0", "button4img=" + strip,
              "button4id=9"});
    // The pictures wait for the first menu that opens with the layout.
    EXPECT_FALSE(layout->PicturesLoaded());
    EXPECT_EQ(layout->_animImage, nullptr);
    // Building a menu loads the pictures, and deleting it leaves them loaded, since the layout
    // owns them.
    delete NewMenu(layout);
    EXPECT_TRUE(layout->PicturesLoaded());
    EXPECT_EQ(layout->_pos, Point(320, 560));
    EXPECT_EQ(layout->_fadeTime, 300);
    EXPECT_EQ(layout->_dimAlpha, 96);
    EXPECT_EQ(layout->_orientation, 0);
    ASSERT_NE(layout->_animImage, nullptr);
    EXPECT_EQ(layout->_animFrames, 4);
    EXPECT_EQ(layout->_animPos, Point(5, 6));
    EXPECT_EQ(layout->_animSpeed, 80);
    EXPECT_EQ(layout->_animSound, "AU_OPEN");
    EXPECT_EQ(layout->_animLoops, 2);
    // Button 2's picture did not load and button 4 lies beyond maxbuttons.
    ASSERT_EQ(layout->_buttons.size(), 2u);
    EXPECT_EQ(layout->_buttons[0]->id, 7);
    EXPECT_TRUE(layout->_buttons[0]->esc);
    EXPECT_TRUE(layout->_buttons[0]->enabled);
    EXPECT_EQ(layout->_buttons[1]->id, 4);
    EXPECT_FALSE(layout->_buttons[1]->esc);
    EXPECT_TRUE(DebugLogContains("image missing.gif not loaded"));

    // Given back when no menu is left, and decoded again, alike, for the next menu.
    layout->UnloadPictures();
    EXPECT_FALSE(layout->PicturesLoaded());
    EXPECT_EQ(layout->_animImage, nullptr);
    EXPECT_TRUE(layout->_buttons.empty());
    delete NewMenu(layout);
    EXPECT_TRUE(layout->PicturesLoaded());
    ASSERT_NE(layout->_animImage, nullptr);
    // The width is that of the whole strip, 4 frames of 40, and not of one frame.
    EXPECT_EQ(layout->_animImage->GetW(), 160);
    ASSERT_EQ(layout->_buttons.size(), 2u);
    EXPECT_EQ(layout->_buttons[0]->id, 7);
    EXPECT_EQ(layout->_buttons[1]->id, 4);
}

TEST_F(MenuDialogTest, AHugeMaxButtonsIsBoundedAndSaidSo)
{
    ConfigFileMenuDialog* layout = Read(Join({"[background]", "maxbuttons=2000000000"}, Buttons({1}, 1)));
    // No menu is needed here; the bound is applied while the pictures load. Only one button is
    // defined, so the list holds 1 entry although 100 are allowed.
    layout->LoadPictures();
    EXPECT_EQ(layout->_buttons.size(), 1u);
    EXPECT_TRUE(DebugLogContains("WARNING: menu1.cfg [background] maxbuttons=2000000000 is out of 1..100; 100 used"));
}

// Numbers far out of their range are bounded with a warning naming the key and the value used,
// and the menu still holds its buttons, opens, and closes by a click and by Esc.
TEST_F(MenuDialogTest, HostileNumbersAreBoundedAndTheMenuStaysUsable)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"background", "maxbuttons", "-1"},
        {"background", "maxbuttons", "0"},
        {"background", "buttonspacetop", "-100000"},
        {"background", "buttonspacetop", "2000000000"},
        {"background", "buttonspacebetween", "2147483647"},
        {"background", "buttonspacebottom", "-2147483648"},
        {"background", "xoffset", "2147483647"},
        {"background", "xoffset", "-2147483648"},
        {"background", "shadow", "2147483647,2147483647"},
        {"background", "shadow", "-2147483648,-1"},
        {"background", "pos", "100000,-5"},
        {"background", "fadetime", "2147483647"},
        {"background", "dimalpha", "-1"},
        {"openanim", "frames", "2147483647"},
        {"openanim", "speed", "-1"},
        {"openanim", "loops", "2147483647"},
        {"openanim", "pos", "2147483647,-2147483648"},
    };
    std::string anim = WriteStrip("hostileanim", 20, 20, {Red, Green});
    for (const Case& c : cases) {
        const std::string line = std::string(c.key) + "=" + c.value;
        SCOPED_TRACE(line);
        Lines background = Pieces();
        Lines openanim{"[openanim]", "img=" + anim, "frames=2", "speed=50", "loops=1"};
        // A reference, so that the erase and the push below change the list that is joined into
        // the file.
        Lines& section = std::string(c.section) == "background" ? background : openanim;
        // Any line that already sets this key is removed, leaving the extreme value as the only
        // one. Matching the key together with its "=" spares longer keys that merely start the
        // same.
        std::erase_if(section, [&](const std::string& l) { return l.rfind(std::string(c.key) + "=", 0) == 0; });
        section.push_back(line);
        ConfigFileMenuDialog* layout = Read(Join(Join(background, openanim), Buttons({1, 7}, 7)));
        EXPECT_TRUE(DebugLogContains("WARNING: menu" + std::to_string(_files) + ".cfg [" + c.section + "] " + line +
                                     " is out of"));
        // Each way of closing gets a new menu from the same layout, so the layout must also
        // survive being used twice.
        for (bool byClick : {true, false}) {
            _listener.log.clear();
            MenuDialog* menu = NewMenu(layout);
            ShowAndSettle(menu);
            // Has to stop the test, because front() on an empty list below would be undefined.
            ASSERT_FALSE(menu->GetButtons().empty());
            ExpectButtonsInside(menu);
            // A fade-in may take five seconds, and a fading menu takes no click.
            Frames(300);
            if (byClick) {
                ClickButton(menu, menu->GetButtons().front()->GetID());
            } else {
                Key(SDLK_ESCAPE, 27);
            }
            // Closing may fade as well, so the cast is asked for its dialog only after many more
            // frames.
            Frames(300);
            EXPECT_EQ(_cast->GetDialog(), nullptr) << (byClick ? "click" : "Esc");
            EXPECT_FALSE(_listener.log.empty());
            delete menu;
        }
    }
}

// Two buttons on the small layout: (80, 80) and (80, 120), H = 210, middle pieces at 40 to 160
// and the bottom at 170.
TEST_F(MenuDialogTest, TheColumnAndTheBackgroundFollowTheLayout)
{
    ConfigFileMenuDialog* layout = Read(Join(Pieces(), Buttons({1, 7}, 7)));
    MenuDialog* menu = NewMenu(layout);
    EXPECT_EQ(menu->GetClassMemberType(), MemberTypeDialogImage);
    // The height is the 80 on top, 30 + 10 for each button, the 10 below and the 40 of the bottom
    // piece: 80 + 2 * 40 + 10 + 40 = 210.
    EXPECT_EQ(menu->GetHeight(), 210);
    EXPECT_FALSE(menu->AllowDragging());
    EXPECT_EQ(menu->GetAnimationItem(), nullptr);
    ASSERT_EQ(Ids(menu), (std::vector<int>{1, 7}));
    // Centred in the width of 200, a button 40 wide starts at (200 - 40) / 2 = 80.
    EXPECT_EQ(FindButton(menu, 1)->GetX(), 80);
    EXPECT_EQ(FindButton(menu, 1)->GetY(), 80);
    EXPECT_EQ(FindButton(menu, 7)->GetX(), 80);
    // One button and one gap below the first: 80 + 30 + 10 = 120.
    EXPECT_EQ(FindButton(menu, 7)->GetY(), 120);
    // Enter belongs to the last button and Esc to the one marked esc; with 7 in last place both
    // are the same item.
    EXPECT_EQ(menu->GetEnterItem(), FindButton(menu, 7));
    EXPECT_EQ(menu->GetEscItem(), FindButton(menu, 7));

    // The samples sit on both sides of each seam. The last middle piece starts at 160 and would
    // reach 179, but the bottom piece is laid over it from 170, so 169 is green and 170 is blue.
    const struct {
        int y;
        Color color;
    } rows[] = {{20, Red}, {39, Red}, {40, Green}, {100, Green}, {169, Green}, {170, Blue}, {209, Blue}};
    for (const auto& row : rows) {
        EXPECT_TRUE(ColorsNear(BackgroundAt(menu, 100, row.y), row.color, 2)) << "y " << row.y;
    }
    // Each piece keys its corner; the middle and bottom corners show where they were laid.
    for (int y : {0, 40, 60, 160}) {
        // The colour is written with its namespace because inside a test the plain name Key means
        // the fixture's key press.
        EXPECT_TRUE(ColorsNear(BackgroundAt(menu, 0, y), dialog_support::Key, 2)) << "y " << y;
    }

    ShowAndSettle(menu);
    EXPECT_EQ(menu->GetW(), 200);
    EXPECT_EQ(menu->GetH(), 210);
    SDL_Surface* screen = _stage->GetSurface();
    EXPECT_TRUE(ColorsNear(PixelAt(screen, 300 + 100, 100 + 20), Red, 2));
    // Five pixels into button 1, which lies at (80, 80) in a menu shown at (300, 100). Yellow is
    // its normal frame.
    EXPECT_TRUE(ColorsNear(PixelAt(screen, 300 + 85, 100 + 85), Yellow, 2)) << "button 1";
    delete menu;
}

TEST_F(MenuDialogTest, TheSkippedButtonLeavesNoGap)
{
    struct Case {
        bool all;
        int skipId;
        std::vector<int> ids;
        int height;
    };
    // The skip id counts only when all is false, and an id that the layout does not have leaves
    // nothing out. Three buttons need 80 + 3 * 40 + 10 + 40 = 250, two need 210.
    const Case cases[] = {
        {true, 8, {1, 8, 7}, 250},
        {false, 8, {1, 7}, 210},
        {false, 5, {1, 8, 7}, 250},
    };
    ConfigFileMenuDialog* layout = Read(Join(Pieces(), Buttons({1, 8, 7}, 7)));
    for (const Case& c : cases) {
        MenuDialog* menu = NewMenu(layout, c.all, c.skipId);
        EXPECT_EQ(Ids(menu), c.ids);
        EXPECT_EQ(menu->GetHeight(), c.height);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            // Positions follow the place in the list: without button 8, button 7 moves up from 160
            // to 120.
            EXPECT_EQ(menu->GetButtons()[i]->GetY(), 80 + 40 * static_cast<int>(i));
        }
        // The left-out button cannot be switched.
        menu->SetInactive(8, true);
        for (DialogItem* item : menu->GetButtons()) {
            // Where 8 was left out this expects every remaining button to be active, so the call
            // above must not hit another entry.
            EXPECT_EQ(item->IsInactive(), item->GetID() == 8);
        }
        delete menu;
    }
}

TEST_F(MenuDialogTest, ClicksEnterEscAndClicksOutsideAnswer)
{
    enum Way { ClickFirst, Enter, Esc, Outside };
    struct Case {
        Way way;
        Log log;
    };
    // The last number is 1 for a mouse click on a button and 0 for a key or a click outside.
    // Button 3 stands last and 7 carries esc, so this order tells the Enter answer from the Esc
    // answer.
    const Case cases[] = {
        {ClickFirst, {"detached", "clicked 1 1"}},
        {Enter, {"detached", "clicked 3 0"}},
        {Esc, {"detached", "clicked 7 0"}},
        {Outside, {"detached", "clicked 7 0"}},
    };
    ConfigFileMenuDialog* layout = Read(Join(Pieces(), Buttons({1, 7, 3}, 7)));
    for (const Case& c : cases) {
        _listener.log.clear();
        MenuDialog* menu = NewMenu(layout);
        ShowAndSettle(menu);
        switch (c.way) {
        case ClickFirst: ClickButton(menu, 1); break;
        case Enter: Key(SDLK_RETURN, 13); break;
        case Esc: Key(SDLK_ESCAPE, 27); break;
        // The menu is shown at (300, 100), so (50, 50) lies outside it, and that counts as Esc.
        case Outside: Click(50, 50); break;
        }
        EXPECT_EQ(_listener.log, c.log) << c.way;
        EXPECT_EQ(_cast->GetDialog(), nullptr);
        delete menu;
    }
}

TEST_F(MenuDialogTest, AnInactiveEntryTakesNoClick)
{
    ConfigFileMenuDialog* layout = Read(Join(Pieces(), Buttons({5, 6, 7}, 7)));
    MenuDialog* menu = NewMenu(layout);
    menu->SetInactive(6, true);
    // No button has id 42, and the call must simply have no effect.
    menu->SetInactive(42, true);
    ShowAndSettle(menu);
    ClickButton(menu, 6);
    // The refused click also leaves the menu open, which is why the same menu can answer once the
    // entry is active again.
    EXPECT_TRUE(_listener.log.empty());
    menu->SetInactive(6, false);
    ClickButton(menu, 6);
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 6 1"}));
    delete menu;
}

TEST_F(MenuDialogTest, WithoutAnEscButtonTheLastButtonAnswersEsc)
{
    ConfigFileMenuDialog* layout = Read(Join(Pieces(), Buttons({1, 2, 8}, -1)));
    MenuDialog* menu = NewMenu(layout, false, 8);
    EXPECT_TRUE(DebugLogContains("No Esc Key item was set in the Menu Dialog"));
    // Fallback looks at the buttons that are left: 8 is last in the file but was skipped, so 2
    // answers Esc.
    EXPECT_EQ(menu->GetEscItem(), FindButton(menu, 2));
    delete menu;

    // Every button left out: no Esc item at all.
    ConfigFileMenuDialog* lone = Read(Join(Pieces(), Buttons({8}, -1)));
    MenuDialog* empty = NewMenu(lone, false, 8);
    EXPECT_EQ(empty->GetEscItem(), nullptr);
    // With no button the per-button part drops out and only the two outer spaces and the bottom
    // piece remain.
    EXPECT_EQ(empty->GetHeight(), 80 + 10 + 40);
    delete empty;
}

// Wider than the background, a button starts at its left edge; pushed right by xoffset, it
// stops at the right edge.
TEST_F(MenuDialogTest, TheColumnStaysWithinTheBackground)
{
    struct Case {
        int stripW;
        int xOffset;
        int x;
    };
    // The start is (200 - stripW / 4) / 2 + xoffset, held between 0 and the right edge less the
    // button. A width of 300 gives -50, or -10 with offset 40, and both become 0. A width of 40
    // gives 80 - 100 = -20, so 0; 80 + 300 = 380, so 200 - 40 = 160; and 80 + 30 = 110, which is
    // kept.
    const Case cases[] = {{1200, 0, 0}, {1200, 40, 0}, {160, -100, 0}, {160, 300, 160}, {160, 30, 110}};
    for (const Case& c : cases) {
        ConfigFileMenuDialog* layout =
            Read(Join(Join(Pieces(), {"xoffset=" + std::to_string(c.xOffset)}), Buttons({1}, 1, c.stripW)));
        // The file sets xoffset twice, first 0 from Pieces and then the value of the case; the
        // positions expected below need the later one to win.
        MenuDialog* menu = NewMenu(layout);
        ASSERT_EQ(menu->GetButtons().size(), 1u);
        EXPECT_EQ(menu->GetButtons()[0]->GetX(), c.x) << c.stripW << " " << c.xOffset;
        delete menu;
    }
}

// A layout that lacks pieces or buttons still gives a menu that opens, shows and closes.
TEST_F(MenuDialogTest, AMenuOpensWithWhatItsLayoutHas)
{
    std::string strip = WriteStrip("broken", 40, 30, {Yellow, Green, Red, Blue});
    std::string top = WriteStrip("topb", 200, 40, {Red});
    Lines oneButton{"[buttons]", "button1img=" + strip, "button1id=7", "button1esc=1"};
    struct Case {
        const char* name;
        Lines lines;
        int w, h;
        bool button;
    };
    // Without a background the width comes from the button, 40, and the height is 80 + 40 + 10 =
    // 130. With all pieces and no button it is 80 + 10 + 40, again 130. Pictures that fail to load
    // count the same as pictures never named. With nothing at all the plain minimum size applies.
    const Case cases[] = {
        {"only buttons", oneButton, 40, 130, true},
        {"top only", Join({"[background]", "imgtop=" + top}, oneButton), 200, 130, true},
        {"missing pictures",
         Join({"[background]", "imgtop=gone.gif", "imgmid=gone.gif", "imgbottom=gone.gif"}, oneButton), 40, 130,
         true},
        {"no buttons", Pieces(), 200, 130, false},
        {"nothing", {}, CastMemberDialogImage::PlainMinWidth, CastMemberDialogImage::PlainMinHeight, false},
    };
    for (const Case& c : cases) {
        // The listener outlives each menu, so entries of the previous case would spoil the exact
        // comparison below.
        _listener.log.clear();
        ConfigFileMenuDialog* layout = Read(c.lines);
        MenuDialog* menu = NewMenu(layout);
        ShowAndSettle(menu);
        EXPECT_EQ(menu->GetW(), c.w) << c.name;
        EXPECT_EQ(menu->GetH(), c.h) << c.name;
        if (c.button) {
            ClickButton(menu, 7);
            EXPECT_EQ(_listener.log, (Log{"detached", "clicked 7 1"})) << c.name;
        } else {
            EXPECT_TRUE(menu->GetButtons().empty());
            // Without a button to answer it, Esc still closes the menu.
            Key(SDLK_ESCAPE, 27);
            Frames(3);
            EXPECT_EQ(_listener.log, (Log{"detached"})) << c.name;
            EXPECT_EQ(_cast->GetDialog(), nullptr) << c.name;
        }
        delete menu;
    }
    // Asked after the loop because no single case has to produce both messages; the debug log
    // gathers them over all cases.
    EXPECT_TRUE(DebugLogContains("the menu background lacks its top middle bottom piece"));
    EXPECT_TRUE(DebugLogContains("the menu has no buttons"));
}

// A middle piece without height is never repeated, however it reached the layout.
TEST_F(MenuDialogTest, AMiddlePieceWithoutHeightIsNotRepeated)
{
    ConfigFileMenuDialog* layout = Read(Join(Pieces(), Buttons({7}, 7)));
    // Loads the real pictures first, since building the menu would otherwise load them after the
    // swap and undo it.
    layout->LoadPictures();
    // The layout owns its pictures, so the old piece is freed here and the new one passes to the
    // layout.
    delete layout->_imgMid;
    layout->_imgMid = new Image(new Canvas(200, 8, nullptr), Rectangle(0, 0, 200, 0));
    MenuDialog* menu = NewMenu(layout);
    // One button gives 80 + 40 + 10 + 40 = 170. The rows between the top piece and the bottom one
    // have to stay unfilled, as steps of height 0 would never reach the end.
    EXPECT_EQ(menu->GetHeight(), 170);
    ShowAndSettle(menu);
    ClickButton(menu, 7);
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 7 1"}));
    delete menu;
}

// The open animation steps a frame every "speed" ms once the dialog's script runs, plays its
// sound as it leaves frame 1, and stops after "loops" runs.
TEST_F(MenuDialogTest, TheOpenAnimationStepsPlaysItsSoundAndStops)
{
    NamedSounds sounds({"AU_MENUOPEN"});
    std::string anim = WriteStrip("anim", 20, 20, {Red, Green, Blue});
    ConfigFileMenuDialog* layout = Read(Join(
        Join(Pieces(), {"[openanim]", "img=" + anim, "pos=10,10", "frames=3", "speed=100", "sound=AU_MENUOPEN",
                        "loops=2"}),
        Buttons({7}, 7)));
    MenuDialog* menu = NewMenu(layout);
    DialogItem* item = menu->GetAnimationItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFrameCount(), 3);
    menu->Show(0, 0, 300, 100, false, 0);
    // One millisecond short of the speed of 100, so the first frame must still be showing; the 1
    // ms step in the loop below completes it.
    Frame(99);
    EXPECT_EQ(item->GetFrame(), 0);

    std::vector<int> frames;
    std::vector<std::vector<std::string>> played;
    for (int i = 0; i < 8; ++i) {
        Frame(i == 0 ? 1 : 100);
        frames.push_back(item->GetFrame());
        // Take is called after every step, so each entry holds just the sounds of that step.
        played.push_back(sounds.Take());
    }
    // Three steps make one run, 1, 2 and back to 0, and two loops use six steps. The last two
    // entries show that it then rests on frame 0.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2, 0, 0, 0}));
    Log once{"AU_MENUOPEN"};
    // The sound belongs to the step from frame 1 to 2, which is step 1 of the first run and step 4
    // overall in the second, counting from 0.
    EXPECT_EQ(played, (std::vector<Log>{{}, once, {}, {}, once, {}, {}, {}}));
    EXPECT_FALSE(menu->AnimationRunning());
    delete menu;
}

// The shipped layout: the in-game variant leaves out entry 8, Esc resumes play (7), and the
// column fits within the background.
TEST_F(MenuDialogTest, TheShippedLayoutGivesBothMenus)
{
    namespace fs = std::filesystem;
    // The whole data directory is copied so that the relative names in the layout resolve from the
    // working directory.
    fs::copy(ORVANDEL_DATA_DIR, ".", fs::copy_options::recursive);
    ConfigFileMenuDialog layout("cfg/menudialog.cfg", false);
    layout.LoadPictures();
    ASSERT_NE(layout._imgTop, nullptr);
    ASSERT_NE(layout._imgMid, nullptr);
    ASSERT_NE(layout._imgBottom, nullptr);
    EXPECT_EQ(layout._orientation, 1);
    EXPECT_GT(layout._fadeTime, 0);

    struct Case {
        bool all;
        std::vector<int> ids;
    };
    // The same skip id 8 is passed both times; only the all flag decides whether entry 8 appears.
    const Case cases[] = {{false, {1, 2, 3, 4, 5, 6, 7}}, {true, {1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const Case& c : cases) {
        _listener.log.clear();
        MenuDialog* menu = NewMenu(&layout, c.all, 8);
        EXPECT_EQ(Ids(menu), c.ids);
        EXPECT_EQ(menu->GetEscItem(), FindButton(menu, 7));
        EXPECT_FALSE(DebugLogContains("No Esc Key item"));
        // The layout's y is taken as the bottom of the menu, so the taller variant starts higher
        // and both end on the same line. The check that y is at least 0 makes sure the taller one
        // fits on the screen.
        int y = layout._pos.y - menu->GetHeight();
        EXPECT_GE(y, 0);
        menu->Show(0, 0, layout._pos.x, y, false, 0);
        ASSERT_TRUE(menu->IsShown());
        // The screen is 800 wide, so the menu must not reach past its right edge.
        EXPECT_LE(menu->GetX() + menu->GetW(), 800);
        for (DialogItem* button : menu->GetButtons()) {
            EXPECT_GE(button->GetX(), 0);
            EXPECT_LE(button->GetX() + button->GetFrameWidth(), menu->GetW());
            EXPECT_LE(button->GetY() + button->GetFrameHeight(), menu->GetH());
        }
        Frames(60, 20);
        Key(SDLK_ESCAPE, 27);
        Frames(30, 20);
        // The answer comes before the detaching here, the reverse of the small layout. That one
        // leaves the fade time at -1, while this layout sets one above 0.
        EXPECT_EQ(_listener.log, (Log{"clicked 7 0", "detached"}));
        delete menu;
    }
}

} // namespace
