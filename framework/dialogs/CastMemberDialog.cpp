#include "framework/dialogs/CastMemberDialog.h"

#include <algorithm>
#include <cstdlib>

#include <SDL_rotozoom.h>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/Application.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

int CastMemberDialog::_centerDx = 0;
int CastMemberDialog::_centerDy = 0;

namespace {

constexpr int MaxFadeMs = 5000;
constexpr SDLKey KeyBackspace = static_cast<SDLKey>(8);
constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);
constexpr SDLKey KeyLeft = static_cast<SDLKey>(276);

// Enter and Esc press their button as a click would: one not shown, or shown inactive, takes
// no key either.
bool KeyCanPress(DialogItem* item)
{
    return item && (item->GetKind() == ItemButton || item->GetKind() == ItemCustomButton) && item->IsVisible() &&
           !item->IsInactive();
}

// A loaded image, or none (with the reason logged) when the file gave nothing.
Image* LoadImage(const Debug& owner, const std::string& file)
{
    if (file.empty()) {
        return nullptr;
    }
    Image* image = new Image(file, nullptr);
    if (!image->GetCanvas() || !image->GetCanvas()->GetSurface() || image->GetW() < 1 || image->GetH() < 1) {
        owner.DebugVar(-1, "Dialog image not loaded: %s", file.c_str());
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace

CastMemberDialog::CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener)
    : StageDialog(cast, 200, 200, 1)
{
    SetName("Dialog");
    Init();
    SetID(id);
    SetListener(listener);
    _borderWidth = 1;
    _fadeInTime = 0;
    SetAttributes(attributes);
    AllowInput(true);
    AllowKeystrokes(true);
    AllowDragging(_animationManager ? _animationManager->DefaultDialogDragging() : true);
}

CastMemberDialog::~CastMemberDialog()
{
    // The dialog joins the cast that holds its slot, so the cast forgets both together when
    // the member goes.
    Clear();
}

void CastMemberDialog::Init()
{
    _shown = false;
    _closing = false;
    _pressedItem = nullptr;
    _enterItem = _escItem = _upArrowItem = _downArrowItem = nullptr;
    _textInputItem = _listBoxItem = nullptr;
    _upArrowEnabled = _downArrowEnabled = false;
    _canvas = nullptr;
    _overlayImage = nullptr;
    _overlaySet = false;
    _rebuildBackground = true;
    _fadeInAlpha = 255;
    _moveOnShowOffset = Point(0, 0);
    _moveOnShowTime = 0;
    _firstFrame = false;
    _disposeOnOutsideClick = false;
    _modeless = _savedModeless = false;
    _autoButtonRow = false;
}

int CastMemberDialog::GetClassMemberType()
{
    return MemberTypeDialog;
}

bool CastMemberDialog::IsADialog()
{
    return true;
}

void CastMemberDialog::SetTransparency(Image* image)
{
    if (image) {
        image->UseTransparency(true, false);
    }
}

void CastMemberDialog::PinAdjust()
{
    for (DialogItem* item : _items) {
        item->Move(item->GetX(), item->GetY());
    }
}

void CastMemberDialog::SetListener(DialogListener* listener)
{
    _listener = listener == static_cast<DialogListener*>(this) ? nullptr : listener;
}

void CastMemberDialog::DeleteItemPointers(DialogItem* item)
{
    for (DialogItem** slot : {&_pressedItem, &_okItem, &_cancelItem, &_textInputItem, &_enterItem, &_escItem,
                              &_upArrowItem, &_downArrowItem, &_listBoxItem}) {
        if (*slot == item) {
            *slot = nullptr;
        }
    }
}

void CastMemberDialog::Clear()
{
    _buttons.clear();
    for (QueuedButton* queued : _queuedButtons) {
        delete queued;
    }
    _queuedButtons.clear();
    for (DialogItem* item : _items) {
        DeleteItemPointers(item);
        delete item;
    }
    _items.clear();
    // Items not in the list may still be named by a slot.
    _pressedItem = _okItem = _cancelItem = _textInputItem = nullptr;
    _enterItem = _escItem = _upArrowItem = _downArrowItem = _listBoxItem = nullptr;
    delete _canvas;
    _canvas = nullptr;
}

void CastMemberDialog::SetAttributes(DialogAttributes* attributes)
{
    if (!attributes) {
        return;
    }
    _attributes = attributes;
    _foreColor = attributes->_textColor;
    _secondColor = attributes->_textShadowColor;
    _borderColor1 = attributes->_borderColor1;
    _borderColor2 = attributes->_borderColor2;
    _borderWidth = std::clamp(attributes->_borderWidth, 0, 10);
    _bodyFont = attributes->_bodyFont;
    _titleFont = attributes->_titleFont;
    _shadowDepth = attributes->_shadowDepth;
    _backImage = attributes->GetImage(DialogAttributes::Background);
    SetButtonImages(attributes->GetImage(DialogAttributes::OkButton),
                    attributes->GetImage(DialogAttributes::CancelButton));
    _checkImage = attributes->GetImage(DialogAttributes::CheckBox);
    _radioImage = attributes->GetImage(DialogAttributes::RadioButton);
    _iconImage = attributes->GetImage(DialogAttributes::Icon);
    SetTransparency(_checkImage);
    SetTransparency(_radioImage);
    SetTransparency(_iconImage);
    _iconFrame = 0;
    Repaint();
}

DialogAttributes* CastMemberDialog::GetAttributes()
{
    return _attributes;
}

void CastMemberDialog::SetButtonImages(Image* ok, Image* cancel)
{
    _okImage = ok;
    _cancelImage = cancel;
    SetTransparency(ok);
    SetTransparency(cancel);
    if (_okItem && ok) {
        _okItem->SetImage(ok);
    }
    if (_cancelItem && cancel) {
        _cancelItem->SetImage(cancel);
    }
    Repaint();
}

void CastMemberDialog::SetBackImage(Image* image)
{
    _backImage = image;
    UpdateBackground();
    RepaintAll(nullptr);
}

void CastMemberDialog::SetOverlayImage(Image* image, int x, int y)
{
    _overlayImage = image;
    if (x > 0) {
        _overlayPosition.x = x;
    }
    if (y > 0) {
        _overlayPosition.y = y;
    }
    _overlaySet = true;
    _rebuildBackground = true;
}

Color CastMemberDialog::GetForeColor()
{
    return _foreColor;
}

int CastMemberDialog::GetFontSize()
{
    return _bodyFont ? _bodyFont->GetH() : 0;
}

void CastMemberDialog::InitBackground(Image* image, bool transparent)
{
    _backImage = image;
    if (transparent) {
        UseTransparentBackground();
    }
}

void CastMemberDialog::InitOverlay(Image* image, Point position)
{
    _overlayImage = image;
    _overlayPosition = position;
}

void CastMemberDialog::InitButton(Image* image, Point position, int id, int exit)
{
    _queuedButtons.push_back(new QueuedButton{image, position, id, exit});
}

void CastMemberDialog::InitTextFont(Font* font, Color color, int shadowDepth, Color color2)
{
    _bodyFont = font;
    _bodyColor = color;
    _shadowDepth = shadowDepth;
    _bodyColor2 = color2;
    _foreColor = color;
    _secondColor = color2;
}

void CastMemberDialog::InitTitleFont(Font* font, Color color, int value, Color color2)
{
    _titleFont = font;
    _titleColor = color;
    _titleValue = value;
    _titleColor2 = color2;
}

void CastMemberDialog::InitBorders(Color first, Color second, int width)
{
    _borderColor1 = first;
    _borderColor2 = second;
    _borderWidth = std::clamp(width, 0, 10);
}

void CastMemberDialog::InitMoveToOnShow(Point offset, int ms)
{
    _moveOnShowOffset = offset;
    _moveOnShowTime = std::max(1, ms);
}

void CastMemberDialog::InitFade(int fadeInMs, int fadeOutMs, int fadeInAlpha)
{
    SetFadeInTime(fadeInMs);
    SetFadeOutTime(fadeOutMs);
    _fadeInAlpha = std::clamp(fadeInAlpha, 0, 255);
}

// A given image wins; without one the slot keeps the look's image.
void CastMemberDialog::InitCheckBox(Image* image)
{
    if (image) {
        _checkImage = image;
        SetTransparency(image);
    }
}

void CastMemberDialog::InitRadio(Image* image)
{
    if (image) {
        _radioImage = image;
        SetTransparency(image);
    }
}

void CastMemberDialog::InitIcon(Image* image)
{
    if (image) {
        _iconImage = image;
        SetTransparency(image);
        _iconFrame = 0;
    }
}

void CastMemberDialog::SetCenterOffset(int dx, int dy)
{
    _centerDx = dx;
    _centerDy = dy;
}

void CastMemberDialog::SetFadeInTime(int ms)
{
    _fadeInTime = std::clamp(ms, 0, MaxFadeMs);
}

void CastMemberDialog::SetFadeOutTime(int ms)
{
    _configuredFadeOutTime = std::clamp(ms, 0, MaxFadeMs);
    _fadeOutTime = _configuredFadeOutTime;
}

void CastMemberDialog::SetModeless(bool on)
{
    _modeless = on;
}

bool CastMemberDialog::IsModeless()
{
    return _modeless;
}

bool CastMemberDialog::IsCurrentDialog()
{
    Cast* cast = _slotCast ? _slotCast : _cast;
    return cast && cast->GetDialog() == this;
}

// ---- Showing

bool CastMemberDialog::PreShow()
{
    Cast* cast = _animationManager && _animationManager->GetCast() ? _animationManager->GetCast() : _cast;
    if (!cast) {
        return false;
    }
    if (cast->GetDialog() == this) {
        cast->AttachDialog(nullptr, false, false);
    }
    _modeless = _savedModeless;
    _fadeOutTime = _configuredFadeOutTime;
    CastMember::SetAlpha(255);
    AllowInput(true);
    _closing = false;
    _fadingIn = _fadingOut = false;
    _hideAfterFade = false;
    _autoButtonRow = false;
    return true;
}

void CastMemberDialog::Show(int buttonSet, int timeoutMs, int x, int y, bool popup)
{
    if (_shown || !PreShow()) {
        return;
    }
    _timeout = timeoutMs;
    _buttonSet = buttonSet;
    if (buttonSet == ButtonSetOk) {
        _cancelItem = AddButton(_okImage, -1, -1, 1, ExitOk);
        SetEscKeyItem(_cancelItem);
    } else if (buttonSet != ButtonSetNone) {
        _cancelItem = AddButton(_cancelImage, -1, -1, 2, ExitCancel);
        _okItem = AddButton(_okImage, -1, -1, 1, ExitOk);
    }

    int width = 0;
    int height = 0;
    for (DialogItem* item : _items) {
        int w = 0;
        int h = 0;
        if (item->GetKind() == ItemTextBox) {
            w = item->GetTextSize().w;
            h = item->GetTextSize().h;
        } else if (!item->GetText().empty() && item->GetFont()) {
            Dimension d = item->GetFont()->TextDim(item->GetText());
            w = d.w + (item->GetImage() ? 17 : 0);
            h = d.h;
        } else if (item->GetKind() == ItemText) {
            w = std::abs(item->GetX2() - item->GetX());
            h = std::abs(item->GetThickness());
        } else if (item->GetKind() == ItemTextInput || item->GetKind() == ItemListBox) {
            w = item->GetBoxSize().w;
            h = item->GetBoxSize().h;
        } else if (item->GetKind() == ItemButton && !_autoButtonRow) {
            height += item->GetFrameHeight() + 22;
            _autoButtonRow = true;
            continue;
        } else {
            w = item->GetFrameWidth();
            h = item->GetFrameHeight();
        }
        if (item->GetKind() == ItemButton && _autoButtonRow) {
            continue;
        }
        width = std::max(width, item->GetX() + w);
        height = std::max(height, item->GetY() + h);
    }
    width = std::min(width, 800);
    height = std::min(height, 600);
    width += 20;
    if (_autoButtonRow) {
        PlaceButtonRow(width, height);
    }
    height += 5;
    if (!_canvas) {
        _canvas = CreateCanvas(width, height);
    }
    InitCanvas();

    AttachAndShow(x, y, popup);
}

// Puts the dialog on stage in its slot, centred for -1, -1, fading in when it has a fade-in time;
// a refused attach leaves it unshown.
void CastMemberDialog::AttachAndShow(int x, int y, bool popup)
{
    if (AttachDialog(popup)) {
        if (popup) {
            SetPriority(-1);
        }
        SetCast(_slotCast);
        if (x == -1 && y == -1) {
            Center();
        } else {
            Move(x, y, true);
        }
        _shown = true;
        if (_fadeInTime > 0) {
            SetAlpha(0);
            CastMember::Show();
            FadeIn(_fadeInAlpha, _fadeInTime, nullptr);
        } else {
            SetAlpha(255);
        }
        CastMember::Show();
    }
    _firstFrame = true;
}

// The buttons stand right to left on one bottom row, 15 pixels in from the right and 7 apart.
// The dialog is first made wide enough for the whole row, then the buttons are placed, so a wide
// button late in the row cannot push the earlier ones off the left edge. A row of one or two
// buttons only needs the dialog to be two of its widest button wide (the look of every stock
// dialog); a longer row also keeps 15 pixels free on the left.
void CastMemberDialog::PlaceButtonRow(int& width, int height)
{
    std::vector<DialogItem*> row;
    int rowWidth = 0;
    for (DialogItem* item : _items) {
        if (item->GetKind() != ItemButton) {
            continue;
        }
        int fw = item->GetFrameWidth();
        width = std::max({width, fw + 14, 2 * fw + 21});
        rowWidth += (row.empty() ? 0 : 7) + fw;
        row.push_back(item);
    }
    if (row.empty()) {
        return;
    }
    if (row.size() > 2) {
        width = std::max(width, 15 + rowWidth + 15);
    }
    int by = height - row.front()->GetFrameHeight() - 5;
    int bx = width - 15;
    for (DialogItem* item : row) {
        bx -= item->GetFrameWidth();
        item->Move(bx, by);
        bx -= 7;
    }
}

bool CastMemberDialog::ValidateText(DialogItem* item)
{
    return item && !item->GetText().empty() && item->GetFont();
}

Canvas* CastMemberDialog::CreateCanvas(int w, int h)
{
    delete _canvas;
    _canvas = nullptr;
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    if ((w < 1 || h < 1) && _backImage) {
        w = _backImage->GetW();
        h = _backImage->GetH();
    }
    w = std::max(1, w);
    h = std::max(1, h);
    Canvas* canvas = new Canvas(w, h, GetSWPixelFormat());
    _rotation = 0;
    _scale = 1.0f;
    SetDimensions(w, h);
    return canvas;
}

void CastMemberDialog::InitCanvas()
{
    if (!_canvas) {
        return;
    }
    UpdateBackground();
    if (HasTransparentBackground()) {
        _canvas->SetColorKey(Color(254, 0, 254, 255), false);
    }
    SetMembersDirty();
}

Canvas* CastMemberDialog::GetCanvas()
{
    return _canvas;
}

bool CastMemberDialog::AttachDialog(bool popup)
{
    Cast* cast = _animationManager && _animationManager->GetCast() ? _animationManager->GetCast() : _cast;
    if (!cast) {
        return false;
    }
    if (!cast->AttachDialog(this, IsModeless(), popup)) {
        return false;
    }
    _slotCast = cast;
    return true;
}

void CastMemberDialog::DetachDialog()
{
    AllowInput(false);
    _savedModeless = _modeless;
    if (_fadeOutTime > 0 && IsVisible()) {
        FadeOut(0, _fadeOutTime, this);
        _closing = true;
        return;
    }
    // Only this dialog's own slot: another dialog on top of it stays where it is.
    if (_slotCast && _slotCast->DetachDialog(this)) {
        return;
    }
    if (_shown || _cast) {
        Detach();
    }
}

void CastMemberDialog::Cue(CastMember*, int code, int)
{
    if (code != CueFadeEnded || GetAlpha() != 0) {
        return;
    }
    _fadeOutTime = 0;
    _closing = false;
    DetachDialog();
}

void CastMemberDialog::Detach()
{
    Hide();
    _shown = false;
    _fadeOutTime = 0;
    _closing = false;
    _slotCast = nullptr;
    SetCast(nullptr);
    DialogListener* external = _listener;
    _listener = nullptr;
    int id = GetID();
    auto alive = AliveFlag();
    DialogDetached(id);
    if (*alive && external) {
        external->DialogDetached(id);
    }
}

void CastMemberDialog::Center()
{
    int screenW = _animationManager ? _animationManager->GetW() : 800;
    int screenH = _animationManager ? _animationManager->GetH() : 600;
    int w = GetW();
    int h = GetH();
    int x = std::max(0, (screenW - w) / 2 + _centerDx);
    if (x + w >= screenW) {
        x = screenW - w;
    }
    int y = std::max(0, (screenH - h) / 2 + _centerDy);
    if (y + h >= screenH) {
        y = screenH - h;
    }
    Move(x, y, true);
}

bool CastMemberDialog::ForceOnScreen()
{
    int screenW = _animationManager ? _animationManager->GetW() : 800;
    int screenH = _animationManager ? _animationManager->GetH() : 600;
    int x = GetX();
    int y = GetY();
    bool moved = false;
    if (x < 0) {
        x = 0;
        moved = true;
    }
    if (y < 0) {
        y = 0;
        moved = true;
    }
    if (x + GetW() >= screenW) {
        x = screenW - GetW();
        moved = true;
    }
    if (y + GetH() >= screenH) {
        y = screenH - GetH();
        moved = true;
    }
    if (moved) {
        Move(x, y, false);
        SetPrevPosition(x, y);
        Repaint();
    }
    return moved;
}

void CastMemberDialog::MoveEnded()
{
    ForceOnScreen();
    CastMember::MoveEnded();
}

bool CastMemberDialog::Dragged(Receiver* receiver)
{
    CastMember::Dragged(receiver);
    bool moved = ForceOnScreen();
    Repaint();
    return !moved;
}

void CastMemberDialog::SetPriority(int priority)
{
    SetPrevPri(_priority);
    _priority = std::max(-1, priority);
    if (IsVisible() && _cast && _cast->Contains(this)) {
        Cast* cast = _cast;
        cast->Remove(this, true);
        cast->Add(this);
    }
    Repaint();
}

// ---- Closing and reports

bool CastMemberDialog::ReportButtonClicked(int itemId, int button, DialogListener* external)
{
    int id = GetID();
    auto alive = AliveFlag();
    DialogButtonClicked(id, itemId, button);
    if (*alive && external) {
        external->DialogButtonClicked(id, itemId, button);
    }
    return *alive;
}

bool CastMemberDialog::ReportItemSet(int itemId, int value, bool state)
{
    int id = GetID();
    DialogListener* external = _listener;
    auto alive = AliveFlag();
    DialogItemSet(id, itemId, value, state);
    if (*alive && external) {
        external->DialogItemSet(id, itemId, value, state);
    }
    return *alive;
}

bool CastMemberDialog::ValidateCloseDialog()
{
    return true;
}

bool CastMemberDialog::ProcessDialogClosing(DialogItem* item, int)
{
    if (!item) {
        return true;
    }
    if (item->GetID() == 1) {
        if (!ValidateCloseDialog()) {
            return false;
        }
        std::vector<DialogItem*> items = _items;
        for (DialogItem* each : items) {
            if (each->GetKind() != ItemCheckBox && each->GetKind() != ItemRadioButton) {
                continue;
            }
            each->SetSaved(each->IsChecked());
            if (!ReportItemSet(each->GetID(), each->GetValue(), each->IsChecked())) {
                return false;
            }
        }
        return true;
    }
    if (item->GetID() == 2) {
        for (DialogItem* each : _items) {
            if (each->GetKind() == ItemCheckBox || each->GetKind() == ItemRadioButton) {
                each->SetChecked(each->IsSaved());
            }
        }
    }
    return true;
}

void CastMemberDialog::ImmediateAction(DialogItem* item)
{
    if (item) {
        ReportItemSet(item->GetID(), item->GetValue(), item->IsChecked());
    }
}

bool CastMemberDialog::ReportAtOnce(DialogItem* item)
{
    auto alive = AliveFlag();
    ImmediateAction(item);
    return *alive;
}

void CastMemberDialog::SliderSet(int itemId, int value)
{
    ReportItemSet(itemId, value, false);
}

void CastMemberDialog::DialogTimesUp(int) {}
void CastMemberDialog::DialogButtonClicked(int, int, int) {}
void CastMemberDialog::DialogItemSet(int, int, int, bool) {}
void CastMemberDialog::DialogDetached(int) {}

void CastMemberDialog::ChangeToOKButton()
{
    DialogItem* ok = _okItem;
    if (!ok) {
        return;
    }
    RemoveElementFromButtons(ok);
    RemoveElementFromItems(ok);
    Repaint();
}

void CastMemberDialog::RemoveElementFromItems(DialogItem* item)
{
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end()) {
        return;
    }
    _items.erase(it);
    RemoveElementFromButtons(item);
    DeleteItemPointers(item);
    delete item;
}

void CastMemberDialog::RemoveElementFromButtons(DialogItem* item)
{
    auto it = std::find(_buttons.begin(), _buttons.end(), item);
    if (it != _buttons.end()) {
        _buttons.erase(it);
    }
}

// ---- Script

void CastMemberDialog::Animate(unsigned int time)
{
    _curTime = time;
    if (!_cast) {
        return;
    }
    if (_firstFrame) {
        _firstFrame = false;
        if (_moveOnShowOffset.x != 0 || (_moveOnShowOffset.y != 0 && _moveOnShowTime > 0)) {
            MoveTo(GetX() + _moveOnShowOffset.x, GetY() + _moveOnShowOffset.y, _moveOnShowTime, false, 10.0f);
        }
    }
    if (!_cast->GetDragObj() && !_cast->GetTrackObj() && _animationManager) {
        if (RefuseMouse()) {
            if (_pressedItem) {
                _pressedItem->SetChecked(false);
                Repaint();
            } else {
                bool changed = false;
                for (DialogItem* button : _buttons) {
                    changed = button->SwapImages(false) || changed;
                }
                if (changed) {
                    Repaint();
                }
            }
        } else if (!_pressedItem && (!Fading() || GetAlpha() > 230)) {
            int mx = _animationManager->GetLastMouseX();
            int my = _animationManager->GetLastMouseY();
            for (DialogItem* button : _buttons) {
                button->SwapImages(button->Contains(mx, my));
            }
        }
    }
    if (_textInputItem) {
        Repaint();
        if (time - _caretTime > 500) {
            _caretTime = time;
            _textInputItem->SetCaret(!_textInputItem->CaretVisible());
        }
    }
    CastMember::Animate(time);
}

void CastMemberDialog::DoState(int state)
{
    switch (state) {
    case DialogStateStart:
        ChangeState(DialogStateWaiting, 1000);
        break;
    case DialogStateWaiting:
        if (_timeout > 1000) {
            ChangeState(DialogStateTimesUp, _timeout - 1000);
        } else if (_timeout > 0) {
            ChangeState(DialogStateTimesUp, 1);
        } else {
            ChangeState(DialogStateWaiting, 125);
        }
        break;
    case DialogStateTimesUp: {
        int id = GetID();
        DialogListener* external = _listener;
        auto alive = AliveFlag();
        DialogTimesUp(id);
        if (*alive && external) {
            external->DialogTimesUp(id);
        }
        if (*alive) {
            DetachDialog();
        }
        break;
    }
    case DialogStateNudgeDim:
        FadeOut(_nudgeDimAlpha, 100, nullptr);
        ChangeState(DialogStateNudgeRestore, 100);
        break;
    case DialogStateNudgeRestore:
        FadeIn(_nudgeSavedAlpha, 100, nullptr);
        ChangeState(DialogStateNudgeDone, 100);
        break;
    case DialogStateNudgeDone:
        ChangeState(DialogStateWaiting, 1);
        break;
    default:
        break;
    }
}

void CastMemberDialog::MouseDownOutsideOfDialog()
{
    if (_disposeOnOutsideClick) {
        EscKeyPressed();
        return;
    }
    if (!IsModeless() && !Fading() && (GetState() == DialogStateStart || GetState() == DialogStateWaiting)) {
        _nudgeSavedAlpha = GetAlpha();
        _nudgeDimAlpha = std::max(1, GetAlpha() - 64);
        ChangeState(DialogStateNudgeDim, 1);
    }
}

// ---- Alpha, fades, scaling

void CastMemberDialog::SetAlpha(int alpha)
{
    CastMember::SetAlpha(alpha);
    if (_canvas) {
        _canvas->SetAlpha(GetAlpha());
    }
    Repaint();
}

void CastMemberDialog::FadeIn(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_closing) {
        CastMember::FadeIn(alpha, ms, listener);
    }
}

void CastMemberDialog::FadeOut(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_closing) {
        CastMember::FadeOut(alpha, ms, listener);
    }
}

void CastMemberDialog::CheckDropShadow()
{
    if (!_canvas || !ShowDropShadow() || !Application::DialogDropShadowsAllowed()) {
        return;
    }
    if (!_canvas->GetDropShadow()) {
        _canvas->CreateDropShadow(_shadowColor, _shadowAlpha, _shadowX, _shadowY);
        _canvas->SetAlpha(GetAlpha());
    }
}

SDL_Surface* CastMemberDialog::CreateScaledSurface(float angle, float zoom, bool smooth)
{
    if (!_canvas || !_canvas->GetSurface()) {
        return nullptr;
    }
    return rotozoomSurface(_canvas->GetSurface(), angle, zoom, smooth ? SMOOTHING_ON : 0);
}

void CastMemberDialog::RefactorDropShadow()
{
    if (_canvas) {
        _canvas->DeleteDropShadow();
        _canvas->SetDropShadowSourceSurface(_scaledSurface);
    }
}

int CastMemberDialog::GetScaledWidth()
{
    if (_scaledSurface) {
        return _scaledSurface->w;
    }
    return _canvas ? _canvas->GetW() : GetW();
}

int CastMemberDialog::GetScaledHeight()
{
    if (_scaledSurface) {
        return _scaledSurface->h;
    }
    return _canvas ? _canvas->GetH() : GetH();
}

int CastMemberDialog::GetScaledX()
{
    int w = _canvas ? _canvas->GetW() : GetW();
    return GetX() + (w - GetScaledWidth()) / 2;
}

int CastMemberDialog::GetScaledY()
{
    int h = _canvas ? _canvas->GetH() : GetH();
    return GetY() + (h - GetScaledHeight()) / 2;
}

Rectangle& CastMemberDialog::GetScaledRect()
{
    if (!_canvas || ScaleIsFullSize()) {
        _scaledRect = GetRect();
        return _scaledRect;
    }
    int x = GetScaledX();
    int y = GetScaledY();
    if (_shadowX < 0) {
        x += _shadowX;
    }
    if (_shadowY < 0) {
        y += _shadowY;
    }
    _scaledRect = Rectangle(x, y, GetScaledWidth() + std::abs(_shadowX), GetScaledHeight() + std::abs(_shadowY));
    return _scaledRect;
}

bool CastMemberDialog::OnPixel(int x, int y)
{
    if (!_perPixelAccuracy) {
        return true;
    }
    if (!_canvas) {
        return false;
    }
    bool scaled = _scaledSurface && !ScaleIsFullSize();
    int left = scaled ? GetScaledX() : GetX();
    int top = scaled ? GetScaledY() : GetY();
    int w = scaled ? _scaledSurface->w : _canvas->GetW();
    int h = scaled ? _scaledSurface->h : _canvas->GetH();
    if (x < left || y < top || x >= left + w || y >= top + h) {
        return false;
    }
    if (!_canvas->HasColorKey()) {
        return true;
    }
    Color key = _canvas->GetColorKey();
    Color pixel = scaled ? _canvas->GetPixel(_scaledSurface, x - left, y - top) : _canvas->GetPixel(x - left, y - top);
    return !(pixel.r == key.r && pixel.g == key.g && pixel.b == key.b);
}

// ---- Builders

DialogItem* CastMemberDialog::AddText(const std::string& text, int y, int justify, int width)
{
    return AddText(text, -1, y, _foreColor, _bodyFont, justify, width);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int y)
{
    return AddText(text, -1, y, _foreColor, _bodyFont, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int justify, int width)
{
    return AddText(text, x, y, _foreColor, _bodyFont, justify, width);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y)
{
    return AddText(text, x, y, _foreColor, _bodyFont, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, const Color& color, Font* font)
{
    return AddText(text, x, y, color, font, 0, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, const Color& color, Font* font,
                                      int justify, int width)
{
    DialogItem* item = new DialogItem(this, ItemText, x, y, 0, justify, width, false, 0, 0);
    item->SetTextProperties(text.empty() ? " " : text, font, color, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddClickableText(const std::string& text, int x, int y, const Color& color, Font* font,
                                               int id)
{
    return AddClickableText(text, x, y, color, font, 0, 0, id);
}

DialogItem* CastMemberDialog::AddClickableText(const std::string& text, int x, int y, const Color& color, Font* font,
                                               int justify, int width, int id)
{
    DialogItem* item = new DialogItem(this, ItemClickableText, x, y, id, justify, width, false, 0, 0);
    item->SetTextProperties(text.empty() ? " " : text, font, color, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddTextBox(const std::string& text, int x, int y, const Color& color, Font* font,
                                         int justify, Dimension box, int verticalAlign)
{
    if (text.empty()) {
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemTextBox, x, y, 0, justify, box.w, false, box.h, verticalAlign);
    item->SetTextProperties(text, font, color, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddCheckBox(const std::string& text, int x, int y, int id, bool checked, bool immediate,
                                          Image* image)
{
    return AddCheckBox(text, x, y, id, checked, _foreColor, _bodyFont, immediate, image);
}

DialogItem* CastMemberDialog::AddCheckBox(const std::string& text, int x, int y, int id, bool checked,
                                          const Color& color, Font* font, bool immediate, Image* image)
{
    Image* strip = _checkImage ? _checkImage : image;
    if (!strip) {
        DebugVar(-1, "Check box %d not added: no image", id);
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemCheckBox, x, y, id, 4, immediate);
    item->SetImage(strip);
    item->SetTextProperties(text, font, color, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    item->SetChecked(checked);
    item->SetSaved(checked);
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddRadioButton(const std::string& text, int x, int y, int id, int value, bool selected,
                                             bool immediate)
{
    return AddRadioButton(text, x, y, id, value, selected, _foreColor, _bodyFont, immediate, nullptr);
}

DialogItem* CastMemberDialog::AddRadioButton(const std::string& text, int x, int y, int id, int value, bool selected,
                                             const Color& color, Font* font, bool immediate, Image* image)
{
    Image* strip = _radioImage ? _radioImage : image;
    if (!strip) {
        DebugVar(-1, "Radio button %d not added: no image", id);
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemRadioButton, x, y, id, 4, immediate);
    item->SetValue(value);
    item->SetImage(strip);
    item->SetTextProperties(text, font, color, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    if (selected) {
        SelectRadio(item);
    } else {
        item->SetSaved(false);
    }
    return item;
}

void CastMemberDialog::SelectRadio(DialogItem* item)
{
    for (DialogItem* other : _items) {
        if (other != item && other->GetKind() == ItemRadioButton && other->GetID() == item->GetID()) {
            other->SetChecked(false);
            other->SetSaved(false);
        }
    }
    item->SetChecked(true);
    item->SetSaved(true);
}

void CastMemberDialog::UpdateRadioButton(int id, int value, bool on)
{
    for (DialogItem* item : _items) {
        if ((item->GetKind() != ItemCheckBox && item->GetKind() != ItemRadioButton) || item->GetID() != id ||
            item->GetValue() != value) {
            continue;
        }
        if (on) {
            if (item->GetKind() == ItemRadioButton) {
                SelectRadio(item);
            } else {
                item->SetChecked(true);
            }
            if (item->ImmediateAction() && !ReportAtOnce(item)) {
                return;
            }
        } else {
            item->SetChecked(false);
            item->SetSaved(false);
        }
        RepaintAll(nullptr);
        return;
    }
}

void CastMemberDialog::UpdateCheckbox(int id, bool on)
{
    UpdateRadioButton(id, 0, on);
}

DialogItem* CastMemberDialog::AddLine(int x, int y, int x2, int y2)
{
    return AddLine(x, y, x2, y2, Color(255, 255, 255, 255), -1);
}

// A line is painted as the filled band its two points span, at least its thickness across.
DialogItem* CastMemberDialog::AddLine(int x, int y, int x2, int y2, const Color& color, int thickness)
{
    DialogItem* item = new DialogItem(this, ItemText, x, y, -1, 0, 0, false, 0, 0);
    item->SetTextColor(color);
    item->SetLine(x2, y2, thickness == 0 ? -1 : thickness);
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddImage(Image* image, int x, int y, int frameCount, int frame, bool transparent)
{
    if (!image) {
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemImage, x, y, -1, frameCount, false);
    item->SetImage(image);
    if (frameCount > 1) {
        item->SetFrame(frame);
    }
    if (transparent) {
        image->UseTransparency(true, false);
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddImage(const std::string& file, int x, int y, int frameCount, int frame,
                                       bool transparent)
{
    Image* image = LoadImage(*this, file);
    DialogItem* item = AddImage(image, x, y, frameCount, frame, transparent);
    if (item) {
        item->SetMustDestroyImage(true);
    }
    return item;
}

DialogItem* CastMemberDialog::AddIcon(int icon)
{
    if (icon <= 0 || !_iconImage) {
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemIcon, 10, 10, -1, 3, false);
    item->SetImage(_iconImage);
    item->SetFrame(icon - 1);
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddButton(const std::string& file, int x, int y, int id, int exit)
{
    Image* image = LoadImage(*this, file);
    DialogItem* item = AddButton(image, x, y, id, exit);
    if (item) {
        item->SetMustDestroyImage(true);
    }
    return item;
}

DialogItem* CastMemberDialog::AddButton(Image* image, int x, int y, int id, int exit)
{
    return DoAddButton(new DialogItem(this, ItemButton, x, y, id, 4, false), image, exit);
}

DialogItem* CastMemberDialog::AddCustomButton(const std::string& file, int x, int y, int id, int frameCount, int exit)
{
    Image* image = LoadImage(*this, file);
    DialogItem* item = AddCustomButton(image, x, y, id, frameCount, exit);
    if (item) {
        item->SetMustDestroyImage(true);
    }
    return item;
}

DialogItem* CastMemberDialog::AddCustomButton(Image* image, int x, int y, int id, int frameCount, int exit)
{
    return DoAddButton(new DialogItem(this, ItemCustomButton, x, y, id, frameCount, false), image, exit);
}

DialogItem* CastMemberDialog::DoAddButton(DialogItem* item, Image* image, int exit)
{
    if (!item || !image) {
        delete item;
        return nullptr;
    }
    item->SetImage(image);
    item->SetExit(exit);
    if (exit == ExitOk) {
        SetEnterKeyItem(item);
    } else if (exit == ExitCancel) {
        SetEscKeyItem(item);
    }
    SetTransparency(image);
    _items.push_back(item);
    _buttons.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddTextInput(const std::string& text, int x, int y, int width, int height, int id,
                                           Font* font, const Color& textColor, const Color& background, int maxChars,
                                           bool alphaNumericOnly)
{
    if (!font) {
        DebugVar(-1, "Text input %d not added: no font", id);
        return nullptr;
    }
    DialogItem* item =
        new DialogItem(this, ItemTextInput, x, y, id, 1, width, height, background, maxChars, true);
    item->SetAlphaNumericOnly(alphaNumericOnly);
    item->SetTextProperties(text, font, textColor, _shadowDepth);
    _textInputItem = item;
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddListBox(const std::vector<std::string>& entries, int selected, int x, int y,
                                         int width, int height, int id, Font* font, const Color& textColor,
                                         const Color& background, const Color& highlight)
{
    if (!font) {
        DebugVar(-1, "List box %d not added: no font", id);
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemListBox, x, y, id, 1, width, height, background, 0, true);
    _listBoxItem = item;
    _items.push_back(item);
    item->SetTextProperties(" ", font, textColor, _shadowDepth);
    item->SetListBoxEntries(entries);
    item->SetListBoxIndex(selected);
    item->SetListBoxHilightCol(highlight);
    return item;
}

DialogItem* CastMemberDialog::GetListboxItem()
{
    return _listBoxItem;
}

DialogItem* CastMemberDialog::AddSlider(Image* left, Image* right, Image* knob, int value, bool horizontal, int x,
                                        int y, int id)
{
    if (!left) {
        return nullptr;
    }
    DialogItem* item = new DialogItem(this, ItemSlider, x, y, id, 1, true);
    item->SetImage(left);
    item->SetSliderImages(right, knob, value, horizontal);
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddSlider(const std::string& left, const std::string& right, const std::string& knob,
                                        int value, bool horizontal, int x, int y, int id)
{
    Image* images[3] = {LoadImage(*this, left), LoadImage(*this, right), LoadImage(*this, knob)};
    for (Image* image : images) {
        SetTransparency(image);
    }
    DialogItem* item = AddSlider(images[0], images[1], images[2], value, horizontal, x, y, id);
    if (!item) {
        for (Image* image : images) {
            delete image;
        }
        return nullptr;
    }
    item->SetMustDestroyImage(true);
    return item;
}

void CastMemberDialog::SetEnterKeyItem(DialogItem* item)
{
    _enterItem = item;
}

void CastMemberDialog::SetEscKeyItem(DialogItem* item)
{
    _escItem = item;
}

void CastMemberDialog::SetUpArrowItem(DialogItem* item)
{
    _upArrowItem = item;
}

void CastMemberDialog::SetDownArrowItem(DialogItem* item)
{
    _downArrowItem = item;
}

void CastMemberDialog::CheckArrows()
{
    if (!_listBoxItem) {
        return;
    }
    int first = _listBoxItem->GetListBoxScrollPos();
    _upArrowEnabled = first > 0;
    _downArrowEnabled = first < static_cast<int>(_listEntries.size()) - _listBoxItem->GetListBoxNumLines();
    for (DialogItem* arrow : {_upArrowItem, _downArrowItem}) {
        if (arrow) {
            arrow->SetDirty();
        }
    }
    RepaintAll(nullptr);
}

// ---- Input

bool CastMemberDialog::RefuseMouse()
{
    return GetRotation() != 0 && !ScaleIsFullSize();
}

bool CastMemberDialog::MouseDown(int x, int y, int button)
{
    if (GetRotation() != 0 || !ScaleIsFullSize() || Fading()) {
        return false;
    }
    DialogItem* hit = nullptr;
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        DialogItem* item = *it;
        if ((item == _upArrowItem && !_upArrowEnabled) || (item == _downArrowItem && !_downArrowEnabled)) {
            continue;
        }
        if (!item->IsVisible() || item->IsInactive()) {
            continue;
        }
        if (item->Contains(x, y)) {
            hit = item;
            break;
        }
    }
    if (!hit) {
        return CastMember::MouseDown(x, y, button);
    }
    switch (hit->GetKind()) {
    case ItemButton:
    case ItemCustomButton:
    case ItemClickableText:
        _pressedItem = hit;
        hit->SwapImages(false);
        hit->SetChecked(true);
        Repaint();
        return true;
    case ItemSlider: {
        _pressedItem = hit;
        auto alive = AliveFlag();
        hit->SetSlider(x, y);
        if (!*alive) {
            return true;
        }
        SliderStart();
        Repaint();
        return true;
    }
    default: {
        auto alive = AliveFlag();
        bool taken = hit->Set(_items, false, x, y);
        if (!*alive) {
            return true;
        }
        Repaint();
        return taken ? true : CastMember::MouseDown(x, y, button);
    }
    }
}

bool CastMemberDialog::MouseDrag(int x, int y)
{
    if (!_pressedItem) {
        return CastMember::MouseDrag(x, y);
    }
    if (GetRotation() == 0 && ScaleIsFullSize()) {
        if (_pressedItem->GetKind() == ItemSlider) {
            auto alive = AliveFlag();
            _pressedItem->SetSlider(x, y);
            if (!*alive) {
                return true;
            }
        } else {
            _pressedItem->SetChecked(_pressedItem->Contains(x, y));
        }
    } else {
        _pressedItem->SetChecked(false);
    }
    if (_pressedItem) {
        _pressedItem->SetDirty();
    }
    Repaint();
    return true;
}

bool CastMemberDialog::MouseMove(int x, int y, bool over)
{
    if (RefuseMouse()) {
        return false;
    }
    return CastMember::MouseMove(x, y, over);
}

bool CastMemberDialog::MouseUp(int x, int y, int button)
{
    if (RefuseMouse()) {
        return false;
    }
    if (DialogItem* pressed = _pressedItem) {
        if (pressed->GetKind() == ItemSlider) {
            SliderStop();
        } else if (pressed->Contains(x, y)) {
            int itemId = pressed->GetID();
            if (pressed->GetKind() == ItemClickableText) {
                pressed->SetChecked(false);
                if (!ReportButtonClicked(itemId, button, _listener)) {
                    return true;
                }
            } else {
                auto alive = AliveFlag();
                bool agreed = ProcessDialogClosing(pressed, button);
                if (!*alive) {
                    return true;
                }
                if (agreed) {
                    pressed->SetChecked(false);
                    DialogListener* external = _listener;
                    DetachDialog();
                    if (!*alive) {
                        return true;
                    }
                    if (ReportButtonClicked(itemId, 0, external)) {
                        _pressedItem = nullptr;
                    }
                    return true;
                }
                if (!ReportButtonClicked(itemId, button, _listener)) {
                    return true;
                }
            }
        }
    }
    return EndMouseUp(x, y, button);
}

// A release that closed nothing: the pressed look goes, and the member's own release handling
// (dragging) runs; a dialog raised while dragged goes back to its priority.
bool CastMemberDialog::EndMouseUp(int x, int y, int button)
{
    if (_pressedItem) {
        _pressedItem->SetChecked(false);
    }
    _pressedItem = nullptr;
    Repaint();
    bool result = CastMember::MouseUp(x, y, button);
    if (!IsMoving() && _highestPriorityOnDrag && _cast) {
        SetPriority(GetPrevPri());
    }
    return result;
}

bool CastMemberDialog::EnterKeyPressed()
{
    if (!KeyCanPress(_enterItem) || GetRotation() != 0 || !ScaleIsFullSize()) {
        return false;
    }
    return CloseThrough(_enterItem);
}

bool CastMemberDialog::EscKeyPressed()
{
    if (!KeyCanPress(_escItem) || GetRotation() != 0 || !ScaleIsFullSize()) {
        return false;
    }
    return CloseThrough(_escItem);
}

bool CastMemberDialog::CloseThrough(DialogItem* item)
{
    int itemId = item->GetID();
    auto alive = AliveFlag();
    if (!ProcessDialogClosing(item, 0) || !*alive) {
        return false;
    }
    DialogListener* external = _listener;
    DetachDialog();
    if (!*alive) {
        return true;
    }
    if (ReportButtonClicked(itemId, 0, external)) {
        _pressedItem = nullptr;
    }
    return true;
}

bool CastMemberDialog::KeyDown(SDLKey key, SDLMod, unsigned short ch, bool alphaNumeric)
{
    Cast* cast = _slotCast ? _slotCast : _cast;
    if (!IsCurrentDialog() || cast->KeyTaken()) {
        return false;
    }
    if (_textInputItem) {
        if (key == KeyBackspace || key == KeyLeft) {
            cast->TakeKey();
            std::string text = _textInputItem->GetText();
            if (!text.empty()) {
                text.pop_back();
                _textInputItem->SetText(text);
            }
            return true;
        }
        // Only printable characters are text; Enter, Esc and Delete keep their meaning.
        bool printable = ch >= 32 && ch <= 126;
        if (printable && (!_textInputItem->AlphaNumericOnly() || alphaNumeric)) {
            cast->TakeKey();
            std::string text = _textInputItem->GetText();
            if (static_cast<int>(text.size()) < _textInputItem->GetMaxChars()) {
                _textInputItem->SetText(text + static_cast<char>(ch));
            }
            return true;
        }
    }
    if (key == KeyEnter || key == KeyEsc) {
        // Taken before the listeners run: the dialog that is current once this one closes
        // must not act on the same press.
        cast->TakeKey();
        if (key == KeyEnter) {
            EnterKeyPressed();
        } else {
            EscKeyPressed();
        }
        return true;
    }
    return false;
}

bool CastMemberDialog::KeyUp(SDLKey, SDLMod, unsigned short, bool)
{
    return false;
}

void CastMemberDialog::SliderStart() {}
void CastMemberDialog::SliderStop() {}

// ---- Painting

void CastMemberDialog::SetMembersDirty()
{
    for (DialogItem* item : _items) {
        item->SetDirty();
    }
    // A pop-up over the dialog changes how its buttons look: the dirty items must reach the screen.
    Repaint();
}

void CastMemberDialog::RepaintAll(Rectangle* r)
{
    _rebuildBackground = true;
    if (!r) {
        Repaint();
        return;
    }
    if (!_cast) {
        return;
    }
    Rectangle* onScreen = new Rectangle(r->x + GetX(), r->y + GetY(), r->w, r->h);
    if (!_cast->AddDirtyRect(onScreen)) {
        delete onScreen;
    }
    Repaint();
}

void CastMemberDialog::UpdateBackground()
{
    if (!_canvas) {
        return;
    }
    int w = _canvas->GetW();
    int h = _canvas->GetH();
    if (_backImage) {
        int iw = _backImage->GetW();
        int ih = _backImage->GetH();
        if (iw < 1 || ih < 1) {
            DebugVar(0, "Dialog background of %d x %d pixels not tiled", iw, ih);
        } else {
            for (int y = 0; y < h; y += ih) {
                for (int x = 0; x < w; x += iw) {
                    _backImage->Blit(_canvas, x, y);
                }
            }
        }
    }
    if (_overlayImage) {
        _overlayImage->Blit(_canvas, _overlayPosition.x, _overlayPosition.y);
    }
    Rectangle* all = new Rectangle(0, 0, w, h);
    if (!_canvas->AddDirtyRect(all)) {
        delete all;
    }
    _canvas->UpdateRects();
    for (int i = 0; i < _borderWidth; ++i) {
        _canvas->DrawRect(Rectangle(i, i, w - 2 * i, h - 2 * i), _borderColor1);
    }
    int b = _borderWidth;
    _canvas->DrawRect(Rectangle(b, b, w - 2 * b, h - 2 * b), _borderColor2);
}

void CastMemberDialog::Paint(Canvas* target)
{
    if (_rebuildBackground) {
        _rebuildBackground = false;
        UpdateBackground();
        SetMembersDirty();
    }
    if (!_shown || !_canvas || !target) {
        return;
    }
    Rectangle savedClip = target->GetClipRect();
    bool scaled = _scaledSurface && !ScaleIsFullSize();
    Rectangle area = scaled ? GetScaledRect() : GetRect();
    Rectangle clip(area.x + std::min(0, _shadowX), area.y + std::min(0, _shadowY), area.w + std::abs(_shadowX),
                   area.h + std::abs(_shadowY));
    target->SetClipRect(clip);
    CheckDropShadow();
    if (ShowDropShadow() && _canvas->GetDropShadow()) {
        int sx = (scaled ? GetScaledX() : GetX()) + std::max(0, _shadowX);
        int sy = (scaled ? GetScaledY() : GetY()) + std::max(0, _shadowY);
        target->Blit(_canvas->GetDropShadow(), sx, sy);
    }
    bool active = IsCurrentDialog();
    _canvas->Lock();
    for (DialogItem* item : _items) {
        if (item->Paint(_canvas, 0, 0, active)) {
            Rectangle* painted = new Rectangle(item->GetPaintRect());
            if (!_canvas->AddDirtyRect(painted)) {
                delete painted;
            }
        }
    }
    _canvas->Unlock();
    _canvas->UpdateRects();
    if (_overlaySet && scaled) {
        SetScale(GetScale());
        scaled = _scaledSurface && !ScaleIsFullSize();
    }
    if (scaled) {
        target->SetClipRect(GetScaledRect());
        target->Blit(_scaledSurface, GetScaledX(), GetScaledY());
    } else {
        Rectangle screen(GetX(), GetY(), _canvas->GetW(), _canvas->GetH());
        target->SetClipRect(screen);
        target->Blit(*_canvas, GetX(), GetY());
    }
    target->SetClipRect(savedClip);
}
