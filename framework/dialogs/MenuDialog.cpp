/*
 * Lays out a column of buttons from a layout reader, paints one background to fit it and steps an
 * optional animation. The constructor loads the pictures and then builds: the width comes from the
 * pieces, the height from the buttons, and only then can the background be assembled. After that,
 * Animate advances the strip from the clock value it is given, and Esc and outside clicks share
 * one path to closing. The dialog owns the assembled background; the pieces and button pictures
 * stay with the reader.
 */
#include "framework/dialogs/MenuDialog.h"

#include <algorithm>

#include "framework/dialogs/ConfigFileMenuDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"

const Color MenuDialog::PlainFill(24, 30, 64, 255);

MenuDialog::MenuDialog(ConfigFileMenuDialog* reader, Cast* cast, int id, DialogListener* listener, bool all,
                       int skipId)
    : CastMemberDialogImage(cast, id, nullptr, listener), _reader(reader), _all(all), _skipId(skipId)
{
    SetName("MenuDialog");
    _running = true;
    if (!_reader) {
        DebugVar(-1, "Menu dialog %d has no layout", id);
        return;
    }
    // Has to come before Build, which reads sizes from the loaded pictures.
    _reader->LoadPictures();
    Build();
}

MenuDialog::~MenuDialog()
{
    delete _assembled;
    _assembled = nullptr;
    // The base destructor runs after this one and must not find a pointer to the image just
    // deleted.
    _backImage = nullptr;
}

void MenuDialog::Build()
{
    ConfigFileMenuDialog& layout = *_reader;
    // The colour key is the top piece's corner; without a top piece nothing is keyed, so a
    // plain fill stays visible.
    if (layout._imgTop) {
        UseTransparentBackground();
    }
    if (layout._animImage) {
        _animItem = AddImage(layout._animImage, layout._animPos.x, layout._animPos.y, layout._animFrames, 0, true);
        _frame = 0;
        _loopCount = 0;
        _loops = layout._animLoops;
        // Animate casts the speed to unsigned, where a negative value would become a huge delay
        // and the animation would never step.
        _speed = std::max(0, layout._animSpeed);
        _frames = layout._animFrames;
        _sound = layout._animSound;
        GameTime* clock = _animationManager ? _animationManager->GetGameTime() : nullptr;
        // Counting from now keeps the first frame up for a full step; without a clock the count
        // starts at 0.
        _lastStep = clock ? clock->Time() : 0;
    }
    SetDropShadow(layout._shadow.x, layout._shadow.y, Color(0, 0, 0, 255), 64);
    SetFadeInTime(layout._fadeTime);
    SetFadeOutTime(layout._fadeTime);

    Image* top = layout._imgTop;
    Image* mid = layout._imgMid;
    Image* bottom = layout._imgBottom;
    int w = 0;
    // The top piece alone decides the width when there is one. Otherwise the widest of the other
    // pieces and the button frames does, a frame being a quarter of its strip.
    if (top) {
        w = top->GetW();
    } else {
        for (Image* piece : {mid, bottom}) {
            w = std::max(w, piece ? piece->GetW() : 0);
        }
        for (ConfigButtonRecord* record : layout._buttons) {
            w = std::max(w, record->image->GetW() / 4);
        }
    }
    int topH = top ? top->GetH() : 0;
    int midH = mid ? mid->GetH() : 0;
    int bottomH = bottom ? bottom->GetH() : 0;
    if (!top || !mid || !bottom) {
        DebugVar(-1, "%s: the menu background lacks its%s%s%s piece; plain colour shows there",
                 layout.GetFileName().c_str(), top ? "" : " top", mid ? "" : " middle", bottom ? "" : " bottom");
    }

    int y = layout._buttonSpaceTop;
    DialogItem* last = nullptr;
    for (ConfigButtonRecord* record : layout._buttons) {
        // A skipped button takes no height either, so the column closes up over it.
        if (!_all && record->id == _skipId) {
            continue;
        }
        int buttonW = record->image->GetW() / 4;
        // A button wider than the background starts at its left edge rather than outside it.
        int x = std::clamp(layout._xOffset + (w - buttonW) / 2, 0, std::max(0, w - buttonW));
        DialogItem* item = AddButton(record->image, x, y, record->id, ExitOk);
        if (!item) {
            continue;
        }
        last = item;
        if (record->esc) {
            SetEscKeyItem(item);
        }
        y += record->image->GetH() + layout._buttonSpaceBetween;
    }
    bool anyEsc = std::any_of(layout._buttons.begin(), layout._buttons.end(),
                              [](ConfigButtonRecord* record) { return record->esc; });
    if (!anyEsc && !layout._buttons.empty()) {
        DebugVar(0, "WARNING:  No Esc Key item was set in the Menu Dialog.  Setting it to the last button added. "
                    "This could affect things in negative ways.");
        SetEscKeyItem(last);
    } else if (layout._buttons.empty()) {
        DebugVar(-1, "%s: the menu has no buttons", layout.GetFileName().c_str());
    }

    // The gap after the last button is still in y. Two buttons 30 high with top space 20 and gaps
    // of 10 leave y at 100; bottom space 15 and a bottom piece of 25 make 140. The pieces stacked
    // once set the minimum.
    _height = std::max(layout._buttonSpaceBottom + bottomH + y, topH + midH + bottomH);
    AssembleBackground(w, _height);
    CastMember::AllowDragging(false);
}

void MenuDialog::AssembleBackground(int w, int h)
{
    if (w < 1 || h < 1) {
        DebugVar(-1, "Menu dialog %d: nothing to build a background of", GetID());
        return;
    }
    Image* top = _reader->_imgTop;
    Image* mid = _reader->_imgMid;
    Image* bottom = _reader->_imgBottom;
    auto* canvas = new Canvas(w, h, GetSWPixelFormat());
    // One missing piece is enough to fill the whole canvas; the pieces that exist are then drawn
    // over it.
    if (!top || !mid || !bottom) {
        canvas->FillRect(Rectangle(0, 0, w, h), PlainFill);
    }
    int topH = top ? top->GetH() : 0;
    int bottomH = bottom ? bottom->GetH() : 0;
    if (top) {
        top->Blit(canvas, 0, 0);
    }
    // A middle piece of height 0 would never advance y and the loop would not end.
    if (mid && mid->GetH() > 0) {
        for (int y = topH; y < h - bottomH; y += mid->GetH()) {
            mid->Blit(canvas, 0, y);
        }
    }
    // Drawn last to cover the overhang of the middle piece. With h 140, top 40, middle 30 and
    // bottom 25, the middle starts at 40, 70 and 100 and reaches 130, past the bottom's start at
    // 115.
    if (bottom) {
        bottom->Blit(canvas, 0, h - bottomH);
    }
    _assembled = new Image(canvas, Rectangle(0, 0, w, h));
    InitBackground(_assembled, false);
}

int MenuDialog::GetHeight()
{
    return _height;
}

void MenuDialog::SetInactive(int id, bool inactive)
{
    for (DialogItem* button : _buttons) {
        if (button->GetID() == id) {
            button->SetInactive(inactive);
            Repaint();
            return;
        }
    }
}

void MenuDialog::MouseDownOutsideOfDialog()
{
    EscKeyPressed();
}

bool MenuDialog::EscKeyPressed()
{
    // Only a shown menu that is not closing and has no Esc item is detached here; the base class
    // handles the rest.
    if (GetEscItem() || !IsShown() || IsClosing()) {
        return CastMemberDialogImage::EscKeyPressed();
    }
    DetachDialog();
    return true;
}

void MenuDialog::Animate(unsigned int now)
{
    // The base call may end with this dialog deleted, so the flag is held in a local and tested
    // before any member is read.
    auto alive = AliveFlag();
    CastMemberDialogImage::Animate(now);
    if (!*alive || !_animItem || !_running || GetState() < DialogStateWaiting) {
        return;
    }
    // The first test guards the unsigned subtraction, which would wrap if the clock had gone back.
    // A late call still advances one frame only; missed steps are not made up.
    if (now < _lastStep || now - _lastStep < static_cast<unsigned int>(_speed)) {
        return;
    }
    _lastStep = now;
    // Sounds on the step that leaves frame 1, so once in each loop, and not at all for a strip of
    // one frame.
    if (_frame == 1 && _sound != "none") {
        Sound::Play(_sound, 0);
    }
    if (++_frame >= _frames) {
        _frame = 0;
        // Five frames and two loops stop after ten steps, back on frame 0. The count is at least 1
        // when compared, so a loop number of 0 does not stop the animation.
        if (++_loopCount == _loops) {
            _loopCount = 0;
            _running = false;
        }
    }
    _animItem->SetFrame(_frame);
}
