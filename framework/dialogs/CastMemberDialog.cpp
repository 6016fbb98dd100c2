/*
 * Builds, shows and closes a dialog that occupies a cast's dialog slot. Show adds the stock
 * buttons, sizes the dialog to its items, prepares the canvas and attaches to the cast. While it
 * is up, Animate handles hover images and the caret, and DoState runs the timeout and the nudge.
 * DetachDialog closes it, at once or after a fade whose end returns through Cue. Reports go first
 * to the dialog's own virtual method, then to the listener; either may delete the dialog, so an
 * AliveFlag is taken beforehand and tested before members are used again.
 */
#include "framework/dialogs/CastMemberDialog.h"

#include <algorithm>
#include <cstdlib>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

// Static, so one SetCenterOffset call shifts every dialog that is centred afterwards.
int CastMemberDialog::_centerDx = 0;
int CastMemberDialog::_centerDy = 0;

namespace {

// Upper limit for both fade times in milliseconds; a request for 8000 becomes 5000 and a negative
// one becomes 0.
constexpr int MaxFadeMs = 5000;

} // namespace

CastMemberDialog::CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener)
    : StageDialog(cast, 200, 200, 1)
{
    SetName("Dialog");
    Init();
    SetID(id);
    SetListener(listener);
    // These defaults stay for a dialog without attributes, since SetAttributes returns at once on
    // null. With attributes, the border width is replaced by theirs.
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
    // A dialog named as its own listener is stored as none: each report already calls the dialog's
    // own method first, so it would otherwise arrive twice.
    _listener = listener == static_cast<DialogListener*>(this) ? nullptr : listener;
}

void CastMemberDialog::DeleteItemPointers(DialogItem* item)
{
    // One item can stand in several slots at once, so the loop does not stop at the first match. A
    // slot left naming the item would dangle once the caller deletes it.
    for (DialogItem** slot : {&_pressedItem, &_okItem, &_cancelItem, &_textInputItem, &_enterItem, &_escItem,
                              &_upArrowItem, &_downArrowItem, &_listBoxItem}) {
        if (*slot == item) {
            *slot = nullptr;
        }
    }
}

void CastMemberDialog::Clear()
{
    // Emptied without deleting, because the buttons are also in _items and are deleted there once.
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
    // The look's fonts and images are taken over as pointers, not copied, so they must stay alive
    // for as long as the dialog uses them.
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
    // Buttons that already exist get the new image at once; a null image leaves them with the one
    // they have.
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
    // A coordinate of 0 or less keeps the one set before. InitOverlay, in contrast, takes the
    // position as given, 0 included.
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
    // The queue owns these entries until Clear deletes them.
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
    // At least 1 ms, so the time is positive whenever an offset has been set this way.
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
    // Two values are kept because closing sets _fadeOutTime to 0; PreShow restores it from the
    // configured one for the next showing.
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
    // A dialog that still holds the slot is taken out first, so that the showing starts with a
    // fresh attach.
    if (cast->GetDialog() == this) {
        cast->AttachDialog(nullptr, false, false);
    }
    _modeless = _savedModeless;
    // From here on the traces of an earlier closing are undone: Cue and Detach zero the fade-out
    // time, DetachDialog turns input off, and a closing fade leaves alpha at 0.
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
        // The lone OK button fills the cancel slot and is the Esc key's item too, but keeps item
        // id 1 and ExitOk, so it counts as a confirmation in ProcessDialogClosing.
        _cancelItem = AddButton(_okImage, -1, -1, 1, ExitOk);
        SetEscKeyItem(_cancelItem);
    } else if (buttonSet != ButtonSetNone) {
        // PlaceButtonRow starts at the right edge and follows item order, so adding Cancel ahead
        // of OK puts Cancel on the right.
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
            // The 17 pixels make room for the image beside the text. A check box at x 20 with text
            // 100 wide reaches to 137, and the dialog becomes at least 157 wide with the margin
            // added below.
            w = d.w + (item->GetImage() ? 17 : 0);
            h = d.h;
        } else if (item->GetKind() == ItemText) {
            w = std::abs(item->GetX2() - item->GetX());
            h = std::abs(item->GetThickness());
        } else if (item->GetKind() == ItemTextInput || item->GetKind() == ItemListBox) {
            w = item->GetBoxSize().w;
            h = item->GetBoxSize().h;
        } else if (item->GetKind() == ItemButton && !_autoButtonRow) {
            // The first button without text reserves the height of the whole row. With items
            // ending at 100 and a button 30 high, the height becomes 152; PlaceButtonRow puts the
            // button at 117, which is 17 below the items, and the final height is 157.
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
    // A canvas that is already there is kept with its size; only a missing one is made to the
    // measured size.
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
        // Must follow AttachDialog, which records in _slotCast the cast that accepted the dialog.
        SetCast(_slotCast);
        if (x == -1 && y == -1) {
            Center();
        } else {
            Move(x, y, true);
        }
        _shown = true;
        if (_fadeInTime > 0) {
            // Made fully transparent before it becomes visible, so that it does not flash at full
            // strength ahead of the fade.
            SetAlpha(0);
            CastMember::Show();
            FadeIn(_fadeInAlpha, _fadeInTime, nullptr);
        } else {
            SetAlpha(255);
        }
        CastMember::Show();
    }
    // Arms the one-time move that Animate starts on the next pass.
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
        // Three buttons of 80 make a row of 254, so the width is at least 284. Placed from the
        // right they start at 189, 102 and 15, which leaves the 15 pixels free on the left.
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
    // The old canvas is deleted here and _canvas stays null until the caller stores the returned
    // one.
    delete _canvas;
    _canvas = nullptr;
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    // A size below 1 asks for the background image's size. Without an image the limits below still
    // give a canvas of at least 1 x 1.
    if ((w < 1 || h < 1) && _backImage) {
        w = _backImage->GetW();
        h = _backImage->GetH();
    }
    w = std::max(1, w);
    h = std::max(1, h);
    Canvas* canvas = new Canvas(w, h, GetSWPixelFormat());
    // Rotation and scale go back to neutral together with the freed scaled surface, so the new
    // canvas starts unturned and at its own size.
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
    // Remembered because the animation manager's current cast may be another one by closing time,
    // and DetachDialog has to free the slot that was really taken.
    _slotCast = cast;
    return true;
}

void CastMemberDialog::DetachDialog()
{
    AllowInput(false);
    _savedModeless = _modeless;
    // With a fade-out time and a visible dialog, this call only starts the fade and names the
    // dialog as its receiver. Cue hears the end and calls here again to detach.
    if (_fadeOutTime > 0 && IsVisible()) {
        FadeOut(0, _fadeOutTime, this);
        _closing = true;
        return;
    }
    // Only this dialog's own slot: another dialog on top of it stays where it is.
    if (_slotCast && _slotCast->DetachDialog(this)) {
        return;
    }
    // Reached when there is no slot cast or it did not detach the dialog. A dialog that is shown
    // or still has a cast is then taken down directly.
    if (_shown || _cast) {
        Detach();
    }
}

void CastMemberDialog::Cue(CastMember*, int code, int)
{
    // Only a fade that ended at alpha 0 completes a closing; other cues are ignored.
    if (code != CueFadeEnded || GetAlpha() != 0) {
        return;
    }
    // Without this reset the second DetachDialog call could start another fade instead of
    // detaching.
    _fadeOutTime = 0;
    _closing = false;
    DetachDialog();
}

// Hides the dialog and drops its cast and listener before it reports, so a receiver that shows it
// again finds it already down. The id and listener are held in locals because the dialog's own
// method may delete it. The listener is forgotten here and has to be set again for a later
// showing.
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
    // On a screen 800 wide, a dialog of 300 stands at 250. With a centre offset of 400 it would
    // start at 650 and run past the edge, so it is put back to 500.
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
    // False tells the caller that ForceOnScreen had to correct the position, true that the drag
    // stands as made.
    return !moved;
}

void CastMemberDialog::SetPriority(int priority)
{
    SetPrevPri(_priority);
    // -1 is the lowest priority allowed, the one AttachAndShow gives to popups.
    _priority = std::max(-1, priority);
    if (IsVisible() && _cast && _cast->Contains(this)) {
        // The dialog is removed and added again so that the cast files it under the new priority.
        // The local pointer keeps Add independent of what Remove does to _cast.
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

// Works by the item ids that Show gives its buttons. Id 1 confirms: after validation, each check
// box and radio button state is saved and reported. Id 2 cancels: the saved states are put back
// without a report. Other ids do neither. False means that validation refused or that a report
// deleted the dialog.
bool CastMemberDialog::ProcessDialogClosing(DialogItem* item, int)
{
    if (!item) {
        return true;
    }
    if (item->GetID() == 1) {
        if (!ValidateCloseDialog()) {
            return false;
        }
        // Walks a copy, because a report runs other code that may add items, and growing _items
        // would invalidate its iterators.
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
    // ImmediateAction drops the result of ReportItemSet, so the flag is taken here to tell the
    // caller whether the dialog survived.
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
    // The item in the _okItem slot is taken off and deleted, which leaves a two-button set from
    // Show with its _cancelItem. Without an item in that slot nothing changes.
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
    // The item leaves the list, the buttons and the named slots before it is deleted, so none of
    // them keeps a dangling pointer. An item that is not in the list is neither unlinked nor
    // deleted.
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
    // Hover images are left alone while the cast has an object being dragged or tracked.
    if (!_cast->GetDragObj() && !_cast->GetTrackObj() && _animationManager) {
        if (RefuseMouse()) {
            if (_pressedItem) {
                _pressedItem->SetChecked(false);
                Repaint();
            } else {
                bool changed = false;
                for (DialogItem* button : _buttons) {
                    // SwapImages stands left of the || so that it runs for every button; the other
                    // way round, the first change would skip the rest.
                    changed = button->SwapImages(false) || changed;
                }
                if (changed) {
                    Repaint();
                }
            }
        } else if (!_pressedItem && (!Fading() || GetAlpha() > 230)) {
            // During a fade, hover begins only once alpha is above 230, when the dialog is nearly
            // solid.
            int mx = _animationManager->GetLastMouseX();
            int my = _animationManager->GetLastMouseY();
            for (DialogItem* button : _buttons) {
                button->SwapImages(button->Contains(mx, my));
            }
        }
    }
    if (_textInputItem) {
        Repaint();
        // The caret changes between visible and hidden after a little more than half a second.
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
        // The start state has already used 1000 ms, so only the rest is waited for: a timeout of
        // 5000 asks for 4000 more, and one of 600 ends 1 ms after the first second. With 0 or
        // less, the state renews itself every 125 ms and does not time out.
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
        // The nudge dims for 100 ms, brings the alpha back in another 100 and then returns to
        // waiting.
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
    // Starting only from these two states keeps a second click from restarting a running nudge,
    // which would save the dimmed alpha as the one to restore.
    if (!IsModeless() && !Fading() && (GetState() == DialogStateStart || GetState() == DialogStateWaiting)) {
        _nudgeSavedAlpha = GetAlpha();
        // Alpha 255 dims to 191. The floor of 1 keeps a faint dialog from vanishing: 40 gives 1,
        // not a negative value.
        _nudgeDimAlpha = std::max(1, GetAlpha() - 64);
        ChangeState(DialogStateNudgeDim, 1);
    }
}
