/*
 * Turns mouse and key events into dialog actions. A press stores the item it hit in _pressedItem,
 * drags adjust that item's look, and the release either closes the dialog, reports a click or ends
 * in EndMouseUp. Enter and Esc run a similar closing sequence through CloseThrough. Calls made on
 * the way can destroy the dialog, so the code takes AliveFlag beforehand and touches no member
 * once it reads false.
 */
#include "framework/dialogs/CastMemberDialog.h"

#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"

namespace {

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

} // namespace

// ---- Input

bool CastMemberDialog::RefuseMouse()
{
    // Both conditions must hold, so a dialog that is only rotated or only scaled still gets moves
    // and releases. MouseDown is stricter and turns a press away on either one, or during a fade.
    return GetRotation() != 0 && !ScaleIsFullSize();
}

bool CastMemberDialog::MouseDown(int x, int y, int button)
{
    if (GetRotation() != 0 || !ScaleIsFullSize() || Fading()) {
        return false;
    }
    DialogItem* hit = nullptr;
    // Paint draws _items from front to back of the list, so the search runs backwards to give the
    // press to the topmost item. Disabled arrows and hidden or inactive items are passed over, and
    // an item beneath them can take the press.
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
        // The press only arms the item; the click is reported by MouseUp, and only if the release
        // is still on it.
        _pressedItem = hit;
        hit->SwapImages(false);
        hit->SetChecked(true);
        Repaint();
        return true;
    case ItemSlider: {
        _pressedItem = hit;
        // The flag is held locally so that it can still be read if SetSlider leads to the dialog's
        // destruction.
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
        // A press the item does not take goes on to the base class, as does one that hits no item.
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
            // The pressed look follows the pointer: it goes when the pointer leaves the item and
            // returns when it comes back.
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
            // Copied now because the item may no longer exist once the calls below have run.
            int itemId = pressed->GetID();
            if (pressed->GetKind() == ItemClickableText) {
                pressed->SetChecked(false);
                // Clickable text never asks to close the dialog. A false result means no member
                // may be touched any more, so EndMouseUp is skipped.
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
                    // Saved before DetachDialog so that the report goes to the same listener
                    // whatever detaching does to the member.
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
                // The close was refused: the click is still reported, with the real mouse button,
                // and the dialog stays open.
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
    // Runs before the IsMoving test, so that the test sees the state after the release.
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

// Unlike MouseUp, a refused close reports no click here; the result is false and the dialog stays
// as it was.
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
        // Left deletes the last character just as Backspace does. The key is taken even when the
        // text is already empty.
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
        // With an alphanumeric-only input, a character such as '!' (33) is printable but not
        // taken, and KeyDown returns false for it.
        if (printable && (!_textInputItem->AlphaNumericOnly() || alphaNumeric)) {
            cast->TakeKey();
            std::string text = _textInputItem->GetText();
            // A full input swallows the key: with a maximum of 8 and 8 characters present, a ninth
            // changes nothing.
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

// MouseDown calls SliderStart after setting the slider, and MouseUp calls SliderStop wherever the
// pointer is released.
void CastMemberDialog::SliderStart() {}
void CastMemberDialog::SliderStop() {}
