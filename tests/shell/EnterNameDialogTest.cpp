/*
 * Tests the dialog in which a player types a new name: which characters and how many it takes,
 * which names it refuses, and how long a refusal stays on the info line. SetUp loads the shared
 * layout and look, and Open shows a dialog that knows the names already in use. The tests type or
 * set text, confirm with Enter or a click, and compare the info line with the layout's messages. A
 * refusal leaves the listener's log empty and the dialog open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/shell/EnterNameDialog.h"
#include "framework/stage/Cast.h"
#include "tests/shell/PlayerDialogTestSupport.h"
#include "tests/support/DialogItems.h"

using namespace player_support;
using testing_support::FindItem;
using testing_support::WriteFile;

namespace {

constexpr SDLKey KeyEnter = static_cast<SDLKey>(13);
constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

class EnterNameDialogTest : public PlayerDialogTest {
protected:
    void SetUp() override
    {
        PlayerDialogTest::SetUp();
        _layout = std::make_unique<ConfigFileEnterNameDialog>("cfg/dentername.cfg", nullptr, false);
        _look = std::make_unique<DialogAttributes>(nullptr, nullptr, nullptr);
        // The look is given image pointers taken from the layout, so the layout has to be loaded
        // first.
        _look->InitImages(_layout->GetBackground().GetImage(), _layout->_okImage, _layout->_cancelImage, nullptr,
                          nullptr, nullptr);
    }
    void TearDown() override
    {
        PlayerDialogTest::TearDown();
        // Released in the reverse order of SetUp, so the look does not outlive the layout whose
        // images it was given.
        _look.reset();
        _layout.reset();
    }
    EnterNameDialog* Open(const std::vector<std::string>& existing)
    {
        auto* dialog = new EnterNameDialog(_layout.get(), _cast, 2, _look.get(), "", existing, &_listener);
        dialog->Show(0, 0, 200, 180, false, 0);
        Frames(15);
        return dialog;
    }
    std::string Info(EnterNameDialog* dialog) { return dialog->GetInfoLine()->GetText(); }

    std::unique_ptr<ConfigFileEnterNameDialog> _layout;
    std::unique_ptr<DialogAttributes> _look;
};

TEST_F(EnterNameDialogTest, TheLimitStaysBetweenOneAndTwelveAndThePromptStatesIt)
{
    struct Case {
        const char* limitLine;
        int limit;
    };
    // A missing limit counts as 1, 40 is cut to 12, -3 is raised to 1, and 8 is within the range
    // and stays.
    for (const Case& c : {Case{"", 1}, Case{"limit=40\n", 12}, Case{"limit=8\n", 8}, Case{"limit=-3\n", 1}}) {
        WriteFile("cfg/limit.cfg", std::string("[textinput]\n") + c.limitLine +
                                       "[info]\nfont=fonts/arial.ttf\nfontsize=12\n"
                                       "[text]\nenter1=Enter up to\nenter2=letters\n");
        // Declared before the dialog, so it is destroyed after the dialog that was given its
        // address.
        ConfigFileEnterNameDialog layout("cfg/limit.cfg", nullptr, false);
        EXPECT_EQ(layout._limit, c.limit) << c.limitLine;
        EnterNameDialog dialog(&layout, _cast, 2, _look.get(), "", {}, nullptr);
        EXPECT_EQ(dialog.GetPrompt(), "Enter up to " + std::to_string(c.limit) + " letters.");
        ASSERT_NE(dialog.GetInfoLine(), nullptr);
        EXPECT_EQ(dialog.GetInfoLine()->GetText(), dialog.GetPrompt());
    }
}

TEST_F(EnterNameDialogTest, TypedNamesKeepOnlyNameCharactersUpToTheLimitWithoutOuterBlanks)
{
    EnterNameDialog* dialog = Open({});
    Type(" Co/me.t ");
    // Typing drops the slash and the dot but leaves the blanks in the field; GetTextInputString is
    // what trims them.
    EXPECT_EQ(dialog->GetTextInputItem()->GetText(), " Comet ");
    EXPECT_EQ(dialog->GetTextInputString(), "Comet");
    // The field already holds 7 characters, blanks included, so only 5 of these 11 letters fit
    // before it reaches 12.
    Type("abcdefghijk");
    EXPECT_EQ(dialog->GetTextInputItem()->GetText().size(), 12u);
}

TEST_F(EnterNameDialogTest, EmptyAndTakenNamesAreRefusedUntilThePromptReturns)
{
    EnterNameDialog* dialog = Open({"- New player -", "comet"});
    const std::string prompt = dialog->GetPrompt();

    // Blanks alone are trimmed to nothing, so they are refused as an empty name.
    Type("   ");
    Key(KeyEnter, 13);
    Frame();
    EXPECT_EQ(Info(dialog), _layout->_cannotBeEmpty);
    EXPECT_TRUE(_listener.log.empty());
    EXPECT_EQ(_cast->GetDialog(), dialog);
    // Five frames of 400 ms add up to the two seconds after which the prompt comes back.
    Frames(5, 400);
    EXPECT_EQ(Info(dialog), prompt);

    // "COMET" is refused because of the existing "comet", so the comparison ignores case.
    for (const char* taken : {"COMET", "- New player -"}) {
        dialog->GetTextInputItem()->SetText(taken);
        Click(dialog, FindItem(dialog, EnterNameOk));
        EXPECT_EQ(Info(dialog), _layout->_alreadyInUse) << taken;
        EXPECT_TRUE(_listener.log.empty());
    }
    // These frames add 1500 ms, short of two seconds; the three after them bring the sum to 2400
    // ms.
    Frames(5, 300);
    EXPECT_EQ(Info(dialog), _layout->_alreadyInUse) << "a new refusal starts the two seconds again";
    Frames(3, 300);
    EXPECT_EQ(Info(dialog), prompt);

    dialog->GetTextInputItem()->SetText("Nova");
    Key(KeyEnter, 13);
    Frames(15);
    EXPECT_EQ(_listener.log, (std::vector<std::string>{"clicked 1 0", "detached"}));
    delete dialog;
}

TEST_F(EnterNameDialogTest, NamesThatCannotBeFileNamesAreRefusedWithTheLayoutsMessage)
{
    EnterNameDialog* dialog = Open({});
    ASSERT_NE(_layout->_badName, "0");
    for (const std::string& name : {std::string(".."), std::string(".hidden"), std::string("a/b"),
                                    std::string("a\\b"), std::string("a\tb\x01")}) {
        // The text is set directly, because typing would drop a slash or a dot before Enter could
        // judge it.
        dialog->GetTextInputItem()->SetText(name);
        Key(KeyEnter, 13);
        Frame();
        EXPECT_EQ(Info(dialog), _layout->_badName) << name;
        EXPECT_EQ(_cast->GetDialog(), dialog) << name;
    }
    EXPECT_TRUE(_listener.log.empty());
    Key(KeyEsc, 27);
    Frames(15);
    EXPECT_EQ(_listener.log, (std::vector<std::string>{"clicked 2 0", "detached"}));
    delete dialog;
}

} // namespace
