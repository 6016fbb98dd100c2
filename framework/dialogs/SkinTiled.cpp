/*
 * Paints a dialog body from a grid of equal pieces cut from one image: the middle piece fills the
 * inside, border pieces run along the sides and corner pieces close them. Loading the
 * configuration either yields usable pieces or leaves the tile image null, and that pointer alone
 * decides between tiles and the plain skin's trims and fill. Painting must go background, edges,
 * corners, because each stage covers the overhang of the one before. Drawing a piece changes the
 * current frame of the shared image.
 */
#include "framework/dialogs/SkinTiled.h"

#include <algorithm>
#include <climits>
#include <string>

#include "framework/runtime/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"

namespace {

const char* const Section = "background";

// The last start of a run of pieces that ends one piece before end, kept to the canvas: pieces
// beyond it would draw nothing, and a body of absurd size must not cost a loop per pixel.
int RunEnd(long long end, int piece, int canvasSide)
{
    // With a width of 100 and pieces of 12 the end is 88, so pieces start at 12 up to 84. The last
    // one reaches 96 and the corner at 88 covers the overlap. The sum is done in long long so that
    // a huge size cannot overflow.
    long long last = end - piece;
    return static_cast<int>(std::min<long long>(last, canvasSide));
}

} // namespace

SkinTiled::SkinTiled()
{
    SetName("SkinTiled");
    ConfigFile file("cfg/popup.cfg", false, false, false);
    LoadConfig(&file);
}

SkinTiled::SkinTiled(ConfigFile* file)
{
    SetName("SkinTiled");
    LoadConfig(file);
}

SkinTiled::~SkinTiled()
{
    DropTiles();
}

void SkinTiled::DropTiles()
{
    delete _tileImage;
    // The null matters beyond the destructor: LoadConfig may return early, and the other methods
    // test this pointer.
    _tileImage = nullptr;
}

void SkinTiled::LoadConfig(ConfigFile* file)
{
    if (!file) {
        return;
    }
    // Old tiles go first, so a reload that fails falls back to the plain look instead of mixing
    // old pieces with new settings.
    DropTiles();
    const std::string name = file->GetFileName();
    // The present value serves as the default, so a missing key leaves the setting as it was.
    _tileColumns = ConfigFile::ToInt(file->Value(Section, "tilecols", static_cast<double>(_tileColumns)));
    _tileRows = ConfigFile::ToInt(file->Value(Section, "tilerows", static_cast<double>(_tileRows)));
    int header = ConfigFile::ToInt(file->Value(Section, "headerheight", static_cast<double>(_headerHeight)));
    if (header < 0) {
        DebugVar(-1, "WARNING: %s headerheight %d is below 0, the skin has no header", name.c_str(), header);
        header = 0;
    }
    // Set before the tile checks, so the header height holds even when the skin paints without
    // tiles.
    _headerHeight = header;
    if (_tileColumns < 1 || _tileRows < 1) {
        DebugVar(-1, "WARNING: %s has a tile grid of %d x %d, the skin paints without tiles", name.c_str(),
                 _tileColumns, _tileRows);
        _tileColumns = _tileRows = 1;
        return;
    }
    std::string path = file->Value(Section, "tileimage", std::string(), true);
    if (path.empty()) {
        DebugVar(-1, "WARNING: %s names no tileimage, the skin paints without tiles", name.c_str());
        return;
    }
    // The grid is cut here rather than through the store's image builder, which makes a grid
    // only for more than one column and would take a single column of pieces as one piece.
    auto* grid = new ImageResource(path, _tileColumns, _tileRows, nullptr);
    grid->AllowImageDelete(true);
    _tileImage = new Image(grid, 0, 0);
    // Keeps the trims above 0. The paint loops also step by the piece size and would not end with
    // a size of 0.
    if (_tileImage->GetW() < 1 || _tileImage->GetH() < 1) {
        DebugVar(-1, "WARNING: %s tileimage %s gives no %d x %d pieces, the skin paints without tiles",
                 name.c_str(), path.c_str(), _tileColumns, _tileRows);
        DropTiles();
    }
}

int SkinTiled::GetHeaderHeight()
{
    return _headerHeight;
}

int SkinTiled::GetTrimHeight()
{
    return _tileImage ? _tileImage->GetH() : Skin::GetTrimHeight();
}

int SkinTiled::GetTrimWidth()
{
    return _tileImage ? _tileImage->GetW() : Skin::GetTrimWidth();
}

void SkinTiled::Piece(Canvas* canvas, int column, int row, int x, int y)
{
    _tileImage->SetFrame(column, row);
    _tileImage->Blit(canvas, x, y);
}

void SkinTiled::PaintBackground(Canvas* canvas, int width, int height, int top)
{
    // Tested before the canvas because the plain skin does its own null check.
    if (!_tileImage) {
        Skin::PaintBackground(canvas, width, height, top);
        return;
    }
    if (!canvas) {
        return;
    }
    const int tw = _tileImage->GetW();
    const int th = _tileImage->GetH();
    const int yEnd = RunEnd(static_cast<long long>(top) + height, th, canvas->GetH());
    const int xEnd = RunEnd(width, tw, canvas->GetW());
    // Starts one piece in from the top and left, leaving the border to the edges and corners.
    for (int y = top + th; y < yEnd; y += th) {
        for (int x = tw; x < xEnd; x += tw) {
            // Halving picks the middle: 3 columns give column 1. With 2 columns it is also 1, the
            // same column as the right edge, and with 1 column it is 0.
            Piece(canvas, _tileColumns / 2, _tileRows / 2, x, y);
        }
    }
}

void SkinTiled::PaintEdges(Canvas* canvas, int width, int height, int top)
{
    if (!_tileImage || !canvas) {
        return;
    }
    const int tw = _tileImage->GetW();
    const int th = _tileImage->GetH();
    // The bottom row is placed from the end of the body, not by counting pieces: top 20, height
    // 100 and pieces of 12 put it at 108.
    const int bottom = static_cast<int>(std::min<long long>(static_cast<long long>(top) + height - th, INT_MAX));
    const int yEnd = RunEnd(static_cast<long long>(top) + height, th, canvas->GetH());
    const int xEnd = RunEnd(width, tw, canvas->GetW());
    for (int x = tw; x < xEnd; x += tw) {
        Piece(canvas, _tileColumns / 2, 0, x, top);
        Piece(canvas, _tileColumns / 2, _tileRows - 1, x, bottom);
    }
    for (int y = top + th; y < yEnd; y += th) {
        Piece(canvas, 0, _tileRows / 2, 0, y);
        // The right column is likewise set back from the full width, so it meets the border even
        // when the width is no multiple of the piece.
        Piece(canvas, _tileColumns - 1, _tileRows / 2, width - tw, y);
    }
}

void SkinTiled::PaintCorners(Canvas* canvas, int width, int height, int top)
{
    if (!_tileImage || !canvas) {
        return;
    }
    const int tw = _tileImage->GetW();
    const int th = _tileImage->GetH();
    // The corners sit exactly at the body's four ends and hide the edge pieces that ran past their
    // start.
    Piece(canvas, 0, 0, 0, top);
    Piece(canvas, _tileColumns - 1, 0, width - tw, top);
    Piece(canvas, _tileColumns - 1, _tileRows - 1, width - tw, top + height - th);
    Piece(canvas, 0, _tileRows - 1, 0, top + height - th);
}
