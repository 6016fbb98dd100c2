/*
 * Shows a dialog whose size and background come from a picture, with a plain look when that
 * picture is missing or has no pixels. Show turns the queued buttons into items, sizes the dialog
 * and its canvas, paints the background through InitCanvas and then attaches the dialog. A release
 * on an item with an exit goes through ProcessDialogClosing, which commits or rolls back check
 * boxes and radio buttons before the dialog is detached. Listeners called on the way may delete
 * the dialog, so the code checks for that before it touches a member again.
 */
#include "framework/dialogs/CastMemberDialogImage.h"

#include <algorithm>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

bool HasPixels(Image* image)
{
    return image && image->GetW() >= 1 && image->GetH() >= 1;
}

// Items that act immediately are left out, so OK saves and reports just the choices that were held
// back until then.
bool CommitsOnOk(DialogItem* item)
{
    return (item->GetKind() == ItemCheckBox || item->GetKind() == ItemRadioButton) && !item->ImmediateAction();
}

} // namespace

CastMemberDialogImage::CastMemberDialogImage(Cast* cast, int id, DialogAttributes* attributes,
                                             DialogListener* listener)
    : CastMemberDialog(cast, id, attributes, listener)
{
    SetName("DialogImage");
}

CastMemberDialogImage::~CastMemberDialogImage() = default;

int CastMemberDialogImage::GetClassMemberType()
{
    return MemberTypeDialogImage;
}

void CastMemberDialogImage::Clear()
{
    CastMemberDialog::Clear();
    _queuedItems.clear();
    // With the count back at zero, the next Show reads _queuedButtons from its start.
    _queuedTaken = 0;
}

void CastMemberDialogImage::RemoveElementFromItems(DialogItem* item)
{
    // AddQueuedButtons walks _queuedItems again on a later Show, so a removed item must leave this
    // list too.
    auto it = std::find(_queuedItems.begin(), _queuedItems.end(), item);
    if (it != _queuedItems.end()) {
        _queuedItems.erase(it);
    }
    CastMemberDialog::RemoveElementFromItems(item);
}

// Only the buttons queued since the last Show become items: a dialog shown again keeps the
// buttons it already has instead of stacking copies on them.
void CastMemberDialogImage::AddQueuedButtons()
{
    if (_queuedButtons.empty()) {
        return;
    }
    // _queuedTaken outlives the call: after a Show that took two buttons, a third one queued later
    // is read from index 2. An entry without an image is skipped but still counts as taken.
    for (; _queuedTaken < _queuedButtons.size(); ++_queuedTaken) {
        QueuedButton* queued = _queuedButtons[_queuedTaken];
        if (!queued->image) {
            continue;
        }
        DialogItem* item = AddButton(queued->image, queued->position.x, queued->position.y, queued->id, queued->exit);
        if (item) {
            _queuedItems.push_back(item);
        }
    }
    DialogItem* enter = nullptr;
    DialogItem* esc = nullptr;
    // The search covers buttons from earlier Shows as well, and the latest match wins. A lone
    // button with another exit becomes both the Enter and the Esc item through the fallback to the
    // last one.
    for (DialogItem* item : _queuedItems) {
        if (item->GetExit() == ExitOk) {
            enter = item;
        } else if (item->GetExit() == ExitCancel) {
            esc = item;
        }
    }
    DialogItem* last = _queuedItems.empty() ? nullptr : _queuedItems.back();
    SetEnterKeyItem(enter ? enter : last);
    SetEscKeyItem(esc ? esc : last);
}

// Without its picture the dialog is as large as its items need, and never smaller than a
// readable box.
Dimension CastMemberDialogImage::PlainSize()
{
    int right = 0;
    int bottom = 0;
    for (DialogItem* item : _items) {
        int w = 0;
        int h = 0;
        if (item->GetImage()) {
            w = item->GetFrameWidth();
            h = item->GetFrameHeight();
        }
        if (!item->GetText().empty() && item->GetFont()) {
            Dimension text = item->GetFont()->TextDim(item->GetText());
            // Image and text count as side by side: a 20x20 frame with 100x14 text needs 120x20.
            w += text.w;
            h = std::max(h, text.h);
        }
        Dimension box = item->GetKind() == ItemTextBox ? item->GetTextSize() : item->GetBoxSize();
        w = std::max(w, box.w);
        h = std::max(h, box.h);
        // A negative position counts as 0, so it can't shrink the space reserved for the item.
        right = std::max(right, std::max(0, item->GetX()) + w);
        bottom = std::max(bottom, std::max(0, item->GetY()) + h);
    }
    return Dimension(std::clamp(right + PlainMargin, PlainMinWidth, MaxWidth),
                     std::clamp(bottom + PlainMargin, PlainMinHeight, MaxHeight));
}

void CastMemberDialogImage::Show(int, int timeoutMs, int x, int y, bool popup, int)
{
    if (_shown || !PreShow()) {
        return;
    }
    _timeout = timeoutMs;
    // Must come before PlainSize, which measures _items and so has to find the queued buttons
    // there.
    AddQueuedButtons();

    _plainBackground = !HasPixels(_backImage);
    Dimension full;
    Dimension size;
    if (_plainBackground) {
        DebugVar(-1, "Dialog %d: background image %s; shown on the plain look", GetID(),
                 _backImage ? "has no pixels" : "missing");
        full = size = PlainSize();
    } else {
        full = Dimension(_backImage->GetW(), _backImage->GetH());
        // The canvas takes the whole picture while the dialog's own dimensions stop at MaxWidth
        // and MaxHeight.
        size = Dimension(std::min(full.w, MaxWidth), std::min(full.h, MaxHeight));
    }
    if (!_canvas) {
        _canvas = CreateCanvas(full.w, full.h);
    }
    SetDimensions(size.w, size.h);
    InitCanvas();

    AttachAndShow(x, y, popup);
}

bool CastMemberDialogImage::ProcessDialogClosing(DialogItem* item, int)
{
    if (!item) {
        return true;
    }
    if (item->GetExit() == ExitOk) {
        if (!ValidateCloseDialog()) {
            return false;
        }
        // Iterates over a copy, because a listener called from ReportItemSet may change _items
        // during the loop.
        std::vector<DialogItem*> items = _items;
        for (DialogItem* each : items) {
            if (!CommitsOnOk(each)) {
                continue;
            }
            each->SetSaved(each->IsChecked());
            // False means a listener deleted the dialog, so the loop must stop without reading
            // another member.
            if (!ReportItemSet(each->GetID(), each->GetValue(), each->IsChecked())) {
                return false;
            }
        }
        return true;
    }
    if (item->GetExit() == ExitCancel) {
        // Cancel puts back the last saved state, for immediate items too, and reports nothing.
        for (DialogItem* each : _items) {
            if (each->GetKind() == ItemCheckBox || each->GetKind() == ItemRadioButton) {
                each->SetChecked(each->IsSaved());
            }
        }
    }
    return true;
}

// Unlike the base, a release counts while the dialog is scaled or turned, and a closing click
// reports the mouse button.
bool CastMemberDialogImage::MouseUp(int x, int y, int button)
{
    if (DialogItem* pressed = _pressedItem) {
        if (pressed->GetKind() == ItemSlider) {
            SliderStop();
        } else if (pressed->Contains(x, y)) {
            pressed->SetChecked(false);
            // The id is copied now because the item may be gone by the time it is reported.
            int itemId = pressed->GetID();
            if (pressed->GetExit() == ExitNone) {
                if (!ReportButtonClicked(itemId, button, _listener)) {
                    return true;
                }
            } else {
                auto alive = AliveFlag();
                bool agreed = ProcessDialogClosing(pressed, button);
                // Tested before agreed, since ProcessDialogClosing returns false both for a
                // refusal and for a deleted dialog.
                if (!*alive) {
                    return true;
                }
                if (agreed) {
                    // Read before DetachDialog, so the click reaches the listener that was set
                    // when the button was released, whatever closing does to _listener.
                    DialogListener* external = _listener;
                    DetachDialog();
                    if (!*alive) {
                        return true;
                    }
                    if (ReportButtonClicked(itemId, button, external)) {
                        _pressedItem = nullptr;
                    }
                    return true;
                }
            }
        }
    }
    // Also reached after a slider stop, a release outside the pressed item, a refused close and a
    // plain button's report.
    return EndMouseUp(x, y, button);
}

void CastMemberDialogImage::InitCanvas()
{
    if (!_canvas) {
        return;
    }
    UpdateBackground();
    if (HasTransparentBackground()) {
        _canvas->UseTransparency(true, false);
    }
    SetMembersDirty();
}

void CastMemberDialogImage::UpdateBackground()
{
    if (!_canvas) {
        return;
    }
    if (!HasPixels(_backImage)) {
        // The plain look: the base tiles the look's own background, never an image without
        // pixels, and draws the border.
        Image* given = _backImage;
        Image* look = _attributes ? _attributes->GetImage(DialogAttributes::Background) : nullptr;
        // The base paints from _backImage, so the look's image is swapped in for that call. The
        // given one is put back afterwards, and the look's image is never kept as the dialog's
        // own.
        _backImage = HasPixels(look) ? look : nullptr;
        CastMemberDialog::UpdateBackground();
        _backImage = given;
        return;
    }
    _backImage->Blit(_canvas, 0, 0);
    if (_overlayImage) {
        _overlayImage->Blit(_canvas, _overlayPosition.x, _overlayPosition.y);
    }
    Rectangle* all = new Rectangle(0, 0, _canvas->GetW(), _canvas->GetH());
    // The canvas takes over the rectangle only when it accepts it; otherwise it is still ours to
    // delete.
    if (!_canvas->AddDirtyRect(all)) {
        delete all;
    }
    _canvas->UpdateRects();
}
