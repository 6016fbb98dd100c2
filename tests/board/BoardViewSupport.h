#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/app/Framework.h"
#include "framework/geometry/Point.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberText.h"
#include "game/board/GameBoard.h"
#include "game/board/Item.h"
#include "game/board/Marker.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/board/OrvanSpace.h"
#include "game/board/RoundInfo.h"
#include "game/flow/OrvanScript.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

namespace board_view_testing {

// Five rows of five plain cells, bottom row first.
extern const std::vector<std::string> PlainLayout;
// Top row first. Swapping (2,0) and (2,1) lines up three 6s along the bottom row; nothing else
// on it matches.
extern const std::vector<std::string> SwapPicture;

// Every named sound the board, its members and the game script play.
const std::vector<std::string>& BoardSounds();

// A whole game stage on the dummy screen and the dummy audio device: the application, a
// game configuration with pictures of its own (every frame of every picture looks different,
// inside a keyed border), the game script, its marker and score text, the board model, and the
// board view over them, all on a clock that moves only when the test says so.
class BoardViewTest : public stage_support::StageTest {
protected:
    static constexpr int OriginX = 200;
    static constexpr int OriginY = 450;

    void SetUp() override;
    void TearDown() override;

    // Level 1 round 1 (unless told otherwise) with these layout rows, bottom row first; then the
    // cell states top row first (as board_testing's pictures: P, S, G, U, a cover digit) and the
    // board view made the way the game script makes it.
    void Load(const std::vector<std::string>& layout, int goal = 1, const std::vector<std::string>& states = {},
              int level = 1, int round = 1, int cycle = 1);
    // Fills the model by scripted draws so that it holds this picture (top row first: 1 to 9
    // the kinds, C the curse gem, anything else a hole), the board view makes its gems, and
    // they are dropped onto their cells (unless told not to); the board is open to the player.
    void Fill(const std::vector<std::string>& picture, bool dropIn = true);
    // The gems that enter the top of a column from now on, first to enter first.
    void SetRefill(int column, const std::string& gems);

    // Moves the clock on by ms and runs one frame.
    void Frame(unsigned int ms);
    // Frames of step ms until ms have passed.
    void Run(unsigned int ms, unsigned int step = 5);
    // Frames of 5 ms until the condition holds; false when it did not within ms.
    bool RunUntil(const std::function<bool()>& done, unsigned int ms = 5000);
    bool InState(int state) { return _script->GetState() == state; }
    // Frames until the board is settled: no effect running, nothing moving, the script in play.
    void Settle();

    // The middle of a cell on screen.
    static Point CellPoint(int column, int row);
    // A press and a release, queued and replayed in the next frame.
    void Click(int column, int row);
    void Drag(int fromColumn, int fromRow, int toColumn, int toRow);

    // The view and the model agree: a cell member at every position, showing the picture of
    // its state at its place; a gem member exactly where the model has a gem, of its kind,
    // linked both ways with its cell and showing its own or its cover picture; no other gem in
    // the cast. At rest the gems also stand on their cells.
    ::testing::AssertionResult ViewMatchesModel(bool atRest = true);

    // The screen as it is against a render of every member from scratch.
    ::testing::AssertionResult ScreenMatchesRenderFromScratch(const std::string& name);

    // Whether an image member shows a view of this configuration picture.
    static bool Shows(CastMemberImage* member, Image* image);
    Image* CoverImage(int kind);
    std::vector<std::string> Sounds() { return _sounds->Take(); }
    // The texts of the score popups in the cast, with their places.
    std::vector<std::string> Popups();
    int CountMembers(int type);
    std::string GemsTopDown();

    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<Framework> _app;
    std::unique_ptr<stage_support::RecordingManager> _stage;
    std::unique_ptr<testing_support::NamedSounds> _sounds;
    std::unique_ptr<OrvanConfigFile> _config;
    std::unique_ptr<OrvanScript> _script;
    testing_support::SurfacePtr _backgroundPixels;
    Image* _background = nullptr;
    Cast* _cast = nullptr;
    OrvanGameLogic* _logic = nullptr;
    GameBoard* _board = nullptr;
    Marker* _marker = nullptr;
    CastMemberText* _scoreText = nullptr;
    RoundInfo* _round = nullptr;
    std::vector<int> _draws;
    size_t _nextDraw = 0;
};

} // namespace board_view_testing
