/*
 * Opens the shell's menu dialogs, acts on what the player picks in them and frees them again. The
 * player, options and rules dialogs each rest on a layout read from a cfg file, a look built from
 * that layout on first opening and then kept, and a dialog object built anew for every opening.
 * The update notice has no layout of its own: it takes its words from the menu's config and from
 * the notice text. Answers come back through PlayAsDialogClosed and DialogButtonClicked. For rules
 * and options, teardown runs dialog, look, layout, since each stage uses the one freed after it.
 */
#include "framework/shell/AppScript.h"

#include "framework/app/Framework.h"
#include "framework/app/WebUpdater.h"
#include "framework/dialogs/CastMemberMessageBox.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"
#include "framework/shell/ConfigFileMenu.h"
#include "framework/shell/ConfigFileOptionsDialog.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/ConfigFileRulesDialog.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/HighDetailDialog.h"
#include "framework/shell/OptionsDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/shell/PlayerName.h"
#include "framework/shell/RulesDialog.h"
#include "framework/shell/UpdateNotice.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberText.h"

// The look survives from one opening to the next, while the dialog is rebuilt each time, so it
// starts from what MenuPlayerList() gives at that moment. The int argument plays no part.
void AppScript::OpenPlayerDialog(int)
{
    if (!_playAsLayout || !_currentCast) {
        DebugVar(-1, "WARNING: No player dialog layout; the player dialog does not open");
        return;
    }
    // The look borrows the layout's list font and background image, so it can be built only after
    // the layout check above, and it must not be used once that layout is gone.
    if (!_playerDialogLook) {
        _playerDialogLook = new DialogAttributes(_playAsLayout->_listFont, nullptr, _frame->GetSWPixelFormat());
        _playerDialogLook->InitImages(_playAsLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
        _playerDialogLook->InitOtherAttributes(0, 1);
    }
    // One player dialog exists at a time. On the first opening the pointer is null and the delete
    // does nothing.
    delete _playerDialog;
    _playerDialog = new PlayAsDialog(MenuPlayerList(), _playAsLayout, this, _currentCast, DialogIdPlayAs,
                                     _playerDialogLook, _frame, nullptr);
    _playerDialog->Show(0, 0, -1, -1, false, 0);
}

void AppScript::ShowHighScoresDialog() {}

void AppScript::ShowOptions()
{
    // Without its OK button the dialog could never be closed again.
    if (!_optionsLayout || !_optionsLayout->_okButton.GetImage() || !_frame || !_currentCast) {
        DebugVar(-1, "WARNING: No options dialog layout with an OK button; the options dialog does not open");
        return;
    }
    // Built on the first opening only. Later openings reuse it, so a change to the layout's images
    // shows only after DeleteOptionsDialogs has dropped the look.
    if (!_optionsDialogLook) {
        Font* font = _frame->_fonts[Framework::FontDialog];
        _optionsDialogLook = new DialogAttributes(font, font, _frame->GetSWPixelFormat());
        _optionsDialogLook->InitImages(_optionsLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr,
                                       _optionsLayout->_detailBox.GetImage(), nullptr);
        _optionsDialogLook->InitColors(Color(0, 0, 255, 255), Color(0, 0, 0, 255), Color(224, 182, 54, 255),
                                       Color(255, 255, 255, 255), Color(0, 255, 0, 255));
        _optionsDialogLook->InitOtherAttributes(0, 1);
    }
    // The old dialog takes the detail dialog it opened with it.
    delete _optionsDialog;
    // Both pointers are cleared before the new dialog is constructed, so code reached from its
    // constructor cannot find a deleted dialog through them.
    _optionsDialog = nullptr;
    delete _highDetailDialog;
    _highDetailDialog = nullptr;
    _optionsDialog = new OptionsDialog(_frame, this, _frame->_settings, _optionsLayout, _highDetailLayout,
                                       _currentCast, DialogIdOptions, _optionsDialogLook, nullptr);
    _optionsDialog->Show(0, 0, -1, -1, false, 0);
}

void AppScript::ShowReplayAnyBoard(bool) {}

// Unlike the options dialog, this one can open without a frame: the look then gets a null pixel
// format.
void AppScript::ShowRules()
{
    if (!_rulesLayout || !_currentCast) {
        DebugVar(-1, "WARNING: No rules dialog layout; the rules dialog does not open");
        return;
    }
    if (!_rulesDialogLook) {
        _rulesDialogLook = new DialogAttributes(nullptr, nullptr, _frame ? _frame->GetSWPixelFormat() : nullptr);
        _rulesDialogLook->InitImages(_rulesLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
        // The shadow depth is copied from the layout when the look is made and stays fixed for as
        // long as the look is kept.
        _rulesDialogLook->InitOtherAttributes(0, _rulesLayout->_textShadowDepth);
    }
    delete _rulesDialog;
    _rulesDialog = new RulesDialog(_rulesLayout, _currentCast, DialogIdRules, _rulesDialogLook, nullptr);
    _rulesDialog->Show(0, 0, -1, -1, false, 0);
}

// Takes the player dialog's answer. A cancelled dialog or a refused name changes nothing; an
// accepted name goes to the welcome line, the player list in memory and the player file, in that
// order.
void AppScript::PlayAsDialogClosed(bool chosen, const std::string& name)
{
    if (!chosen) {
        return;
    }
    // The check comes before any use of the name, so a refused one reaches neither the screen nor
    // the player file.
    if (!PlayerName::IsAcceptable(name)) {
        DebugVar(-1, "WARNING: The player dialog chose a name that is not allowed; the current player stays");
        return;
    }
    if (_welcomeText) {
        _welcomeText->SetText(_welcomePrefix + name);
    }
    ConfigFilePlayers* players = MenuPlayerList();
    players->_currentPlayer = name;
    // The flush has to follow the write, or the new current player would not be part of what it
    // saves.
    players->Write("info", "curplayer", name);
    players->Flush();
}

// Shows a notice in one of two forms. An announcement takes its wording from the menu's config and
// only its link, field 1, from the notice; news takes its text from field 1 and its link from
// field 2. The link is kept in _noticeLink until DialogButtonClicked needs it.
void AppScript::ShowUpdaterDialog(const std::string& given)
{
    if (!_frame || !_menuConfig || !_currentCast) {
        DebugVar(-1, "WARNING: No menu to show the update notice in");
        return;
    }
    // The stored notice the update button gives may have been edited by hand since.
    const std::string notice = UpdateNotice::Clean(given);
    // This return comes before any dialog is disposed of, so text that is no notice leaves the
    // screen as it was.
    if (!UpdateNotice::IsNotice(notice)) {
        DebugVar(0, "INFO: No update notice to show");
        return;
    }
    std::string title;
    std::string text;
    std::string linkText;
    if (UpdateNotice::IsAnnouncement(notice)) {
        title = _menuConfig->_updateAvailable;
        text = _menuConfig->_newerVersion + "<BR>";
        linkText = _menuConfig->_downloadNow;
        _noticeLink = UpdateNotice::Field(notice, 1);
    } else {
        // The box's mark-up breaks and styles lines; only the menu's own text becomes the link.
        title = _menuConfig->_news;
        // News text comes from outside the program, so its number of lines is limited before it
        // goes into the box.
        text = UpdateNotice::LimitLines(UpdateNotice::Field(notice, 1));
        linkText = _menuConfig->_clickYes;
        _noticeLink = UpdateNotice::Field(notice, 2);
    }
    // Dialogs already open in the cast are disposed of first, so the notice does not have to share
    // the cast with them.
    _currentCast->ForceDialogsDispose();
    if (CastMemberMessageBox* previous = _updateNotice) {
        // The member is cleared before the old box is handed over, so nothing reaches that box
        // through _updateNotice while it waits to be deleted.
        _updateNotice = nullptr;
        // It may still be unwinding its own report: its cast deletes it at the end of the frame.
        Cast* holder = previous->GetCast() ? previous->GetCast() : _currentCast;
        holder->SafeDelete(previous);
    }
    auto* box = new CastMemberMessageBox(_currentCast, DialogIdUpdateNotice, _frame->_dialogAttributesYesNo, this);
    _updateNotice = box;
    // Text, cast, shadow and fade times are all set before Show, so the box is complete when it
    // first appears.
    box->SetHTMLText(1, title, text, linkText);
    box->SetCast(_currentCast);
    const Point shadow = _menuConfig->_dropShadowDefault;
    box->SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), 64);
    // With both fade times at zero the box comes and goes without a transition.
    box->SetFadeInTime(0);
    box->SetFadeOutTime(0);
    box->Show(ButtonSetOkCancel, 0, -1, -1, false);
}

// Answers the update notice only; other dialogs that report here are told apart by their id and
// ignored. Yes and a click on the link line both open the stored link, and any other button counts
// as declining.
void AppScript::DialogButtonClicked(int dialog, int button, int)
{
    if (dialog != DialogIdUpdateNotice) {
        return;
    }
    if (button == UpdateNotice::YesButton || button == UpdateNotice::LinkLine) {
        if (_noticeLink.empty()) {
            DebugVar(0, "INFO: The update notice gives no address; nothing opens");
            return;
        }
        // The address is the network's: the link rules decide whether it opens.
        ShowURL(_noticeLink);
        return;
    }
    // Declining brings the update button back, so the player can ask for the notice again later.
    // The menu may have no such button.
    if (_updateButton) {
        _updateButton->Show();
    }
}

// Can be called repeatedly: an existing layout is kept, so images already lent to a look or a
// dialog stay valid.
void AppScript::LoadRulesReader(bool slow)
{
    if (NoMenu() || _rulesLayout) {
        return;
    }
    _rulesLayout = new ConfigFileRulesDialog("cfg/drules.cfg", nullptr, slow);
}

void AppScript::LoadOptionsReaders(bool slow)
{
    if (NoMenu()) {
        return;
    }
    // The two layouts are tested separately, so a call that finds only one of them fills in the
    // other.
    if (!_optionsLayout) {
        _optionsLayout = new ConfigFileOptionsDialog("cfg/doptions.cfg", nullptr, slow);
    }
    if (!_highDetailLayout) {
        _highDetailLayout = new ConfigFileHighDetailDialog("cfg/dhighdetail.cfg", nullptr, slow);
    }
}

// The pointers are cleared as well as freed, so a second call is harmless and the next ShowRules
// builds a new look from the layout then loaded.
void AppScript::DeleteRulesDialog()
{
    // A dialog leaves its cast when it is deleted; its look goes after it.
    delete _rulesDialog;
    _rulesDialog = nullptr;
    delete _rulesDialogLook;
    _rulesDialogLook = nullptr;
}

void AppScript::DeleteRulesReader()
{
    // The dialog shows the layout's images.
    DeleteRulesDialog();
    // Clearing the pointer afterwards is what lets LoadRulesReader read the file again.
    delete _rulesLayout;
    _rulesLayout = nullptr;
}

void AppScript::DeleteOptionsDialogs()
{
    // A dialog leaves its cast when it is deleted; the looks go after the dialogs built on them.
    delete _optionsDialog;
    _optionsDialog = nullptr;
    delete _highDetailDialog;
    _highDetailDialog = nullptr;
    delete _optionsDialogLook;
    _optionsDialogLook = nullptr;
}

// The dialogs and their look go first because the look uses the background and detail box images
// that the options layout holds.
void AppScript::DeleteOptionsReaders()
{
    DeleteOptionsDialogs();
    delete _optionsLayout;
    _optionsLayout = nullptr;
    delete _highDetailLayout;
    _highDetailLayout = nullptr;
}

// This deletes at once, where ShowUpdaterDialog defers to the cast. It must therefore not be
// called from within the box's own button report.
void AppScript::DeleteUpdateNotice()
{
    // A dialog leaves its cast when it is deleted, so a box still open goes cleanly too.
    delete _updateNotice;
    _updateNotice = nullptr;
}

// Each reader is made only if it is still missing. The player list is the one that does not take
// the slow flag, as it is data and not a dialog layout.
void AppScript::LoadPlayerReaders(bool slow)
{
    if (NoMenu()) {
        return;
    }
    if (!_players) {
        _players = new ConfigFilePlayers("players.cfg");
    }
    if (!_enterNameLayout) {
        _enterNameLayout = new ConfigFileEnterNameDialog("cfg/dentername.cfg", nullptr, slow);
    }
    if (!_deleteNameLayout) {
        _deleteNameLayout = new ConfigFileDeleteNameDialog("cfg/ddelname.cfg", nullptr, slow);
    }
    if (!_playAsLayout) {
        _playAsLayout = new ConfigFilePlayAsDialog("cfg/dplayas.cfg", nullptr, slow);
    }
}

void AppScript::DeletePlayerDialogs()
{
    // Either may still stand in a cast: a dialog leaves its cast when it is deleted.
    delete _enterNameDialog;
    _enterNameDialog = nullptr;
    delete _deleteNameDialog;
    _deleteNameDialog = nullptr;
}

void AppScript::DeletePlayerReaders()
{
    DeletePlayerDialogs();
    delete _players;
    _players = nullptr;
    delete _playAsLayout;
    _playAsLayout = nullptr;
    delete _enterNameLayout;
    _enterNameLayout = nullptr;
    delete _deleteNameLayout;
    _deleteNameLayout = nullptr;
}
