/*
 * Checks ImageResource, a picture cut into a grid of equal frames, and how Canvas and Image work
 * with it. The tests mostly write a BMP whose cells each have their own colour, cut it, and tell
 * from the colour of a frame which cell it came from. The fixture sets a 32-bit default pixel
 * format, which a grid made with a null format is converted to. Single-frame grids, grids that
 * cannot be cut and blank grids follow rules of their own and have separate tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using testing_support::NewSurface32;
using testing_support::PixelAt;
using testing_support::SurfaceFromPattern;
using testing_support::SurfacesMatch;

using testing_support::SurfacePtr;

namespace {

const std::map<char, Color> Palette = {
    {'.', Color(0, 0, 0)},   {'r', Color(255, 0, 0)},   {'g', Color(0, 255, 0)},
    {'b', Color(0, 0, 255)}, {'w', Color(255, 255, 255)}, {'y', Color(255, 255, 0)},
    {'c', Color(0, 255, 255)}, {'k', Color(255, 0, 255)},
};

SurfacePtr Pattern(const std::vector<std::string>& rows)
{
    return SurfacePtr(SurfaceFromPattern(rows, Palette));
}

void WriteBmp(const std::string& path, SDL_Surface* s)
{
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << SDL_GetError();
}

void WriteBmp(const std::string& path, const std::vector<std::string>& rows)
{
    // The temporary surface lives until the end of the full expression, so the pointer taken from
    // it stays valid throughout the call.
    WriteBmp(path, Pattern(rows).get());
}

// The colour of cell (column, row) in the cell-coloured fixtures.
Color CellColor(int column, int row)
{
    // Red encodes the column and green the row, so cell (2, 1) is (160, 130, 7). The largest grid
    // here, 4 x 3, reaches (220, 230, 7); a fifth column would give 280 and wrap around in eight
    // bits.
    return Color(static_cast<Uint8>(40 + 60 * column), static_cast<Uint8>(30 + 100 * row), 7);
}

// A w x h image whose cells of cellW x cellH each have their own colour; whatever lies beyond
// the last whole cell is white.
void WriteCellGrid(const std::string& path, int w, int h, int cellW, int cellH)
{
    Canvas c(NewSurface32(w, h));
    c.Clear(Color(255, 255, 255));
    // The conditions admit whole cells only. With a width of 100 and cells of 33, column 2 ends at
    // 99 and is drawn, while column 3 would end at 132 and is not, which leaves the last pixel
    // column white.
    for (int row = 0; row * cellH + cellH <= h; ++row) {
        for (int column = 0; column * cellW + cellW <= w; ++column) {
            c.FillRect(Rectangle(column * cellW, row * cellH, cellW, cellH), CellColor(column, row));
        }
    }
    WriteBmp(path, c.GetSurface());
}

// Compares exactly and stops at the first differing pixel. The canvas must have a surface, since
// neither pointer is checked.
bool Filled(Canvas* c, const Color& colour)
{
    SDL_Surface* s = c->GetSurface();
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (PixelAt(s, x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

// Sets the shared default format before each test and clears it afterwards, so that neither these
// tests nor others depend on the order they run in.
class ImageResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SurfacePtr model(NewSurface32(1, 1));
        Canvas::SetDefaultPixelFormat(model->format);
    }
    void TearDown() override { Canvas::SetDefaultPixelFormat(nullptr); }
};

TEST_F(ImageResourceTest, CutsEqualFramesByIntegerDivision)
{
    WriteCellGrid("grid.bmp", 96, 40, 32, 20);
    ImageResource grid("grid.bmp", 3, 2, nullptr);
    ASSERT_TRUE(grid.IsLoaded());
    EXPECT_EQ(grid.GetName(), "ImageResource-grid.bmp-3-2");
    EXPECT_EQ(grid.GetFrameWidth(), 32);
    EXPECT_EQ(grid.GetFrameHeight(), 20);
    // The full name adds the frame size, 96 / 3 = 32 by 40 / 2 = 20, and a serial number, which is
    // taken from the grid because it is not fixed.
    EXPECT_EQ(grid.GetFullName(), "(ImageResource-grid.bmp-3-2::32, 20:" + std::to_string(grid.GetSerial()) + ")");
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The new frame belongs to the caller. This holds for grids of several frames; a
            // converted one-frame grid returns itself instead, as a later test shows.
            std::unique_ptr<Canvas> frame(grid.GetNewFrame(column, row));
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetW(), 32);
            EXPECT_EQ(frame->GetH(), 20);
            EXPECT_TRUE(Filled(frame.get(), CellColor(column, row))) << column << "," << row;
        }
    }

    // 100 pixels in 3 columns: 33-pixel frames, the last pixel column never shows.
    WriteCellGrid("wide.bmp", 100, 50, 33, 50);
    ImageResource wide("wide.bmp", 3, 1, nullptr);
    EXPECT_EQ(wide.GetFrameWidth(), 33);
    std::unique_ptr<Canvas> last(wide.GetNewFrame(2, 0));
    EXPECT_TRUE(Filled(last.get(), CellColor(2, 0)));
}

TEST_F(ImageResourceTest, SetFrameCorrectsFramesOutsideTheGrid)
{
    WriteCellGrid("grid.bmp", 6, 4, 2, 2);
    ImageResource grid("grid.bmp", 3, 2, nullptr);
    std::unique_ptr<Canvas> frame(grid.GetNewFrame(0, 0));
    struct Case {
        int column, row, wantColumn, wantRow;
    };
    // Column and row are corrected separately: an index below 0 or past the end becomes 0 and a
    // good one is kept. So (5, 1) becomes (0, 1), and (1, 7) becomes (1, 0).
    const Case cases[] = {{5, 1, 0, 1}, {1, 7, 1, 0}, {3, 2, 0, 0}, {-1, 1, 0, 1}, {2, 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        int column = c.column;
        int row = c.row;
        // Column and row are passed by reference; the caller's variables afterwards hold the frame
        // that was really drawn.
        EXPECT_TRUE(grid.SetFrame(frame.get(), column, row, false, false));
        EXPECT_EQ(column, c.wantColumn);
        EXPECT_EQ(row, c.wantRow);
        EXPECT_TRUE(Filled(frame.get(), CellColor(c.wantColumn, c.wantRow)));
    }
    int column = 1;
    int row = 1;
    // Without a canvas to draw on the call fails, and the column is set to 0 although 1 was a
    // valid one.
    EXPECT_FALSE(grid.SetFrame(nullptr, column, row, false, false));
    EXPECT_EQ(column, 0);
}

TEST_F(ImageResourceTest, NextFrameWalksAlongTheRowsAndWraps)
{
    WriteCellGrid("grid.bmp", 6, 4, 2, 2);
    ImageResource grid("grid.bmp", 3, 2, nullptr);
    std::unique_ptr<Canvas> frame(grid.GetNewFrame(0, 0));
    struct Case {
        int column, row, nextColumn, nextRow;
    };
    // The column moves first and the row follows when the column wraps: (2, 0) leads to (0, 1),
    // and the last frame (2, 1) back to (0, 0).
    const Case cases[] = {{2, 1, 0, 0}, {2, 0, 0, 1}, {0, 0, 1, 0}, {1, 1, 2, 1}};
    for (const Case& c : cases) {
        int column = c.column;
        int row = c.row;
        EXPECT_TRUE(grid.NextFrame(frame.get(), column, row));
        EXPECT_EQ(column, c.nextColumn) << c.column << "," << c.row;
        EXPECT_EQ(row, c.nextRow) << c.column << "," << c.row;
        EXPECT_TRUE(Filled(frame.get(), CellColor(c.nextColumn, c.nextRow)));
    }
    WriteBmp("one.bmp", {"rg", "bw"});
    ImageResource one("one.bmp", 1, 1, nullptr);
    int column = 0;
    int row = 0;
    // A single frame has no next one, so the call reports false.
    EXPECT_FALSE(one.NextFrame(&one, column, row));
}

TEST_F(ImageResourceTest, OneFrameConvertedGridIsItsOwnFrameCanvasAndNeverMirrorsIntoItself)
{
    WriteBmp("one.bmp", {"rgb", "wky"});
    ImageResource grid("one.bmp", 1, 1, nullptr);
    // The grid hands out itself, so the result must not be deleted. DeleteCanvas being false tells
    // a caller so, and that is why no unique_ptr is used here.
    EXPECT_EQ(grid.GetNewFrame(0, 0), &grid);
    EXPECT_FALSE(grid.DeleteCanvas());
    EXPECT_EQ(grid.GetNumFrames(), 1);
    int column = 3;
    int row = 2;
    // Source and target are the same canvas, so the call reports false, yet the indexes are still
    // corrected to 0.
    EXPECT_FALSE(grid.SetFrame(&grid, column, row, false, false));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(grid.SetFrame(&grid, column, row, true, true));
    auto unchanged = Pattern({"rgb", "wky"});
    EXPECT_TRUE(SurfacesMatch(unchanged.get(), grid.GetSurface(), 0, "grid"));
    EXPECT_TRUE(testing_support::DebugLogContains("WARNING: A frame grid cannot be mirrored into itself"));
}

TEST_F(ImageResourceTest, OneFrameGridKeptAsStoredGivesSeparateFrames)
{
    WriteBmp("one.bmp", {"rgb", "wky"});
    // Keeping the file's format turns the rule of the test above around: even a single frame is a
    // new canvas, which the caller has to delete.
    ImageResource grid("one.bmp", 1, 1, Canvas::KeepFileFormat());
    EXPECT_TRUE(grid.IsPerPixelFormat());
    EXPECT_TRUE(grid.DeleteCanvas());
    std::unique_ptr<Canvas> frame(grid.GetNewFrame(0, 0));
    ASSERT_NE(frame.get(), &grid);
    auto expected = Pattern({"rgb", "wky"});
    EXPECT_TRUE(SurfacesMatch(expected.get(), frame->GetSurface(), 0, "per-pixel"));
    EXPECT_EQ(frame->GetSurface()->format->BitsPerPixel, 32);
}

TEST_F(ImageResourceTest, FramesOfARowAreItsColumns)
{
    WriteCellGrid("grid.bmp", 8, 6, 2, 2);
    ImageResource grid("grid.bmp", 4, 3, nullptr);
    // GetNumFrames counts the 4 frames of one row, GetFrameCount the whole grid, 4 * 3 = 12. Image
    // reports the count of a row.
    EXPECT_EQ(grid.GetNumFrames(), 4);
    EXPECT_EQ(grid.GetFrameCount(), 12);
    Image image(&grid, 0, 0);
    EXPECT_EQ(image.GetNumFrames(), 4);
}

TEST_F(ImageResourceTest, GridsThatCannotBeCutAreNotLoaded)
{
    WriteBmp("small.bmp", {"rgb"});
    struct Case {
        const char* file;
        int columns, rows;
    };
    // The file is 3 x 1, so 4 columns would be 3 / 4 = 0 pixels wide. Counts of zero or less
    // cannot divide the picture at all, and the last case has no file.
    const Case cases[] = {{"small.bmp", 0, 1}, {"small.bmp", 1, 0}, {"small.bmp", 4, 1},
                          {"small.bmp", -2, 1}, {"missing.bmp", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
        ImageResource grid(c.file, c.columns, c.rows, nullptr);
        EXPECT_FALSE(grid.IsLoaded());
        EXPECT_EQ(grid.GetNewFrame(0, 0), nullptr);
        Canvas other(NewSurface32(1, 1));
        int column = 0;
        int row = 0;
        EXPECT_FALSE(grid.SetFrame(&other, column, row, false, false));
        // An Image on such a grid can still be made; it has no canvas, and drawing it reports
        // false.
        Image image(&grid, 0, 0);
        EXPECT_EQ(image.GetCanvas(), nullptr);
        EXPECT_FALSE(image.Blit(&other, 0, 0));
    }
}

TEST_F(ImageResourceTest, CopyIntoGridDrawsIntoOneCellWhenItFits)
{
    WriteCellGrid("grid.bmp", 12, 6, 6, 6);
    ImageResource grid("grid.bmp", 2, 1, nullptr);
    Image stamp(new Canvas(Pattern({"rrr", "rrr", "rrr"}).release()), Rectangle(0, 0, 3, 3));
    // Offsets count from the cell's corner. Cell 1 starts at x = 6, so the 3 x 3 stamp covers x 8
    // to 10 and y 2 to 4; the next checks take its two corners and a pixel on either side.
    grid.CopyIntoGrid(1, 0, &stamp, 2, 2);
    EXPECT_EQ(grid.GetPixel(8, 2), Color(255, 0, 0));
    EXPECT_EQ(grid.GetPixel(10, 4), Color(255, 0, 0));
    EXPECT_EQ(grid.GetPixel(7, 2), CellColor(1, 0));
    EXPECT_EQ(grid.GetPixel(11, 5), CellColor(1, 0));

    // The first two would stick out, as 4 + 3 = 7 exceeds the cell size of 6. The next two name a
    // column and a row that do not exist, and the last has a negative offset. None may be drawn
    // even in part, so cell 0 keeps its colour.
    grid.CopyIntoGrid(0, 0, &stamp, 4, 0);
    grid.CopyIntoGrid(0, 0, &stamp, 0, 4);
    grid.CopyIntoGrid(2, 0, &stamp, 0, 0);
    grid.CopyIntoGrid(0, 1, &stamp, 0, 0);
    grid.CopyIntoGrid(0, 0, &stamp, -1, 0);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(grid.GetPixel(x, y), CellColor(0, 0)) << x << "," << y;
        }
    }

    // Frames cut earlier keep their pixels until they are drawn again.
    std::unique_ptr<Canvas> frame(grid.GetNewFrame(0, 0));
    grid.CopyIntoGrid(0, 0, &stamp, 0, 0);
    EXPECT_EQ(frame->GetPixel(0, 0), CellColor(0, 0));
    int column = 0;
    int row = 0;
    // Drawing the frame again is what brings the changed cell into it.
    grid.SetFrame(frame.get(), column, row, false, false);
    EXPECT_EQ(frame->GetPixel(0, 0), Color(255, 0, 0));
}

TEST_F(ImageResourceTest, BlankGridIsMadeInTheDefaultFormat)
{
    // The arguments are frame width, frame height, columns and rows, so the surface is 10 * 2 by 8
    // * 3. The name carries the frame size, not the counts.
    ImageResource blank(10, 8, 2, 3);
    ASSERT_TRUE(blank.IsLoaded());
    EXPECT_EQ(blank.GetW(), 20);
    EXPECT_EQ(blank.GetH(), 24);
    EXPECT_EQ(blank.GetFrameWidth(), 10);
    EXPECT_EQ(blank.GetName(), "ImageResource-Blank-10-8");
    EXPECT_EQ(blank.GetPixelFormat(), nullptr);
    EXPECT_EQ(blank.GetSurface()->format->BitsPerPixel, 32);

    ImageResource none(10, 8, 0, 3);
    EXPECT_FALSE(none.IsLoaded());
}

TEST_F(ImageResourceTest, BlankGridLargerThanASurfaceIsRefused)
{
    struct Case {
        int frameW, frameH, columns, rows;
    };
    // The first product, 1073741825 * 4 = 4294967300, would wrap to a harmless-looking 4 in 32
    // bits. 32768 is one more than the largest side that works, reached by a single frame, by
    // 16384 * 2 and by 32768 rows.
    const Case refused[] = {{0x40000001, 1, 4, 1}, {1, 0x40000001, 1, 4}, {32768, 1, 1, 1},
                            {16384, 1, 2, 1},      {1, 1, 1, 32768},      {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
    for (const Case& c : refused) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.columns));
        ImageResource grid(c.frameW, c.frameH, c.columns, c.rows);
        EXPECT_FALSE(grid.IsLoaded());
        EXPECT_EQ(grid.GetSurface(), nullptr);
        EXPECT_EQ(grid.GetNewFrame(0, 0), nullptr);
    }
    // The full product in the message shows that the size was worked out in more than 32 bits.
    EXPECT_TRUE(testing_support::DebugLogContains(
        "ERROR: A blank grid of 4294967300 x 1 pixels is larger than a surface can be"));

    ImageResource tall(1, 32767, 1, 1);
    EXPECT_TRUE(tall.IsLoaded());
    EXPECT_EQ(tall.GetH(), 32767);
}

TEST_F(ImageResourceTest, KeyedGridLeavesNoOlderPixelsInItsFrames)
{
    // The adjacent literals join into rows of four, written in halves to show the two 2 x 2
    // frames. Each frame is keyed where the other has colour.
    WriteBmp("keyed.bmp", {"kr" "gk", "rk" "kg"});
    ImageResource grid("keyed.bmp", 2, 1, nullptr);
    grid.SetColorKey(Color(255, 0, 255), false);
    std::unique_ptr<Canvas> frame(grid.GetNewFrame(0, 0));
    auto first = Pattern({".r", "r."});
    EXPECT_TRUE(SurfacesMatch(first.get(), frame->GetSurface(), 0, "frame0"));
    int column = 1;
    int row = 0;
    grid.SetFrame(frame.get(), column, row, false, false);
    // Keyed pixels are not copied, so the frame has to be cleared before it is drawn again;
    // otherwise the red of frame 0 would remain in the keyed places.
    auto second = Pattern({"g.", ".g"});
    EXPECT_TRUE(SurfacesMatch(second.get(), frame->GetSurface(), 0, "frame1"));
    column = 0;
    grid.SetFrame(frame.get(), column, row, false, false);
    EXPECT_TRUE(SurfacesMatch(first.get(), frame->GetSurface(), 0, "frame0-again"));
}

TEST_F(ImageResourceTest, AllowImageDeleteIsClearedByInit)
{
    WriteBmp("one.bmp", {"rg"});
    ImageResource grid("one.bmp", 2, 1, nullptr);
    EXPECT_FALSE(grid.AllowImageDelete());
    grid.AllowImageDelete(true);
    EXPECT_TRUE(grid.AllowImageDelete());
    // Cutting the same 2-pixel picture again as one column makes the frame 2 wide instead of 1,
    // and resets the flag just set. A caller that wants the flag must set it after this call.
    grid.InitResource(1, 1);
    EXPECT_FALSE(grid.AllowImageDelete());
    EXPECT_EQ(grid.GetFrameWidth(), 2);
}

} // namespace
