/*
 * Opens the end-of-round dialog on a stage with a fake clock and checks its items, drawn pixels,
 * animation timing and what its listener hears. SetUp writes one-colour pictures and a story file
 * and prepares a layout in memory; the first Open turns these into readers, so a test changes the
 * layout or a file before that. Each Open deletes the previous dialog, builds the next over the
 * same readers and runs one frame. Time moves only through Frame and the helpers built on it,
 * which lets the tests count steps and milliseconds exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "game/flow/EndRoundDialog.h"
#include "game/flow/StoryConfigFile.h"
#include "tests/flow/GameDialogTestSupport.h"
#include "tests/support/ScoreDialogSupport.h"

using namespace game_dialog_support;
using namespace score_testing;

namespace {

// Colours a 32-bit canvas keeps exactly, each telling one picture or text apart; the rank
// texts in RankColors.
const Color BackColor(40, 60, 90, 255);
const Color PlateColor(200, 120, 40, 255);
const Color MapColor(30, 170, 90, 255);
const Color TryAgainColor(170, 30, 150, 255);
const Color FontColor(250, 250, 250, 255);

// The layout: a 500 x 400 dialog shown at 100,80.
const Point DialogPos(100, 80);
// The plate spans 20..79 by 300..339 and the map 10..69 by 290..329, so they share 50 x 30 pixels,
// the area the background test subtracts.
const Point PlatePos(20, 300);  // 60 x 40, over the map's corner
const Point MapPos(10, 290);    // 60 x 40
const Point TryAgainPos(300, 250);
const Point RankPos(460, 60);
constexpr int RankSpace = 50;
const Point ArrowPos(440, 20);
const Point CrossPos(410, 20);
// Six frames of 10 pixels make a strip 60 pixels wide. Two loops of six steps at 80 ms take 960
// ms, which the watch times in the skull tests have to cover.
constexpr int SkullStripFrames = 6;
constexpr int SkullSpeed = 80;
constexpr int SkullLoops = 2;

// Lays the 36 boards out in rows of six, 12 pixels apart across and 10 down, so the 4-pixel
// markers do not overlap. n counts from 1: board 8 gives 200 + 1 * 12 and 160 + 1 * 10, which is
// 212,170.
Point PathPoint(int n)
{
    return Point(200 + ((n - 1) % 6) * 12, 160 + ((n - 1) / 6) * 10);
}

// Gives a point the "x,y" form the layout uses for positions, so DialogPos becomes "100,80".
std::string Text(const Point& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// The game's draws as the test sets them, with what was asked.
class DrawingFramework : public Framework {
public:
    // Answers with draw whatever the bounds are, so a test has to choose a value inside the range
    // itself; the bounds are only noted for checking.
    int RandInt(int a, int b) override
    {
        asked.emplace_back(a, b);
        return draw;
    }

    // Stays in force for later dialogs until a test sets it again.
    int draw = 0;
    // The bounds of each call in order. It grows until cleared, so a test clears it before the
    // Open it wants to look at.
    std::vector<std::pair<int, int>> asked;
};

// The end-of-round dialog on the dummy screen and sound device, over a small game and story
// configuration of its own whose every picture has a colour of its own, on a clock that moves
// only when the test says so.
class EndRoundDialogTest : public GameDialogTest {
protected:
    // The base adds a million ticks for each test begun so far, so the first test of the process
    // starts at 1,010,000.
    EndRoundDialogTest() : GameDialogTest(10000) {}

    void SetUp() override
    {
        GameDialogTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from the function it stands in. Without
        // this check the pictures would be written into folders that may not exist yet.
        if (HasFatalFailure()) {
            return;
        }
        WritePictures();
        _layout = DefaultLayout();
        WriteStory(36, 3);
    }

    void TearDown() override
    {
        // Goes first, because the dialog was handed plain pointers to the story reader and to the
        // look, scores and configuration that the base TearDown frees. Deleting null does nothing
        // when a test opened no dialog.
        delete _dialog;
        _dialog = nullptr;
        _story.reset();
        GameDialogTest::TearDown();
    }

    std::unique_ptr<Framework> NewApp() override
    {
        auto app = std::make_unique<DrawingFramework>();
        // Ownership goes to the caller, so this pointer is good only while the app lives.
        _draws = app.get();
        return app;
    }

    // Each picture in a colour of its own, keyed in the top left pixel of its strip.
    static void WritePictures()
    {
        // Shared by the strips that are checked by frame and position and not by pixel colour.
        const Color grey(90, 90, 100, 255);
        WriteSolidStrip("images/back.bmp", 500, 400, 1, BackColor);
        WriteSolidStrip("images/plate.bmp", 60, 40, 1, PlateColor);
        WriteSolidStrip("images/map.bmp", 60, 40, 1, MapColor);
        WriteSolidStrip("images/tryagain.bmp", 50, 30, 1, TryAgainColor);
        WriteSolidStrip("images/button.bmp", 40, 20, 4, grey);
        WriteSolidStrip("images/arrows.bmp", 20, 20, 5, grey);
        WriteSolidStrip("images/x.bmp", 20, 20, 5, grey);
        WriteSolidStrip("images/ranks.bmp", 20, 20, 5, grey);
        WriteSolidStrip("images/path.bmp", 4, 4, EndRoundDialog::PathFrames, grey);
        WriteSolidStrip("images/skull.bmp", 10, 10, SkullStripFrames, grey);
    }

    // Entries are held by section and key, so a test can erase a single one before Readers turns
    // the whole into a file.
    static Layout DefaultLayout()
    {
        Layout l;
        auto set = [&](const std::string& section, const std::string& key, const std::string& value) {
            l[{section, key}] = value;
        };
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"dialogpos", Text(DialogPos)},
                 {"img", "images/back.bmp"},
                 {"img1", "images/plate.bmp"},
                 {"img1pos", Text(PlatePos)},
                 {"img2", "images/map.bmp"},
                 {"img2pos", Text(MapPos)},
                 {"imgtryagain", "images/tryagain.bmp"},
                 {"imgtryagainpos", Text(TryAgainPos)},
                 {"button1img", "images/button.bmp"},
                 {"button1pos", "400,350"},
                 {"button2img", "images/button.bmp"},
                 {"button2pos", "300,350"},
                 {"arrowsimg", "images/arrows.bmp"},
                 {"arrowspos", Text(ArrowPos)},
                 {"ximg", "images/x.bmp"},
                 {"xpos", Text(CrossPos)},
                 {"rankimg", "images/ranks.bmp"},
                 {"rankpos", Text(RankPos)},
                 {"rankspace", std::to_string(RankSpace)},
                 {"pathimg", "images/path.bmp"},
                 {"fontcol", ColorText(FontColor)},
                 {"textshadow", "1"},
                 {"fontshadowcol", "0,0,0"},
                 {"levelpos", "6,20"},
                 {"rankoffsety", "3"},
                 {"scorepos", "20,100"},
                 {"hiscorepos", "20,140"},
                 {"achievedbypos", "20,180"},
                 {"storypos", "20,220"},
                 {"storydim", "240,60"},
                 {"storyfontcol", "200,200,200"},
                 {"storyfont", "fonts/arial.ttf"},
                 {"storyfontsize", "14"},
                 {"storyfontstyle", "0"},
             }) {
            set("endround", key, value);
        }
        // One key for each board, p1 to p36, from the same function the path test compares the
        // markers with.
        for (int n = 1; n <= 36; ++n) {
            set("endround", "p" + std::to_string(n), Text(PathPoint(n)));
        }
        // Ranks count from 1, so RankColors[0] is not written.
        for (int n = 1; n <= 5; ++n) {
            set("endround", "color" + std::to_string(n), ColorText(RankColors[n]));
        }
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"font", "fonts/arial.ttf"},
                 {"fontsize1", "20"},
                 {"fontsize2", "14"},
                 {"fontstyle", "0"},
                 {"skullimg", "images/skull.bmp"},
                 {"skullpos", "20,360"},
                 {"skullframes", std::to_string(SkullStripFrames)},
                 {"skullsound", "AU_SKULL"},
                 {"skullspeed", std::to_string(SkullSpeed)},
                 {"skullloops", std::to_string(SkullLoops)},
             }) {
            set("replay", key, value);
        }
        set("game", "dialogfadetime", "200");
        set("game", "dialogshadow", "6,6");
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"level", "Level"},
                 {"points", "points"},
                 {"explorer", "Explorer"},
                 {"adventurer", "Adventurer"},
                 {"excavator", "Excavator"},
                 {"surveyor", "Surveyor"},
                 {"researcher", "Researcher"},
                 {"empty", "-"},
             }) {
            set("text", key, value);
        }
        return l;
    }

    // Story texts for the first stories boards at both ranks, and loses consolation texts.
    static void WriteStory(int stories, int loses)
    {
        // Built side by side in one pass but joined only at the end, since the entries of one
        // section must not land under the header of the other.
        std::string text = "[story]\n";
        std::string second = "[story2]\n";
        // Rounds in each level, 36 in all. The board number runs on across levels and starts at 0:
        // board 2-3 is 5 + 2 = 7, hence "Story of board 7".
        const int rounds[] = {5, 6, 7, 8, 10};
        int board = 0;
        for (int level = 1; level <= 5; ++level) {
            for (int round = 1; round <= rounds[level - 1]; ++round, ++board) {
                if (board >= stories) {
                    continue;
                }
                const std::string key = "s" + std::to_string(level) + "-" + std::to_string(round);
                text += key + "=Story of board " + std::to_string(board) + "\n";
                second += key + "=Later story of board " + std::to_string(board) + "\n";
            }
        }
        // With no loses the section still stands, with num=0 and no texts.
        text += second + "[lose]\nnum=" + std::to_string(loses) + "\n";
        for (int n = 1; n <= loses; ++n) {
            text += "lose" + std::to_string(n) + "=Consolation " + std::to_string(n) + "\n";
        }
        testing_support::WriteFile("cfg/story.cfg", text);
    }

    // The readers are made on first use, so a test may change the files before.
    void Readers()
    {
        // The base call is qualified because this method has the same name; a bare call would
        // recurse without end. Both parts build their readers once, so later calls change nothing.
        GameDialogTest::Readers();
        if (!_story) {
            _story = std::make_unique<StoryConfigFile>("cfg/story.cfg", false);
        }
    }

    // As the game script opens it: its look, no time-out, at the dialog position, not a pop-up.
    EndRoundDialog* Open(bool lost, int score, int level, int round, int cycle, const std::string& name = "Ant")
    {
        // Has to come first: the configuration, scores and story are null until then, and the
        // lines below use them.
        Readers();
        // Deleted before the look is replaced, because the old dialog was given a plain pointer to
        // it.
        delete _dialog;
        _look.reset(EndRoundDialog::MakeAttributes(_config.get(), _app.get()));
        _dialog = new EndRoundDialog(_app.get(), lost, score, level, round, cycle, name, _config.get(), _story.get(),
                                     _store.get(), _cast, EndRoundDialog::DialogIdEndRound, _look.get(), &_listener);
        const Point at = _config->_endRoundDialogPos;
        _dialog->Show(0, 0, at.x, at.y, false, 0);
        // Lets the dialog take its first frame before a test reads it. These 20 ms are part of its
        // age: the arrow's 750 ms are counted from after this frame.
        Frame(20);
        return _dialog;
    }

    void Click(DialogItem* item) { GameDialogTest::Click(_dialog, item); }

    // Keeps the order of the dialog's own item list, which the path test relies on when it matches
    // marker i with point i + 1. A null image finds nothing; without that guard it would match the
    // items that have no picture.
    std::vector<DialogItem*> ItemsShowing(Image* image)
    {
        std::vector<DialogItem*> found;
        for (DialogItem* item : _dialog->GetItems()) {
            if (image && item->GetImage() == image) {
                found.push_back(item);
            }
        }
        return found;
    }

    std::vector<DialogItem*> TextBoxes()
    {
        std::vector<DialogItem*> found;
        for (DialogItem* item : _dialog->GetItems()) {
            if (item->GetKind() == ItemTextBox) {
                found.push_back(item);
            }
        }
        return found;
    }

    // Owned by the app, so it is not deleted here.
    DrawingFramework* _draws = nullptr;
    std::unique_ptr<StoryConfigFile> _story;
    // Owned by the fixture, also after the dialog has closed and the cast has let it go; Open and
    // TearDown delete it.
    EndRoundDialog* _dialog = nullptr;
};

} // namespace

TEST_F(EndRoundDialogTest, CaptionAndRankTitleStandCentredTogetherAndTheRankPictureAtItsHeight)
{
    struct Case {
        int cycle;
        int rank;
        std::string title;
    };
    // Cycles above 5 keep the fifth rank, so cycle 7 must show "Researcher", the fifth picture
    // frame and the fifth colour.
    for (const Case& c : std::vector<Case>{{1, 1, "Explorer"}, {3, 3, "Excavator"}, {7, 5, "Researcher"}}) {
        SCOPED_TRACE(c.cycle);
        Open(false, 100, 2, 3, c.cycle);
        EXPECT_EQ(_dialog->GetCycle(), c.rank);
        DialogItem* caption = _dialog->GetCaptionItem();
        DialogItem* title = _dialog->GetRankItem();
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(caption->GetText(), "Level 2-3");
        EXPECT_EQ(title->GetText(), c.title);
        // Both measured in the first font, 10 pixels apart, centred on the picture and shifted
        // by the caption position's x.
        Font* first = _config->_endRoundFont1;
        const int w1 = first->TextDim("Level 2-3").w;
        const int w2 = first->TextDim(c.title).w;
        // With widths of 100 and 120, say, 490 - 220 leaves 270, so the caption starts at 6 + 135
        // = 141 and the title at 141 + 100 + 10 = 251.
        const int x = 6 + (500 - 10 - w1 - w2) / 2;
        EXPECT_EQ(caption->GetX(), x);
        EXPECT_EQ(caption->GetY(), 20);
        EXPECT_EQ(title->GetX(), x + w1 + 10);
        // The caption's y of 20 plus the rankoffsety of 3.
        EXPECT_EQ(title->GetY(), 23);
        EXPECT_EQ(caption->GetFont(), first);
        EXPECT_EQ(title->GetFont(), _config->_endRoundFont2);

        Frame();
        EXPECT_GT(CountPixels(_dialog, TextArea(caption), FontColor), 20);
        EXPECT_GT(CountPixels(_dialog, TextArea(title), RankColors[c.rank]), 20);
        // The title's area must hold none of the other rank colours, so a title drawn in a second
        // colour as well would fail.
        for (int other = 1; other <= 5; ++other) {
            if (other != c.rank) {
                EXPECT_EQ(CountPixels(_dialog, TextArea(title), RankColors[other]), 0) << other;
            }
        }

        const std::vector<DialogItem*> rank = ItemsShowing(_config->_endRoundRankImage);
        ASSERT_EQ(rank.size(), 1u);
        EXPECT_EQ(rank[0]->GetX(), RankPos.x);
        // Rank 3 stands at 60 + 2 * 50 = 160 and shows frame 2, as frames count from 0 and ranks
        // from 1.
        EXPECT_EQ(rank[0]->GetY(), RankPos.y + (c.rank - 1) * RankSpace);
        EXPECT_EQ(rank[0]->GetFrameCount(), 5);
        EXPECT_EQ(rank[0]->GetFrame(), c.rank - 1);
    }
}

TEST_F(EndRoundDialogTest, TheThreeScoreLinesShowThePointsTheRecordAndItsHolder)
{
    // Written before the first Open, since the score store is built only once. The keys end in
    // level, round and rank. The escape \x01 stops before the y, which is no hex digit, so the
    // name is C, a control character and y.
    testing_support::WriteFile("scores.cfg", "[rounds]\nsc2-3-1=5000\npl2-3-1=Bee\nsc3-1-2=70\npl3-1-2=C\x01y\n");
    struct Case {
        int score;
        int level;
        int round;
        int cycle;
        std::string points;
        std::string record;
        std::string holder;
    };
    // The second case opens the board of the first at rank 2, which has no entry: records are kept
    // for each rank, and a missing one shows as 0 with no holder.
    const std::vector<Case> cases = {
        {1234567, 2, 3, 1, "1,234,567 points", "5,000", "Bee"},
        {0, 2, 3, 2, "0 points", "0", ""},
        // A name from the score file never steers the text: a control character shows as '?'.
        {5, 3, 1, 2, "5 points", "70", "C?y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Open(false, c.score, c.level, c.round, c.cycle);
        ASSERT_NE(_dialog->GetScoreItem(), nullptr);
        EXPECT_EQ(_dialog->GetScoreItem()->GetText(), c.points);
        EXPECT_EQ(_dialog->GetRecordItem()->GetText(), c.record);
        EXPECT_EQ(_dialog->GetHolderItem()->GetText(), c.holder);
        EXPECT_EQ(_dialog->GetScoreItem()->GetX(), 20);
        EXPECT_EQ(_dialog->GetScoreItem()->GetY(), 100);
        EXPECT_EQ(_dialog->GetRecordItem()->GetY(), 140);
        EXPECT_EQ(_dialog->GetHolderItem()->GetY(), 180);
    }
    Frame();
    // Centred on its 250 pixels.
    DialogItem* points = _dialog->GetScoreItem();
    EXPECT_GT(CountPixels(_dialog, Rectangle(points->GetX(), points->GetY(), 258, points->GetTextSize().h + 4), FontColor), 20);

    // The round is reported before the dialog opens: a new record shows the player's own name.
    ASSERT_TRUE(_store->CheckRoundScore(2, 3, 1, 9000, "Ant"));
    // The store outlives the dialogs, so the 9000 that has just beaten 5000 is what this one
    // finds.
    Open(false, 9000, 2, 3, 1, "Ant");
    EXPECT_EQ(_dialog->GetScoreItem()->GetText(), "9,000 points");
    EXPECT_EQ(_dialog->GetRecordItem()->GetText(), "9,000");
    EXPECT_EQ(_dialog->GetHolderItem()->GetText(), "Ant");
}

TEST_F(EndRoundDialogTest, ThePathMarksEveryBoardSoFarInTheRanksOwnMarkers)
{
    struct Case {
        int level;
        int round;
        int cycle;
        int markers;
        int firstFrame;
    };
    // Markers count the rounds up to and including this one: 2-3 gives 5 + 3 = 8 and 4-2 gives 5 +
    // 6 + 7 + 2 = 20. Board 5-15 would give 41 and is held at 36; 0-0 and 1 with round -3 are held
    // at one.
    const std::vector<Case> cases = {
        {1, 1, 1, 1, 0},
        {2, 3, 2, 8, 36},
        {5, 10, 5, 36, 144},
        {4, 2, 7, 20, 144},
        // Boards and ranks outside the game stay within the path and its strip.
        {5, 15, 1, 36, 0},
        {0, 0, 0, 1, 0},
        {1, -3, 9, 1, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "-" + std::to_string(c.round) + " cycle " + std::to_string(c.cycle));
        Open(false, 0, c.level, c.round, c.cycle);
        const std::vector<DialogItem*> markers = ItemsShowing(_config->_endRoundPathImage);
        ASSERT_EQ(static_cast<int>(markers.size()), c.markers);
        for (int i = 0; i < c.markers; ++i) {
            EXPECT_EQ(markers[i]->GetX(), PathPoint(i + 1).x);
            EXPECT_EQ(markers[i]->GetY(), PathPoint(i + 1).y);
            EXPECT_EQ(markers[i]->GetFrameCount(), EndRoundDialog::PathFrames);
            // Each rank has 36 frames of its own, starting at (rank - 1) * 36: rank 2 starts at
            // 36, and cycles 7 and 9 count as rank 5 and start at 144. Cycle 0 counts as rank 1.
            EXPECT_EQ(markers[i]->GetFrame(), c.firstFrame + i);
            EXPECT_EQ(markers[i]->GetFrameWidth(), 4);
        }
    }
    EXPECT_TRUE(testing_support::DebugLogContains("Board 5-15 is not one of the game's 36 boards"));
}

TEST_F(EndRoundDialogTest, TheBoardsStoryByRankOrAConsolationWithTheTryAgainPictureAfterALoss)
{
    struct Case {
        bool lost;
        int cycle;
        int draw;
        std::string text;
    };
    // Board 2-3 is number 7. Ranks from the second on share the later story. After a loss the draw
    // counts from 0 and the texts from 1, so a draw of 2 shows "Consolation 3".
    const std::vector<Case> cases = {
        {false, 1, 0, "Story of board 7"},
        {false, 2, 0, "Later story of board 7"},
        {false, 6, 0, "Later story of board 7"},
        {true, 1, 2, "Consolation 3"},
        {true, 4, 0, "Consolation 1"},
    };
    const Rectangle tryAgain(TryAgainPos.x, TryAgainPos.y, 50, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at cycle " + std::to_string(c.cycle));
        // Set before Open, because the text is already chosen when Open returns.
        _draws->draw = c.draw;
        _draws->asked.clear();
        Open(c.lost, 10, 2, 3, c.cycle);
        const std::vector<DialogItem*> boxes = TextBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->GetText(), c.text);
        EXPECT_EQ(boxes[0]->GetX(), 20);
        EXPECT_EQ(boxes[0]->GetY(), 220);
        EXPECT_EQ(boxes[0]->GetFont(), _config->_endRoundStoryFont);
        using Draws = std::vector<std::pair<int, int>>;
        // Three consolation texts give one draw from 0 to 2; a won round must not draw at all.
        const Draws expected = c.lost ? Draws{{0, 2}} : Draws{};
        EXPECT_EQ(_draws->asked, expected);
        // The keyed corner pixel stays see-through, so 1,499 of the 1,500 pixels show.
        EXPECT_EQ(CountPixels(_dialog, tryAgain, TryAgainColor), c.lost ? 50 * 30 - 1 : 0);
    }
}

TEST_F(EndRoundDialogTest, TheBackgroundHoldsTheMapUnderThePlate)
{
    Open(false, 10, 1, 1, 1);
    // The plate covers the map where they overlap; the rest of the map shows. Their keyed
    // corners show what lies under them, never the key, which would be a hole in the dialog.
    EXPECT_EQ(CountPixels(_dialog, Rectangle(PlatePos.x, PlatePos.y, 60, 40), PlateColor), 60 * 40 - 1);
    // The map has 2,400 pixels and loses 1,500 under the plate. It loses one more at its own keyed
    // corner but gets one back through the plate's, so 900 remain.
    EXPECT_EQ(CountPixels(_dialog, Rectangle(MapPos.x, MapPos.y, 60, 40), MapColor), 60 * 40 - 50 * 30);
    EXPECT_EQ(CountPixels(_dialog, Rectangle(MapPos.x, MapPos.y, 1, 1), BackColor), 1);
    EXPECT_EQ(CountPixels(_dialog, Rectangle(PlatePos.x, PlatePos.y, 1, 1), MapColor), 1);
    EXPECT_GT(CountPixels(_dialog, Rectangle(0, 0, 500, 400), BackColor), 100000);
    EXPECT_FALSE(_dialog->ShowsPlainBackground());
}

TEST_F(EndRoundDialogTest, AStoryTextThatIsNotThereShowsNothing)
{
    // Has to come before the first Open, which reads the file. The three stories belong to boards
    // 1-1 to 1-3, numbers 0 to 2.
    WriteStory(3, 0);
    _draws->asked.clear();
    Open(false, 10, 2, 3, 1);
    EXPECT_TRUE(TextBoxes().empty()) << "board 7 has no story in a list of three";
    Open(false, 10, 1, 3, 2);
    ASSERT_EQ(TextBoxes().size(), 1u);
    EXPECT_EQ(TextBoxes()[0]->GetText(), "Later story of board 2");
    Open(true, 10, 1, 1, 1);
    EXPECT_TRUE(TextBoxes().empty()) << "there is no consolation text";
    // Covers all three dialogs above, as the list was cleared only once. A draw over no texts
    // would have to ask for 0 to -1.
    EXPECT_TRUE(_draws->asked.empty()) << "no draw over an empty list";
    EXPECT_TRUE(testing_support::DebugLogContains("No consolation text for board 1-1"));
    EXPECT_NE(_dialog->GetScoreItem(), nullptr) << "the rest of the dialog stands";
}

TEST_F(EndRoundDialogTest, TheSkullPlaysItsLoopsWithItsSoundOnFrameOneAndAgainAfterAClickOutside)
{
    Open(false, 10, 1, 1, 1);
    DialogItem* skull = _dialog->GetSkullItem();
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->GetFrameCount(), SkullStripFrames);
    EXPECT_EQ(skull->GetFrameWidth(), 10);
    // Drops whatever has sounded so far, so that WatchSkull does not count it as the skull's.
    _sounds->Take();

    // Nothing moves in the first second of the dialog.
    EXPECT_TRUE(WatchSkull(skull, 900).empty());
    // Already true while the skull waits, so it tells that a run is still due, not that the
    // picture is moving.
    EXPECT_TRUE(_dialog->SkullAnimating());

    const SkullSteps run = SkullRuns(SkullLoops);
    // The rest of the first second and the 960 ms of the two loops fit well within these 3,000 ms,
    // so a third loop would show up as extra steps.
    EXPECT_EQ(WatchSkull(skull, 3000), run);
    EXPECT_FALSE(_dialog->SkullAnimating());
    EXPECT_EQ(skull->GetFrame(), 0);

    // A press outside the dialog starts another run.
    _stage->MouseDown(10, 10, 1);
    _stage->MouseUp(10, 10, 1);
    Frame(10);
    EXPECT_TRUE(_dialog->SkullAnimating());
    EXPECT_EQ(WatchSkull(skull, 3000), run);
    EXPECT_EQ(_cast->GetDialog(), _dialog);
    EXPECT_TRUE(_listener.log.empty());
}

TEST_F(EndRoundDialogTest, ASkullWithoutSoundOrWithFramesBeyondItsStripStaysWithinIt)
{
    struct Case {
        std::string frames;
        int loops;
        std::string sound;
        int shownFrames;
        int steps;  // until it stops
    };
    // The steps are frames times loops: 6 * 2 = 12, 1 * 2 = 2, 1 * 3 = 3 and 60 * 1 = 60.
    const std::vector<Case> cases = {
        {"6", 2, "none", 6, 12},
        // Without a frame count the whole strip is one frame and each step counts a loop.
        {"0", 2, "AU_SKULL", 1, 2},
        {"-4", 3, "AU_SKULL", 1, 3},
        // Never more frames than the strip has pixels; a run of no loops is one loop.
        {"1000", 0, "none", 60, 60},
    };
    // Called here because the loop writes to the configuration before Open would have made it.
    Readers();
    for (const Case& c : cases) {
        SCOPED_TRACE("skullframes=" + c.frames + " skullloops=" + std::to_string(c.loops));
        // The readers are already built, so changes go into the configuration itself; _layout no
        // longer has an effect. They come before Open so that the new dialog starts with them.
        _config->Write("replay", "skullframes", c.frames);
        _config->_replaySkullLoops = c.loops;
        _config->_replaySkullSound = c.sound;
        Open(false, 10, 1, 1, 1);
        DialogItem* skull = _dialog->GetSkullItem();
        ASSERT_NE(skull, nullptr);
        EXPECT_EQ(_dialog->GetSkullFrames(), c.shownFrames);
        EXPECT_EQ(skull->GetFrameCount(), c.shownFrames);
        EXPECT_GE(skull->GetFrameWidth(), 1);
        // Short of the second after which the skull starts; from then on one step a frame.
        Run(900);
        _sounds->Take();
        int steps = 0;
        int sounds = 0;
        // The limit of 400 frames ends the loop if the skull never stops; the step count then
        // fails instead of the test hanging.
        for (int i = 0; i < 400 && _dialog->SkullAnimating(); ++i) {
            Frame(SkullSpeed);
            // Each frame from the one that enters the waiting state on is a step.
            steps += _dialog->GetPrevState() >= DialogStateWaiting;
            sounds += static_cast<int>(_sounds->Take().size());
            EXPECT_LT(_dialog->GetSkullFrame(), c.shownFrames);
            EXPECT_LT(skull->GetFrame(), c.shownFrames);
        }
        EXPECT_EQ(steps, c.steps);
        // Two cases do name a sound, but their strip is a single frame and the sound belongs to a
        // later one, so they stay silent too.
        EXPECT_EQ(sounds, 0);
        EXPECT_EQ(skull->GetFrame(), 0);
    }
    EXPECT_TRUE(testing_support::DebugLogContains("replay skullframes=1000 does not fit the skull strip"));
}

TEST_F(EndRoundDialogTest, TheLastBoardCrossesTheRankAndBlinksTheArrowToTheNextEvery750Ms)
{
    struct Case {
        int cycle;
        int cross;
        int arrow;
    };
    // The cross marks the rank just finished, frame rank - 1, and the arrow the one after it. At
    // rank 5 there is no next, so both show frame 4, and cycle 8 counts as rank 5.
    for (const Case& c : std::vector<Case>{{1, 0, 1}, {3, 2, 3}, {5, 4, 4}, {8, 4, 4}}) {
        SCOPED_TRACE(c.cycle);
        Open(false, 10, 5, 10, c.cycle);
        DialogItem* arrow = _dialog->GetArrowItem();
        DialogItem* cross = _dialog->GetCrossItem();
        ASSERT_NE(arrow, nullptr);
        ASSERT_NE(cross, nullptr);
        EXPECT_EQ(cross->GetFrame(), c.cross);
        EXPECT_EQ(arrow->GetFrame(), c.arrow);
        EXPECT_EQ(cross->GetX(), CrossPos.x);
        EXPECT_EQ(arrow->GetX(), ArrowPos.x);
        EXPECT_EQ(arrow->GetFrameWidth(), 20);
    }

    // The first frame keeps it shown; then it hides and shows every 750 ms.
    EXPECT_TRUE(_dialog->GetArrowItem()->IsVisible());
    std::vector<std::pair<unsigned int, bool>> changes;
    bool visible = true;
    // Steps of 10 ms divide 750 evenly, so each change falls on an exact value. The loop stops
    // before the next change at 3,750.
    for (unsigned int passed = 10; passed <= 3100; passed += 10) {
        Frame(10);
        if (_dialog->GetArrowItem()->IsVisible() != visible) {
            visible = !visible;
            changes.emplace_back(passed, visible);
        }
    }
    EXPECT_EQ(changes, (std::vector<std::pair<unsigned int, bool>>{{750, false}, {1500, true}, {2250, false}, {3000, true}}));

    // One round short of the last board, so neither picture is made.
    Open(false, 10, 5, 9, 3);
    EXPECT_EQ(_dialog->GetArrowItem(), nullptr);
    EXPECT_EQ(_dialog->GetCrossItem(), nullptr);
    // Runs past 750 ms, where the arrow would first blink, to show that the dialog copes without
    // one.
    Run(1000);
}

TEST_F(EndRoundDialogTest, BothButtonsEnterAndEscCloseTheDialogAndReachTheListener)
{
    struct Case {
        std::string how;
        std::string heard;
    };
    // The numbers are the dialog, the item and the mouse button, which is 0 for a key. Enter
    // stands for the first button and Esc for the second.
    const std::vector<Case> cases = {
        {"button 1", "clicked 100 1 1"},
        {"button 2", "clicked 100 2 1"},
        {"enter", "clicked 100 1 0"},
        {"esc", "clicked 100 2 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        _listener.log.clear();
        Open(false, 10, 1, 2, 1);
        EXPECT_EQ(_cast->GetDialog(), _dialog);
        // Clicks right after a dialog opens are refused by the cast.
        Run(400);
        std::vector<DialogItem*> buttons = _dialog->GetButtons();
        ASSERT_EQ(buttons.size(), 2u);
        if (c.how == "button 1") {
            Click(buttons[0]);
        } else if (c.how == "button 2") {
            Click(buttons[1]);
        } else {
            _stage->KeyDown(c.how == "enter" ? KeyEnter : KeyEsc, KMOD_NONE, c.how == "enter" ? 13 : 27);
        }
        // The fade-out comes first: the click is heard before the detach.
        Run(400);
        // The layout sets a fade of 200 ms, so 400 ms are enough for both entries; comparing the
        // whole log also fixes their order and rules out a second click.
        EXPECT_EQ(_listener.log, (Log{c.heard, "detached 100"}));
        EXPECT_EQ(_cast->GetDialog(), nullptr);
    }
}

TEST_F(EndRoundDialogTest, MissingPicturesAddNoItemsAndTheDialogStillOpensAndCloses)
{
    // Erased before Open, while the layout has not yet been written to a file.
    for (const char* key : {"img", "pathimg", "arrowsimg", "ximg", "button1img", "rankimg", "img1"}) {
        _layout.erase({"endround", key});
    }
    _layout.erase({"replay", "skullimg"});
    // On the last board an arrow and a cross would be due, so their absence below comes from the
    // missing pictures. The loss brings a consolation text, the one text box expected.
    Open(true, 10, 5, 10, 2);
    EXPECT_TRUE(_dialog->ShowsPlainBackground());
    EXPECT_TRUE(ItemsShowing(_config->_endRoundPathImage).empty());
    EXPECT_EQ(_dialog->GetArrowItem(), nullptr);
    EXPECT_EQ(_dialog->GetCrossItem(), nullptr);
    EXPECT_EQ(_dialog->GetSkullItem(), nullptr);
    // Only the first button lost its picture; the second keeps its own and stays.
    EXPECT_EQ(_dialog->GetButtons().size(), 1u);
    EXPECT_NE(_dialog->GetCaptionItem(), nullptr);
    EXPECT_EQ(TextBoxes().size(), 1u);
    // Longer than the first second plus the 960 ms of the loops.
    Run(3000);
    EXPECT_FALSE(_dialog->SkullAnimating()) << "the skull's loops still run out";
    _stage->KeyDown(KeyEsc, KMOD_NONE, 27);
    Run(400);
    EXPECT_EQ(_listener.log, (Log{"clicked 100 2 0", "detached 100"}));
}
