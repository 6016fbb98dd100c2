#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

class Font;
class Image;

enum EnterNameItemId {
    EnterNameOk = 1,
    EnterNameCancel = 2,
    EnterNameInput = 6,
};

// The layout of the name entry dialog. It owns its images and fonts.
class FRAMEWORK_API ConfigFileEnterNameDialog : public ConfigFileDialogResizable {
public:
    ConfigFileEnterNameDialog(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFileEnterNameDialog() override;

    static constexpr int MinLimit = 1;
    static constexpr int MaxLimit = 12;

    std::string _bodyText;
    Point _bodyPos;
    Dimension _bodyDim;
    int _bodyJustify = 0;
    Font* _bodyFont = nullptr;
    Color _bodyColor{0, 0, 0, 255};
    int _bodyShadowDepth = 0;
    Image* _okImage = nullptr;
    Point _okPos;
    Image* _cancelImage = nullptr;
    Point _cancelPos;
    Point _inputPos;
    Dimension _inputDim;
    int _limit = MinLimit;
    Font* _inputFont = nullptr;
    Color _inputColor{0, 0, 0, 255};
    Color _inputBackColor{0, 0, 0, 255};
    Point _infoPos;
    int _infoWidth = 0;
    Font* _infoFont = nullptr;
    Color _infoColor{0, 0, 0, 255};
    Color _infoShadowColor{0, 0, 0, 255};
    std::string _enter1;
    std::string _enter2;
    std::string _cannotBeEmpty;
    std::string _alreadyInUse;
    // Shown for a name that cannot be a player's (dots, slashes, too long); the empty-name text
    // when the layout has none.
    std::string _badName;
    // Shown when the new player could not be saved.
    std::string _notSaved;
};

// Asks for the name of a new player. It refuses to close on an empty name, a name that cannot
// become a file name in the game directory, or one that differs from a listed name only in
// letter case, shows why for two seconds and then puts the prompt back.
class FRAMEWORK_API EnterNameDialog : public CastMemberDialogResizable {
public:
    // The layout stays the caller's and must outlive the dialog.
    EnterNameDialog(ConfigFileEnterNameDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                    const std::string& initialName, const std::vector<std::string>& existingNames,
                    DialogListener* listener);
    ~EnterNameDialog() override;

    void DoState(int state) override;
    // Refuses a name as described above; an acceptable one is handed to the saver, if any, and
    // a save that fails keeps the dialog open with the not-saved text.
    bool ValidateCloseDialog() override;
    using Saver = std::function<bool(const std::string& name)>;
    void SetSaver(Saver saver);
    virtual void SetupDialog(ConfigFileEnterNameDialog* layout, DialogAttributes* attributes,
                             const std::string& initialName);
    // Without blanks or tabs at the ends.
    virtual std::string GetTextInputString();
    virtual void ResetName();

    // The state that puts the prompt back after a refusal.
    static constexpr int StatePrompt = 20;
    static constexpr int RefusalMs = 2000;

    DialogItem* GetInfoLine() { return _infoLine; }
    DialogItem* GetBodyText() { return _bodyText; }
    const std::string& GetPrompt() const { return _prompt; }

private:
    void Refuse(const std::string& reason);

    ConfigFileEnterNameDialog* _layout = nullptr;
    DialogItem* _textInput = nullptr;
    DialogItem* _bodyText = nullptr;
    std::string _prompt;
    std::string _initialName;
    std::vector<std::string> _existingNames;
    DialogItem* _infoLine = nullptr;
    Saver _saver;
};
