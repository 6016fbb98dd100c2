#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/board/GameMemberType.h"
#include "tests/board/BoardViewSupport.h"

using namespace board_view_testing;
using Strings = std::vector<std::string>;

namespace {

class BoardCellsTest : public BoardViewTest {
protected:
    // Swaps (2,1) down onto (2,0), which matches along the bottom row in these pictures.
    void SwapIntoTheBottomRow()
    {
        Click(2, 1);
        Click(2, 0);
        Sounds();
        ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0 || InState(OrvanScript::GameStateBeginRefill); },
                             400));
    }

    // The frames an image member shows while it shows the picture, each change once.
    struct FrameLog {
        std::shared_ptr<bool> alive;
        CastMemberImage* member;
        Image* picture;
        std::vector<int> frames;

        void Look()
        {
            if (*alive && BoardViewTest::Shows(member, picture) &&
                (frames.empty() || frames.back() != member->GetFrame())) {
                frames.push_back(member->GetFrame());
            }
        }
    };

    int IndexInCast(CastMember* member)
    {
        std::vector<CastMember*>& members = _cast->GetCastMembers();
        return static_cast<int>(std::find(members.begin(), members.end(), member) - members.begin());
    }
};

TEST_F(BoardCellsTest, TheFilledGemsWaitAboveTheScreenStackedByRow)
{
    Load({"11111", "11111", "11111", "11111", "11112"});
    Fill(SwapPicture, false);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            OrvanSpace* space = _board->GetSpace(c, r);
            Item* item = _board->GetItem(c, r);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(space->GetX(), OriginX + 40 * c);
            EXPECT_EQ(space->GetY(), OriginY - 40 * r);
            EXPECT_EQ(item->GetX(), space->GetX());
            EXPECT_EQ(item->GetY(), -40 * (r + 1));
            EXPECT_EQ(item->GetSpace(), space);
            EXPECT_EQ(space->GetItem(), item);
        }
    }
    EXPECT_TRUE(Shows(_board->GetItem(4, 4), CoverImage(2)));
    EXPECT_EQ(_board->GetItem(4, 4)->_secondImage, CoverImage(2));
    EXPECT_TRUE(Shows(_board->GetItem(3, 4), _config->_itemImages[1]));
}

TEST_F(BoardCellsTest, TheModelsOtherReportsReachTheScriptTheScoreAndTheSounds)
{
    Load(PlainLayout);
    _board->ScoreChanged(12345, 120);
    EXPECT_EQ(_scoreText->GetText(), "12,345");
    _board->ExtraLife(150000, 1);
    EXPECT_EQ(Sounds(), Strings{"AU_EXTRALIFE"});
    _board->CurseBonus();
    EXPECT_EQ(Sounds(), Strings{"AU_CURSE_GOOD"});
    _board->TimerTick();
    EXPECT_TRUE(_script->_sweepRunning);
}

TEST_F(BoardCellsTest, CellsTakeTheirNewPicturesAndShowWhatEachEarned)
{
    Load(PlainLayout, 2, {"", "", "", "", "SGP"});
    EXPECT_TRUE(Shows(_board->GetSpace(0, 0), _config->_silverSpaceImage));
    EXPECT_TRUE(Shows(_board->GetSpace(1, 0), _config->_goldSpaceImage));
    Fill(SwapPicture);
    SwapIntoTheBottomRow();
    // Silver turns gold, gold stays, plain turns silver; each popup shows its cell's total.
    EXPECT_TRUE(Shows(_board->GetSpace(0, 0), _config->_goldSpaceImage));
    EXPECT_TRUE(Shows(_board->GetSpace(1, 0), _config->_goldSpaceImage));
    EXPECT_TRUE(Shows(_board->GetSpace(2, 0), _config->_silverSpaceImage));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(_board->GetSpace(c, 0)->GetPriority(), BoardPriority::SilverOrGoldSpace);
    }
    EXPECT_EQ(Popups(), (Strings{"+1@240,450", "+26@280,450", "+51@200,450"}));
    Settle();
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("gilded"));
}

TEST_F(BoardCellsTest, CoversCrackOrBreakAndTheirGemsStay)
{
    // (0,0) has three layers, (1,0) two; the match takes one from each.
    Load({"32111", "11111", "11111", "11111", "11111"});
    Fill(SwapPicture);
    Item* cracked = _board->GetItem(0, 0);
    Item* broken = _board->GetItem(1, 0);
    EXPECT_TRUE(Shows(cracked, CoverImage(6)));
    EXPECT_TRUE(Shows(broken, CoverImage(6)));
    SwapIntoTheBottomRow();
    EXPECT_EQ(Sounds(), (Strings{"AU_MATCH", "AU_BURIEDMATCHED", "AU_BURIEDMATCHED"}));
    // Covered cells are not paid: only the open cell shows points.
    EXPECT_EQ(Popups(), Strings{"+26@280,450"});

    FrameLog crack{cracked->Alive(), cracked, CoverImage(6), {}};
    FrameLog breaking{broken->Alive(), broken, CoverImage(6), {}};
    bool unmatchedSound = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            crack.Look();
            breaking.Look();
            for (const std::string& name : Sounds()) {
                unmatchedSound = unmatchedSound || name == "AU_BURIEDUNMATCHED";
            }
            return InState(OrvanScript::GameStateBeginRefill);
        },
        800));
    // From the frame they rested on: the crack plays 1 to 3 and back to 1, the break 1 to 3.
    EXPECT_EQ(crack.frames, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(breaking.frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(unmatchedSound);

    Settle();
    EXPECT_EQ(_board->GetItem(0, 0), cracked);
    EXPECT_EQ(_board->GetItem(1, 0), broken);
    EXPECT_EQ(_logic->_cellStates[0][0], -2);
    EXPECT_EQ(_logic->_cellStates[1][0], CellState::Plain);
    EXPECT_TRUE(Shows(cracked, CoverImage(6)));
    EXPECT_EQ(cracked->GetFrame(), 1);
    EXPECT_TRUE(Shows(broken, _config->_itemImages[6]));
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("covers"));
}

// Curse gems wait in the bottom row; the swap lines up three of them over a plain, a silver
// and a gold cell.
const Strings CursePicture = {
    "23412",
    "34123",
    "41234",
    "12C41",
    "CC153",
};

TEST_F(BoardCellsTest, ACurseRunTakesTheCellsBackToPlainWithItsOwnEffects)
{
    Load(PlainLayout, 1, {"", "", "", "", "PSG"});
    Fill(CursePicture);
    Item* onSilver = _board->GetItem(1, 0);
    Item* onGold = _board->GetItem(2, 1);
    Item* onPlain = _board->GetItem(0, 0);
    auto silverAlive = onSilver->Alive();
    SwapIntoTheBottomRow();
    EXPECT_EQ(Sounds(), (Strings{"AU_MATCH", "AU_CURSE_BAD"}));
    EXPECT_EQ(Popups(), (Strings{"-25@200,450", "-50@240,450", "-75@280,450"}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(Shows(_board->GetSpace(c, 0), _config->_normalSpaceImage)) << c;
    }
    Run(20);
    EXPECT_TRUE(Shows(onPlain, _config->_curseMatchImage1));
    EXPECT_TRUE(Shows(onSilver, _config->_curseMatchImage2));
    EXPECT_TRUE(Shows(onGold, _config->_curseMatchImage3));

    FrameLog curse{silverAlive, onSilver, _config->_curseMatchImage2, {}};
    ASSERT_TRUE(RunUntil([&] {
        curse.Look();
        return InState(OrvanScript::GameStateBeginRefill);
    }));
    EXPECT_EQ(curse.frames.size(), 20u);
    Settle();
    EXPECT_FALSE(*silverAlive);
    EXPECT_TRUE(ViewMatchesModel());
}

// The model keeps the cover and the gem of a covered cell that a curse run passes through; the
// screen must too, or the gem above falls into the cell beside the one still there.
TEST_F(BoardCellsTest, ACurseRunOverCoveredCellsLeavesTheirGemsWhereTheModelKeepsThem)
{
    Load({"22111", "11111", "11111", "11111", "11111"});
    Fill(CursePicture);
    Item* covered0 = _board->GetItem(0, 0);
    Item* covered1 = _board->GetItem(1, 0);
    SwapIntoTheBottomRow();
    Settle();
    EXPECT_EQ(_logic->_gems[0][0], OrvanGameLogic::CurseGem);
    EXPECT_EQ(_logic->_cellStates[0][0], -2);
    EXPECT_EQ(_board->GetItem(0, 0), covered0);
    EXPECT_EQ(_board->GetItem(1, 0), covered1);
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("curse-over-covers"));
}

// A cascade of curse gems through covered cells changes no cell and every gem stays, so no gem
// plays anything: the removal must still finish.
TEST_F(BoardCellsTest, ARemovalThatStartsNoEffectFinishesAtOnce)
{
    Load({"11111", "11111", "11111", "11111", "22211"});
    Fill(SwapPicture);
    for (int c = 0; c < 3; ++c) {
        _logic->_gems[c][4] = OrvanGameLogic::CurseGem;
        _logic->_changed[c][4] = 1;
        _board->CreateItem(c, 4, OrvanGameLogic::CurseGem);
        _board->GetItem(c, 4)->Move(_board->GetSpace(c, 4)->GetX(), _board->GetSpace(c, 4)->GetY(), true);
    }
    _board->AllowMoves(false);
    _script->ChangeState(OrvanScript::GameStateMoveSettled);
    Frame(5);
    EXPECT_EQ(Sounds(), Strings{"AU_MATCH2"});
    EXPECT_EQ(_board->EffectsRunning(), 0);
    EXPECT_TRUE(InState(OrvanScript::GameStateBeginRefill));
    Settle();
    EXPECT_TRUE(InState(OrvanScript::GameStatePlay));
    EXPECT_TRUE(_board->MovesAllowed());
    EXPECT_TRUE(ViewMatchesModel());
}

TEST_F(BoardCellsTest, HolesGetAPlainCellNoGemAndNothingFallsThroughThem)
{
    Load({"11111", "11111", "11011", "11111", "11111"});
    Fill({
        "23412",
        "34123",
        "41#34",
        "12641",
        "66153",
    });
    OrvanSpace* hole = _board->GetSpace(2, 2);
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(Shows(hole, _config->_normalSpaceImage));
    EXPECT_EQ(_board->GetItem(2, 2), nullptr);
    Item* above = _board->GetItem(2, 3);
    SwapIntoTheBottomRow();
    Settle();
    // The gem between the hole and the bottom row fell; nothing came in from above the hole.
    EXPECT_EQ(_board->GetItem(2, 1), nullptr);
    EXPECT_EQ(_board->GetItem(2, 3), above);
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("holes"));
}

TEST_F(BoardCellsTest, AColumnRunRefillsFromAboveTheScreenHiddenWhileTheBoardIsHidden)
{
    Load(PlainLayout);
    Fill({
        "23412",
        "34123",
        "16234",
        "62641",
        "61563",
    });
    SetRefill(0, "456");
    Click(0, 2);
    Click(1, 2);
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0; }, 400));
    _board->HideBoard();
    ASSERT_TRUE(RunUntil([&] { return InState(OrvanScript::GameStateBeginRefill); }, 600));
    for (int r = 2; r <= 4; ++r) {
        Item* fresh = _board->GetItem(0, r);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetY(), -40 * (r - 1));
        EXPECT_FALSE(fresh->IsVisible());
    }
    EXPECT_FALSE(_board->GetSpace(0, 0)->IsVisible());
    _board->ShowBoard();
    Settle();
    EXPECT_TRUE(_board->GetItem(0, 4)->IsVisible());
    EXPECT_TRUE(ViewMatchesModel());
}

// Popups 3, the marker 50, gems 70, silver and gold cells 85, plain cells 90: a gem that comes
// in at 71 with a cover's fade still passes in front of every cell, a hole's included.
TEST_F(BoardCellsTest, CellsStandBehindEveryGem)
{
    Load({"11111", "11111", "11011", "11111", "11111"}, 1, {"", "", "", "", "S"});
    Fill({
        "23412",
        "34123",
        "41#34",
        "12641",
        "66153",
    });
    EXPECT_EQ(_marker->GetPriority(), BoardPriority::Marker);
    EXPECT_EQ(_board->GetItem(0, 0)->GetPriority(), BoardPriority::Item);
    EXPECT_EQ(_board->GetSpace(0, 0)->GetPriority(), BoardPriority::SilverOrGoldSpace);
    EXPECT_EQ(_board->GetSpace(2, 2)->GetPriority(), BoardPriority::PlainSpace);
    EXPECT_EQ(_board->GetSpace(4, 4)->GetPriority(), BoardPriority::PlainSpace);

    Item* fading = _board->GetItem(2, 3);
    fading->SetPriority(BoardPriority::ItemFadingIn);
    fading->Move(_board->GetSpace(2, 2)->GetX(), _board->GetSpace(2, 2)->GetY(), true);
    Frame(5);
    EXPECT_LT(IndexInCast(fading), IndexInCast(_board->GetSpace(2, 2)));
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("over-a-hole"));
}

} // namespace
