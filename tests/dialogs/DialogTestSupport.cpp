/*
 * Provides the stage, font, look and bitmap strips that the dialog tests share. SetUp opens the
 * stage, then creates the font, then the look that points to it, and TearDown releases them in the
 * opposite direction after the cast members are gone. The strips are written as BMP files into the
 * working directory and handed on by name, so the dialogs load them as they would load real
 * artwork.
 */
#include "tests/dialogs/DialogTestSupport.h"

#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"
#include "tests/support/SurfaceCompare.h"

namespace dialog_support {

const Color Key(254, 0, 254, 255);
const Color Red(220, 0, 0, 255);
const Color Green(0, 200, 0, 255);
const Color Blue(0, 0, 220, 255);
const Color Yellow(230, 230, 0, 255);

std::string WriteStrip(const std::string& name, int frameW, int frameH, const std::vector<Color>& frames)
{
    // At least one pixel each way, so an empty frame list or a height of 0 still gives a valid
    // bitmap. Four frames of 80 make it 320 wide.
    int w = std::max(1, frameW * static_cast<int>(frames.size()));
    SDL_Surface* s = testing_support::NewSurface32(w, std::max(1, frameH));
    for (size_t i = 0; i < frames.size(); ++i) {
        SDL_Rect r{static_cast<Sint16>(i * frameW), 0, static_cast<Uint16>(frameW), static_cast<Uint16>(frameH)};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, frames[i].r, frames[i].g, frames[i].b));
    }
    // Painted last, because frame 0 would otherwise cover the corner pixel.
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGB(s->format, Key.r, Key.g, Key.b));
    std::string file = name + ".bmp";
    SDL_SaveBMP(s, file.c_str());
    SDL_FreeSurface(s);
    return file;
}

void ExpectButtonsInside(CastMemberDialog* dialog)
{
    for (DialogItem* button : dialog->GetButtons()) {
        EXPECT_GE(button->GetX(), 0) << button->GetID();
        EXPECT_GE(button->GetY(), 0) << button->GetID();
        // Touching the edge is allowed: a button 40 wide at x 160 just fits a dialog of width 200.
        EXPECT_LE(button->GetX() + button->GetFrameWidth(), dialog->GetW()) << button->GetID();
        EXPECT_LE(button->GetY() + button->GetFrameHeight(), dialog->GetH()) << button->GetID();
    }
}

void DialogTest::SetUp()
{
    OpenStage(10000);
    // A failed ASSERT inside OpenStage returns only from that function, so the failure is checked
    // here before the missing stage is used.
    if (HasFatalFailure()) {
        return;
    }
    _font = std::make_unique<Font>(std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf", 16);
    _look = std::make_unique<DialogAttributes>(_font.get(), _font.get(), nullptr);
    std::vector<Color> four{Red, Green, Blue, Yellow};
    _look->InitImages("", WriteStrip("ok", 80, 30, four), WriteStrip("cancel", 80, 30, four),
                      WriteStrip("radio", 16, 16, four), WriteStrip("check", 16, 16, four),
                      WriteStrip("icon", 32, 32, {Red, Green, Blue}));
    _look->InitColors(Color(255, 255, 255, 255), Color(0, 0, 0, 255), Color(224, 182, 54, 255),
                      Color(255, 255, 255, 255), Color(0, 0, 0, 255));
    _stage->DoIt();
}

void DialogTest::TearDown()
{
    // Cast members go while the stage, look and font they may refer to still exist. The test for
    // null lets a set-up that stopped early pass through.
    if (_cast) {
        _cast->DestroyCastMembers();
    }
    _stage.reset();
    // The look holds pointers to the font, so it is released first.
    _look.reset();
    _font.reset();
    ClockedStageTest::TearDown();
}

void DialogTest::Click(int x, int y)
{
    _stage->MouseDown(x, y, 1);
    _stage->MouseUp(x, y, 1);
    Frame();
}

int DialogTest::ScreenX(CastMemberDialog* dialog, DialogItem* item)
{
    return dialog->GetX() + item->GetX();
}

int DialogTest::ScreenY(CastMemberDialog* dialog, DialogItem* item)
{
    return dialog->GetY() + item->GetY();
}

} // namespace dialog_support
