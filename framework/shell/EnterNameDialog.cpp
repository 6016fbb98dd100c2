/*
 * Asks for a player name and keeps the dialog open until the name passes its checks. The layout
 * class reads texts, positions, fonts and colours from its configuration file, and SetupDialog
 * turns them into an input field, two buttons, a body text and an info line. ValidateCloseDialog
 * tests the typed name; on failure Refuse writes the reason into the info line and schedules
 * StatePrompt, whose DoState restores the prompt. A saver set with SetSaver runs as the last
 * check.
 */
#include "framework/shell/EnterNameDialog.h"

#include <cstdio>
#include <utility>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/StringUtils.h"
#include "framework/shell/PlayerName.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// Opaque fallback for the colours the layout reads below.
const Color Black(0, 0, 0, 255);

} // namespace

// The input holds one byte per character typed, so the longest name it takes is always one a
// player may have.
static_assert(ConfigFileEnterNameDialog::MaxLimit <= static_cast<int>(PlayerName::MaxBytes));

ConfigFileEnterNameDialog::ConfigFileEnterNameDialog(const std::string& file, ConfigFile* parent, bool slowLoad)
    : ConfigFileDialogResizable(file, parent, slowLoad)
{
    SetName("ConfigFileEnterNameDialog");
    _configName = "ConfigFileEnterNameDialog";
    _bodyText = Value("bodytext", "str", "0").Text();
    _bodyPos = ValueAsPoint("bodytext", "pos", Point(0, 0));
    _bodyDim = ValueAsDimension("bodytext", "dim", Dimension(0, 0));
    _bodyJustify = ToInt(Value("bodytext", "justify", 0.0));
    _bodyFont = NewFont("bodytext", "font", "fontsize", "fontstyle");
    _bodyColor = ValueAsColor("bodytext", "col", Black);
    _bodyShadowDepth = ToInt(Value("bodytext", "shadowdepth", 0.0));
    _okImage = NewImage("okbutton", "img", false, 1, 1);
    _okPos = ValueAsPoint("okbutton", "pos", Point(0, 0));
    _cancelImage = NewImage("cancelbutton", "img", false, 1, 1);
    _cancelPos = ValueAsPoint("cancelbutton", "pos", Point(0, 0));
    _inputPos = ValueAsPoint("textinput", "pos", Point(0, 0));
    _inputDim = ValueAsDimension("textinput", "dim", Dimension(0, 0));
    _limit = ToInt(Value("textinput", "limit", 0.0));
    // Keeps the limit within what the static_assert above vouches for. A missing limit reads as 0
    // and becomes 1; a limit of 40 becomes 12.
    if (_limit < MinLimit) {
        _limit = MinLimit;
    } else if (_limit > MaxLimit) {
        _limit = MaxLimit;
    }
    _inputFont = NewFont("textinput", "font", "fontsize", "fontstyle");
    _inputColor = ValueAsColor("textinput", "col", Black);
    _inputBackColor = ValueAsColor("textinput", "backcol", Black);
    _infoPos = ValueAsPoint("info", "pos", Point(0, 0));
    _infoWidth = ToInt(Value("info", "width", 0.0));
    _infoFont = NewFont("info", "font", "fontsize", "fontstyle");
    _infoColor = ValueAsColor("info", "col", Black);
    _infoShadowColor = ValueAsColor("info", "shadowcol", Black);
    _enter1 = Value("text", "enter1", "0").Text();
    _enter2 = Value("text", "enter2", "0").Text();
    _cannotBeEmpty = Value("text", "cannotbeempty", "0").Text();
    _alreadyInUse = Value("text", "alreadyinuse", "0").Text();
    // Falls back to the empty-name text, so _cannotBeEmpty has to be read before this line.
    _badName = Value("text", "badname", _cannotBeEmpty).Text();
    _notSaved = Value("text", "notsaved", "The player could not be saved.").Text();
}

ConfigFileEnterNameDialog::~ConfigFileEnterNameDialog()
{
    delete _bodyFont;
    delete _inputFont;
    delete _infoFont;
    delete _okImage;
    delete _cancelImage;
}

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                                 const std::string& initialName, const std::vector<std::string>& existingNames,
                                 DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _existingNames(existingNames)
{
    // A virtual call in a constructor runs this class's SetupDialog, even when a derived class
    // overrides it.
    SetupDialog(layout, attributes, initialName);
}

EnterNameDialog::~EnterNameDialog() = default;

void EnterNameDialog::SetupDialog(ConfigFileEnterNameDialog* layout, DialogAttributes* attributes,
                                  const std::string& initialName)
{
    SetName("EnterNameDialog");
    _layout = layout;
    _initialName = initialName;
    // After this return the item pointers stay null, which is why the other methods test _layout
    // and the items before using them.
    if (!layout) {
        DebugVar(-1, "ERROR: The name entry dialog has no layout");
        return;
    }
    int infoShadowDepth = 0;
    // Alpha 0 turns the info line's shadow off. The fallback colour has alpha 255, so a layout
    // must give a transparent shadowcol to have none.
    if (layout->_infoShadowColor.a != 0) {
        if (attributes) {
            attributes->_textShadowColor = layout->_infoShadowColor;
        }
        // The look was copied when the dialog was made; its items shadow in the dialog's colour.
        _secondColor = layout->_infoShadowColor;
        infoShadowDepth = 1;
    }
    UseTransparentBackground();
    _textInput = AddTextInput(initialName, layout->_inputPos.x, layout->_inputPos.y, layout->_inputDim.w,
                              layout->_inputDim.h, EnterNameInput, layout->_inputFont, layout->_inputColor,
                              layout->_inputBackColor, layout->_limit, true);
    // The button images come from the attributes, not from the layout's _okImage and _cancelImage;
    // only the positions are the layout's. Without attributes both buttons are added with a null
    // image.
    Image* ok = attributes ? attributes->GetImage(DialogAttributes::OkButton) : nullptr;
    Image* cancel = attributes ? attributes->GetImage(DialogAttributes::CancelButton) : nullptr;
    AddButton(ok, layout->_okPos.x, layout->_okPos.y, EnterNameOk, ExitOk);
    AddButton(cancel, layout->_cancelPos.x, layout->_cancelPos.y, EnterNameCancel, ExitCancel);
    _bodyText = AddText("", layout->_bodyPos.x, layout->_bodyPos.y, layout->_bodyColor, layout->_bodyFont,
                        layout->_bodyJustify, layout->_bodyDim.w);
    // The item is created with an empty text, and its real text is set here together with the
    // shadow depth, which AddText is not given.
    if (_bodyText) {
        _bodyText->SetTextProperties(layout->_bodyText, layout->_bodyFont, layout->_bodyColor,
                                     layout->_bodyShadowDepth);
    }
    // With enter1 "Use up to", limit 12 and enter2 "letters" the prompt is "Use up to 12
    // letters."; snprintf cuts a longer result at 511 characters.
    char prompt[512];
    std::snprintf(prompt, sizeof prompt, "%s %d %s.", layout->_enter1.c_str(), layout->_limit,
                  layout->_enter2.c_str());
    _prompt = prompt;
    _infoLine = AddText("", layout->_infoPos.x, layout->_infoPos.y, layout->_infoColor, layout->_infoFont, 2,
                        layout->_infoWidth);
    if (_infoLine) {
        _infoLine->SetTextProperties(_prompt, layout->_infoFont, layout->_infoColor, infoShadowDepth);
    }
    InitOpenAnim();
    InitBackground();
}

std::string EnterNameDialog::GetTextInputString()
{
    // The checks and the saver work on this trimmed text, so a name of blanks alone counts as
    // empty.
    return _textInput ? StringUtils::Trim(_textInput->GetText()) : std::string();
}

void EnterNameDialog::ResetName()
{
    if (_textInput) {
        _textInput->SetText(_initialName);
    }
}

void EnterNameDialog::Refuse(const std::string& reason)
{
    if (_infoLine) {
        _infoLine->SetText(reason);
    }
    // _prompt is left as it is; only the item's text changes until StatePrompt arrives.
    ChangeState(StatePrompt, RefusalMs);
}

bool EnterNameDialog::ValidateCloseDialog()
{
    // The name is read once, so the string that passes the checks is the same one the saver
    // receives.
    const std::string name = GetTextInputString();
    const PlayerName::Problem problem = PlayerName::Check(name);
    if (problem == PlayerName::Empty) {
        Refuse(_layout ? _layout->_cannotBeEmpty : std::string());
        return false;
    }
    if (problem != PlayerName::Acceptable) {
        DebugVar(1, "INFO: The name entry refuses a name that cannot be a player's: %s", name.c_str());
        Refuse(_layout ? _layout->_badName : std::string());
        return false;
    }
    for (const std::string& existing : _existingNames) {
        if (PlayerName::SameFile(existing, name)) {
            Refuse(_layout ? _layout->_alreadyInUse : std::string());
            return false;
        }
    }
    // Saving comes last because it has a lasting effect: a name refused above must never reach the
    // saver. Without a saver the name is accepted and nothing is stored here.
    if (_saver && !_saver(name)) {
        Refuse(_layout ? _layout->_notSaved : std::string());
        return false;
    }
    return true;
}

void EnterNameDialog::SetSaver(Saver saver)
{
    _saver = std::move(saver);
}

void EnterNameDialog::DoState(int state)
{
    // Every other state belongs to the base class and must be passed on.
    if (state != StatePrompt) {
        CastMemberDialogResizable::DoState(state);
        return;
    }
    if (!_layout) {
        return;
    }
    // Built again from the layout rather than reused, so texts or a limit changed there since
    // set-up appear in the prompt.
    char prompt[512];
    std::snprintf(prompt, sizeof prompt, "%s %d %s.", _layout->_enter1.c_str(), _layout->_limit,
                  _layout->_enter2.c_str());
    _prompt = prompt;
    if (_infoLine) {
        _infoLine->SetText(_prompt);
    }
}
