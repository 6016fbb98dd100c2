/*
 * Takes boards apart in awkward orders and checks what the view, the cast and the model still hold
 * afterwards. One test removes the members before the board, another deletes the board while a
 * match effect runs, and two more play without the script's marker and score text or report cells
 * the board lacks. Each test calls Load and then Fill before it acts, because Load leaves the
 * board without gems and with moves switched off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/GameMemberType.h"
#include "tests/board/BoardViewSupport.h"

using namespace board_view_testing;

namespace {

class BoardLifetimeTest : public BoardViewTest {
protected:
    // What the game script does when it takes a board down: every cell and gem leaves the cast,
    // which deletes them at the end of the frame.
    void RemoveBoardMembers()
    {
        // The list is copied, so a member leaving the cast inside the loop cannot disturb the
        // iteration.
        const std::vector<CastMember*> members = _cast->GetCastMembers();
        for (CastMember* member : members) {
            const int type = member->GetClassMemberType();
            if (type == GameMemberTypeItem || type == GameMemberTypeSpace) {
                member->SetCast(nullptr);
            }
        }
    }

    void DeleteBoard()
    {
        _script->DeleteBoard();
        // Settle asks _board for running effects unless it is null, so the pointer is cleared
        // together with the board.
        _board = nullptr;
    }
};

TEST_F(BoardLifetimeTest, ABoardDeletedAfterItsMembersWentTouchesNoneOfThem)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    Click(2, 1);
    ASSERT_NE(_marker->GetAttached(), nullptr);
    RemoveBoardMembers();
    Frame(10);
    EXPECT_EQ(CountMembers(GameMemberTypeItem) + CountMembers(GameMemberTypeSpace), 0);
    DeleteBoard();
    EXPECT_EQ(_marker->GetAttached(), nullptr);
    EXPECT_EQ(_cast->GetInputCatcher(), nullptr);
    EXPECT_EQ(_logic->_listener, nullptr);
    Frame(10);
}

TEST_F(BoardLifetimeTest, GemsInTheMiddleOfTheirEffectGoWithTheBoard)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    Item* leaving = _board->GetItem(0, 0);
    // The flag is shared, so it can still be read after the gem is gone.
    std::shared_ptr<bool> alive = leaving->Alive();
    Click(2, 1);
    Click(2, 0);
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0; }, 400));
    DeleteBoard();
    Run(500);
    EXPECT_FALSE(*alive);
    EXPECT_EQ(CountMembers(GameMemberTypeItem) + CountMembers(GameMemberTypeSpace), 0);
}

TEST_F(BoardLifetimeTest, WithoutMarkerOrScoreTextTheBoardStillPlaysSafely)
{
    _script->_marker = nullptr;
    _script->_scoreText = nullptr;
    Load(PlainLayout);
    Fill(SwapPicture);
    // The selection lives in the marker: without one a press selects nothing.
    Click(2, 1);
    Click(2, 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(_board->MovesAllowed());
    _board->ScoreChanged(10, 10);
    _board->HideMarker();
    _board->HideBoard();
    _board->ShowBoard();
    _board->TimesUp(3);
    _board->TimesUp(3);
    EXPECT_TRUE(_board->_closed);
    EXPECT_TRUE(ViewMatchesModel());
}

TEST_F(BoardLifetimeTest, NotificationsForCellsOffTheBoardAreLoggedAndChangeNothing)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    // PlainLayout has columns 0 to 4 and rows 0 to 4, so column 9, column -1 and row 7 lie outside
    // it; the last CreateItem names a real cell but a kind that is no gem.
    _board->CellSilvered(9, 0, 1, 25);
    _board->CellCursed(-1, 2, 10, -25, 1);
    EXPECT_EQ(_board->CreateItem(0, 7, 1), nullptr);
    EXPECT_EQ(_board->CreateItem(0, 0, 42), nullptr);
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: CellSilvered for cell 9,0, which the board does not show"));
    EXPECT_TRUE(testing_support::DebugLogContains("ERROR: gem kind 42 at cell 0,0 is not a gem"));
    EXPECT_TRUE(ViewMatchesModel());
}

} // namespace
