/*
 * Checks the state a cast member keeps: visibility, priority, alpha, dirty flag and the rectangles
 * worked out from position, size and drop shadow. Passing a cast to the constructor is enough to
 * join it, and the tests delete only the member built without one. Values are set by direct calls
 * and read back, while the paint checks run Update or a whole stage frame on a box that counts its
 * ticks and paints.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/runtime/Application.h"
#include "framework/stage/Cast.h"
#include "tests/stage/MemberTestSupport.h"
#include "tests/support/StageTestSupport.h"

using namespace stage_support;

namespace {

using CastMemberTest = CastStageTest;

TEST_F(CastMemberTest, AMemberJoiningACastIsVisibleEvenWhenEmpty)
{
    CastMember* empty = new CastMember(_cast, 10, 10, 3);
    EXPECT_TRUE(empty->IsVisible());
    EXPECT_TRUE(_cast->Contains(empty));
    EXPECT_EQ(empty->GetAnimationManager(), _stage.get());
    CastMember* loose = new CastMember();
    EXPECT_FALSE(loose->IsVisible());
    loose->Show();
    EXPECT_FALSE(loose->IsVisible());
    delete loose;
}

TEST_F(CastMemberTest, PriorityNeverFallsBelowOneThroughSetPriority)
{
    CastMember* member = new CastMember(_cast, 0, 0, 7);
    for (int wanted : {0, -5}) {
        member->SetPriority(wanted);
        EXPECT_EQ(member->GetPriority(), 1);
    }
    // Two clamped calls in a row leave 1 as the previous priority too, and the step up to 4 still
    // reports 1 as the value before it.
    EXPECT_EQ(member->GetPrevPri(), 1);
    member->SetPriority(4);
    EXPECT_EQ(member->GetPrevPri(), 1);
    CastMember* dragged = new CastMember(_cast, 0, 0, 0);
    EXPECT_EQ(dragged->GetPriority(), 0) << "the constructor takes reserved priorities as they are";
}

TEST_F(CastMemberTest, TheTotalScreenRectangleTakesInTheDropShadow)
{
    CastMember* member = new CastMember(_cast, 100, 50, 3);
    member->SetDimensions(20, 10);
    member->SetDropShadow(-4, 3, Color(0, 0, 0), 128);
    // The member spans x 100 to 120 and y 50 to 60, its shadow x 96 to 116 and y 53 to 63, so the
    // union starts at 96, 50 and measures 24 by 13.
    EXPECT_EQ(member->GetTotalScreenRect(), Rectangle(96, 50, 24, 13));
    EXPECT_EQ(member->GetShadowRect(), Rectangle(96, 53, 20, 10));
    EXPECT_EQ(member->GetFromRect(), Rectangle(0, 0, 20, 10));
    member->ResetDirty();
    EXPECT_EQ(member->GetDirtyRect(), Rectangle(0, 0, 0, 0));
    member->Repaint();
    EXPECT_EQ(member->GetDirtyRect(), Rectangle(96, 50, 24, 13));
    Application::AllowDropShadows(false);
    EXPECT_EQ(member->GetTotalScreenRect(), Rectangle(96, 50, 24, 13)) << "the offset counts even when not shown";
    Application::AllowDropShadows(true);
}

TEST_F(CastMemberTest, HiddenMembersKeepTheirDirtyFlagAndPaintNothing)
{
    BoxMember* box = new BoxMember(_cast, 0, 0, 10, 10, 2, Color(1, 1, 1));
    box->Hide();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(box->IsDirty());
    box->Update(_stage.get());
    EXPECT_EQ(box->paints, 0);
    EXPECT_FALSE(box->IsDirty());
    // On a member already hidden, neither Repaint nor a second Hide raises the flag again; Show
    // does.
    box->Repaint();
    box->Hide();
    EXPECT_FALSE(box->IsDirty());
    box->Show();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(box->IsDirty());
}

TEST_F(CastMemberTest, AlphaIsKeptWithinRange)
{
    CastMember* member = new CastMember(_cast, 0, 0, 2);
    member->SetAlpha(100);
    // A negative alpha is ignored, so 100 stays, while 300 is cut to 255.
    member->SetAlpha(-1);
    EXPECT_EQ(member->GetAlpha(), 100);
    member->SetAlpha(300);
    EXPECT_EQ(member->GetAlpha(), 255);
}

// A kind derived from a member joins the cast through the base constructor, and the cast then
// treats it as what it is.
TEST_F(CastMemberTest, ADerivedMemberIsTickedAndPaintedAsItself)
{
    BoxMember* box = new BoxMember(_cast, 30, 30, 10, 10, 2, Color(200, 100, 0));
    box->type = 123;
    _stage->DoIt();
    ASSERT_EQ(_cast->Size(), 1);
    EXPECT_EQ(_cast->GetCastMembers()[0]->GetClassMemberType(), 123);
    EXPECT_EQ(box->ticks, 1);
    EXPECT_EQ(box->paints, 1);
}

} // namespace
