/*
 * Cuts one surface into a grid of equal frames and draws single frames into other canvases. Both
 * constructors end in InitResource, which works out the frame size or marks the grid as not
 * loaded, and the drawing methods check that state before they touch the surface. GetNewFrame and
 * NextFrame both draw through SetFrame. The current column and row belong to the caller, so
 * several images can step through one grid independently.
 */
#include "framework/media/ImageResource.h"

#include <climits>

#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Image.h"

int ImageResource::s_level = 0;

ImageResource::ImageResource(const std::string& file, int columns, int rows, SDL_PixelFormat* fmt)
    : Canvas(file, fmt)
{
    s_level = DebugLifetime::SetDebugLevel("ImageResource", this, s_level);
    SetName("ImageResource-" + file + "-" + std::to_string(columns) + "-" + std::to_string(rows));
    DebugVar(1, "Constructor-1");
    // Kept as the pointer that was passed in, because IsPerPixelFormat compares it by address.
    _pixelFormat = fmt;
    InitResource(columns, rows);
    DebugVar(1, "Leaving Constructor-1");
}

namespace {

// SDL rectangles are 16-bit, so no surface side may pass this.
constexpr long long MaxSurfaceSide = 32767;

// Multiplies in 64 bits so that two large ints cannot overflow; a frame size or count below one
// gives 0.
long long BlankSide(int frame, int count)
{
    return frame > 0 && count > 0 ? static_cast<long long>(frame) * count : 0;
}

// A side that is too long becomes 0 instead of being cut short: 32767 passes, 32768 gives 0.
int SurfaceSide(long long side)
{
    return side <= MaxSurfaceSide ? static_cast<int>(side) : 0;
}

} // namespace

// The base class needs its size before the body runs, so the sides are worked out in the
// initialiser and again below for the messages. Frames 200 wide in 200 columns make 40000, so
// Canvas gets 0 while the error still shows 40000.
ImageResource::ImageResource(int frameW, int frameH, int columns, int rows)
    : Canvas(SurfaceSide(BlankSide(frameW, columns)), SurfaceSide(BlankSide(frameH, rows)), nullptr)
{
    SetName("ImageResource-Blank-" + std::to_string(frameW) + "-" + std::to_string(frameH));
    long long w = BlankSide(frameW, columns);
    long long h = BlankSide(frameH, rows);
    if (w > MaxSurfaceSide || h > MaxSurfaceSide) {
        DebugVar(-1, "ERROR: A blank grid of %lld x %lld pixels is larger than a surface can be", w, h);
    } else if (w > 0 && h > 0 && !GetSurface()) {
        DebugVar(-1, "ERROR: No surface for a blank grid of %lld x %lld pixels", w, h);
    }
    DebugVar(1, "Constructor-2");
    _pixelFormat = nullptr;
    InitResource(columns, rows);
    DebugVar(1, "Leaving Constructor-2");
}

ImageResource::~ImageResource()
{
    DebugVar(1, "Destructor");
}

// The counts are stored before any check, so a grid that fails still reports the columns and rows
// it was given.
void ImageResource::InitResource(int columns, int rows)
{
    DebugVar(1, "InitResource");
    _columns = columns;
    _rows = rows;
    // The product is taken in 64 bits and capped: 65536 x 65536 would not fit an int and is stored
    // as INT_MAX.
    long long count = static_cast<long long>(columns) * rows;
    _frameCount = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    _allowImageDelete = false;
    DebugVar(1, "AllowImageDelete(%d)", 0);
    // Counts below one have to leave before the divisions further down.
    if (columns < 1 || rows < 1) {
        SetLoaded(false);
    }
    if (!IsLoaded()) {
        return;
    }
    // Whole division drops the remainder: 100 pixels over 3 columns give frames 33 wide, and the
    // last pixel column belongs to no frame.
    _frameWidth = GetW() / columns;
    _frameHeight = GetH() / rows;
    // More columns or rows than pixels round the frame down to nothing, as 5 pixels over 8 columns
    // do.
    if (_frameWidth < 1 || _frameHeight < 1) {
        DebugVar(-1, "ERROR: A %d x %d image cannot be cut into %d x %d frames", GetW(), GetH(),
                 columns, rows);
        SetLoaded(false);
        return;
    }
    _frameTarget = SDL_Rect{0, 0, static_cast<Uint16>(_frameWidth), static_cast<Uint16>(_frameHeight)};
    SetSize(std::to_string(_frameWidth) + ", " + std::to_string(_frameHeight));
}

Canvas* ImageResource::GetNewFrame(int column, int row)
{
    DebugVar(1, "GetNewFrame column = %d, row = %d", column, row);
    if (!IsLoaded()) {
        return nullptr;
    }
    // The caller gets the grid itself here and must not delete it; DeleteCanvas gives the same
    // answer when the image lets go of its canvas.
    if (!DeleteCanvas()) {
        return this;
    }
    Canvas* frame = IsPerPixelFormat()
                        ? new Canvas(_frameWidth, _frameHeight, GetSurface()->format)
                        : Canvas::CreateRGBCompatible(0, _frameWidth, _frameHeight);
    // Column and row are this method's own copies, so a position corrected by SetFrame does not
    // reach the caller.
    SetFrame(frame, column, row, false, false);
    return frame;
}

bool ImageResource::SetFrame(Canvas* c, int& column, int& row, bool mirrorH, bool mirrorV)
{
    DebugVar(1, "SetFrame canvas = %d, column = %d, row = %d", c ? c->GetSerial() : 0, column, row);
    if (!IsLoaded() || !c || !c->GetSurface()) {
        column = 0;
        row = 0;
        return false;
    }
    bool mirrored = mirrorH || mirrorV;
    if (c == this) {
        // The grid is its own frame canvas: there is nothing to draw, and a mirrored copy of a
        // surface onto itself would scramble it for every image that shares it.
        if (mirrored) {
            DebugVar(-1, "WARNING: A frame grid cannot be mirrored into itself");
        }
        column = 0;
        row = 0;
        return false;
    }
    // A position outside the grid goes back to 0, not to the nearest edge: column 5 of 4 becomes
    // 0.
    if (column >= _columns || column < 0) {
        DebugVar(3, "ImageResource::SetFrame Column too big");
        DebugVar(3, "ImageResource::SetFrame MaxColumns");
        column = 0;
    }
    if (row >= _rows || row < 0) {
        DebugVar(3, "ImageResource::SetFrame Row too big %d", row);
        DebugVar(3, "ImageResource::SetFrame MaxRows %d", _rows);
        row = 0;
    }
    // With 32 x 48 frames, column 2 and row 1 give a source at 64, 48.
    _frameSource = SDL_Rect{static_cast<Sint16>(_frameWidth * column),
                            static_cast<Sint16>(_frameHeight * row),
                            static_cast<Uint16>(_frameWidth), static_cast<Uint16>(_frameHeight)};
    // A one-frame grid only reaches here for an image's own copy of it, which holds the
    // grid's pixels, key and alpha already: it takes the raw pixels back.
    if (!IsPerPixelFormat() && !mirrored && _frameCount > 1) {
        SDL_Surface* grid = GetSurface();
        SDL_Surface* target = c->GetSurface();
        // SDL writes clipped rectangles back, so it gets copies and _frameTarget keeps its full
        // size for the next frame.
        SDL_Rect from = _frameSource;
        SDL_Rect to = _frameTarget;
        // Keyed or faded cells would leave the frame canvas's older pixels showing through.
        if (grid->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) {
            SDL_Rect area = _frameTarget;
            SDL_FillRect(target, &area, 0);
        }
        SDL_UpperBlit(grid, &from, target, &to);
    } else {
        CopyFrame(&_frameSource, c, mirrorH, mirrorV);
    }
    return true;
}

bool ImageResource::NextFrame(Canvas* c, int& column, int& row)
{
    return NextFrame(c, column, row, false, false);
}

bool ImageResource::NextFrame(Canvas* c, int& column, int& row, bool mirrorH, bool mirrorV)
{
    DebugVar(1, "NextFrame canvas = %d, column = %d, row = %d", c ? c->GetSerial() : 0, column, row);
    // A single frame has no successor, so column and row stay untouched and nothing is redrawn.
    if (_frameCount == 1 || !IsLoaded()) {
        return false;
    }
    // In a 4 x 2 grid, column 3 of row 0 leads to column 0 of row 1, and column 3 of row 1 back to
    // 0, 0.
    ++column;
    if (column >= _columns) {
        column = 0;
        ++row;
        if (row >= _rows) {
            row = 0;
        }
    }
    return SetFrame(c, column, row, mirrorH, mirrorV);
}

void ImageResource::AllowImageDelete(bool allow)
{
    DebugVar(1, "AllowImageDelete(%d)", allow ? 1 : 0);
    _allowImageDelete = allow;
}

bool ImageResource::AllowImageDelete()
{
    DebugVar(1, "AllowImageDelete - %d", _allowImageDelete ? 1 : 0);
    return _allowImageDelete;
}

// Must stay the exact counterpart of the choice in GetNewFrame: false means that the image holds
// the grid itself, and deleting that would take it from every other image sharing it.
bool ImageResource::DeleteCanvas()
{
    DebugVar(1, "DeleteCanvas - %d", _frameCount);
    return !(_frameCount == 1 && !IsPerPixelFormat());
}

void ImageResource::CopyIntoGrid(int column, int row, Image* img, int x, int y)
{
    if (!img || !img->GetCanvas() || !IsLoaded()) {
        return;
    }
    // The offset is subtracted from the frame side, so a large x or y cannot overflow a sum. In a
    // frame 32 wide with x = 10, an image 22 wide fits and one 23 wide is ignored.
    if (column < 0 || row < 0 || x < 0 || y < 0 || column >= _columns || row >= _rows ||
        img->GetW() > _frameWidth - x || img->GetH() > _frameHeight - y) {
        return;
    }
    Rectangle at(_frameWidth * column + x, _frameHeight * row + y, img->GetW(), img->GetH());
    Rectangle part(0, 0, img->GetW(), img->GetH());
    Blit(at, *img->GetCanvas(), part);
}

int ImageResource::GetNumFrames() { return _columns; }

// Compares addresses, so a different format object with equal masks does not count.
bool ImageResource::IsPerPixelFormat() { return _pixelFormat == Canvas::KeepFileFormat(); }
