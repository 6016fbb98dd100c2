/*
 * Checks what dialogs really paint by reading pixels back from the dialog canvas or the stage
 * surface. The strips from DialogTest give each frame its own colour, so a pixel's colour tells
 * which frame was drawn. A typical test builds a dialog, shows it, runs frames so that input and
 * painting take effect, and then samples a point. The remaining tests look at frame numbers, font
 * style and text layout through the item's own getters.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/Application.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/SurfaceCompare.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

class DialogPaintTest : public DialogTest {
protected:
    CastMemberDialog* NewDialog()
    {
        // The test that calls this owns the dialog and deletes it before TearDown, while the look
        // and the listener it points to still exist.
        return new CastMemberDialog(_cast, 7, _look.get(), &_listener);
    }
    Color ScreenPixel(int x, int y) { return PixelAt(_stage->GetSurface(), x, y); }
};

// A 4 x 3 background of two colours tiled over a 10 x 7 canvas, under a border of width 1:
// gold outside, white inside.
TEST_F(DialogPaintTest, TheBackgroundIsTiledUnderTheBorder)
{
    SDL_Surface* tile = SurfaceFromPattern({"RRGG", "RRGG", "BBBB"}, {{'R', Red}, {'G', Green}, {'B', Blue}});
    SDL_SaveBMP(tile, "tile.bmp");
    SDL_FreeSurface(tile);
    Image back("tile.bmp", nullptr);
    CastMemberDialog* dialog = NewDialog();
    dialog->SetBackImage(&back);
    dialog->SetCanvasForTest(10, 7);
    dialog->UpdateBackground();

    std::map<char, Color> palette{{'R', Red}, {'G', Green}, {'B', Blue}, {'o', Color(224, 182, 54, 255)},
                                  {'w', Color(255, 255, 255, 255)}};
    // Tiling starts at the canvas corner and not inside the border. Pixel (2, 3) takes tile column
    // 2 mod 4 = 2 and row 3 mod 3 = 0, which is green, so the inner rows read GGRRGG. Row 2 shows
    // the blue tile row, and gold and white are the two border colours set in DialogTest::SetUp.
    SurfacePtr expected(SurfaceFromPattern({"oooooooooo",
                                            "owwwwwwwwo",
                                            "owBBBBBBwo",
                                            "owGGRRGGwo",
                                            "owGGRRGGwo",
                                            "owwwwwwwwo",
                                            "oooooooooo"},
                                           palette));
    EXPECT_TRUE(SurfacesMatch(expected.get(), dialog->GetCanvas()->GetSurface(), 2, "tiled"));
    delete dialog;
}

// The shadow falls below and right of the dialog, over a white screen, and only while both
// drop-shadow switches are on.
TEST_F(DialogPaintTest, TheDropShadowDarkensTheScreenBesideTheDialog)
{
    auto* white = new Canvas(800, 600, nullptr);
    white->FillRect(Rectangle(0, 0, 800, 600), Color(255, 255, 255, 255));
    Image backdrop(white, Rectangle(0, 0, 800, 600));
    _cast->SetBackground(&backdrop);
    for (bool allowed : {false, true}) {
        Application::AllowDropShadows(allowed);
        Application::AllowDialogDropShadows(allowed);
        CastMemberDialog* dialog = NewDialog();
        dialog->SetDropShadow(6, 6, Color(0, 0, 0, 255), 128);
        dialog->Show(ButtonSetOk, 0, 100, 100, false);
        Frames(20);
        int right = dialog->GetX() + dialog->GetW();
        int bottom = dialog->GetY() + dialog->GetH();
        // The shadow is shifted by 6 pixels, so a point 2 beyond the corner lies in it and a point
        // 10 beyond does not. Black at alpha 128 over white leaves 255 - 128 = 127.
        Color beside = ScreenPixel(right + 2, bottom + 2);
        Color outside = ScreenPixel(right + 10, bottom + 10);
        EXPECT_TRUE(ColorsNear(outside, Color(255, 255, 255, 255), 2));
        if (allowed) {
            EXPECT_TRUE(ColorsNear(beside, Color(127, 127, 127, 255), 8)) << "shadow";
        } else {
            EXPECT_TRUE(ColorsNear(beside, Color(255, 255, 255, 255), 2)) << "no shadow";
        }
        delete dialog;
        Frames(2);
    }
    // The backdrop is a local that ends with this test, so the cast must drop its pointer before
    // TearDown works on the cast.
    _cast->SetBackground(nullptr);
}

TEST_F(DialogPaintTest, ABackgroundWithoutPixelsIsSkippedWithAWarning)
{
    // The canvas has pixels, but the image covers a rectangle of width 0, so tiling by its width
    // would never advance.
    Image empty(new Canvas(8, 8, nullptr), Rectangle(0, 0, 0, 8));
    CastMemberDialog* dialog = NewDialog();
    dialog->SetBackImage(&empty);
    dialog->Show(ButtonSetOk, 0, 100, 100, false);
    Frames(3);
    EXPECT_TRUE(DebugLogContains("not tiled"));
    delete dialog;
}

TEST_F(DialogPaintTest, ButtonsShowNormalHoverPressedAndInactiveFramesOnScreen)
{
    CastMemberDialog* dialog = NewDialog();
    dialog->Show(ButtonSetOkCancel, 0, 100, 100, false);
    Frames(20);
    DialogItem* ok = dialog->GetOkItem();
    // Button frames are 80 by 30, so this offset is the middle of the button, well away from the
    // key-coloured corner.
    int x = ScreenX(dialog, ok) + 40;
    int y = ScreenY(dialog, ok) + 15;
    // The strip runs red, green, blue, yellow as frames 0 to 3. Normal is therefore frame 0,
    // pressed 1, hover 2 and inactive 3.
    EXPECT_TRUE(ColorsNear(ScreenPixel(x, y), Red, 2));

    _stage->MouseMove(x, y);
    Frames(2);
    EXPECT_TRUE(ColorsNear(ScreenPixel(x, y), Blue, 2)) << "hover";

    _stage->MouseDown(x, y, 1);
    Frames(2);
    EXPECT_TRUE(ColorsNear(ScreenPixel(x, y), Green, 2)) << "pressed";
    // Letting go far from the button keeps the press from counting as a click on it, so the dialog
    // is still there for the inactive check.
    _stage->MouseUp(700, 590, 1);
    _stage->MouseMove(700, 590);
    Frames(2);

    ok->SetInactive(true);
    Frames(2);
    EXPECT_TRUE(ColorsNear(ScreenPixel(x, y), Yellow, 2)) << "inactive";
    delete dialog;
}

TEST_F(DialogPaintTest, AMainDialogUnderAPopUpShowsItsButtonsPlain)
{
    CastMemberDialog* main = NewDialog();
    main->Show(ButtonSetOk, 0, 100, 100, false);
    Frames(20);
    DialogItem* ok = main->GetEscItem();
    int x = ScreenX(main, ok) + 40;
    int y = ScreenY(main, ok) + 15;
    _stage->MouseMove(x, y);
    Frames(2);
    // The hover frame is confirmed first; otherwise the 0 expected below could also come from a
    // button that never reacted.
    EXPECT_EQ(ok->GetPaintedFrame(), 2);
    CastMemberDialog* popup = NewDialog();
    popup->Show(ButtonSetOk, 0, 500, 400, true);
    // This asks for the hover picture directly, without the mouse, and the button must still paint
    // frame 0 while the pop-up is open.
    ok->SwapImages(true);
    Frames(2);
    EXPECT_EQ(ok->GetPaintedFrame(), 0);
    delete popup;
    delete main;
}

TEST_F(DialogPaintTest, CheckBoxesShowTheirFrameOfTheStrip)
{
    struct Case {
        bool checked;
        bool inactive;
        int frame;
        Color color;
    };
    // The frame is 1 for checked plus 2 for inactive, so a checked, inactive box gives 1 + 2 = 3,
    // yellow.
    const Case cases[] = {{false, false, 0, Red}, {true, false, 1, Green}, {false, true, 2, Blue},
                          {true, true, 3, Yellow}};
    CastMemberDialog* dialog = NewDialog();
    std::vector<DialogItem*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(dialog->AddCheckBox("Box", 10, 10 + 30 * i, 20 + i, cases[i].checked, false, nullptr));
        boxes.back()->SetInactive(cases[i].inactive);
    }
    dialog->Show(ButtonSetOk, 0, 100, 100, false);
    Frames(3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i]->GetPaintedFrame(), cases[i].frame) << i;
        // Boxes are 16 by 16, so 8 pixels in from the left top is the middle of the frame.
        EXPECT_TRUE(ColorsNear(ScreenPixel(ScreenX(dialog, boxes[i]) + 8, ScreenY(dialog, boxes[i]) + 8),
                               cases[i].color, 2))
            << i;
    }
    delete dialog;
}

TEST_F(DialogPaintTest, FrameNumbersStayOnTheStrip)
{
    CastMemberDialog* dialog = NewDialog();
    std::string strip = WriteStrip("three", 10, 10, {Red, Green, Blue});
    // The strip has 3 frames, so the requested frame 7 is held to the last one, 2. Below, -4 is
    // raised to 0, and icon 9 ends at 2 because the icon strip also has 3 frames.
    DialogItem* image = dialog->AddImage(strip, 10, 10, 3, 7, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFrame(), 2);
    image->SetFrame(-4);
    EXPECT_EQ(image->GetFrame(), 0);
    DialogItem* icon = dialog->AddIcon(9);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetFrame(), 2);
    // A picture that cannot be loaded gives no item, so callers have to check for null.
    EXPECT_EQ(dialog->AddImage("missing.gif", 0, 0, 1, 0, false), nullptr);
    delete dialog;
}

TEST_F(DialogPaintTest, AnItemsFontStyleDoesNotLeakIntoTheNextText)
{
    _font->SetStyle(TTF_STYLE_BOLD);
    CastMemberDialog* dialog = NewDialog();
    dialog->AddText("Title", 10, 10);
    dialog->AddClickableText("Link", 10, 40, Yellow, _font.get(), 5);
    // The style is kept in the TTF font that the fixture's items and look share, so a style set
    // while rendering one text must be put back to the bold found before.
    EXPECT_EQ(TTF_GetFontStyle(_font->GetRawFont()), TTF_STYLE_BOLD);
    _font->SetStyle(TTF_STYLE_NORMAL);
    delete dialog;
}

TEST_F(DialogPaintTest, TextsAreTrimmedAndWrappedWithoutBlankLines)
{
    CastMemberDialog* dialog = NewDialog();
    // A box too narrow for any character is trimmed to nothing, safely.
    DialogItem* tight = dialog->AddTextInput("abc", 10, 10, 0, 24, 5, _font.get(), Red, Blue, 10, true);
    EXPECT_EQ(tight->GetText(), "");
    std::string longText(40, 'm');
    DialogItem* input = dialog->AddTextInput(longText, 10, 40, 100, 24, 6, _font.get(), Red, Blue, 50, true);
    // The box is 100 wide and the text gets 90 of it. The two checks together prove that the
    // longest fitting run was kept: it fits, and one more character would not.
    EXPECT_LE(_font->TextDim(input->GetText()).w, 90);
    EXPECT_GT(_font->TextDim(input->GetText() + "m").w, 90);

    DialogItem* wide = dialog->AddTextBox("Extraordinarily", 10, 80, Red, _font.get(), 1, Dimension(20, 0), 0);
    // A single word wider than the 20-pixel box stays on one line; breaking before it would leave
    // an empty first line.
    EXPECT_EQ(wide->GetTextBoxLineCount(), 1);
    int w1 = _font->TextDim("aa").w;
    int w2 = _font->TextDim(" bb").w;
    DialogItem* box =
        dialog->AddTextBox("aa bb cc", 10, 120, Red, _font.get(), 1, Dimension(w1 + w2, 0), 0);
    EXPECT_EQ(box->GetTextBoxLineCount(), 2);
    EXPECT_EQ(box->GetTextBoxLineWidth(1), _font->TextDim("cc").w);

    dialog->Show(ButtonSetOk, 0, 100, 100, false);
    Frames(3);
    delete dialog;
}

} // namespace
