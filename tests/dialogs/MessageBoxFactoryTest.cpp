/*
 * Shows message boxes through a MessageBoxFactory on the cast of DialogTest and checks their look,
 * place and fade, what becomes of dialogs already up, and who deletes a box. The tests call
 * ShowBox, run frames where time matters, then compare the cast, the listener's log and the
 * factory's last box. Lifetime is followed through a box's alive flag, which is fetched while the
 * box exists and read once it may be gone. Boxes refer to the two looks by plain pointer, so the
 * looks have to outlive them.
 */
#include <gtest/gtest.h>

#include "framework/dialogs/CastMemberMessageBox.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MessageBoxFactory.h"
#include "framework/stage/Cast.h"
#include "tests/dialogs/DialogTestSupport.h"

using namespace dialog_support;

namespace {

using Log = std::vector<std::string>;

// The factory's two looks differ in their OK button, so a box shows which one it took.
class MessageBoxFactoryTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below need its font, cast and first look.
        DialogTest::SetUp();
        _yesNoLook = std::make_unique<DialogAttributes>(_font.get(), _font.get(), nullptr);
        // Frames 60 wide here, against 80 in _look, give the first test a number that tells the
        // looks apart.
        _yesNoLook->InitImages("", WriteStrip("yes", 60, 30, {Green, Red, Blue, Yellow}), "cancel.bmp", "radio.bmp",
                               "check.bmp", "icon.bmp");
        // _look serves boxes with OK alone and _yesNoLook those with OK and Cancel, so swapping
        // them fails the first test. The point comes back as the box's shadow position.
        _factory = std::make_unique<MessageBoxFactory>(_cast, _look.get(), _yesNoLook.get(), Point(4, 5), 200);
    }
    void TearDown() override
    {
        _factory.reset();
        DialogTest::TearDown();
        // A box left open still points at this look, so it is freed only after the factory and the
        // base are done.
        _yesNoLook.reset();
    }
    CastMemberMessageBox* ShowBox(int id, int buttons, DialogListener* listener = nullptr)
    {
        // The empty text still takes up an item, so "third" lands at index 4, after the icon,
        // "Title", "first" and the blank.
        _factory->Show(id, listener ? listener : &_listener, buttons, 2, "Title", "first", "", "third");
        return _factory->GetLastBox();
    }
    void PressOk(CastMemberDialog* dialog)
    {
        DialogItem* ok = dialog->GetEnterItem();
        // Ten pixels in from the corner lies inside the button, whose frame is 60 or 80 wide.
        Click(ScreenX(dialog, ok) + 10, ScreenY(dialog, ok) + 10);
    }

    std::unique_ptr<DialogAttributes> _yesNoLook;
    std::unique_ptr<MessageBoxFactory> _factory;
};

TEST_F(MessageBoxFactoryTest, ABoxFadesInCentredWithTheLookOfItsButtonSet)
{
    CastMemberMessageBox* box = ShowBox(104, ButtonSetOkCancel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(_cast->GetDialog(), box);
    EXPECT_EQ(box->GetID(), 104);
    EXPECT_EQ(box->GetAttributes(), _yesNoLook.get());
    EXPECT_EQ(box->GetOkItem()->GetFrameWidth(), 60);
    EXPECT_EQ(box->GetShadowPos().x, 4);
    EXPECT_EQ(box->GetShadowPos().y, 5);
    EXPECT_EQ(box->GetX(), (800 - box->GetW()) / 2);
    EXPECT_EQ(box->GetY(), (600 - box->GetH()) / 2);
    // One icon, four texts and two buttons make 7.
    ASSERT_EQ(box->GetItems().size(), 7u);
    EXPECT_EQ(box->GetItems()[0]->GetKind(), ItemIcon);
    EXPECT_EQ(box->GetItems()[1]->GetText(), "Title");
    EXPECT_EQ(box->GetItems()[4]->GetText(), "third");
    // No frame has run since Show, so the fade is still at its start; 15 frames have to complete
    // it.
    EXPECT_EQ(box->GetAlpha(), 0);
    Frames(15);
    EXPECT_EQ(box->GetAlpha(), 255);

    // This replaces the box above, so its pointer must not be used from here on.
    CastMemberMessageBox* single = ShowBox(105, ButtonSetOk);
    EXPECT_EQ(single->GetAttributes(), _look.get());
    EXPECT_EQ(single->GetEnterItem()->GetFrameWidth(), 80);
}

TEST_F(MessageBoxFactoryTest, ShowTakesEveryDialogOffAtOnceWithoutItsFade)
{
    RecordingListener mainListener;
    RecordingListener popupListener;
    auto* main = new CastMemberDialog(_cast, 1, _look.get(), &mainListener);
    main->SetFadeOutTime(300);
    main->Show(ButtonSetOk, 0, 50, 50, false);
    auto* popup = new CastMemberDialog(_cast, 2, _look.get(), &popupListener);
    popup->SetFadeOutTime(300);
    popup->Show(ButtonSetOk, 0, 60, 60, true);
    ASSERT_EQ(_cast->GetDialog(), popup);
    Frames(5);

    // No frame runs between this call and the checks, so a dialog that waited for its 300 fade
    // would still be in the cast.
    CastMemberMessageBox* box = ShowBox(100, ButtonSetOkCancel);
    EXPECT_FALSE(main->IsShown());
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(_cast->Contains(main));
    EXPECT_FALSE(_cast->Contains(popup));
    EXPECT_EQ(mainListener.log, (Log{"detached"}));
    EXPECT_EQ(popupListener.log, (Log{"detached"}));
    EXPECT_EQ(_cast->GetMainDialog(), box);
    EXPECT_EQ(_cast->GetPopupDialog(), nullptr);
    EXPECT_TRUE(box->IsShown());
    // The cast let go of both without deleting them, so the test frees them, while their listeners
    // still exist.
    delete main;
    delete popup;
}

TEST_F(MessageBoxFactoryTest, TheNextShowDeletesTheBoxBefore)
{
    CastMemberMessageBox* first = ShowBox(100, ButtonSetOkCancel);
    auto firstAlive = first->GetAliveFlag();
    CastMemberMessageBox* second = ShowBox(101, ButtonSetOkCancel);
    Frame();
    EXPECT_FALSE(*firstAlive);
    EXPECT_EQ(_cast->GetDialog(), second);
    EXPECT_EQ(_factory->GetLastBox(), second);
}

// The usual way to ask a second question: the answer to the first shows the next box, while the
// first is still unwinding its own report.
TEST_F(MessageBoxFactoryTest, ABoxShownFromTheAnswerOfTheBoxBeforeReplacesIt)
{
    CastMemberMessageBox* first = ShowBox(100, ButtonSetOkCancel);
    auto firstAlive = first->GetAliveFlag();
    Frames(20);
    _listener.onClick = [this] {
        _listener.onClick = nullptr;
        ShowBox(101, ButtonSetOk);
    };
    PressOk(first);
    Frame();
    EXPECT_FALSE(*firstAlive);
    CastMemberMessageBox* second = _factory->GetLastBox();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetID(), 101);
    EXPECT_EQ(_cast->GetDialog(), second);
    // Both entries come from the first box; the second is shown but not yet answered.
    EXPECT_EQ(_listener.log, (Log{"clicked 1 0", "detached"}));
}

// Whatever the factory does not delete itself, the cast deletes when the box leaves it; a box
// the cast already deleted is left alone.
TEST_F(MessageBoxFactoryTest, TheFactoryNeverDeletesABoxTheCastHoldsAndLosesNone)
{
    {
        SCOPED_TRACE("closed before the factory goes");
        CastMemberMessageBox* box = ShowBox(100, ButtonSetOkCancel);
        auto alive = box->GetAliveFlag();
        Frames(20);
        Key(SDLK_RETURN, 13);
        Frames(20);
        // If the box were still in the cast here, this would be the case of the next block
        // instead.
        ASSERT_FALSE(_cast->Contains(box));
        _factory.reset();
        Frame();
        EXPECT_FALSE(*alive);
    }
    {
        SCOPED_TRACE("still open when the factory goes");
        _factory = std::make_unique<MessageBoxFactory>(_cast, _look.get(), _yesNoLook.get(), Point(4, 5), 200);
        CastMemberMessageBox* box = ShowBox(100, ButtonSetOkCancel);
        auto alive = box->GetAliveFlag();
        Frames(20);
        _factory.reset();
        Frame();
        ASSERT_TRUE(*alive);
        EXPECT_EQ(_cast->GetDialog(), box);
        Key(SDLK_ESCAPE, 27);
        Frames(20);
        EXPECT_FALSE(*alive);
        EXPECT_EQ(_cast->GetDialog(), nullptr);
    }
    {
        SCOPED_TRACE("deleted by the cast first");
        _factory = std::make_unique<MessageBoxFactory>(_cast, _look.get(), _yesNoLook.get(), Point(4, 5), 200);
        ShowBox(100, ButtonSetOkCancel);
        _cast->DestroyCastMembers();
        // The factory has to forget the deleted box, otherwise the next ShowBox would delete it a
        // second time.
        EXPECT_EQ(_factory->GetLastBox(), nullptr);
        CastMemberMessageBox* next = ShowBox(101, ButtonSetOk);
        EXPECT_EQ(_cast->GetDialog(), next);
        _cast->DestroyCastMembers();
        _factory.reset();
    }
}

} // namespace
