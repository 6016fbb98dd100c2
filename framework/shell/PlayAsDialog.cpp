/*
 * Lets the user pick, add or delete a player. Row 0 of the list is the new-player line and the
 * saved players follow, so a row number is also the index into the list entries. OK passes the
 * chosen name to the script and resumes a game start that was waiting for it. Adding and deleting
 * go through two pop-ups kept in slots of the script; their buttons come back to this dialog's
 * click handler, which tells them apart by dialog id. The stored player list is changed before the
 * rows on screen.
 */
#include "framework/shell/PlayAsDialog.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/Ticks.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

const Color Black(0, 0, 0, 255);
constexpr int PopupFadeMs = 200;
// The same code 13 is passed as the character when a double pick imitates the Return key.
constexpr SDLKey KeyReturn = static_cast<SDLKey>(13);

} // namespace

// Reads the whole layout up front. Missing positions fall back to the origin, missing colours to
// black and missing texts to "0".
ConfigFilePlayAsDialog::ConfigFilePlayAsDialog(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFilePlayAsDialog");
    _configName = "ConfigFilePlayAsDialog";
    _okImage = NewImage("okbutton", "img", false, 1, 1);
    _okPos = ValueAsPoint("okbutton", "pos", Point(0, 0));
    _cancelImage = NewImage("cancelbutton", "img", false, 1, 1);
    _cancelPos = ValueAsPoint("cancelbutton", "pos", Point(0, 0));
    _deleteImage = NewImage("deletebutton", "img", false, 1, 1);
    _deletePos = ValueAsPoint("deletebutton", "pos", Point(0, 0));
    _upImage = NewImage("upbutton", "img", false, 1, 1);
    _upPos = ValueAsPoint("upbutton", "pos", Point(0, 0));
    _downImage = NewImage("downbutton", "img", false, 1, 1);
    _downPos = ValueAsPoint("downbutton", "pos", Point(0, 0));
    _listPos = ValueAsPoint("playerlist", "pos", Point(0, 0));
    _listDim = ValueAsDimension("playerlist", "dim", Dimension(0, 0));
    _textColor = ValueAsColor("playerlist", "textcol", Black);
    _highlightColor = ValueAsColor("playerlist", "hilightcol", Black);
    _backColor = ValueAsColor("playerlist", "backcol", Black);
    _listFont = NewFont("playerlist", "font", "fontsize", "fontstyle");
    _welcome = Value("text", "welcome", "0").Text();
    _newPlayer = Value("text", "newplayer", "0").Text();
}

// The five button pictures and the list font belong to the layout, and the dialog only borrows
// them.
ConfigFilePlayAsDialog::~ConfigFilePlayAsDialog()
{
    delete _okImage;
    delete _cancelImage;
    delete _deleteImage;
    delete _upImage;
    delete _downImage;
    delete _listFont;
}

PlayAsDialog::PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* layout, AppScript* script, Cast* cast,
                           int id, DialogAttributes* attributes, Framework* frame, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout), _script(script),
      _frame(frame), _players(players)
{
    SetName("PlayAsDialog");
    if (!layout) {
        DebugVar(-1, "ERROR: The player dialog has no layout");
        return;
    }
    UseTransparentBackground();
    AddButton(layout->_okImage, layout->_okPos.x, layout->_okPos.y, PlayAsOk, ExitOk);
    AddButton(layout->_cancelImage, layout->_cancelPos.x, layout->_cancelPos.y, PlayAsCancel, ExitCancel);
    // Delete and the two arrows carry ExitNone, as they work on the list and must leave the dialog
    // open.
    _deleteButton = AddButton(layout->_deleteImage, layout->_deletePos.x, layout->_deletePos.y, PlayAsDelete, ExitNone);
    if (_deleteButton) {
        // Starts inactive, because the new-player line is no player that could be deleted.
        _deleteButton->SetInactive(true);
    }
    // The new-player line has to come first: the methods below treat row 0 as special, and the
    // first saved player is row 1.
    std::vector<std::string> entries{layout->_newPlayer};
    if (players) {
        const std::vector<std::string>& sorted = players->GetSortedPlayers();
        entries.insert(entries.end(), sorted.begin(), sorted.end());
    }
    DialogItem* list = AddListBox(entries, 0, layout->_listPos.x, layout->_listPos.y, layout->_listDim.w,
                                  layout->_listDim.h, PlayAsList, layout->_listFont, layout->_textColor,
                                  layout->_backColor, layout->_highlightColor);
    if (list) {
        list->SetTextProperties(list->GetText(), layout->_listFont, layout->_textColor, 1);
    } else {
        // Without a list the rows still exist, so OK and delete keep their meaning.
        _listEntries = entries;
    }
    SetUpArrowItem(AddButton(layout->_upImage, layout->_upPos.x, layout->_upPos.y, PlayAsUp, ExitNone));
    SetDownArrowItem(AddButton(layout->_downImage, layout->_downPos.x, layout->_downPos.y, PlayAsDown, ExitNone));
    InitOpenAnim();
    InitBackground();
}

PlayAsDialog::~PlayAsDialog()
{
    // The looks are created on first use and may still be null here, which delete accepts.
    delete _nameEntryLook;
    delete _deleteLook;
}

int PlayAsDialog::SelectedRow()
{
    // Without a list box the answer is the new-player row, so OK then leads to the name entry.
    return _listBoxItem ? _listBoxItem->GetListBoxIndex() : 0;
}

void PlayAsDialog::Animate(unsigned int time)
{
    CastMemberDialogResizable::Animate(time);
    // Opens the name entry by itself at most once, after the fade and only if the new-player line
    // is the sole row.
    if (_nameEntryOpened || Fading() || _listEntries.size() != 1 || !_cast) {
        return;
    }
    // Waits while the cast has another dialog as its current one; the flag is not set yet, so the
    // next tick tries again.
    if (_cast->GetDialog() != this) {
        return;
    }
    // A first start without any player goes straight to the name entry.
    _nameEntryOpened = true;
    // Imitates a click on OK with row 0 selected, which goes through DialogItemSet to
    // OpenNameEntry.
    DialogButtonClicked(GetID(), PlayAsOk, 1);
}

bool PlayAsDialog::ValidateCloseDialog()
{
    // The new-player line is no valid choice: the close is refused and the name entry opens
    // instead.
    if (SelectedRow() == 0) {
        DialogButtonClicked(GetID(), PlayAsOk, 1);
        return false;
    }
    return true;
}

void PlayAsDialog::DialogItemSet(int dialog, int item, int value, bool)
{
    if (dialog != GetID() || item != PlayAsList) {
        return;
    }
    // The list's own index wins over the passed value, which counts only when there is no list
    // box.
    const int row = _listBoxItem ? _listBoxItem->GetListBoxIndex() : value;
    // A single pick of the new-player line is enough to open the name entry; the double-pick logic
    // below is for players only.
    if (row <= 0) {
        if (_deleteButton) {
            _deleteButton->SetInactive(true);
        }
        OpenNameEntry();
        return;
    }
    if (_deleteButton) {
        _deleteButton->SetInactive(false);
    }
    const unsigned int now = Ticks::Now();
    // Two picks of the same row less than DoublePickMs apart act like Return. A pick of another
    // row, or a later one, just starts a new pair.
    if (row == _lastPickedRow && now - _lastPickTime < DoublePickMs) {
        // Forgets the row, so a quick third pick begins a new pair and does not press Return
        // again.
        _lastPickedRow = -1;
        KeyDown(KeyReturn, KMOD_NONE, 13, true);
        return;
    }
    _lastPickedRow = row;
    _lastPickTime = now;
}

void PlayAsDialog::DialogButtonClicked(int dialog, int item, int button)
{
    if (dialog == GetID()) {
        const int row = SelectedRow();
        switch (item) {
        case PlayAsOk:
            if (row == 0) {
                // Takes the same path as picking the row in the list, so the delete button is
                // switched off there as well.
                DialogItemSet(GetID(), PlayAsList, 0, false);
                return;
            }
            if (row < 0 || row >= static_cast<int>(_listEntries.size()) || !_script) {
                return;
            }
            // The name is handed over before any waiting game starts, so that the start already
            // has its player.
            _script->PlayAsDialogClosed(true, _listEntries[row]);
            // A value of -1 means no start is waiting; otherwise the variant is passed on as the
            // item number of a button click.
            if (_script->GetGameVariant() != -1) {
                static_cast<ButtonListener*>(_script)->ButtonClicked(_script->GetGameVariant(), button);
            }
            return;
        case PlayAsCancel:
            // A start that waited for a player is forgotten with the choice.
            if (_script) {
                _script->_gameVariant = -1;
            }
            return;
        case PlayAsUp:
            if (_listBoxItem) {
                _listBoxItem->ListBoxScrollUp();
            }
            return;
        case PlayAsDown:
            if (_listBoxItem) {
                _listBoxItem->ListBoxScrollDown();
            }
            return;
        case PlayAsDelete:
            // Row 0 is excluded, so the new-player line can never be put up for deletion.
            if (row > 0 && row < static_cast<int>(_listEntries.size())) {
                OpenDeleteDialog(row);
            }
            return;
        default:
            return;
        }
    }
    // Both pop-ups are opened only with a script, so without one there is nothing left to handle.
    if (!_script) {
        return;
    }
    if (dialog == DialogIdEnterName && _script->_enterNameDialog) {
        if (item == EnterNameOk) {
            AddEnteredName();
        } else if (item == EnterNameCancel) {
            _script->_enterNameDialog->ResetName();
        }
        return;
    }
    // Any other answer changes nothing; the remembered row is simply overwritten when the delete
    // dialog opens next.
    if (dialog == DialogIdDeleteName && item == DeleteNameYes) {
        DeleteChosenPlayer();
    }
}

void PlayAsDialog::OpenNameEntry()
{
    if (!_script || !_script->_enterNameLayout) {
        DebugVar(-1, "WARNING: The name entry has no layout; no new player can be made");
        return;
    }
    ConfigFileEnterNameDialog* layout = _script->_enterNameLayout;
    if (!_nameEntryLook) {
        _nameEntryLook = new DialogAttributes(nullptr, nullptr, _frame ? _frame->GetSWPixelFormat() : nullptr);
        _nameEntryLook->InitImages(layout->GetBackground().GetImage(), layout->_okImage, layout->_cancelImage,
                                   nullptr, nullptr, nullptr);
    }
    // The slot keeps one name entry at a time, so the previous one is deleted before the new one
    // is made.
    delete _script->_enterNameDialog;
    _script->_enterNameDialog = nullptr;
    auto* entry = new EnterNameDialog(layout, _cast, DialogIdEnterName, _nameEntryLook, std::string(), _listEntries,
                                      this);
    // The player is saved before the entry closes, so a list that cannot be saved keeps the
    // entry open with its reason.
    entry->SetSaver([this](const std::string& name) {
        // Without a player list the name is accepted unsaved; with one, a failed save returns
        // false.
        if (!_players || _players->AddPlayer(name)) {
            return true;
        }
        DebugVar(-1, "WARNING: The player list did not take the new player: %s", name.c_str());
        return false;
    });
    _script->_enterNameDialog = entry;
    Point at = layout->GetBackground().GetPosition();
    entry->Show(0, 0, at.x, at.y, true, PopupFadeMs);
}

void PlayAsDialog::OpenDeleteDialog(int row)
{
    if (!_script || !_script->_deleteNameLayout) {
        DebugVar(-1, "WARNING: The delete player dialog has no layout; nothing is deleted");
        return;
    }
    ConfigFileDeleteNameDialog* layout = _script->_deleteNameLayout;
    // The row is fixed now and used when Yes arrives, so the deletion does not depend on the
    // selection at that time. The caller has checked that it names a player.
    _rowToDelete = row;
    if (!_deleteLook) {
        Font* body = _frame ? _frame->_fonts[Framework::FontDialog] : nullptr;
        Font* title = _frame ? _frame->_fonts[Framework::FontBold] : nullptr;
        _deleteLook = new DialogAttributes(body, title, _frame ? _frame->GetSWPixelFormat() : nullptr);
        _deleteLook->InitImages(layout->GetBackground().GetImage(), layout->_yesButton.GetImage(),
                                layout->_noButton.GetImage(), nullptr, nullptr, nullptr);
        _deleteLook->InitColors(Black, layout->_deleteText.GetShadowColor(), Black, Black, Black);
    }
    delete _script->_deleteNameDialog;
    _script->_deleteNameDialog = nullptr;
    auto* confirm = new DeleteNameDialog(layout, _cast, DialogIdDeleteName, _deleteLook, _listEntries[row], this);
    _script->_deleteNameDialog = confirm;
    confirm->SetListener(this);
    Point at = layout->GetBackground().GetPosition();
    confirm->Show(0, 0, at.x, at.y, true, PopupFadeMs);
}

void PlayAsDialog::ShowLastRows()
{
    if (!_listBoxItem) {
        return;
    }
    const int visible = _listBoxItem->GetListBoxNumLines();
    // Scrolls to the end: 12 rows with 8 visible give position 4, while 3 rows give 0 and not a
    // negative position.
    _listBoxItem->SetListBoxScrollPos(std::max(0, static_cast<int>(_listEntries.size()) - visible));
}

void PlayAsDialog::AddEnteredName()
{
    // The caller has checked the script and its name entry, so neither is tested again here.
    EnterNameDialog* entry = _script->_enterNameDialog;
    const std::string name = entry->GetTextInputString();
    // Closed by its OK, the entry has saved the player already.
    const bool saved = _players && _players->HasPlayer(name) &&
                       std::find(_listEntries.begin(), _listEntries.end(), name) == _listEntries.end();
    // A name that is not yet stored, or already has a row, must pass the entry's own check. If
    // that refuses, the rows stay as they are.
    if (!saved && !entry->ValidateCloseDialog()) {
        return;
    }
    // The new player goes to the end, outside the sorted order, which applies only when the dialog
    // is built. The selection and the scroll position therefore move to the last row.
    _listEntries.push_back(name);
    if (_listBoxItem) {
        _listBoxItem->SetListBoxIndex(static_cast<int>(_listEntries.size()) - 1);
    }
    ShowLastRows();
    if (_deleteButton) {
        _deleteButton->SetInactive(false);
    }
    CheckArrows();
    RepaintAll(nullptr);
}

void PlayAsDialog::DeleteChosenPlayer()
{
    // Also stops a repeated Yes, since the row is set back to -1 after each attempt.
    if (_rowToDelete <= 0 || _rowToDelete >= static_cast<int>(_listEntries.size())) {
        return;
    }
    // Has to be a copy: the entry is erased below, while the name is still needed for the welcome
    // line.
    const std::string name = _listEntries[_rowToDelete];
    // Gone from the screen only once it is gone from the disk.
    if (_players && !_players->DeletePlayer(name)) {
        DebugVar(-1, "WARNING: The player list could not drop %s; the player stays", name.c_str());
        _rowToDelete = -1;
        return;
    }
    _listEntries.erase(_listEntries.begin() + _rowToDelete);
    _rowToDelete = -1;
    const int last = static_cast<int>(_listEntries.size()) - 1;
    // Deleting the selected last row would leave the index past the end. With rows 0 to 3,
    // removing row 3 moves the selection to 2; removing the only player moves it to row 0.
    if (_listBoxItem && _listBoxItem->GetListBoxIndex() > last) {
        _listBoxItem->SetListBoxIndex(last);
    }
    ShowLastRows();
    const std::string prefix = _layout ? _layout->_welcome + " " : std::string(" ");
    if (SelectedRow() == 0) {
        if (_script) {
            _script->SetWelcomeLine(prefix);
        }
        if (_deleteButton) {
            _deleteButton->SetInactive(true);
        }
    }
    CheckArrows();
    RepaintAll(nullptr);
    // Keeps Animate from opening the name entry by itself when the deletion has left only the
    // new-player line.
    _nameEntryOpened = true;
    if (_script) {
        const std::string line = _script->GetWelcomeLine();
        // Clears the greeting only if it names exactly the deleted player. With the welcome text
        // "Hello", deleting Ann turns "Hello Ann" into "Hello " but leaves "Hello Anna" alone.
        if (!line.empty() && line.size() >= prefix.size() && line.compare(0, prefix.size(), prefix) == 0 &&
            line.substr(prefix.size()) == name) {
            _script->SetWelcomeLine(prefix);
        }
    }
}
