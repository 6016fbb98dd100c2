/*
 * Builds a playable board on a real stage for the view tests and drives it with a hand-moved
 * clock. SetUp writes a configuration with generated pictures and joins stage, script, model,
 * marker and score text; Load then makes a round and its board, and Fill deals the gems of a drawn
 * picture by scripting the random draws. Mouse input goes in through the stage, and time passes
 * through Frame, on which Run, RunUntil and Settle are built. The comparison methods read model
 * and cast side by side and return a description of what differs, so a failing test shows the cell
 * at fault.
 */
#include "tests/board/BoardViewSupport.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include <SDL_ttf.h>

#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/Random.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/board/GameMemberType.h"
#include "game/board/LevelInfo.h"
#include "tests/board/BoardTestSupport.h"

using testing_support::SurfacePtr;

namespace board_view_testing {

namespace {

using Strings = std::vector<std::string>;

// Width and height of one frame in pixels. Inside the fixture's methods the member function Frame
// hides this constant.
constexpr int Frame = 40;
// With 4 pixels on each side, the block inside a frame is 32 by 32.
constexpr int Border = 4;
// The kinds the scripted draws deal in.
constexpr int DrawLo = 1;
// Load gives the round this many item kinds, and Fill computes its raw draws for the range DrawLo
// to DrawHi. The two must agree, or the scripted draws turn into other gems.
constexpr int DrawHi = 7;

// A strip of frames, each a keyed border around a block whose colour tells the picture (seed)
// and the frame apart.
void WriteStrip(const std::string& path, int frames, int seed)
{
    SurfacePtr s(testing_support::NewSurface32(Frame * frames, Frame));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, 255, 0, 255));
    for (int f = 0; f < frames; ++f) {
        SDL_Rect inner{static_cast<Sint16>(f * Frame + Border), static_cast<Sint16>(Border),
                       static_cast<Uint16>(Frame - 2 * Border), static_cast<Uint16>(Frame - 2 * Border)};
        // The remainders keep each channel at 239 or below, so a block cannot take the border's
        // colour. Seed 1 gives 67, 25, 81 in frame 0 and 67, 36, 110 in frame 1: red depends on
        // the seed alone, green and blue on the frame too.
        SDL_FillRect(s.get(), &inner,
                     SDL_MapRGB(s->format, static_cast<Uint8>(30 + (seed * 37) % 200),
                                static_cast<Uint8>(20 + (f * 11 + seed * 5) % 220),
                                static_cast<Uint8>(10 + (seed * 71 + f * 29) % 230)));
        // A notch whose place counts the frame, so that neighbouring frames differ in shape too.
        SDL_Rect notch{static_cast<Sint16>(f * Frame + Border + 2 * (f % 12)), static_cast<Sint16>(Border + 2),
                       4, 4};
        SDL_FillRect(s.get(), &notch, SDL_MapRGB(s->format, 250, 250, 250));
    }
    SDL_SaveBMP(s.get(), path.c_str());
}

void WriteConfig()
{
    // SDL_SaveBMP does not create folders, so the folder has to exist before the first strip is
    // written.
    std::filesystem::create_directories("images");
    std::vector<std::string> lines = {"[spacesitems]"};
    int seed = 1;
    // Writes one strip and the configuration line that names it; the seed rises with each call, so
    // each file gets a seed of its own.
    auto picture = [&](const std::string& key, const std::string& file, int frames) {
        WriteStrip("images/" + file, frames, seed++);
        lines.push_back(key + "=images/" + file);
    };
    picture("normalspaceimg", "plain.bmp", 4);
    picture("silverspaceimg", "silver.bmp", 4);
    picture("goldspaceimg", "gold.bmp", 4);
    picture("marker", "marker.bmp", 4);
    for (int k = 1; k <= OrvanGameLogic::CurseGem; ++k) {
        picture("item" + std::to_string(k), "gem" + std::to_string(k) + ".bmp", 4);
        picture("item" + std::to_string(k) + "m", "gem" + std::to_string(k) + "m.bmp", 4);
        // Cover pictures are written for levels 1 and 2 only, so a test that looks at covered gems
        // has to load one of these levels.
        for (int level = 1; level <= 2; ++level) {
            const std::string name = std::to_string(level) + "-" + std::to_string(k);
            picture("buried" + name, "cover" + name + ".bmp", 4);
        }
    }
    for (int n = 1; n <= 3; ++n) {
        picture("item10m" + std::to_string(n), "curse" + std::to_string(n) + ".bmp", 20);
    }
    for (const std::string& line : Strings{"[popuppoints]", "col=255,240,160", "shadow=2,2", "width=40", "justify=2",
          "font=" + std::string(ORVANDEL_DATA_DIR) + "/fonts/arial.ttf", "fontsize=14", "fontstyle=0", "time=800",
          "distance=40"}) {
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    testing_support::WriteFile("orvan.cfg", text);
}

// A digit is its own kind and C is the curse gem. Any other character, the dot included, gives
// NoCell, so Fill's pictures cannot ask for an empty cell as SetGemsTopDown's can.
int KindOf(char ch)
{
    if (ch >= '1' && ch <= '9') {
        return ch - '0';
    }
    return ch == 'C' ? OrvanGameLogic::CurseGem : CellState::NoCell;
}

} // namespace

// Five columns by five rows without a hole.
const std::vector<std::string> PlainLayout = {"11111", "11111", "11111", "11111", "11111"};

// Drawn top row first, and without a run of its own. Swapping cells 2,1 and 2,0 exchanges the 6
// and the 1 there, and the bottom row 66153 becomes 66653, a run of three in columns 0 to 2.
const std::vector<std::string> SwapPicture = {
    "23412",
    "34123",
    "41234",
    "12641",
    "66153",
};

const std::vector<std::string>& BoardSounds()
{
    static const std::vector<std::string> names = {
        "AU_GEMCLICK",      "AU_MATCH",           "AU_MATCH2",    "AU_MISMATCH",   "AU_BURIEDMATCHED",
        "AU_BURIEDUNMATCHED", "AU_CURSE_BAD",     "AU_CURSE_GOOD", "AU_TIMESUP",   "AU_EXTRALIFE"};
    return names;
}

void BoardViewTest::SetUp()
{
    StageTest::SetUp();
    ConfigFile::TurnEncryption(false);
    // The file is written before the Framework is created, so it is in place when the constructor
    // runs.
    testing_support::WriteFile("game.cfg", "[game]\r\nallowwebupdater=0\r\n");
    _app = std::make_unique<Framework>();
    ASSERT_NE(OpenScreen(), nullptr);
    Canvas::SetDefaultPixelFormat(_screen->format);
    // TTF is started at most once per process, since TearDown leaves it running; the
    // configuration's popup font needs it.
    ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
    _sounds = std::make_unique<testing_support::NamedSounds>(BoardSounds());
    WriteConfig();
    _config = std::make_unique<OrvanConfigFile>("orvan.cfg", false);
    // A picture or font that did not load stops the set-up here and not in the middle of some
    // later test.
    ASSERT_NE(_config->_itemImages[1], nullptr);
    ASSERT_NE(_config->_popupFont, nullptr);

    _stage = std::make_unique<stage_support::RecordingManager>(_app.get(), _screen, false);
    _cast = _stage->GetCast();
    _backgroundPixels.reset(stage_support::PatternBackground(_screen->format));
    // The conversion makes a copy for the stage, and _backgroundPixels stays with the fixture for
    // ScreenMatchesRenderFromScratch.
    _background = new Image(new Canvas(SDL_ConvertSurface(_backgroundPixels.get(), _screen->format, 0)),
                            Rectangle(0, 0, 800, 600));
    _cast->SetBackground(_background);

    // The script takes the stage's cast as the game cast and would show its menu cast next;
    // the board is played on the game cast, past the shell's start-up.
    _app->_animationManager = _stage.get();
    // The app has to hold the stage before this line, because the script is expected to find its
    // game cast there; the ASSERT below checks that it did.
    _script = std::make_unique<OrvanScript>(_app.get(), _stage->GetGameTime());
    // The setting is global, so it is made again once the script exists; later files are plain
    // whatever the constructor left behind.
    ConfigFile::TurnEncryption(false);
    ASSERT_EQ(_script->_gameCast, _cast);
    _stage->SetCast(_cast);
    _stage->SetScript(_script.get());
    _script->ChangeState(OrvanScript::GameStatePlay);
    // The fixture keeps plain pointers to the model, the marker and the score text, and TearDown
    // does not delete them itself.
    _logic = new OrvanGameLogic(_app.get(), _config.get());
    _script->_logic = _logic;
    _marker = new Marker(_cast, _config->_markerImage);
    _script->_marker = _marker;
    _scoreText = new CastMemberText(_cast, "0", _config->_popupFont, Color(255, 255, 255, 255),
                                    Color(255, 255, 255, 255), Color(0, 0, 0, 255), 80, 20, 20, 60);
    _script->_scoreText = _scoreText;
    Frame(10);
}

void BoardViewTest::TearDown()
{
    // The draw source set by Fill captures this fixture, so it is taken out before anything else
    // goes.
    Random::SetDrawSource(nullptr);
    _script.reset();
    // GoogleTest calls TearDown even when an ASSERT ended SetUp early, so the app may not exist.
    // The stage belongs to the fixture, and the app's pointer to it is cleared before the stage is
    // destroyed.
    if (_app) {
        _app->_animationManager = nullptr;
    }
    _stage.reset();
    delete _background;
    _background = nullptr;
    _sounds.reset();
    _config.reset();
    _app.reset();
    // The default format points into the screen surface, so it is dropped before the base class
    // takes its turn at cleaning up.
    Canvas::SetDefaultPixelFormat(nullptr);
    StageTest::TearDown();
}

// Adds a level with one round, loads it into the model and builds the board on top. An ASSERT in
// here ends Load and not the calling test. Gems come later, from Fill.
void BoardViewTest::Load(const std::vector<std::string>& layout, int goal, const std::vector<std::string>& states,
                         int level, int round, int cycle)
{
    auto* levelInfo = new LevelInfo;
    levelInfo->_number = level;
    levelInfo->_firstItemNum = 1;
    _config->_levels.push_back(levelInfo);
    _round = new RoundInfo;
    _round->_roundNumber = round;
    _round->_levelNumber = level;
    _round->_rows = layout;
    _round->_goal = goal;
    _round->_items = DrawHi;
    levelInfo->_rounds.push_back(_round);
    // The cycle comes before selecting and loading, so both see the value the test asked for.
    _logic->_cycle = cycle;
    _logic->SelectRound(level, round);
    ASSERT_TRUE(_logic->LoadBoard(_round));
    for (size_t i = 0; i < states.size() && static_cast<int>(i) < _logic->_rows; ++i) {
        const int row = _logic->_rows - 1 - static_cast<int>(i);
        for (size_t c = 0; c < states[i].size() && static_cast<int>(c) < _logic->_columns; ++c) {
            int& state = _logic->_cellStates[c][row];
            const char ch = states[i][c];
            if (ch == 'P') {
                state = CellState::Plain;
            } else if (ch == 'S') {
                state = CellState::Silver;
            } else if (ch == 'G') {
                state = CellState::Gold;
            } else if (ch >= '2' && ch <= '9') {
                state = -(ch - '0');
            }
        }
    }
    _board = new GameBoard(_script.get(), _logic, _config.get(), _marker, Point(OriginX, OriginY));
    _script->_board = _board;
    _script->_boardGone = false;
    // Moves stay off until Fill has dealt the gems.
    _board->AllowMoves(false);
    _cast->SetInputCatcher(_board);
    // The model gets its listener last, when the board it will report to exists.
    _logic->SetListener(_board);
}

// Deals the picture through the model's own fill where possible, then checks that the model holds
// it. The picture needs a line for each row of the board and a character for each column.
void BoardViewTest::Fill(const std::vector<std::string>& picture, bool dropIn)
{
    const int columns = _logic->_columns;
    const int rows = _logic->_rows;
    auto at = [&](int c, int r) { return picture[static_cast<size_t>(rows - 1 - r)][static_cast<size_t>(c)]; };
    // The fill sends every gem of a column down to the lowest free cell, past the holes: the
    // n-th gem a column draws lands in its n-th cell from the bottom.
    std::vector<std::vector<int>> columnGems(static_cast<size_t>(columns));
    bool curses = false;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (_logic->_cellStates[c][r] == CellState::NoCell) {
                continue;
            }
            const int kind = KindOf(at(c, r));
            curses = curses || kind == OrvanGameLogic::CurseGem;
            columnGems[static_cast<size_t>(c)].push_back(kind);
        }
    }
    _draws.clear();
    _nextDraw = 0;
    // Draws are laid out across the columns first: with 5 columns, draw 7 is for column 7 % 5 = 2
    // at depth 7 / 5 = 1. In SwapPicture that is the 6 in the second row from the bottom.
    for (int k = 0; k < OrvanGameLogic::SequenceLength * columns; ++k) {
        const auto& gems = columnGems[static_cast<size_t>(k % columns)];
        const size_t i = static_cast<size_t>(k / columns);
        // Past the picture's gems the sequences get a fixed mix of kinds: k = 25 gives 1 + 125 % 7
        // = 7, and k = 26 gives 1 + 130 % 7 = 5. Refills are thus the same in each run.
        const int kind = i < gems.size() ? gems[i] : DrawLo + (k * 5) % (DrawHi - DrawLo + 1);
        _draws.push_back(board_testing::RawFor(kind, DrawLo, DrawHi));
    }
    // Once the list is used up, draws go round the kinds 1 to 7 by their number, so a test that
    // draws more stays repeatable.
    Random::SetDrawSource([this] {
        const size_t i = _nextDraw++;
        return i < _draws.size() ? _draws[i] : board_testing::RawFor(DrawLo + static_cast<int>(i % 7), DrawLo, DrawHi);
    });
    _board->_closed = false;
    if (curses) {
        // The fill never deals a curse gem: the model is given the picture as a filled board
        // and reports it as its fill would.
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (_logic->_cellStates[c][r] != CellState::NoCell) {
                    _logic->_gems[c][r] = KindOf(at(c, r));
                }
            }
        }
        _board->BoardFilled(_logic->_gems);
    } else {
        _logic->FillBoard();
    }
    // A scripted draw that went astray would make later checks misleading, so the model is
    // compared with the picture first, and the failure prints the whole grid.
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const int expected = _logic->_cellStates[c][r] == CellState::NoCell ? CellState::NoCell : KindOf(at(c, r));
            ASSERT_EQ(_logic->_gems[c][r], expected) << "cell " << c << "," << r << "\n" << GemsTopDown();
        }
    }
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            Item* item = _board->GetItem(c, r);
            OrvanSpace* space = _board->GetSpace(c, r);
            // With dropIn the gems are put straight on their cells, sparing the test the fall;
            // without it they stay where the board started them. Holes have no gem to move.
            if (item && space && dropIn) {
                item->Move(space->GetX(), space->GetY(), true);
            }
        }
    }
    _board->AllowMoves(true);
    Frame(10);
    Sounds();
}

void BoardViewTest::SetRefill(int column, const std::string& gems)
{
    // Zeros replace the rest of the old sequence, and the read position returns to the front, so
    // gems[0] is the next one this column takes.
    for (int i = 0; i < OrvanGameLogic::SequenceLength; ++i) {
        _logic->_sequences[column][i] = 0;
    }
    for (size_t i = 0; i < gems.size(); ++i) {
        _logic->_sequences[column][i] = static_cast<char>(KindOf(gems[i]));
    }
    _logic->_readPos[column] = 0;
}

void BoardViewTest::Frame(unsigned int ms)
{
    // The clock moves before the stage runs, so this frame already works with the new time.
    _ticks.Advance(ms);
    _stage->DoIt();
}

void BoardViewTest::Run(unsigned int ms, unsigned int step)
{
    // Time passes in whole steps and is rounded up: 12 ms in steps of 5 take 15. The step must be
    // above zero, or the loop would not end.
    for (unsigned int passed = 0; passed < ms; passed += step) {
        Frame(step);
    }
}

bool BoardViewTest::RunUntil(const std::function<bool()>& done, unsigned int ms)
{
    // The condition is tested before each frame and once more after the last, so a limit of 0
    // tests it without letting time pass.
    for (unsigned int passed = 0; passed < ms; passed += 5) {
        if (done()) {
            return true;
        }
        Frame(5);
    }
    return done();
}

void BoardViewTest::Settle()
{
    auto busy = [this] {
        if (_board && _board->EffectsRunning() > 0) {
            return true;
        }
        // The player's turn runs again and again by itself: the board is at rest in it.
        const int next = _script->GetNextState();
        if (next != -1 && next != OrvanScript::GameStatePlay) {
            return true;
        }
        for (CastMember* member : _cast->GetCastMembers()) {
            if (member->GetClassMemberType() == GameMemberTypeItem && member->IsMoving()) {
                return true;
            }
        }
        return false;
    };
    // The limit is 20 seconds of game time, so a board that keeps moving fails the test instead of
    // hanging it.
    for (int passed = 0; passed < 20000 && busy(); passed += 5) {
        Frame(5);
    }
    ASSERT_FALSE(busy()) << "the board did not settle";
    Frame(5);
}

Point BoardViewTest::CellPoint(int column, int row)
{
    // Columns grow to the right and rows grow upward, so a higher row means a smaller y. A cell's
    // position is its top left corner, and half a cell is added on both axes to reach the middle.
    return Point(OriginX + BoardCellSize * column + BoardCellSize / 2,
                 OriginY - BoardCellSize * row + BoardCellSize / 2);
}

void BoardViewTest::Click(int column, int row)
{
    const Point p = CellPoint(column, row);
    // Press and release reach the stage without a frame between them; Drag, in contrast, lets a
    // frame pass after each event.
    _stage->MouseDown(p.x, p.y, 1);
    _stage->MouseUp(p.x, p.y, 1);
    Frame(10);
}

void BoardViewTest::Drag(int fromColumn, int fromRow, int toColumn, int toRow)
{
    const Point from = CellPoint(fromColumn, fromRow);
    const Point to = CellPoint(toColumn, toRow);
    _stage->MouseDown(from.x, from.y, 1);
    Frame(10);
    // One stop halfway gives the board a move event between press and release.
    _stage->MouseDrag((from.x + to.x) / 2, (from.y + to.y) / 2);
    Frame(10);
    _stage->MouseUp(to.x, to.y, 1);
    Frame(10);
}

bool BoardViewTest::Shows(CastMemberImage* member, Image* image)
{
    // The resources are compared, not the Image objects, so two images sharing one picture count
    // as equal. A null on either side gives false.
    return member && image && member->GetImage() && member->GetImage()->GetResource() == image->GetResource();
}

Image* BoardViewTest::CoverImage(int kind)
{
    // One table per level, indexed by gem kind: level 2 reads covers[1]. A level outside 1 to 5
    // gives null, which Shows reports as a mismatch.
    Image* const* covers[] = {_config->_buriedImages1, _config->_buriedImages2, _config->_buriedImages3,
                              _config->_buriedImages4, _config->_buriedImages5};
    const int level = _logic->_level;
    return level >= 1 && level <= 5 ? covers[level - 1][kind] : nullptr;
}

std::string BoardViewTest::GemsTopDown()
{
    std::string out;
    // From the highest row down, so the text has the same orientation as the pictures passed to
    // Fill.
    for (int r = _logic->_rows - 1; r >= 0; --r) {
        for (int c = 0; c < _logic->_columns; ++c) {
            const int gem = _logic->_gems[c][r];
            out += gem == CellState::NoCell ? '#' : gem == OrvanGameLogic::CurseGem ? 'C' : static_cast<char>('0' + gem);
        }
        out += '\n';
    }
    return out;
}

::testing::AssertionResult BoardViewTest::ViewMatchesModel(bool atRest)
{
    // Faults are gathered over the whole board instead of stopping at the first, so one failure
    // shows the full pattern. With atRest false the gems' pictures, their positions and the count
    // in the cast are left out, since these may differ during movement; kinds and links are still
    // checked.
    std::ostringstream faults;
    int gems = 0;
    for (int c = 0; c < _logic->_columns; ++c) {
        for (int r = 0; r < _logic->_rows; ++r) {
            std::ostringstream where;
            where << "cell " << c << "," << r << ": ";
            OrvanSpace* space = _board->GetSpace(c, r);
            Item* item = _board->GetItem(c, r);
            const int state = _logic->_cellStates[c][r];
            const int gem = _logic->_gems[c][r];
            if (!space) {
                faults << where.str() << "no cell member\n";
                continue;
            }
            if (space->GetX() != OriginX + BoardCellSize * c || space->GetY() != OriginY - BoardCellSize * r) {
                faults << where.str() << "cell member at " << space->GetX() << "," << space->GetY() << "\n";
            }
            // States other than silver and gold, covered ones included, use the normal cell
            // picture; what covers a gem is drawn by the gem's own image.
            Image* cellImage = state == CellState::Silver ? _config->_silverSpaceImage
                               : state == CellState::Gold ? _config->_goldSpaceImage
                                                          : _config->_normalSpaceImage;
            const int priority = state == CellState::Silver || state == CellState::Gold ? 85 : 90;
            if (!Shows(space, cellImage) || space->GetPriority() != priority) {
                faults << where.str() << "cell shows the wrong picture or priority " << space->GetPriority()
                       << " for state " << state << "\n";
            }
            // The link between cell and gem is kept in three places, the grid, the cell and the
            // gem; this compares the first two, and the gem's own link is checked below.
            if (space->GetItem() != item) {
                faults << where.str() << "the cell and the grid name different gems\n";
            }
            if (gem <= OrvanGameLogic::EmptyGem) {
                if (item) {
                    faults << where.str() << "a gem member where the model has " << gem << "\n";
                }
                continue;
            }
            if (!item) {
                faults << where.str() << "no gem member for gem " << gem << "\n";
                continue;
            }
            ++gems;
            if (item->GetKind() != gem || item->GetSpace() != space) {
                faults << where.str() << "gem member of kind " << item->GetKind() << " for gem " << gem
                       << (item->GetSpace() != space ? ", linked to another cell" : "") << "\n";
            }
            // A negative state such as -2 means covered, except the value Uncovered, which shows
            // the gem's ordinary picture again.
            const bool covered = state < 0 && state != CellState::Uncovered;
            Image* expected = covered ? CoverImage(gem) : _config->_itemImages[gem];
            if (atRest && !Shows(item, expected)) {
                faults << where.str() << "gem shows the wrong picture (covered " << covered << ")\n";
            }
            if (atRest && (item->IsMoving() || item->GetX() != space->GetX() || item->GetY() != space->GetY())) {
                faults << where.str() << "gem member at " << item->GetX() << "," << item->GetY() << "\n";
            }
        }
    }
    // The loop sees only gems that the grid names, so the count in the cast catches members left
    // behind after their gem was removed.
    const int inCast = CountMembers(GameMemberTypeItem);
    if (atRest && inCast != gems) {
        faults << inCast << " gem members in the cast for " << gems << " gems on the board\n";
    }
    if (faults.str().empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << faults.str() << "model:\n" << GemsTopDown();
}

::testing::AssertionResult BoardViewTest::ScreenMatchesRenderFromScratch(const std::string& name)
{
    // Compares what the stage drew frame by frame with one fresh drawing over the kept background,
    // which brings out areas that were not repainted.
    SurfacePtr expected(stage_support::RenderFromScratch(*_stage, _backgroundPixels.get()));
    return testing_support::SurfacesMatch(expected.get(), _stage->GetSurface(), 2, name);
}

std::vector<std::string> BoardViewTest::Popups()
{
    std::vector<std::string> out;
    for (CastMember* member : _cast->GetCastMembers()) {
        if (member->GetClassMemberType() == GameMemberTypeScorePopup) {
            // The cast holds plain CastMember pointers; the type check above makes this cast to
            // the text class valid.
            auto* text = static_cast<CastMemberText*>(member);
            out.push_back(text->GetText() + "@" + std::to_string(member->GetX()) + "," +
                          std::to_string(member->GetY()));
        }
    }
    // Sorted, so the expected list does not depend on the order in the cast. An entry reads like
    // +26@320,410.
    std::sort(out.begin(), out.end());
    return out;
}

int BoardViewTest::CountMembers(int type)
{
    int count = 0;
    for (CastMember* member : _cast->GetCastMembers()) {
        // The comparison adds 1 for a match and 0 otherwise.
        count += member->GetClassMemberType() == type;
    }
    return count;
}

} // namespace board_view_testing
