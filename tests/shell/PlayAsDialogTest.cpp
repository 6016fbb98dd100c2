/*
 * Runs the player list dialog together with the name entry and delete dialogs it opens, against
 * player files in the working folder. Open builds the readers and the dialog by hand on the
 * fixture's script, rows are picked by clicking at computed heights, and keys go to whichever
 * dialog is on top. The tests then compare the listed names, the files on disk and the log in
 * which the script records chosen players and started games.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/shell/ConfigFilePlayers.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/shell/PlayAsDialog.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "tests/shell/PlayerDialogTestSupport.h"
#include "tests/support/DialogItems.h"

namespace fs = std::filesystem;
using namespace player_support;
using testing_support::Exists;
using testing_support::FindItem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Log = std::vector<std::string>;
using Names = std::vector<std::string>;

namespace {

constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

// Fixture that adds a recording script, the dialog's look and the dialog itself to the stage and
// cast of PlayerDialogTest.
class PlayAsDialogTest : public PlayerDialogTest {
protected:
    void SetUp() override
    {
        PlayerDialogTest::SetUp();
        // Comes after the base SetUp, since the script takes the game time of the stage.
        _script = std::make_unique<RecordingScript>(_stage->GetGameTime());
    }
    void TearDown() override
    {
        // The script deletes the sub-dialogs it holds. A closed dialog is no cast's any more, so
        // the test deletes the one it opened.
        _script.reset();
        // Does nothing when no dialog was opened or a test has already deleted it and cleared the
        // pointer. The look goes last, because the dialog was given a plain pointer to it.
        delete _dialog;
        _dialog = nullptr;
        PlayerDialogTest::TearDown();
        _look.reset();
    }
    PlayAsDialog* Open()
    {
        // Lets one test open the dialog several times. Tests that do so call DeletePlayerReaders
        // on the script first, because the player list is assigned anew here.
        delete _dialog;
        _script->_players = new ConfigFilePlayers("players.cfg");
        _script->LoadPlayerReaders(false);
        _look = std::make_unique<DialogAttributes>(nullptr, nullptr, nullptr);
        _look->InitImages(_script->_playAsLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr, nullptr,
                          nullptr);
        _dialog = new PlayAsDialog(_script->_players, _script->_playAsLayout, _script.get(), _cast, DialogIdPlayAs,
                                   _look.get(), nullptr, nullptr);
        Point at = _script->_playAsLayout->GetBackground().GetPosition();
        _dialog->Show(0, 0, at.x, at.y, false, 0);
        Frames(20);
        return _dialog;
    }
    void PickRow(int row)
    {
        DialogItem* list = _dialog->GetListboxItem();
        ASSERT_NE(list, nullptr);
        // The height of a "W" in the list font is the height of a row. With rows 16 high and no
        // scrolling, row 2 is clicked at 2 * 16 + 8 = 40, its middle. The scroll position is
        // subtracted, so the row has to be in view.
        const int line = _script->_playAsLayout->_listFont->TextDim("W").h;
        Click(_dialog, list, 6, (row - list->GetListBoxScrollPos()) * line + line / 2);
    }
    int Selected() { return _dialog->GetListboxItem()->GetListBoxIndex(); }
    EnterNameDialog* NameEntry() { return _script->_enterNameDialog; }
    // Names of all files and folders here. Comparing two such sets shows stray files as well as
    // deleted ones.
    std::set<std::string> FilesHere()
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::unique_ptr<RecordingScript> _script;
    std::unique_ptr<DialogAttributes> _look;
    PlayAsDialog* _dialog = nullptr;
};

// Two players with n at 3, the number that the next new player receives.
const char* const TwoPlayers = "[info]\nn=3\ncurplayer=Bee\n[players]\nAnt=1\nBee=2\n";

TEST_F(PlayAsDialogTest, WithoutPlayersTheNameEntryOpensOnceAndANewNameIsListedAndWritten)
{
    // There is no players.cfg yet, so the list holds only the new-player row and the name entry
    // opens without being asked.
    Open();
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -"}));
    ASSERT_NE(NameEntry(), nullptr);
    EXPECT_EQ(_cast->GetDialog(), NameEntry());
    EnterNameDialog* first = NameEntry();

    Type("Comet");
    Key(KeyEnter, 13);
    Frames(20);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Comet"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(_dialog->GetDeleteButton()->IsInactive());
    // The same object as before, so adding the first name did not open a second entry.
    EXPECT_EQ(NameEntry(), first) << "the name entry opened by itself only once";
    ConfigFile onDisk("players.cfg");
    EXPECT_EQ(onDisk.GetKeysInSection("players"), (Names{"Comet"}));
    // Entering a name lists and selects the player but does not yet choose it; that takes OK or a
    // double pick.
    EXPECT_TRUE(_script->log.empty());
}

TEST_F(PlayAsDialogTest, TheNewPlayerRowOpensTheNameEntryWhoseCancelForgetsTheTypedName)
{
    WriteFile("players.cfg", TwoPlayers);
    Open();
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant", "Bee"}));
    EXPECT_EQ(NameEntry(), nullptr) << "with players listed nothing opens by itself";

    // The dialog opens on the new-player row although the file names Bee as current, so Enter asks
    // for a new name.
    Key(KeyEnter, 13);
    Frames(20);
    ASSERT_NE(NameEntry(), nullptr) << "OK on the new-player row opens the name entry";
    EXPECT_EQ(_cast->GetDialog(), NameEntry());
    // Differs from the listed Bee only in case and is still refused as in use.
    Type("bee");
    Key(KeyEnter, 13);
    Frame();
    EXPECT_EQ(NameEntry()->GetInfoLine()->GetText(), _script->_enterNameLayout->_alreadyInUse);
    // Text added after the refusal must vanish on Esc along with the refused name.
    Type("x");
    Key(KeyEsc, 27);
    Frames(20);
    EXPECT_EQ(NameEntry()->GetTextInputItem()->GetText(), "");
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant", "Bee"}));
    EXPECT_EQ(ReadFile("players.cfg"), TwoPlayers);
    EXPECT_EQ(_cast->GetDialog(), _dialog);
    EXPECT_TRUE(_script->log.empty());
}

// A list that cannot be saved (a folder where its temporary file goes): the name entry stays
// open and says so, no new player is listed, and a deleted player stays with its progress.
TEST_F(PlayAsDialogTest, AListThatCannotBeSavedKeepsTheScreenAsTheDiskIs)
{
    WriteFile("players.cfg", TwoPlayers);
    WriteFile("bee.plr", "progress");
    Open();
    // Placed after Open, so the list loads normally and only saving fails.
    fs::create_directory("players.cfg.tmp");

    Key(KeyEnter, 13);
    Frames(20);
    ASSERT_NE(NameEntry(), nullptr);
    Type("Nova");
    Key(KeyEnter, 13);
    Frame();
    EXPECT_EQ(_cast->GetDialog(), NameEntry()) << "the name entry stays open";
    EXPECT_EQ(NameEntry()->GetInfoLine()->GetText(), "The player could not be saved.");
    Key(KeyEsc, 27);
    Frames(20);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant", "Bee"}));

    PickRow(2);
    Click(_dialog, FindItem(_dialog, PlayAsDelete));
    Frames(20);
    // Confirms the deletion. The list is not saved, so Bee's progress file must survive: removing
    // it first would leave a listed player without progress.
    Key(KeyEnter, 13);
    Frames(20);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant", "Bee"}));
    EXPECT_EQ(ReadFile("bee.plr"), "progress");
    EXPECT_EQ(ReadFile("players.cfg"), TwoPlayers);

    // Once the list can be saved again, the same name goes through.
    fs::remove("players.cfg.tmp");
    PickRow(0);
    Key(KeyEnter, 13);
    Frames(20);
    ASSERT_NE(NameEntry(), nullptr);
    Type("Nova");
    Key(KeyEnter, 13);
    Frames(20);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant", "Bee", "Nova"}));
    // Nova gets 3, the n of the file, so the failed attempt used up no number.
    EXPECT_EQ(ConfigFile("players.cfg").Value("players", "Nova", "").Text(), "3");
}

TEST_F(PlayAsDialogTest, TwoQuickPicksOfOnePlayerChooseItSlowOrDifferentPicksOnlySelect)
{
    // Equal rows 300 ms apart count as a double pick and 600 ms apart do not. Different rows are
    // no double pick, however quick.
    struct Case {
        int firstRow;
        int secondRow;
        unsigned int gap;
        Log chosen;
    };
    const std::vector<Case> cases = {
        {2, 2, 300, {"chosen Bee"}},
        {2, 2, 600, {}},
        {1, 2, 300, {}},
    };
    WriteFile("players.cfg", TwoPlayers);
    for (const Case& c : cases) {
        _script->log.clear();
        // Drops the readers of the round before, since Open makes new ones.
        _script->DeletePlayerReaders();
        Open();
        PickRow(c.firstRow);
        _ticks->Advance(c.gap);
        PickRow(c.secondRow);
        Frames(20);
        EXPECT_EQ(_script->log, c.chosen) << c.firstRow << " " << c.secondRow << " " << c.gap;
        EXPECT_EQ(Selected(), c.secondRow);
        // A double pick closes the dialog; otherwise it is still the cast's current one.
        EXPECT_EQ(_cast->GetDialog() == _dialog, c.chosen.empty());
    }
}

TEST_F(PlayAsDialogTest, OkOnAPlayerStartsTheGameThatWaitedAndCancelForgetsIt)
{
    WriteFile("players.cfg", TwoPlayers);
    // Stands for a game that waits for a player. Esc must reset it to -1, or the next player
    // chosen would start a game that was called off.
    _script->_gameVariant = 1;
    Open();
    PickRow(1);
    Key(KeyEsc, 27);
    Frames(20);
    EXPECT_TRUE(_script->log.empty());
    EXPECT_EQ(_script->_gameVariant, -1);
    EXPECT_EQ(ReadFile("players.cfg"), TwoPlayers);

    _script->DeletePlayerReaders();
    _script->_gameVariant = 1;
    Open();
    PickRow(1);
    Click(_dialog, FindItem(_dialog, PlayAsOk));
    Frames(20);
    // The player is recorded before the start, so the game begins with the choice already made.
    EXPECT_EQ(_script->log, (Log{"chosen Ant", "start 1 1"}));
}

TEST_F(PlayAsDialogTest, DeletingAskedForRemovesThePlayerItsFilesAndTheWelcomeName)
{
    WriteFile("players.cfg", TwoPlayers);
    // Two files per player, named after the player in lower case. Ant's pair must outlast the
    // deletion of Bee.
    for (const char* file : {"ant.plr", "ant.plre", "bee.plr", "bee.plre"}) {
        WriteFile(file, "progress");
    }
    _script->SetWelcomeLine("Welcome, Bee");
    Open();
    Click(_dialog, FindItem(_dialog, PlayAsDelete));
    EXPECT_EQ(_script->_deleteNameDialog, nullptr) << "delete does nothing on the new-player row";

    PickRow(2);
    Click(_dialog, FindItem(_dialog, PlayAsDelete));
    Frames(20);
    ASSERT_NE(_script->_deleteNameDialog, nullptr);
    EXPECT_EQ(_script->_deleteNameDialog->GetConfirmation()->GetText(), "Delete player Bee?");
    Key(KeyEsc, 27);
    Frames(40);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant", "Bee"}));

    // Taken after the cancelled deletion and before the confirmed one. The expected result is this
    // set less Bee's two files, so a leftover temporary file would fail the test too.
    std::set<std::string> before = FilesHere();
    Click(_dialog, FindItem(_dialog, PlayAsDelete));
    Frames(20);
    Key(KeyEnter, 13);
    Frames(20);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Ant"}));
    // Bee was the last row, so the selection moves up to Ant. That is why the next click on delete
    // needs no PickRow.
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(_script->GetWelcomeLine(), "Welcome, ");
    before.erase("bee.plr");
    before.erase("bee.plre");
    EXPECT_EQ(FilesHere(), before);
    EXPECT_EQ(ConfigFile("players.cfg").GetKeysInSection("players"), (Names{"Ant"}));

    Frames(20);
    Click(_dialog, FindItem(_dialog, PlayAsDelete));
    Frames(20);
    Key(KeyEnter, 13);
    Frames(40);
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -"}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(_dialog->GetDeleteButton()->IsInactive());
    // Unlike a list that is already empty when the dialog opens.
    EXPECT_EQ(NameEntry(), nullptr) << "an emptied list does not open the name entry by itself";
    EXPECT_FALSE(Exists("ant.plr"));
    EXPECT_TRUE(_script->log.empty());
}

TEST_F(PlayAsDialogTest, AHandEditedListShowsOnlyUsableNamesAndTouchesNoFile)
{
    fs::create_directories("game");
    // Works one folder down, so that the player name ../outside leads to a file that still lies
    // within the test's own folder.
    fs::current_path("game");
    const std::string text = "[info]\nn=5\ncurplayer=Ghost\n[players]\n../outside=1\nComet=2\n";
    WriteFile("players.cfg", text);
    fs::create_directories("cfg");
    for (const char* dir : {"cfg", "images", "fonts"}) {
        // The dialog loads its layouts, images and fonts relative to the working folder, so they
        // are copied along.
        fs::remove_all(dir);
        fs::copy(fs::path("..") / dir, dir, fs::copy_options::recursive);
    }
    WriteFile("../outside.plr", "keep");
    Open();
    EXPECT_EQ(_dialog->GetListEntries(), (Names{"- New player -", "Comet"}));
    EXPECT_EQ(Selected(), 0);
    // The unusable name is left out of the list but stays in the file; opening the dialog rewrites
    // nothing.
    EXPECT_EQ(ReadFile("players.cfg"), text);
    EXPECT_EQ(ReadFile("../outside.plr"), "keep");
    // Script and dialog go while their folder is still the working one. The pointer is cleared so
    // that TearDown does not delete the dialog again, and the folder is then restored for the base
    // class.
    _script.reset();
    delete _dialog;
    _dialog = nullptr;
    fs::current_path("..");
}

} // namespace
