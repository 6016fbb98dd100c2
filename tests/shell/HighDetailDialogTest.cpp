/*
 * Tests a dialog that shows a body of text above a single done button. SetUp copies the shipped
 * layout and its images into the test's own directories, and EditBodyText may change that copy
 * before Make reads it. Make only constructs the layout and dialog, which is enough for checking
 * items and colours; Show and the frames after it are needed just where the dialog has to close.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"
#include "framework/shell/HighDetailDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/Cast.h"
#include "tests/shell/PlayerDialogTestSupport.h"

namespace fs = std::filesystem;
using namespace player_support;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Log = std::vector<std::string>;

namespace {

constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

class HighDetailDialogTest : public PlayerDialogTest {
protected:
    void SetUp() override
    {
        PlayerDialogTest::SetUp();
        // copy_file does not create directories, so the relative cfg and images directories have
        // to exist by this point.
        const fs::path data(ORVANDEL_DATA_DIR);
        fs::copy_file(data / "cfg" / "dhighdetail.cfg", "cfg/dhighdetail.cfg", fs::copy_options::overwrite_existing);
        for (const char* image : {"dhighdetail.gif", "bdone.gif"}) {
            fs::copy_file(data / "images" / image, fs::path("images") / image, fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override
    {
        // The dialog goes first because it was built on the layout and on the cast of the base
        // fixture.
        _dialog.reset();
        _layout.reset();
        PlayerDialogTest::TearDown();
    }
    // The shipped layout with one line of "bodytext" replaced, or dropped for an empty value.
    void EditBodyText(const std::string& key, const std::string& value)
    {
        std::string text = ReadFile("cfg/dhighdetail.cfg");
        // The search starts at the section heading, so the same key in an earlier section is not
        // hit. The leading newline makes the key match only at the start of a line. A missing
        // section gives npos as the start, which finds nothing and fails the assertion below.
        const size_t at = text.find("\n" + key + "=", text.find("[bodytext]"));
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = text.find('\n', at + 1);
        // The count takes in the line's own newline: with at = 10 and end = 25, the 15 characters
        // 11 to 25 are replaced. An empty value therefore removes the line without leaving a blank
        // one.
        text.replace(at + 1, end - at, value.empty() ? "" : key + "=" + value + "\n");
        WriteFile("cfg/dhighdetail.cfg", text);
    }
    HighDetailDialog* Make()
    {
        // The old dialog has to go before the next line destroys the layout it was built on.
        _dialog.reset();
        _layout = std::make_unique<ConfigFileHighDetailDialog>("cfg/dhighdetail.cfg", nullptr, false);
        _dialog = std::make_unique<HighDetailDialog>(_layout.get(), _cast, DialogIdHighDetail, &_look, &_listener);
        return _dialog.get();
    }
    void Show()
    {
        Point at = _layout->GetBackground().GetPosition();
        _dialog->Show(0, 0, at.x, at.y, false, 0);
        Frames(20);
    }

    DialogAttributes _look{nullptr, nullptr, nullptr};
    std::unique_ptr<ConfigFileHighDetailDialog> _layout;
    std::unique_ptr<HighDetailDialog> _dialog;
};

TEST_F(HighDetailDialogTest, ShowsTheLayoutsTextOverItsDoneButtonAndGivesItsLookTheShadowColour)
{
    // The edit comes before Make, because the layout file is read when the layout is constructed.
    EditBodyText("shadowcol", "10,20,30");
    HighDetailDialog* dialog = Make();
    DialogItem* body = dialog->GetBodyText();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetKind(), ItemTextBox);
    EXPECT_EQ(body->GetText(), _layout->_bodyText);
    EXPECT_GT(body->GetTextBoxLineCount(), 1) << "the text wraps in its box";
    EXPECT_EQ(body->GetFont(), _layout->_bodyFont);
    EXPECT_EQ(Point(body->GetX(), body->GetY()), _layout->_bodyPos);
    DialogItem* done = dialog->GetDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetID(), HighDetailDone);
    EXPECT_EQ(done->GetImage(), _layout->_doneImage);
    EXPECT_EQ(dialog->GetEscItem(), done);
    EXPECT_EQ(dialog->GetEnterItem(), done);
    // Constructing the dialog writes the layout's shadow colour into the look it was passed; the
    // three values become an opaque colour.
    EXPECT_EQ(_look._borderColor1, Color(10, 20, 30, 255));
}

TEST_F(HighDetailDialogTest, ALayoutWithoutTextShowsZero)
{
    EditBodyText("str", "");
    HighDetailDialog* dialog = Make();
    ASSERT_NE(dialog->GetBodyText(), nullptr);
    EXPECT_EQ(dialog->GetBodyText()->GetText(), "0");
}

TEST_F(HighDetailDialogTest, EscClosesItLikeTheDoneButton)
{
    // Both ways report item 1, the done button. The last number tells them apart: 0 for the key
    // and 1 for the mouse click.
    struct Case {
        const char* name;
        bool esc;
        const char* clicked;
    } cases[] = {{"Esc", true, "clicked 1 0"}, {"done", false, "clicked 1 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _listener.log.clear();
        // The first case ends with its dialog closed, so each case builds and shows a new one.
        Make();
        Show();
        ASSERT_EQ(_cast->GetDialog(), _dialog.get());
        if (c.esc) {
            Key(KeyEsc, 27);
        } else {
            Click(_dialog.get(), _dialog->GetDoneButton(), 10, 10);
        }
        Frames(20);
        EXPECT_FALSE(_dialog->IsShown());
        EXPECT_EQ(_cast->GetDialog(), nullptr);
        EXPECT_EQ(_listener.log, (Log{c.clicked, "detached"}));
        // The cast's pause after a dialog leaves.
        Frames(20);
    }
}

} // namespace
