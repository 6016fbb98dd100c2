/*
 * Checks the delete-player confirmation by what a player would notice: the question it shows and
 * how Enter and Esc answer it. Open loads a layout, builds the dialog on it and shows it on the
 * cast; a test then sends a key, runs frames so that a closing dialog can leave, and reads the
 * listener's log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/shell/DeleteNameDialog.h"
#include "framework/stage/Cast.h"
#include "tests/shell/PlayerDialogTestSupport.h"

using namespace player_support;
using testing_support::WriteFile;
using Log = std::vector<std::string>;

namespace {

constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

class DeleteNameDialogTest : public PlayerDialogTest {
protected:
    void TearDown() override
    {
        PlayerDialogTest::TearDown();
        _layout.reset();
    }
    DeleteNameDialog* Open(const std::string& file, const std::string& name)
    {
        // Loading a layout here destroys the one before it, so a dialog built on that one has to
        // be deleted before Open is called again.
        _layout = std::make_unique<ConfigFileDeleteNameDialog>(file, nullptr, false);
        auto* dialog = new DeleteNameDialog(_layout.get(), _cast, 3, &_look, name, &_listener);
        dialog->Show(0, 0, 200, 200, false, 0);
        Frames(15);
        return dialog;
    }

    DialogAttributes _look{nullptr, nullptr, nullptr};
    std::unique_ptr<ConfigFileDeleteNameDialog> _layout;
};

TEST_F(DeleteNameDialogTest, TheConfirmationNamesThePlayerAndEnterAnswersYes)
{
    DeleteNameDialog* dialog = Open("cfg/ddelname.cfg", "Comet");
    ASSERT_NE(dialog->GetConfirmation(), nullptr);
    EXPECT_EQ(dialog->GetConfirmation()->GetText(), "Delete player Comet?");
    EXPECT_EQ(dialog->GetConfirmation()->GetName(), "txt");
    Key(KeyEnter, 13);
    Frames(15);
    // Comparing the whole log also fixes the order, the click on item 1 first and the detach
    // second, and rules out a repeated click.
    EXPECT_EQ(_listener.log, (Log{"clicked 1 0", "detached"}));
    delete dialog;
}

TEST_F(DeleteNameDialogTest, EscAnswersNoAndWithoutANoButtonDoesNothing)
{
    DeleteNameDialog* dialog = Open("cfg/ddelname.cfg", "Comet");
    Key(KeyEsc, 27);
    Frames(15);
    EXPECT_EQ(_listener.log, (Log{"clicked 2 0", "detached"}));
    delete dialog;

    _listener.log.clear();
    // This layout has a yes button but no section for a no button, which leaves Esc nothing to
    // answer with.
    WriteFile("cfg/nono.cfg", "[deletetext]\nstr=Delete player\nfont=fonts/arial.ttf\nfontsize=16\n"
                              "[yesbutton]\nimg=images/dyes.gif\npos=10,10\n");
    dialog = Open("cfg/nono.cfg", "Comet");
    Key(KeyEsc, 27);
    Frames(15);
    EXPECT_TRUE(_listener.log.empty());
    EXPECT_EQ(_cast->GetDialog(), dialog);
    delete dialog;
}

} // namespace
