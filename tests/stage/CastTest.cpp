/*
 * Checks how a Cast keeps its members: their order, how they leave by removal or deletion, the
 * dialog slots and the dirty rectangles. The tests change the cast between frames or from inside a
 * member's tick, and _stage->DoIt() runs the frame that settles what was put off. Removal takes a
 * member out of the list at once but tells it only when the frame ends, so several tests compare
 * the state before and after DoIt(). A member taken out of its cast without deletion is left to
 * the test, which deletes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/stage/Cast.h"
#include "framework/stage/StageListeners.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace stage_support;

namespace {

// A member that says when it is destroyed.
class WatchedMember : public BoxMember {
public:
    // The destructor writes through this pointer, so the bool has to outlive the member.
    WatchedMember(Cast* cast, int priority, bool* destroyed)
        : BoxMember(cast, 10, 10, 20, 20, priority, Color(9, 9, 9)), _destroyed(destroyed)
    {
    }
    ~WatchedMember() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

// Both callbacks write to one list, so a comparison checks the order across attaching and
// detaching as well as the slot.
class AttachRecorder : public DialogAttachListener {
public:
    void DialogAttached(StageDialog*, int id, bool popup) override
    {
        lines.push_back("attached " + std::to_string(id) + (popup ? " popup" : ""));
    }
    void DialogDetached(StageDialog*, int id, bool popup) override
    {
        lines.push_back("detached " + std::to_string(id) + (popup ? " popup" : ""));
    }
    std::vector<std::string> lines;
};

class CastTest : public CastStageTest {
protected:
    // Packs each member into one number in list order: priority 5 with ID 1 gives 51. The digits
    // stay apart only while IDs are below 10.
    std::vector<int> Priorities()
    {
        std::vector<int> out;
        for (CastMember* m : _cast->GetCastMembers()) {
            out.push_back(m->GetPriority() * 10 + m->GetID());
        }
        return out;
    }

    // Built with the fixture, before SetUp makes the stage, so the stage runs on this clock from
    // its start.
    testing_support::FakeTicks _ticks{5000};
};

TEST_F(CastTest, MembersAreKeptInPriorityOrderWithTheNewestInFrontOfItsEquals)
{
    int id = 0;
    for (int priority : {5, 3, 5, 1}) {
        (new BoxMember(_cast, 0, 0, 5, 5, priority, Color(1, 1, 1)))->SetID(++id);
    }
    // IDs follow the order of creation. Of the two members with priority 5 the later one, ID 3,
    // stands first: 53, then 51.
    EXPECT_EQ(Priorities(), (std::vector<int>{14, 32, 53, 51}));

    // Index 3 is ID 1. Its wish for priority 0 ends at 1, and being resorted makes it the newest
    // there, so it goes ahead of ID 4: 11, then 14.
    CastMember* first = _cast->GetCastMembers()[3];
    first->SetPriority(0);
    EXPECT_EQ(first->GetPriority(), 1);
    EXPECT_EQ(first->GetPrevPri(), 5);
    EXPECT_EQ(Priorities(), (std::vector<int>{11, 14, 32, 53}));
}

TEST_F(CastTest, ACursorMemberBecomesTheCursorAndNoMember)
{
    // Made without a cast, because the type has to be set before SetCast, where it decides between
    // cursor and ordinary member.
    BoxMember* cursor = new BoxMember(nullptr, 0, 0, 8, 8, -99, Color(255, 255, 255));
    cursor->type = MemberTypeCursor;
    cursor->SetCast(_cast);
    EXPECT_EQ(_cast->GetCursor(), cursor);
    EXPECT_EQ(_cast->Size(), 0);
    EXPECT_FALSE(_cast->Contains(cursor));
    // The cast must drop its pointer here, or the frame below would work with a deleted cursor.
    delete cursor;
    EXPECT_EQ(_cast->GetCursor(), nullptr);
    _stage->DoIt();
}

TEST_F(CastTest, RemovedMembersAreToldAtTheEndOfTheFrameAndResortedOnesNever)
{
    BoxMember* removed = new BoxMember(_cast, 100, 100, 20, 20, 2, Color(1, 2, 3));
    BoxMember* resorted = new BoxMember(_cast, 200, 100, 20, 20, 2, Color(1, 2, 3));
    // This frame gets the first painting out of the way, so that sent then holds only what the
    // changes below repaint.
    _stage->DoIt();
    _stage->sent.clear();

    removed->SetCast(nullptr);
    // A new priority moves the member within the list, and that must not pass for a removal.
    resorted->SetPriority(4);
    EXPECT_FALSE(_cast->Contains(removed));
    EXPECT_EQ(removed->removedTold, 0);
    _stage->DoIt();
    EXPECT_EQ(removed->removedTold, 1);
    EXPECT_EQ(resorted->removedTold, 0);
    // Its area is painted over.
    ASSERT_FALSE(_stage->sent.empty());
    EXPECT_TRUE(Rectangle::Intersects(_stage->sent[0], Rectangle(100, 100, 20, 20)));
    delete removed;
}

TEST_F(CastTest, SafeDeleteWaitsForTheEndOfTheFrameOnlyForItsOwnMembers)
{
    bool inCastGone = false;
    bool outsideGone = false;
    WatchedMember* inCast = new WatchedMember(_cast, 3, &inCastGone);
    WatchedMember* outside = new WatchedMember(nullptr, 3, &outsideGone);
    // A member of the cast may be in use by the running frame, so its deletion waits; one that is
    // outside the cast goes at once.
    _cast->SafeDelete(inCast);
    _cast->SafeDelete(outside);
    EXPECT_FALSE(inCastGone);
    EXPECT_TRUE(outsideGone);
    _stage->DoIt();
    EXPECT_TRUE(inCastGone);
}

// Members that leave while the cast walks them are not visited again, whoever removes or
// deletes them; nothing is called through a pointer to a deleted member.
TEST_F(CastTest, MembersLeavingDuringTheTickAreNotVisitedAgain)
{
    bool frontGone = false;
    WatchedMember* front = new WatchedMember(_cast, 1, &frontGone);
    BoxMember* middle = new BoxMember(_cast, 0, 0, 10, 10, 2, Color(1, 1, 1));
    BoxMember* removedByBack = new BoxMember(_cast, 0, 0, 10, 10, 3, Color(1, 1, 1));
    BoxMember* back = new BoxMember(_cast, 0, 0, 10, 10, 9, Color(1, 1, 1));
    // The walk goes from the back to the front.
    back->onAnimate = [&](BoxMember*) {
        // Front has priority 1 and removedByBack 3, so the walk has reached neither when back, at
        // 9, takes them away.
        delete front;
        removedByBack->SetCast(nullptr);
    };
    // Here the member deletes itself inside its own tick, so the walk must not touch it after the
    // callback returns.
    middle->onAnimate = [](BoxMember* self) { delete self; };
    _stage->DoIt();
    EXPECT_TRUE(frontGone);
    EXPECT_EQ(removedByBack->ticks, 0);
    EXPECT_EQ(removedByBack->removedTold, 1);
    EXPECT_EQ(_cast->Size(), 1);
    EXPECT_EQ(back->ticks, 1);
    // The callback would delete front a second time in the next frame.
    back->onAnimate = nullptr;
    delete removedByBack;
    _stage->DoIt();
}

TEST_F(CastTest, AMemberRemovedAndDeletedInTheSameFrameIsNotToldLater)
{
    BoxMember* member = new BoxMember(_cast, 0, 0, 10, 10, 2, Color(1, 1, 1));
    member->SetCast(nullptr);
    delete member;
    // Nothing is asserted: the frame itself is the check, since telling the member now would call
    // into a deleted object.
    _stage->DoIt();

    // A member that went to another cast: the first cast no longer knows it.
    Cast other(_stage.get());
    BoxMember* moved = new BoxMember(_cast, 0, 0, 10, 10, 2, Color(1, 1, 1));
    moved->SetCast(&other);
    EXPECT_FALSE(_cast->Contains(moved));
    EXPECT_TRUE(other.Contains(moved));
    _stage->DoIt();
}

TEST_F(CastTest, AMemberRemovedWithoutDeletionMayOutliveItsCast)
{
    BoxMember* survivor = nullptr;
    {
        Cast scene(_stage.get());
        survivor = new BoxMember(&scene, 0, 0, 10, 10, 2, Color(1, 1, 1));
        new BoxMember(&scene, 0, 0, 10, 10, 2, Color(1, 1, 1));
        // The false keeps the member alive. No frame runs before scene is destroyed, yet the
        // member must have been told by then and must no longer point to the cast.
        scene.Remove(survivor, false);
    }
    EXPECT_EQ(survivor->removedTold, 1);
    EXPECT_EQ(survivor->GetCast(), nullptr);
    delete survivor;
}

TEST_F(CastTest, DialogSlotsFollowTheirRules)
{
    AttachRecorder listener;
    _cast->SetDialogAttachListener(&listener);
    TestDialog* main = new TestDialog(_cast, 100, 100, false);
    main->SetID(1);
    TestDialog* second = new TestDialog(_cast, 200, 100, false);
    second->SetID(2);
    TestDialog* popup = new TestDialog(_cast, 300, 100, false);
    popup->SetID(3);

    // A refused attach leaves no line with the listener, as the list compared further down shows.
    EXPECT_FALSE(_cast->AttachDialog(popup, false, true)) << "no pop-up without a main dialog";
    EXPECT_TRUE(_cast->AttachDialog(main, false, false));
    EXPECT_EQ(_cast->GetDialogAttachTicks(), 5000u);
    EXPECT_TRUE(_cast->ModalDialogUp());
    EXPECT_FALSE(_cast->AttachDialog(second, false, false)) << "the main dialog is modal";
    // The refused attempt also sets the attach time back to 0, although main stays in its slot.
    EXPECT_EQ(_cast->GetDialogAttachTicks(), 0u);
    EXPECT_TRUE(_cast->AttachDialog(popup, false, true));
    EXPECT_EQ(main->membersDirty, 1);
    EXPECT_EQ(_cast->GetDialog(), popup);
    EXPECT_FALSE(_cast->AttachDialog(second, true, false)) << "nothing attaches over a pop-up";

    // Detaching takes the pop-up first and announces the main dialog again.
    EXPECT_TRUE(_cast->AttachDialog(nullptr, false, false));
    // A null dialog means detach. The result says whether a dialog is still up afterwards: true
    // while main remains, false once main itself goes.
    EXPECT_EQ(popup->detached, 1);
    EXPECT_EQ(_cast->GetDialog(), main);
    EXPECT_FALSE(_cast->AttachDialog(nullptr, false, false));
    EXPECT_EQ(main->detached, 1);
    EXPECT_FALSE(_cast->AttachDialog(nullptr, false, false)) << "nothing left to detach";
    EXPECT_EQ(listener.lines, (std::vector<std::string>{"attached 1", "attached 3 popup", "detached 3 popup",
                                                          "attached 1", "detached 1"}));

    // A modeless main dialog is replaced without being told.
    second->modeless = true;
    TestDialog* third = new TestDialog(_cast, 0, 0, false);
    second->SetCast(_cast);
    EXPECT_TRUE(_cast->AttachDialog(second, true, false));
    EXPECT_FALSE(_cast->ModalDialogUp());
    EXPECT_TRUE(_cast->AttachDialog(third, false, false));
    EXPECT_EQ(second->detached, 0);
    EXPECT_EQ(_cast->GetMainDialog(), third);

    // A dialog deleted while in its slot leaves the slot empty.
    delete third;
    EXPECT_EQ(_cast->GetMainDialog(), nullptr);
    // The listener is a local of this test and the stage lives until TearDown, so the cast has to
    // let go of it.
    _cast->SetDialogAttachListener(nullptr);
    _stage->DoIt();
    delete main;
    delete popup;
}

TEST_F(CastTest, ForceDialogsDisposeDetachesEveryDialogMember)
{
    // Only a gets a slot; b is merely a member. Both must be detached, and the plain box must
    // stay, which leaves a size of 1.
    TestDialog* a = new TestDialog(_cast, 0, 0, false);
    TestDialog* b = new TestDialog(_cast, 0, 0, true);
    new BoxMember(_cast, 0, 0, 10, 10, 2, Color(1, 1, 1));
    ASSERT_TRUE(_cast->AttachDialog(a, false, false));
    EXPECT_TRUE(_cast->ForceDialogsDispose());
    EXPECT_EQ(a->detached, 1);
    EXPECT_EQ(b->detached, 1);
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    EXPECT_EQ(_cast->Size(), 1);
    EXPECT_FALSE(_cast->ForceDialogsDispose());
    _stage->DoIt();
    delete a;
    delete b;
}

TEST_F(CastTest, DirtyRectanglesLiveTwoAgeingsAndOnlyOnScreen)
{
    // The left edge at 900 lies beyond the 800 pixels of the screen. A refused rectangle stays
    // with the caller, hence the delete; an accepted one is the cast's to free.
    Rectangle* off = new Rectangle(900, 10, 10, 10);
    EXPECT_FALSE(_cast->AddDirtyRect(off));
    delete off;
    EXPECT_FALSE(_cast->AddDirtyRect(nullptr));
    ASSERT_TRUE(_cast->AddDirtyRect(new Rectangle(10, 10, 10, 10)));
    // With false the call ages the rectangles: the first leaves a new one in place, the second
    // drops it. With true they go at once, whatever their age.
    _cast->ClearDirtyRects(false);
    EXPECT_EQ(_cast->GetDirtyRects().size(), 1u);
    _cast->ClearDirtyRects(false);
    EXPECT_TRUE(_cast->GetDirtyRects().empty());
    ASSERT_TRUE(_cast->AddDirtyRect(new Rectangle(10, 10, 10, 10)));
    _cast->ClearDirtyRects(true);
    EXPECT_TRUE(_cast->GetDirtyRects().empty());
}

TEST_F(CastTest, RemoveAllRemovesEveryMemberAsAnOrdinaryRemoval)
{
    BoxMember* a = new BoxMember(_cast, 0, 0, 10, 10, 2, Color(1, 1, 1));
    BoxMember* b = new BoxMember(_cast, 50, 0, 10, 10, 3, Color(1, 1, 1));
    // The members are not deleted, only taken out, so they are still there to be told when the
    // frame ends.
    _cast->RemoveAll();
    EXPECT_EQ(_cast->Size(), 0);
    _stage->DoIt();
    EXPECT_EQ(a->removedTold, 1);
    EXPECT_EQ(b->removedTold, 1);
    delete a;
    delete b;
}

} // namespace
