#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/Framework.h"
#include "framework/geometry/Point.h"
#include "framework/stage/Cast.h"

class DialogItem;
#include "tests/flow/BigTextTestSupport.h"
#include "tests/support/AppStageSupport.h"
#include "tests/support/DialogItems.h"
#include "tests/support/NamedSounds.h"
#include "tests/support/StageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace round_testing {

// The game's application as far as a round needs it: the resource hook goes to the script,
// and the player is a fixed one.
class RoundFramework : public Framework {
public:
    int LoadGameResources(bool slow) override;
    big_text_testing::StateRecordingScript* script = nullptr;
};

// Whole rounds on the dummy screen and audio device: the shipped data set, the game script
// entered at its first state as a game starts, the real board model and view, seeded draws
// and a clock that moves only when the test says so. A scripted player clicks the moves the
// model finds.
class RoundTest : public stage_support::AppStageTest<RoundFramework> {
protected:
    static constexpr const char* PlayerFile = "Tester.cfg";
    static constexpr unsigned int Seed = 7;

    void SetUp() override;
    void TearDown() override;

    // The player's saved game before the game starts: section "state" with these keys.
    void WriteProfile(const std::map<std::string, std::string>& state);
    // Level, round, cycle and lives, with every tutorial hint seen.
    void WriteProfileAt(int level, int round, int cycle, int lives);
    // The game starts: the shell hands over at the first game state.
    void StartGame();
    // The shell takes the game back and deletes its objects, as when the game is left or the
    // program closes.
    void DestroyGame();

    void Frame(unsigned int ms);
    // Frames of step ms until done holds; false when it did not within ms.
    bool RunUntil(const std::function<bool()>& done, unsigned int ms, unsigned int step = 10);
    bool RunUntilState(int state, unsigned int ms = 60000);
    void Run(unsigned int ms, unsigned int step = 10);
    bool Ran(int state) const;
    // The game states run so far, each once, in the order they first ran.
    std::vector<int> StatesRun() const;

    // The first possible move of the model, clicked gem by gem.
    bool PlayFirstMove();
    void ClickCell(int column, int row);
    // The model's gems rewritten into a picture that holds no match and no move.
    void LeaveNoMove();

    // The round in play ends: won at the next settled move, or by the time running out.
    void WinRound();
    void LoseOnTime();
    // A key pressed and released, as the player types it.
    void PressKey(SDLKey key, unsigned short unicode);
    // A click in the middle of a dialog's item.
    void ClickItem(CastMember* dialog, DialogItem* item);
    // The dialog on the stage, with its id; 0 when none.
    int DialogUp();

    // A value of the saved progress, "" when missing.
    std::string Saved(const std::string& key);
    int SavedInt(const std::string& key);

    testing_support::FakeTicks _ticks{20000};
    std::unique_ptr<big_text_testing::StateRecordingScript> _script;
};

} // namespace round_testing
