#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board/GameMemberType.h"
#include "tests/board/BoardViewSupport.h"
#include "tests/support/CasePrinting.h"

using namespace board_view_testing;
using Strings = std::vector<std::string>;

namespace {

using BoardViewFlowTest = BoardViewTest;

TEST_F(BoardViewFlowTest, AClickedMoveSwapsRemovesRefillsAndCascadesWithTheModelAfterEveryStep)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    // The second removal of the move: three 5s come in along the top row and match again.
    for (int c = 0; c < 3; ++c) {
        SetRefill(c, c == 1 ? "57" : "56");
    }
    ASSERT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("filled"));

    // Select: the marker jumps onto the cell and blinks.
    Click(2, 1);
    EXPECT_EQ(_marker->GetAttached(), _board->GetSpace(2, 1));
    EXPECT_EQ(_marker->GetX(), OriginX + 80);
    EXPECT_EQ(_marker->GetY(), OriginY - 40);
    EXPECT_TRUE(_marker->IsVisible());
    EXPECT_EQ(Sounds(), Strings{"AU_GEMCLICK"});
    Run(110);
    EXPECT_EQ(_marker->GetFrame(), 1);

    // Click the neighbour: both gems glide to each other's place in 220 ms.
    Item* upper = _board->GetItem(2, 1);
    Item* lower = _board->GetItem(2, 0);
    std::vector<std::shared_ptr<bool>> leaving;
    std::vector<Item*> leavers = {_board->GetItem(0, 0), _board->GetItem(1, 0), upper};
    for (Item* item : leavers) {
        leaving.push_back(item->Alive());
    }
    Click(2, 0);
    EXPECT_EQ(Sounds(), Strings{"AU_GEMCLICK"});
    EXPECT_FALSE(_board->MovesAllowed());
    EXPECT_EQ(_marker->GetX(), Marker::OffScreen);
    EXPECT_TRUE(upper->IsMoving());
    EXPECT_TRUE(lower->IsMoving());
    Run(110);
    EXPECT_NEAR(upper->GetY(), OriginY - 20, 3);
    EXPECT_NEAR(lower->GetY(), OriginY - 20, 3);
    EXPECT_TRUE(ViewMatchesModel(false));

    // The end of the glide swaps in the model: a match, the removal effects begin.
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0; }, 400));
    EXPECT_EQ(Sounds(), Strings{"AU_MATCH"});
    EXPECT_TRUE(_script->_moveInProgress);
    EXPECT_EQ(_marker->GetAttached(), nullptr);
    EXPECT_EQ(_board->GetItem(2, 1), lower);
    EXPECT_EQ(_board->GetItem(2, 0), nullptr);
    EXPECT_EQ(_scoreText->GetText(), "78");
    EXPECT_EQ(Popups(), (Strings{"+26@200,450", "+26@240,450", "+26@280,450"}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(Shows(_board->GetSpace(c, 0), _config->_silverSpaceImage)) << c;
    }
    // Each removed gem plays the four frames of its match picture, 75 ms apart.
    std::vector<int> frames;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (*leaving[2] && Shows(upper, _config->_itemMatchImages[6]) && (frames.empty() || frames.back() != upper->GetFrame())) {
                frames.push_back(upper->GetFrame());
            }
            return InState(OrvanScript::GameStateBeginRefill);
        },
        400));
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));

    // After the last effect the model lets the gems go, the board falls and refills at once,
    // and hands over to the script: new gems wait above the screen, the lowest at -40.
    EXPECT_TRUE(_script->_hintShown[2]);
    EXPECT_TRUE(ViewMatchesModel(false));
    for (int c = 0; c < 3; ++c) {
        Item* fresh = _board->GetItem(c, 4);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->GetX(), OriginX + 40 * c);
        EXPECT_EQ(fresh->GetY(), -40);
        EXPECT_TRUE(fresh->_isNew);
    }
    Frame(5);
    for (const auto& alive : leaving) {
        EXPECT_FALSE(*alive) << "a removed gem is still alive";
    }

    // The script glides every gem into its cell and, 220 ms after the last landing, finds the
    // cascade along the top row.
    ASSERT_TRUE(
        RunUntil([&] { return _script->_movingGems > 0 && _script->_landedGems == _script->_movingGems; }, 600));
    EXPECT_EQ(_script->_movingGems, 15);
    EXPECT_EQ(_script->GetNextState(), OrvanScript::GameStateMoveSettled);
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("landed"));
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0; }, 400));
    EXPECT_EQ(Sounds(), Strings{"AU_MATCH2"});
    EXPECT_EQ(Popups().size(), 6u);
    EXPECT_EQ(_scoreText->GetText(), "159");

    Settle();
    EXPECT_TRUE(InState(OrvanScript::GameStatePlay));
    EXPECT_TRUE(_board->MovesAllowed());
    EXPECT_FALSE(_script->_moveInProgress);
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_EQ(GemsTopDown(), "67612\n23423\n34134\n41241\n12153\n");
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("settled"));
}

TEST_F(BoardViewFlowTest, AMismatchGlidesBackWithItsSoundAndGivesTheMovesBack)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    Item* left = _board->GetItem(0, 1);
    Item* right = _board->GetItem(1, 1);
    Click(0, 1);
    Click(1, 1);
    Sounds();
    Run(110);
    EXPECT_NEAR(right->GetX(), OriginX + 20, 3);

    // Out in 220 ms: the model refuses, the sound plays and both glide back in 220 ms.
    ASSERT_TRUE(RunUntil([&] { return right->_swapBack; }, 200));
    EXPECT_EQ(Sounds(), Strings{"AU_MISMATCH"});
    EXPECT_EQ(right->GetX(), OriginX);
    EXPECT_EQ(left->GetX(), OriginX + 40);
    EXPECT_FALSE(_board->MovesAllowed());
    EXPECT_TRUE(ViewMatchesModel(false));
    Run(110);
    EXPECT_NEAR(right->GetX(), OriginX + 20, 3);
    ASSERT_TRUE(RunUntil([&] { return _board->MovesAllowed(); }, 200));
    EXPECT_EQ(_board->GetItem(0, 1), left);
    EXPECT_EQ(_board->GetItem(1, 1), right);
    EXPECT_EQ(_marker->GetAttached(), nullptr);
    EXPECT_EQ(_marker->GetX(), Marker::OffScreen);
    EXPECT_FALSE(_script->_moveInProgress);
    EXPECT_TRUE(ViewMatchesModel());
    EXPECT_TRUE(ScreenMatchesRenderFromScratch("mismatch"));
}

struct SelectionCase {
    const char* name;
    std::vector<Point> clicks;
    // The selected cell afterwards; x -1 for none.
    Point selected;
    size_t sounds;
};

void PrintTo(const SelectionCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "clicks", c.clicks, "selected", c.selected, "sounds", c.sounds);
}

class BoardSelectionTest : public BoardViewTest, public ::testing::WithParamInterface<SelectionCase> {};

// The top right cell is covered: its gem can be neither selected nor swapped.
TEST_P(BoardSelectionTest, ClicksSelectDeselectAndMoveTheSelection)
{
    const SelectionCase& c = GetParam();
    Load({"11111", "11111", "11111", "11111", "11112"});
    Fill(SwapPicture);
    for (const Point& p : c.clicks) {
        Click(p.x, p.y);
    }
    OrvanSpace* expected = c.selected.x < 0 ? nullptr : _board->GetSpace(c.selected.x, c.selected.y);
    EXPECT_EQ(_marker->GetAttached(), expected);
    if (expected) {
        EXPECT_EQ(_marker->GetX(), expected->GetX());
        EXPECT_EQ(_marker->GetY(), expected->GetY());
    } else {
        EXPECT_FALSE(_marker->IsPlaced());
    }
    EXPECT_EQ(Sounds().size(), c.sounds);
    EXPECT_TRUE(_board->MovesAllowed());
    EXPECT_TRUE(ViewMatchesModel());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardSelectionTest,
    ::testing::Values(SelectionCase{"Select", {Point(2, 1)}, Point(2, 1), 1},
                      SelectionCase{"SelectAgainDeselects", {Point(2, 1), Point(2, 1)}, Point(-1, 0), 2},
                      SelectionCase{"TwoCellsAwayMovesTheSelection", {Point(2, 1), Point(2, 3)}, Point(2, 3), 2},
                      SelectionCase{"DiagonalMovesTheSelection", {Point(2, 1), Point(3, 2)}, Point(3, 2), 2},
                      SelectionCase{"CoveredDoesNothing", {Point(4, 4)}, Point(-1, 0), 0},
                      SelectionCase{"CoveredKeepsTheSelection", {Point(4, 3), Point(4, 4)}, Point(4, 3), 1}),
    testing_support::CaseNamed());

struct DragCase {
    const char* name;
    Point to;
    bool swaps;
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "to", c.to, "swaps", c.swaps);
}

class BoardDragTest : public BoardViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BoardDragTest, APressAndAReleaseOverANeighbourSwap)
{
    const DragCase& c = GetParam();
    Load(PlainLayout);
    Fill(SwapPicture);
    Item* pressed = _board->GetItem(2, 1);
    Item* target = _board->GetItem(c.to.x, c.to.y);
    Drag(2, 1, c.to.x, c.to.y);
    // The press selected, the release over a neighbour started the swap without a sound.
    EXPECT_EQ(Sounds(), Strings{"AU_GEMCLICK"});
    EXPECT_EQ(pressed->IsMoving(), c.swaps);
    EXPECT_EQ(target->IsMoving(), c.swaps);
    EXPECT_EQ(_board->MovesAllowed(), !c.swaps);
    if (c.swaps) {
        EXPECT_EQ(_marker->GetX(), Marker::OffScreen);
        Settle();
        EXPECT_TRUE(_board->MovesAllowed());
        EXPECT_TRUE(ViewMatchesModel());
    } else {
        EXPECT_EQ(_marker->GetAttached(), _board->GetSpace(2, 1));
        EXPECT_TRUE(ViewMatchesModel());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardDragTest,
                         ::testing::Values(DragCase{"OntoAMatchingNeighbour", Point(2, 0), true},
                                           DragCase{"OntoANeighbourWithoutAMatch", Point(1, 1), true},
                                           DragCase{"OntoAGemTwoCellsAway", Point(2, 3), false}),
                         testing_support::CaseNamed());

TEST_F(BoardViewFlowTest, TimeUpStopsThePlayerLetsTheMoveUnderWayFinishAndThenClosesTheBoard)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    Click(2, 1);
    Click(2, 0);
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0; }, 400));
    Sounds();

    _board->TimesUp(7);
    EXPECT_TRUE(_logic->_roundOver);
    EXPECT_TRUE(_board->_timeUpBegun);
    EXPECT_EQ(_board->_timerId, 7);
    EXPECT_FALSE(_board->MovesAllowed());
    EXPECT_FALSE(_script->_restartAllowed);
    EXPECT_EQ(_marker->GetAttached(), nullptr);
    EXPECT_EQ(_marker->GetX(), Marker::OffScreen);
    EXPECT_FALSE(_board->_closed);

    // The removal still falls and refills; once it has settled the script ends the time-up.
    Settle();
    EXPECT_TRUE(_board->_closed);
    EXPECT_FALSE(_board->_timeUpBegun);
    EXPECT_EQ(Sounds(), Strings{"AU_TIMESUP"});
    EXPECT_TRUE(ViewMatchesModel());
    Click(2, 2);
    EXPECT_EQ(_marker->GetAttached(), nullptr);
    EXPECT_TRUE(Sounds().empty());
}

// The model never saw the swap, so both gems must end on their own cells again.
TEST_F(BoardViewFlowTest, TimeUpDuringASwapGlideSendsBothGemsHome)
{
    Load(PlainLayout);
    Fill(SwapPicture);
    Item* left = _board->GetItem(0, 1);
    Item* right = _board->GetItem(1, 1);
    Click(0, 1);
    Click(1, 1);
    Run(110);
    _board->TimesUp(3);
    ASSERT_TRUE(RunUntil([&] { return left->GetX() == OriginX && right->GetX() == OriginX + 40; }, 800));
    Run(300);
    EXPECT_EQ(left->GetX(), OriginX);
    EXPECT_EQ(right->GetX(), OriginX + 40);
    EXPECT_EQ(_board->GetItem(0, 1), left);
    EXPECT_EQ(_board->GetItem(1, 1), right);
    EXPECT_TRUE(ViewMatchesModel());
}

struct HintCase {
    const char* name;
    bool replay;
    bool seenHint2;
    bool winOnFirstMove;
    // The hint the script records as seen at the end of the removal, 0 for none.
    int recorded;
};

void PrintTo(const HintCase& c, std::ostream* out)
{
    testing_support::PrintFields(out, "name", c.name, "replay", c.replay, "seenHint2", c.seenHint2,
                                 "winOnFirstMove", c.winOnFirstMove, "recorded", c.recorded);
}

class BoardHintTest : public BoardViewTest, public ::testing::WithParamInterface<HintCase> {};

// On the first board the refill may wait for a tutorial hint; when the script does not show the
// hint, nothing would ever close it, so the board refills at once.
TEST_P(BoardHintTest, ARefusedHintLeavesNoRefillWaiting)
{
    const HintCase& c = GetParam();
    Load(PlainLayout);
    Fill(SwapPicture);
    _script->_replayMode = c.replay;
    _script->_hintShown[2] = c.seenHint2;
    _config->_winOnFirstMove = c.winOnFirstMove;
    Click(2, 1);
    Click(2, 0);
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() > 0; }, 400));
    ASSERT_TRUE(RunUntil([&] { return _board->EffectsRunning() == 0; }, 600));
    EXPECT_TRUE(InState(OrvanScript::GameStateBeginRefill));
    EXPECT_TRUE(ViewMatchesModel(false));
    for (int hint = 1; hint <= OrvanScript::HintCount; ++hint) {
        EXPECT_EQ(_script->_hintShown[hint], hint == c.recorded || (hint == 2 && c.seenHint2)) << hint;
    }
    Settle();
    EXPECT_TRUE(ViewMatchesModel());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardHintTest,
                         ::testing::Values(HintCase{"ReplayMode", true, false, false, 0},
                                           HintCase{"FirstRemovalAsksForHint2", false, false, false, 2},
                                           HintCase{"NoGoalsLeftAsksForHint4", false, true, true, 4}),
                         testing_support::CaseNamed());

} // namespace
