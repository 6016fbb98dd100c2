#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileDialogResizable.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Dimension.h"
#include "framework/geometry/Point.h"

class AppScript;
class ConfigFilePlayers;
class Font;
class Framework;
class Image;

enum PlayAsItemId {
    PlayAsOk = 1,
    PlayAsCancel = 2,
    PlayAsUp = 3,
    PlayAsDown = 4,
    PlayAsList = 5,
    PlayAsDelete = 100,
};

// The layout of the player selection dialog. It owns its images and font.
class FRAMEWORK_API ConfigFilePlayAsDialog : public ConfigFileDialogResizable {
public:
    ConfigFilePlayAsDialog(const std::string& file, ConfigFile* parent, bool slowLoad);
    ~ConfigFilePlayAsDialog() override;

    Image* _okImage = nullptr;
    Point _okPos;
    Image* _cancelImage = nullptr;
    Point _cancelPos;
    Image* _deleteImage = nullptr;
    Point _deletePos;
    Image* _upImage = nullptr;
    Point _upPos;
    Image* _downImage = nullptr;
    Point _downPos;
    Point _listPos;
    Dimension _listDim;
    Color _textColor{0, 0, 0, 255};
    Color _highlightColor{0, 0, 0, 255};
    Color _backColor{0, 0, 0, 255};
    Font* _listFont = nullptr;
    std::string _welcome;
    std::string _newPlayer;
};

// Lists the players, oldest first, under a row that stands for a new player. That row opens the
// name entry; delete asks before a player goes; OK on a player makes it the current one and
// starts the game that was waiting for a player. Cancel changes nothing.
class FRAMEWORK_API PlayAsDialog : public CastMemberDialogResizable {
public:
    // Nothing given is owned: the player list, the layout and the script outlive the dialog.
    PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* layout, AppScript* script, Cast* cast, int id,
                 DialogAttributes* attributes, Framework* frame, DialogListener* listener);
    ~PlayAsDialog() override;

    void Animate(unsigned int time) override;
    bool ValidateCloseDialog() override;
    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool state) override;

    // Two picks of one player row closer than this act as OK.
    static constexpr unsigned int DoublePickMs = 500;

    DialogItem* GetDeleteButton() { return _deleteButton; }

private:
    int SelectedRow();
    void OpenNameEntry();
    void OpenDeleteDialog(int row);
    void AddEnteredName();
    void DeleteChosenPlayer();
    void ShowLastRows();

    ConfigFilePlayAsDialog* _layout = nullptr;
    AppScript* _script = nullptr;
    DialogAttributes* _nameEntryLook = nullptr;
    DialogAttributes* _deleteLook = nullptr;
    int _rowToDelete = -1;
    Framework* _frame = nullptr;
    DialogItem* _deleteButton = nullptr;
    int _lastPickedRow = -1;
    unsigned int _lastPickTime = 0;
    ConfigFilePlayers* _players = nullptr;
    bool _nameEntryOpened = false;
};
