/*
 * Builds the dialog's items and keeps the special pointers to some of them. Short Add overloads
 * fill in default colours, fonts and layout values and pass on to a fuller one, which creates a
 * DialogItem, sets it up and appends it to _items, the list that hit testing and painting walk.
 * Many builders return null when a needed image, font or text is missing, so callers must test the
 * result. Overloads that take file names load the images themselves and mark the item as
 * responsible for destroying them.
 */
#include "framework/dialogs/CastMemberDialog.h"

#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// A loaded image, or none (with the reason logged) when the file gave nothing.
Image* LoadImage(const Debug& owner, const std::string& file)
{
    // An empty name means that no image was wanted, so it gives null without a log entry.
    if (file.empty()) {
        return nullptr;
    }
    Image* image = new Image(file, nullptr);
    // An Image object can exist without usable pixels, so canvas, surface and size are all tested.
    // The caller owns the image that is returned.
    if (!image->GetCanvas() || !image->GetCanvas()->GetSurface() || image->GetW() < 1 || image->GetH() < 1) {
        owner.DebugVar(-1, "Dialog image not loaded: %s", file.c_str());
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace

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

// Defaults differ between the overloads: this one passes 0 for justify, while those without colour
// and font pass 1 when no justify is given.
DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, const Color& color, Font* font)
{
    return AddText(text, x, y, color, font, 0, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, const Color& color, Font* font,
                                      int justify, int width)
{
    DialogItem* item = new DialogItem(this, ItemText, x, y, 0, justify, width, false, 0, 0);
    // Empty text is stored as a single space instead of being refused, whereas AddTextBox returns
    // null for it.
    item->SetTextProperties(text.empty() ? " " : text, font, color, _shadowDepth);
    // The item joins _items only after ValidateText accepts it, so deleting it here leaves no
    // dangling pointer in the list.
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

// The id is what MouseUp reports when the text is clicked; plain text from AddText gets id 0 and
// cannot be pressed that way.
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
    // The box supplies both limits: its width goes where AddText passes the text width, and its
    // height is given along with the vertical alignment.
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
    // The dialog's own check image wins; the image passed in is used only when there is none.
    // Neither becomes the item's to destroy here.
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
    // Passes no fallback image, so this overload adds a button only when _radioImage is set.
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
    // Selecting clears the earlier buttons with the same id, so when several are added as
    // selected, the last one wins.
    if (selected) {
        SelectRadio(item);
    } else {
        item->SetSaved(false);
    }
    return item;
}

// Radio buttons with the same id form a group, and their values tell them apart. With id 5 and
// values 1, 2 and 3, selecting value 2 clears 1 and 3 in both checked and saved state.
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

// Acts on the first check box or radio button that matches both id and value, then stops. If
// nothing matches, nothing changes and no repaint is asked for.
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
            // Items with immediate action report only when switched on. A false result from
            // ReportAtOnce ends the method before it touches the dialog again.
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
    // Looks for value 0. The search accepts both kinds, so a radio button with this id and value 0
    // would match as well.
    UpdateRadioButton(id, 0, on);
}

DialogItem* CastMemberDialog::AddLine(int x, int y, int x2, int y2)
{
    return AddLine(x, y, x2, y2, Color(255, 255, 255, 255), -1);
}

// A line is painted as the filled band its two points span, at least its thickness across.
DialogItem* CastMemberDialog::AddLine(int x, int y, int x2, int y2, const Color& color, int thickness)
{
    // A line is an ItemText item without text, so it skips ValidateText and always joins the list.
    // Its id is -1.
    DialogItem* item = new DialogItem(this, ItemText, x, y, -1, 0, 0, false, 0, 0);
    item->SetTextColor(color);
    // A thickness of 0 is replaced by -1, the same value the short overload passes.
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
    // The frame argument is ignored for an image with a single frame.
    if (frameCount > 1) {
        item->SetFrame(frame);
    }
    if (transparent) {
        // Transparency is set on the image itself, not on the item, so other items that use the
        // same Image are affected too.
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
        // Only an image loaded here is handed to the item; with the Image overload the item is not
        // told to destroy it. A failed load gives a null image, which that overload turns into a
        // null result.
        item->SetMustDestroyImage(true);
    }
    return item;
}

DialogItem* CastMemberDialog::AddIcon(int icon)
{
    // Icon numbers start at 1, and 0 or less means no icon. The strip holds 3 frames counted from
    // 0, so icon 1 shows frame 0 and icon 3 shows frame 2.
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
    // The item is created before the image is checked; DoAddButton deletes it again if the image
    // is null.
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

// Takes over the item: it either joins the dialog's lists or is deleted. The image stays with the
// caller, and the file overloads then pass it on through SetMustDestroyImage.
DialogItem* CastMemberDialog::DoAddButton(DialogItem* item, Image* image, int exit)
{
    if (!item || !image) {
        delete item;
        return nullptr;
    }
    item->SetImage(image);
    item->SetExit(exit);
    // The exit code also binds a key: ExitOk makes this the Enter button and ExitCancel the Esc
    // button. A later button with the same code replaces the earlier one.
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
    // KeyDown sends typing to this one item, so adding a second text input moves the typing to the
    // newer one.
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
    // Only one list box is tracked: the newest is the one that GetListboxItem returns and
    // CheckArrows measures.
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
    // Only the left image is required; a null right or knob image is passed on to the item as it
    // is.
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
    // Without a left image no item was made to own the others, so all three are freed here.
    // Deleting a null pointer does nothing, so failed loads need no test.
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
    // CheckArrows switches the arrow items on and off, and MouseDown ignores a press on one that
    // is off.
    _upArrowItem = item;
}

void CastMemberDialog::SetDownArrowItem(DialogItem* item)
{
    _downArrowItem = item;
}

// Works out which way the list can still scroll. With 10 entries and 4 visible lines, position 0
// enables only down, 3 enables both, and 6 only up, since 6 < 10 - 4 is false.
void CastMemberDialog::CheckArrows()
{
    if (!_listBoxItem) {
        return;
    }
    int first = _listBoxItem->GetListBoxScrollPos();
    _upArrowEnabled = first > 0;
    _downArrowEnabled = first < static_cast<int>(_listEntries.size()) - _listBoxItem->GetListBoxNumLines();
    // Either arrow may be missing. Those present are marked dirty so that they are drawn again in
    // their new state.
    for (DialogItem* arrow : {_upArrowItem, _downArrowItem}) {
        if (arrow) {
            arrow->SetDirty();
        }
    }
    RepaintAll(nullptr);
}
