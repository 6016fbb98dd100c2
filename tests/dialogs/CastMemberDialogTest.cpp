/*
 * Drives CastMemberDialog with mouse, key and clock input and checks its layout, closing order,
 * pop-up handling and items. A test creates a dialog on the shared _cast, adds items, shows it,
 * lets frames pass, sends input and then compares the listener's log with the exact sequence of
 * reports expected. In that log "clicked" carries a button id and then 0 if the dialog closes or 1
 * if it stays up, while "set" starts with the id of the changed item. Input comes after
 * ShowAndSettle or some frames in the tests that expect it to act, because a freshly shown dialog
 * does not take presses yet.
 */
#include <gtest/gtest.h>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/Cast.h"
#include "tests/dialogs/DialogTestSupport.h"

using namespace dialog_support;

namespace {

using Log = std::vector<std::string>;

// Vetoes each attempt to close, so a test can tell a press that was handled and refused from one
// that closed the dialog.
class RefusingDialog : public CastMemberDialog {
public:
    using CastMemberDialog::CastMemberDialog;
    bool ValidateCloseDialog() override { return false; }
};

// Raises a flag in its destructor, which lets a test see the moment of deletion without touching
// the dialog. The flag is written through a pointer, so the bool must outlive the dialog.
class CountedDialog : public CastMemberDialog {
public:
    // The id is fixed at 7, the same as the default of NewDialog.
    CountedDialog(Cast* cast, DialogAttributes* look, DialogListener* listener, bool* destroyed)
        : CastMemberDialog(cast, 7, look, listener), destroyed(destroyed)
    {
    }
    ~CountedDialog() override { *destroyed = true; }
    bool* destroyed;
};

// Adds dialog creation, showing and clicking to the shared fixture, which supplies _cast, _look,
// _listener, _stage and the frame helpers.
class CastMemberDialogTest : public DialogTest {
protected:
    // A null listener falls back to the fixture's _listener, so a dialog made here has a listener
    // in every case. Tests with two dialogs pass separate listeners to keep the logs apart.
    CastMemberDialog* NewDialog(DialogListener* listener = nullptr, int id = 7)
    {
        return new CastMemberDialog(_cast, id, _look.get(), listener ? listener : &_listener);
    }
    // Shown, then past the 350 ms in which the cast drops presses.
    void ShowAndSettle(CastMemberDialog* dialog, int buttons, bool popup = false, int x = 100, int y = 100)
    {
        dialog->Show(buttons, 0, x, y, popup);
        // An ASSERT leaves only this helper, not the test that called it, so the caller carries on
        // after a failure here.
        ASSERT_TRUE(dialog->IsShown());
        Frames(20);
    }
    // Aims 10 pixels right of and below the item's top left corner, so the item has to be larger
    // than that both ways. The position is worked out afresh for each click.
    void ClickItem(CastMemberDialog* dialog, DialogItem* item)
    {
        Click(ScreenX(dialog, item) + 10, ScreenY(dialog, item) + 10);
    }
};

// The default OK and Cancel pair gets the same places as two 80 pixel buttons in the next test.
// Enter is bound to OK and Esc to Cancel.
TEST_F(CastMemberDialogTest, TwoDefaultButtonsSizeTheDialogAndSitOnOneRow)
{
    CastMemberDialog* dialog = NewDialog();
    dialog->Show(ButtonSetOkCancel, 0, -1, -1, false);
    EXPECT_EQ(dialog->GetW(), 181);
    EXPECT_EQ(dialog->GetH(), 57);
    ASSERT_NE(dialog->GetCancelItem(), nullptr);
    ASSERT_NE(dialog->GetOkItem(), nullptr);
    EXPECT_EQ(dialog->GetCancelItem()->GetX(), 86);
    EXPECT_EQ(dialog->GetCancelItem()->GetY(), 17);
    EXPECT_EQ(dialog->GetOkItem()->GetX(), -1);
    EXPECT_EQ(dialog->GetEnterItem(), dialog->GetOkItem());
    EXPECT_EQ(dialog->GetEscItem(), dialog->GetCancelItem());
    EXPECT_EQ(_cast->GetDialog(), dialog);
    // Passing -1 for the position centres the dialog: on a width of 800 this gives (800 - 181) / 2
    // = 309 in whole pixels.
    EXPECT_EQ(dialog->GetX(), (800 - 181) / 2);
}

TEST_F(CastMemberDialogTest, TheAutomaticButtonRowAlwaysFitsInsideTheDialog)
{
    // Buttons are placed from the right edge leftwards, 15 pixels in and 7 apart. For {100, 50,
    // 50} the width is 15 + 100 + 7 + 50 + 7 + 50 + 15 = 244, and the places are 244 - 15 - 100 =
    // 129, 129 - 7 - 50 = 72 and 72 - 7 - 50 = 15. A pair of 80s in 181 pixels gives 86 and then
    // 86 - 7 - 80 = -1.
    struct RowCase {
        std::vector<int> frameWidths;
        int dialogWidth;
        std::vector<int> xs;
    };
    // One and two buttons keep their long-standing places; longer rows keep 15 pixels on both
    // sides, and a wide button later in the row no longer pushes earlier ones out.
    const std::vector<RowCase> cases{
        {{80}, 181, {86}},
        {{80, 80}, 181, {86, -1}},
        {{80, 80, 80}, 284, {189, 102, 15}},
        {{80, 80, 80, 80}, 371, {276, 189, 102, 15}},
        {{50, 100}, 221, {156, 49}},
        {{100, 50, 50}, 244, {129, 72, 15}},
    };
    std::vector<Color> four{Red, Green, Blue, Yellow};
    for (const RowCase& row : cases) {
        SCOPED_TRACE("buttons " + std::to_string(row.frameWidths.size()) + ", first " +
                     std::to_string(row.frameWidths[0]));
        CastMemberDialog* dialog = NewDialog();
        std::vector<DialogItem*> buttons;
        for (size_t i = 0; i < row.frameWidths.size(); ++i) {
            // The width is part of the strip's name, so buttons of different widths do not share
            // an image.
            std::string strip = WriteStrip("button" + std::to_string(row.frameWidths[i]), row.frameWidths[i], 30, four);
            // A place of -1, -1 hands the button to the automatic row, which can only be laid out
            // in Show, once all widths are known.
            buttons.push_back(dialog->AddButton(strip, -1, -1, 10 + static_cast<int>(i), ExitNone));
            ASSERT_NE(buttons.back(), nullptr);
        }
        dialog->Show(ButtonSetNone, 0, 100, 100, false);
        EXPECT_EQ(dialog->GetW(), row.dialogWidth);
        EXPECT_EQ(dialog->GetH(), 57);
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->GetX(), row.xs[i]) << "button " << i;
            EXPECT_EQ(buttons[i]->GetY(), 17) << "button " << i;
            EXPECT_LE(buttons[i]->GetX() + buttons[i]->GetFrameWidth(), dialog->GetW() - 15) << "button " << i;
        }
        // The dialog is still up here, and SafeDelete takes effect at the end of the frame, so the
        // Frame below has to run before the next case shows its own dialog.
        _cast->SafeDelete(dialog);
        Frame();
    }
}

// Setters clamp instead of refusing: a fade of 9000 becomes 5000, a border of 15 becomes 10 and
// one of -3 becomes 0. Null attributes are ignored and those given to the constructor stay.
TEST_F(CastMemberDialogTest, SetUpValuesAreKeptInRange)
{
    CastMemberDialog* dialog = NewDialog();
    dialog->SetFadeInTime(9000);
    EXPECT_EQ(dialog->GetFadeInTime(), 5000);
    dialog->InitBorders(Red, Green, 15);
    EXPECT_EQ(dialog->GetBorderWidth(), 10);
    dialog->InitBorders(Red, Green, -3);
    EXPECT_EQ(dialog->GetBorderWidth(), 0);
    dialog->SetAttributes(nullptr);
    EXPECT_EQ(dialog->GetAttributes(), _look.get());
}

// Without a fade the dialog has already left its slot when the click is reported. That order is
// what lets a listener show the next dialog from its click handler.
TEST_F(CastMemberDialogTest, ClosingWithoutFadeReportsDetachedBeforeTheButton)
{
    CastMemberDialog* dialog = NewDialog();
    ShowAndSettle(dialog, ButtonSetOkCancel);
    ClickItem(dialog, dialog->GetOkItem());
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 1 0"}));
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    EXPECT_FALSE(dialog->IsShown());
    delete dialog;
}

// With a fade the order is reversed: the click is reported at once, but the dialog keeps its slot
// until it has faded. Code that reacts to the click can therefore not assume the slot is free.
TEST_F(CastMemberDialogTest, ClosingWithAFadeReportsTheButtonFirstAndDetachesWhenTheFadeEnds)
{
    CastMemberDialog* dialog = NewDialog();
    dialog->SetFadeOutTime(300);
    ShowAndSettle(dialog, ButtonSetOkCancel);
    ClickItem(dialog, dialog->GetOkItem());
    EXPECT_EQ(_listener.log, (Log{"clicked 1 0"}));
    EXPECT_TRUE(dialog->IsClosing());
    // Ten frames of 20 ms are 200 ms, still inside the 300 ms fade. The next ten bring it to 400
    // ms, past the end.
    Frames(10, 20);
    EXPECT_EQ(_listener.log, (Log{"clicked 1 0"}));
    Frames(10, 20);
    EXPECT_EQ(_listener.log, (Log{"clicked 1 0", "detached"}));
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    delete dialog;
}

// Thirty frames of 20 ms make 600 ms, longer than both the 200 ms fade and the 400 ms glide, so
// both must have reached their end values. The point is an offset from the place given to Show: y
// goes from 50 to 50 + 100 = 150 and x stays at 100.
TEST_F(CastMemberDialogTest, FadeInAndGlideRunOnTheGameClock)
{
    CastMemberDialog* dialog = NewDialog();
    dialog->SetFadeInTime(200);
    dialog->InitMoveToOnShow(Point(0, 100), 400);
    dialog->Show(ButtonSetOk, 0, 100, 50, false);
    EXPECT_EQ(dialog->GetAlpha(), 0);
    Frames(30, 20);
    EXPECT_EQ(dialog->GetAlpha(), 255);
    EXPECT_EQ(dialog->GetY(), 150);
    EXPECT_EQ(dialog->GetX(), 100);
}

// The time-out is 5000 ms, so nothing may be logged at 4.8 s, and the further 400 ms carry it
// over. A time-out reports "timesup" before "detached" and sends no click.
TEST_F(CastMemberDialogTest, ATimeOutClosesAfterItsTimeAndNoneNeverDoes)
{
    CastMemberDialog* timed = NewDialog();
    timed->Show(ButtonSetOk, 5000, 10, 10, false);
    Frames(240, 20); // 4.8 s
    EXPECT_TRUE(_listener.log.empty());
    Frames(20, 20);
    EXPECT_EQ(_listener.log, (Log{"timesup", "detached"}));

    RecordingListener other;
    CastMemberDialog* untimed = NewDialog(&other);
    untimed->Show(ButtonSetOk, 0, 10, 10, false);
    // A time of 0 means no limit, checked here over 400 frames of 25 ms, which is 10 seconds.
    Frames(400, 25);
    EXPECT_TRUE(other.log.empty());
    EXPECT_TRUE(untimed->IsShown());
    delete timed;
}

TEST_F(CastMemberDialogTest, APopUpNeedsAMainDialogAndTakesTheInputOverIt)
{
    RecordingListener mainLog;
    RecordingListener popupLog;
    CastMemberDialog* lone = NewDialog(&popupLog, 8);
    // With no main dialog up, Show as a pop-up does nothing. The object stays usable, and the same
    // one is shown further down once there is a main dialog.
    lone->Show(ButtonSetOk, 0, 10, 10, true);
    EXPECT_FALSE(lone->IsShown());

    CastMemberDialog* main = NewDialog(&mainLog, 1);
    ShowAndSettle(main, ButtonSetOkCancel, false, 100, 100);
    lone->Show(ButtonSetOk, 0, 400, 300, true);
    ASSERT_TRUE(lone->IsShown());
    EXPECT_EQ(_cast->GetDialog(), lone);
    EXPECT_EQ(lone->GetPriority(), -1);
    Frames(20);

    // Keys go only to the current dialog: Esc closes the pop-up, not the main dialog.
    Key(SDLK_ESCAPE, 27);
    // With ButtonSetOk the single button also serves Esc, so the report carries id 1 and not the 2
    // of a Cancel button.
    EXPECT_EQ(popupLog.log, (Log{"detached", "clicked 1 0"}));
    EXPECT_TRUE(mainLog.log.empty());
    EXPECT_EQ(_cast->GetDialog(), main);
    Frames(20);
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(mainLog.log, (Log{"detached", "clicked 1 0"}));
    delete lone;
    delete main;
}

// The main dialog under a pop-up closes itself (here on its time-out): it leaves its own slot
// and the pop-up stays up and keeps the input.
TEST_F(CastMemberDialogTest, ADialogThatIsNotCurrentDetachesOnlyItself)
{
    RecordingListener mainLog;
    RecordingListener popupLog;
    CastMemberDialog* main = NewDialog(&mainLog, 1);
    ShowAndSettle(main, ButtonSetOk);
    CastMemberDialog* popup = NewDialog(&popupLog, 2);
    popup->Show(ButtonSetOk, 0, 400, 300, true);
    Frames(20);

    // DetachDialog is called directly, so "detached" is the only report, with neither a click nor
    // a time-out before it.
    main->DetachDialog();
    EXPECT_EQ(mainLog.log, (Log{"detached"}));
    EXPECT_TRUE(popupLog.log.empty());
    EXPECT_EQ(_cast->GetPopupDialog(), popup);
    EXPECT_EQ(_cast->GetMainDialog(), nullptr);
    EXPECT_TRUE(popup->IsShown());

    Frames(20);
    ClickItem(popup, popup->GetEscItem());
    EXPECT_EQ(popupLog.log, (Log{"detached", "clicked 1 0"}));
    // Both slots are empty now, the main one since the detach above and the pop-up one since this
    // click.
    EXPECT_FALSE(_cast->ModalDialogUp());

    // A dialog that never got a slot touches nobody's.
    CastMemberDialog* other = NewDialog(&mainLog, 3);
    ShowAndSettle(other, ButtonSetOk);
    CastMemberDialog* stray = NewDialog(&popupLog, 4);
    // This dialog was never shown, so detaching it must leave the slot of the one that is up.
    stray->DetachDialog();
    EXPECT_EQ(_cast->GetDialog(), other);
    delete main;
    delete popup;
    delete stray;
}

// Deleting a dialog that is still shown has to empty its slot at once, since the cast would
// otherwise keep a pointer to freed memory. Once the pop-up is gone the main dialog is current
// again.
TEST_F(CastMemberDialogTest, ADeletedDialogLeavesNoSlotBehind)
{
    CastMemberDialog* main = NewDialog(nullptr, 1);
    ShowAndSettle(main, ButtonSetOk);
    CastMemberDialog* popup = NewDialog(nullptr, 2);
    popup->Show(ButtonSetOk, 0, 400, 300, true);
    Frames(20);
    delete popup;
    EXPECT_EQ(_cast->GetPopupDialog(), nullptr);
    EXPECT_EQ(_cast->GetDialog(), main);
    delete main;
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    EXPECT_FALSE(_cast->ModalDialogUp());
    // The click lands just inside the place where the main dialog stood and the key would have
    // gone to it. Both must find no dialog.
    Click(150, 150);
    Key(SDLK_RETURN, 13);
    Frames(3);
}

// SafeDelete called from a click report must let the running handler finish with a live dialog and
// destroy it in that frame. It is run with and without a fade, because the report comes at a
// different point of the closing in each.
TEST_F(CastMemberDialogTest, ADialogDeletedFromItsOwnCallbackGoesAtTheEndOfTheFrame)
{
    for (bool fade : {false, true}) {
        bool destroyed = false;
        RecordingListener log;
        CountedDialog* dialog = new CountedDialog(_cast, _look.get(), &log, &destroyed);
        if (fade) {
            dialog->SetFadeOutTime(100);
        }
        bool deferred = false;
        log.onClick = [&] {
            _cast->SafeDelete(dialog);
            // Read straight after SafeDelete returns, so it is true only if the object still
            // exists inside its own callback.
            deferred = !destroyed;
        };
        ShowAndSettle(dialog, ButtonSetOkCancel);
        // The press and release go straight to the stage, so that the single Frame below is the
        // one in which the deletion has to happen. With a fade set, that same frame must be
        // enough.
        _stage->MouseDown(ScreenX(dialog, dialog->GetOkItem()) + 10, ScreenY(dialog, dialog->GetOkItem()) + 10, 1);
        _stage->MouseUp(ScreenX(dialog, dialog->GetOkItem()) + 10, ScreenY(dialog, dialog->GetOkItem()) + 10, 1);
        Frame();
        EXPECT_TRUE(deferred) << "fade " << fade;
        EXPECT_TRUE(destroyed) << "fade " << fade;
        EXPECT_EQ(_cast->GetDialog(), nullptr);
        Frames(10);
    }
}

// A listener may delete the dialog from any report it gets, an immediate one included; the
// toolkit then touches neither the dialog nor its items again (the sanitizers watch this).
TEST_F(CastMemberDialogTest, ADialogDeletedFromAnImmediateReportIsNotTouchedAgain)
{
    // The first three ways reach the listener through a mouse click, the last two through a direct
    // call on the dialog, which is then deleted while that call is still running.
    enum Way { ClickCheckBox, ClickRadio, PickLine, UpdateRadio, UpdateCheck };
    struct Case {
        Way way;
        std::string report;
    };
    const Case cases[] = {
        {ClickCheckBox, "set 20 0 1"}, {ClickRadio, "set 30 2 1"}, {PickLine, "set 12 0 0"},
        {UpdateRadio, "set 30 2 1"},   {UpdateCheck, "set 20 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        bool destroyed = false;
        RecordingListener log;
        CountedDialog* dialog = new CountedDialog(_cast, _look.get(), &log, &destroyed);
        // The true after the initial state asks for a report as soon as the box changes. With
        // false, as in the test of report order below, the change is only reported when OK closes
        // the dialog.
        DialogItem* check = dialog->AddCheckBox("Sound", 10, 10, 20, false, true, nullptr);
        dialog->AddRadioButton("Easy", 10, 40, 30, 1, true, true);
        DialogItem* radio = dialog->AddRadioButton("Hard", 10, 70, 30, 2, false, true);
        DialogItem* list = dialog->AddListBox({"One", "Two"}, 1, 10, 100, 150, 60, 12, _font.get(), Red, Blue, Yellow);
        ASSERT_TRUE(check && radio && list);
        ShowAndSettle(dialog, ButtonSetOk);
        // This is a plain delete in the middle of the dialog's own call, not SafeDelete. It also
        // relies on one "set" report per case, as a second would delete the dialog twice.
        log.onSet = [&] { delete dialog; };
        switch (c.way) {
        case ClickCheckBox: ClickItem(dialog, check); break;
        case ClickRadio: ClickItem(dialog, radio); break;
        // Two pixels down is on the first visible line, while the second one was selected at the
        // start, so the click changes the selection.
        case PickLine: Click(ScreenX(dialog, list) + 20, ScreenY(dialog, list) + 2); break;
        case UpdateRadio: dialog->UpdateRadioButton(30, 2, true); break;
        case UpdateCheck: dialog->UpdateCheckbox(20, true); break;
        }
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(log.log.back(), c.report);
        EXPECT_EQ(_cast->GetDialog(), nullptr);
        Frames(3);
    }
}

// One key press is acted on by one dialog, however long the listener of the dialog it closed
// runs; the next press is a new key, even in the same millisecond.
TEST_F(CastMemberDialogTest, AKeyThatClosesADialogIsNotTakenByTheNextOne)
{
    RecordingListener mainLog;
    RecordingListener popupLog;
    CastMemberDialog* main = NewDialog(&mainLog, 1);
    ShowAndSettle(main, ButtonSetOkCancel);
    CastMemberDialog* popup = NewDialog(&popupLog, 2);
    popup->Show(ButtonSetOk, 0, 400, 300, true);
    Frames(20);
    // The clock moves on by 2 ms while the press is still being handled, so comparing times alone
    // could not tell that the main dialog is seeing the same press.
    popupLog.onClick = [&] { _ticks->Advance(2); };
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(popupLog.log, (Log{"detached", "clicked 1 0"}));
    EXPECT_TRUE(mainLog.log.empty());
    EXPECT_EQ(_cast->GetDialog(), main);
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(mainLog.log, (Log{"detached", "clicked 1 0"}));

    // A listener that opens the next dialog as the first one closes.
    RecordingListener firstLog;
    RecordingListener nextLog;
    CastMemberDialog* first = NewDialog(&firstLog, 3);
    CastMemberDialog* next = NewDialog(&nextLog, 4);
    ShowAndSettle(first, ButtonSetOk);
    // Opening the next dialog here works because the first one has no fade and is detached before
    // its click is reported. The Esc that closed the first is still being handled and must not
    // close the new one as well.
    firstLog.onClick = [&] {
        next->Show(ButtonSetOk, 0, 100, 100, false);
        _ticks->Advance(2);
    };
    Key(SDLK_ESCAPE, 27);
    EXPECT_EQ(firstLog.log, (Log{"detached", "clicked 1 0"}));
    EXPECT_TRUE(next->IsShown());
    EXPECT_TRUE(nextLog.log.empty());
    EXPECT_EQ(_cast->GetDialog(), next);
    delete popup;
    delete main;
    delete first;
    delete next;
}

// The keys obey the rule of the mouse: a button shown inactive, or not shown, does nothing.
TEST_F(CastMemberDialogTest, EnterAndEscLeaveAnInactiveOrHiddenButtonAlone)
{
    enum Hold { Inactive, Hidden };
    for (Hold hold : {Inactive, Hidden}) {
        for (bool enter : {true, false}) {
            SCOPED_TRACE(std::string(hold == Inactive ? "inactive " : "hidden ") + (enter ? "Enter" : "Esc"));
            RecordingListener log;
            CastMemberDialog* dialog = NewDialog(&log);
            ShowAndSettle(dialog, ButtonSetOkCancel);
            DialogItem* button = enter ? dialog->GetEnterItem() : dialog->GetEscItem();
            if (hold == Inactive) {
                button->SetInactive(true);
            } else {
                button->SetVisible(false);
            }
            // The direct call returns false to say that nothing was done. The Key below repeats
            // the check on the way through the stage.
            EXPECT_FALSE(enter ? dialog->EnterKeyPressed() : dialog->EscKeyPressed());
            Key(enter ? SDLK_RETURN : SDLK_ESCAPE, enter ? 13 : 27);
            Frames(2);
            EXPECT_TRUE(dialog->IsShown());
            EXPECT_TRUE(log.log.empty());
            // Both holds are lifted, whichever was set, and the same key then closes the dialog.
            // That shows the hold was the only thing stopping it.
            button->SetInactive(false);
            button->SetVisible(true);
            Key(enter ? SDLK_RETURN : SDLK_ESCAPE, enter ? 13 : 27);
            EXPECT_EQ(log.log, (Log{"detached", enter ? "clicked 1 0" : "clicked 2 0"}));
            delete dialog;
        }
    }
}

TEST_F(CastMemberDialogTest, RemovingItemsForgetsTheKeysAndFocusThatNamedThem)
{
    CastMemberDialog* dialog = NewDialog();
    DialogItem* input = dialog->AddTextInput("ab", 10, 10, 100, 24, 5, _font.get(), Red, Blue, 10, true);
    ShowAndSettle(dialog, ButtonSetOkCancel);
    // Going by the checks, this takes the OK item away and leaves one button. Enter loses its
    // target with it, so Return must do nothing instead of using a pointer to the removed item.
    dialog->ChangeToOKButton();
    EXPECT_EQ(dialog->GetOkItem(), nullptr);
    EXPECT_EQ(dialog->GetEnterItem(), nullptr);
    Key(SDLK_RETURN, 13);
    EXPECT_TRUE(_listener.log.empty());
    EXPECT_EQ(dialog->GetButtons().size(), 1u);

    dialog->RemoveElementFromItems(input);
    EXPECT_EQ(dialog->GetTextInputItem(), nullptr);
    // The text input had the typing focus, so a key sent after its removal must not reach it.
    Key(SDLK_a, 'a');
    Frames(2);

    // Clear drops the remaining button too, and with it the target of Esc.
    dialog->Clear();
    EXPECT_EQ(dialog->GetEscItem(), nullptr);
    EXPECT_EQ(dialog->GetCancelItem(), nullptr);
    Key(SDLK_ESCAPE, 27);
    Frames(2);
    EXPECT_TRUE(_listener.log.empty());
}

// A refused key is silent and returns false, whereas a refused click is still reported, with 1 as
// its second number because the dialog stays open.
TEST_F(CastMemberDialogTest, ARefusedCloseKeepsTheDialogOpenForClicksAndKeys)
{
    RefusingDialog* dialog = new RefusingDialog(_cast, 7, _look.get(), &_listener);
    ShowAndSettle(dialog, ButtonSetOk);
    EXPECT_FALSE(dialog->EscKeyPressed());
    EXPECT_FALSE(dialog->EnterKeyPressed());
    Key(SDLK_ESCAPE, 27);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(_listener.log.empty());
    // With ButtonSetOk the only button is reached through GetCancelItem, yet it reports id 1.
    ClickItem(dialog, dialog->GetCancelItem());
    EXPECT_EQ(_listener.log, (Log{"clicked 1 1"}));
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(CastMemberDialogTest, AClickOutsideNudgesAModalDialogAndAnOutsideDisposerClosesLikeEsc)
{
    CastMemberDialog* dialog = NewDialog();
    ShowAndSettle(dialog, ButtonSetOk);
    Click(700, 550);
    Frames(3, 20);
    // The nudge is a brief dip in alpha: after 60 ms it lies between 191 and 254, and 300 ms later
    // it is back at 255. The dialog stays open and reports nothing.
    EXPECT_LT(dialog->GetAlpha(), 255);
    EXPECT_GE(dialog->GetAlpha(), 191);
    Frames(15, 20);
    EXPECT_EQ(dialog->GetAlpha(), 255);
    EXPECT_TRUE(dialog->IsShown());

    dialog->DisposeOnMouseDownOutside();
    Click(700, 550);
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 1 0"}));
    delete dialog;
}

// The check box and radio buttons are added without immediate reports, so their changes wait for
// OK, while the clickable text reports at once and leaves the dialog open. On OK the held values
// come in the order the items were added, including the radio button that was switched off,
// followed by "detached" and the click.
TEST_F(CastMemberDialogTest, ButtonsCheckBoxesRadiosAndClickableTextsReportInOrder)
{
    CastMemberDialog* dialog = NewDialog();
    DialogItem* check = dialog->AddCheckBox("Sound", 10, 10, 20, false, false, nullptr);
    DialogItem* radioA = dialog->AddRadioButton("Easy", 10, 40, 30, 1, true, false);
    DialogItem* radioB = dialog->AddRadioButton("Hard", 10, 70, 30, 2, false, false);
    DialogItem* link = dialog->AddClickableText("More", 10, 100, Yellow, _font.get(), 40);
    ASSERT_TRUE(check && radioA && radioB && link);
    ShowAndSettle(dialog, ButtonSetOkCancel);

    ClickItem(dialog, check);
    ClickItem(dialog, radioB);
    Click(ScreenX(dialog, link) + 7, ScreenY(dialog, link) + 5);
    EXPECT_EQ(_listener.log, (Log{"clicked 40 1"}));
    EXPECT_TRUE(check->IsChecked());
    EXPECT_TRUE(radioB->IsChecked());
    EXPECT_FALSE(radioA->IsChecked());

    // Pressing OK and leaving it before the release does nothing.
    DialogItem* ok = dialog->GetOkItem();
    _stage->MouseDown(ScreenX(dialog, ok) + 10, ScreenY(dialog, ok) + 10, 1);
    _stage->MouseDrag(600, 500);
    Frame();
    // For a button IsChecked tells whether it is drawn pressed. It drops when the pointer leaves
    // and returns when it comes back, and only a release over the button counts as a click.
    EXPECT_FALSE(ok->IsChecked());
    _stage->MouseDrag(ScreenX(dialog, ok) + 12, ScreenY(dialog, ok) + 10);
    Frame();
    EXPECT_TRUE(ok->IsChecked());
    _stage->MouseDrag(600, 500);
    _stage->MouseUp(600, 500, 1);
    Frame();
    EXPECT_TRUE(dialog->IsShown());

    ClickItem(dialog, ok);
    EXPECT_EQ(_listener.log, (Log{"clicked 40 1", "set 20 0 1", "set 30 1 0", "set 30 2 1", "detached",
                                  "clicked 1 0"}));
    delete dialog;
}

TEST_F(CastMemberDialogTest, CancelPutsCheckBoxesBackAndUpdateCheckboxClearsTheSavedState)
{
    CastMemberDialog* dialog = NewDialog();
    DialogItem* check = dialog->AddCheckBox("Sound", 10, 10, 20, true, false, nullptr);
    dialog->UpdateCheckbox(20, false);
    EXPECT_FALSE(check->IsChecked());
    EXPECT_FALSE(check->IsSaved());
    dialog->UpdateCheckbox(20, true);
    EXPECT_TRUE(check->IsChecked());
    // The saved state is set by hand, so the rest does not depend on what UpdateCheckbox(20, true)
    // leaves in it. The click then unticks the box, and Cancel must tick it again without sending
    // a "set" report.
    check->SetSaved(true);
    ShowAndSettle(dialog, ButtonSetOkCancel);
    ClickItem(dialog, check);
    EXPECT_FALSE(check->IsChecked());
    ClickItem(dialog, dialog->GetCancelItem());
    EXPECT_TRUE(check->IsChecked());
    EXPECT_EQ(_listener.log, (Log{"detached", "clicked 2 0"}));
    delete dialog;
}

TEST_F(CastMemberDialogTest, TypingTakesPrintableCharactersOnly)
{
    struct Case {
        bool alphaNumericOnly;
        std::vector<std::pair<SDLKey, unsigned short>> keys;
        std::string expected;
    };
    // What is typed comes from the character and not the key, so SDLK_a with 'b' gives "b", and
    // control codes such as 9 and 127 are dropped. Backspace on empty text is harmless. In the
    // third case Left removes the x, which is why only "y" remains. The last case stops at the
    // limit of five characters.
    const Case cases[] = {
        {true, {{SDLK_a, 'a'}, {SDLK_z, 'Z'}, {SDLK_5, '5'}, {SDLK_SPACE, ' '}, {SDLK_MINUS, '_'}, {SDLK_1, '!'}},
         "aZ5 _"},
        {false, {{SDLK_1, '!'}, {SDLK_TAB, 9}, {SDLK_DELETE, 127}, {SDLK_F1, 1}, {SDLK_a, 'b'}}, "!b"},
        {true, {{SDLK_BACKSPACE, 8}, {SDLK_BACKSPACE, 8}, {SDLK_x, 'x'}, {SDLK_LEFT, 0}, {SDLK_y, 'y'}}, "y"},
        {true, {{SDLK_a, 'a'}, {SDLK_b, 'b'}, {SDLK_c, 'c'}, {SDLK_d, 'd'}, {SDLK_e, 'e'}, {SDLK_f, 'f'}}, "abcde"},
    };
    for (const Case& c : cases) {
        RecordingListener log;
        CastMemberDialog* dialog = NewDialog(&log);
        DialogItem* input =
            dialog->AddTextInput("", 10, 10, 200, 24, 5, _font.get(), Red, Blue, 5, c.alphaNumericOnly);
        ShowAndSettle(dialog, ButtonSetOkCancel);
        for (auto [key, ch] : c.keys) {
            _stage->KeyDown(key, ch == '!' || ch == 'Z' ? KMOD_LSHIFT : KMOD_NONE, ch);
        }
        EXPECT_EQ(input->GetText(), c.expected);
        EXPECT_TRUE(log.log.empty());
        // Enter and Esc are never text: they close through their buttons.
        Key(c.alphaNumericOnly ? SDLK_RETURN : SDLK_ESCAPE, c.alphaNumericOnly ? 13 : 27);
        EXPECT_EQ(input->GetText(), c.expected);
        EXPECT_EQ(log.log, (Log{"detached", c.alphaNumericOnly ? "clicked 1 0" : "clicked 2 0"}));
        delete dialog;
    }
}

// The track is 110 pixels long and the knob 10, which leaves 100 pixels of travel, one for each
// step of the value. The pointer holds the knob by its middle, so x0 + 5 gives 0, x0 + 55 gives
// 50, and x0 + 500 is held at 100. The release adds no report.
TEST_F(CastMemberDialogTest, DraggingASliderReportsEachNewValue)
{
    std::string left = WriteStrip("left", 110, 10, {Red});
    std::string right = WriteStrip("right", 110, 10, {Green});
    std::string knob = WriteStrip("knob", 10, 10, {Blue});
    CastMemberDialog* dialog = NewDialog();
    DialogItem* slider = dialog->AddSlider(left, right, knob, 50, true, 10, 10, 9);
    ASSERT_NE(slider, nullptr);
    ShowAndSettle(dialog, ButtonSetOk);
    int x0 = ScreenX(dialog, slider);
    int y = ScreenY(dialog, slider) + 5;
    _stage->MouseDown(x0 + 5, y, 1);
    _stage->MouseDrag(x0 + 55, y);
    _stage->MouseDrag(x0 + 500, y);
    _stage->MouseUp(x0 + 500, y, 1);
    Frame();
    EXPECT_EQ(_listener.log, (Log{"set 9 0 0", "set 9 50 0", "set 9 100 0"}));
    EXPECT_TRUE(dialog->IsShown());
}

// The knob is 30 pixels on a track of 10, so the travel is 10 - 30 = -20. Without a positive
// travel there is nothing to divide by, and the value must come out as 0, although the slider
// started at 40.
TEST_F(CastMemberDialogTest, AKnobAsLongAsItsTrackNeverDivides)
{
    std::string track = WriteStrip("track", 10, 10, {Red});
    std::string knob = WriteStrip("wide", 30, 10, {Blue});
    CastMemberDialog* dialog = NewDialog();
    DialogItem* slider = dialog->AddSlider(track, track, knob, 40, true, 10, 10, 9);
    ShowAndSettle(dialog, ButtonSetOk);
    EXPECT_EQ(slider->SetSlider(ScreenX(dialog, slider) + 8, 0), 0);
    Frames(2);
}

TEST_F(CastMemberDialogTest, AListBoxClampsItsScrollAndSelectionAndReportsPickedLines)
{
    std::vector<std::string> entries;
    for (int i = 0; i < 10; ++i) {
        entries.push_back("Entry " + std::to_string(i));
    }
    CastMemberDialog* dialog = NewDialog();
    // The box height is taken from the font's own line height, so exactly four lines fit whatever
    // the font measures.
    int lineH = _font->TextDim("W").h;
    DialogItem* list =
        dialog->AddListBox(entries, 25, 10, 10, 150, lineH * 4, 12, _font.get(), Red, Blue, Yellow);
    ASSERT_NE(list, nullptr);
    // A selection out of range falls back to the first entry, not to the nearest: 25 here and 40
    // below both give 0. The scroll is clamped instead, with 10 entries less 4 visible lines
    // giving a maximum of 6.
    EXPECT_EQ(list->GetListBoxIndex(), 0);
    EXPECT_EQ(list->GetListBoxNumLines(), 4);
    EXPECT_FALSE(dialog->UpArrowEnabled());
    EXPECT_TRUE(dialog->DownArrowEnabled());
    list->SetListBoxScrollPos(8);
    EXPECT_EQ(list->GetListBoxScrollPos(), 6);
    // The scroll was set on the item itself, so the dialog is told to work out its arrows again
    // before they are read.
    dialog->CheckArrows();
    EXPECT_FALSE(dialog->DownArrowEnabled());
    EXPECT_TRUE(dialog->UpArrowEnabled());
    list->SetListBoxScrollPos(-3);
    EXPECT_EQ(list->GetListBoxScrollPos(), 0);
    list->SetListBoxIndex(40);
    EXPECT_EQ(list->GetListBoxIndex(), 0);

    ShowAndSettle(dialog, ButtonSetOk);
    Click(ScreenX(dialog, list) + 20, ScreenY(dialog, list) + lineH * 2 + 2);
    EXPECT_EQ(list->GetListBoxSelectedText(), "Entry 2");
    list->SetListBoxScrollPos(6);
    // The entry picked is the scroll plus the visible row: 6 + 3 = 9.
    Click(ScreenX(dialog, list) + 20, ScreenY(dialog, list) + lineH * 3 + 2);
    EXPECT_EQ(list->GetListBoxSelectedText(), "Entry 9");
    // The two reports are identical although the lines differ, so a listener has to ask the list
    // box which entry was picked.
    EXPECT_EQ(_listener.log, (Log{"set 12 0 0", "set 12 0 0"}));

    // A shorter list brings the scroll and the selection back within it.
    list->SetListBoxEntries({"One", "Two"});
    EXPECT_EQ(list->GetListBoxScrollPos(), 0);
    EXPECT_EQ(list->GetListBoxIndex(), 0);
    // Row 3 is still inside the box but beyond the two entries left, so the click must neither
    // select nor report anything.
    Click(ScreenX(dialog, list) + 20, ScreenY(dialog, list) + lineH * 3 + 2);
    EXPECT_EQ(_listener.log.size(), 2u);
}

// A font that could not be loaded gives no usable line height, so the box holds 0 lines. A click
// inside it must be ignored, even though the list has entries, instead of being turned into a row.
TEST_F(CastMemberDialogTest, AListBoxWhoseFontGivesNoLinesTakesNoClicks)
{
    Font missing("no-such-font.ttf", 16);
    CastMemberDialog* dialog = NewDialog();
    DialogItem* list = dialog->AddListBox({"a", "b"}, 0, 10, 10, 100, 60, 12, &missing, Red, Blue, Yellow);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListBoxNumLines(), 0);
    ShowAndSettle(dialog, ButtonSetOk);
    Click(ScreenX(dialog, list) + 20, ScreenY(dialog, list) + 20);
    EXPECT_TRUE(_listener.log.empty());
}

} // namespace
