/*
 * Draws one frame of an ImageResource grid, or a rectangle of a plain canvas, onto a target. The
 * grid constructors go through Init, which fetches the frame canvas and sets both rectangles; Blit
 * then reads the source rectangle and adds the caller's position to the destination one. The
 * canvas may be the grid itself, so a new colour key or surface alpha first passes
 * BeforeOwnChange, and switching on mirroring passes MakeCanvasOwn. The deletion flag and the cast
 * member mark help decide what the destructor frees. Without a canvas, the drawing calls do
 * nothing.
 */
#include "framework/media/Image.h"

#include "framework/runtime/DebugLifetime.h"
#include "framework/media/PixelAccess.h"

int Image::s_level = 0;

Image::Image(const std::string& file, SDL_PixelFormat* fmt) : Debug("Image-1-" + file)
{
    s_level = DebugLifetime::SetDebugLevel("Image", this, s_level);
    DebugVar(1, "Constructor");
    ImageResource* grid = new ImageResource(file, 1, 1, fmt);
    grid->AllowImageDelete(true);
    if (!grid->IsLoaded()) {
        // A failed load leaves canvas and resource null, so the image exists but draws nothing.
        delete grid;
        DebugVar(-1, "Image Init Failed - %s", file.c_str());
        return;
    }
    _resource = grid;
    Init(grid, 0, 0);
    DebugVar(2, "Leaving Constructor");
}

Image::Image(ImageResource* ir, int column, int row) : Debug("Image")
{
    s_level = DebugLifetime::SetDebugLevel("Image", this, s_level);
    _resource = ir;
    Init(ir, column, row);
    SetName("Image-IR-" + (ir ? ir->GetFullName() : std::string("NULL")));
}

Image::Image(Image* other) : Debug("Image")
{
    s_level = DebugLifetime::SetDebugLevel("Image", this, s_level);
    if (!other) {
        SetName("Image-Copy-NULL");
        return;
    }
    _resource = other->_resource;
    // An image built on a bare canvas has no resource, so its copy gets no canvas and draws
    // nothing.
    Init(_resource, other->_column, other->_row);
    SetName("Image-Copy-" + other->GetFullName());
}

Image::Image(Canvas* c, const Rectangle& part) : Debug("Image")
{
    s_level = DebugLifetime::SetDebugLevel("Image", this, s_level);
    _canvas = c;
    _source = part;
    _destination = part;
    // Where the part lies on its canvas matters only for reading: a part at 32, 0 is still drawn
    // exactly at the position given to Blit.
    _destination.Move(0, 0);
    _deleteCanvas = true;
    DebugVar(2, "SetCanvas - canvas = %d", c ? c->GetSerial() : 0);
}

Image::~Image()
{
    DebugVar(1, "Destructor");
    // A canvas that is the grid itself is left to the resource branch below, or it would be
    // deleted twice.
    if (_deleteCanvas && _canvas && _canvas != _resource) {
        try {
            delete _canvas;
        } catch (...) {
            DebugVar(-1, "WARNING: Caught Exception trying to delete Canvas");
        }
    }
    _canvas = nullptr;
    if (_resource && !_castMemberCopy && _resource->AllowImageDelete()) {
        try {
            delete _resource;
        } catch (...) {
            DebugVar(-1, "WARNING: Caught Exception trying to delete ImageResource");
        }
    }
    _resource = nullptr;
}

void Image::Init(ImageResource* ir, int column, int row)
{
    DebugVar(1, "Init ImageResource = %d, column = %d, row = %d", ir ? ir->GetSerial() : 0, column, row);
    // This must come before _resource changes, because the test compares the old canvas with the
    // old resource. The old resource itself is not deleted here.
    if (_deleteCanvas && _canvas && _canvas != _resource) {
        delete _canvas;
    }
    _canvas = nullptr;
    _deleteCanvas = false;
    _resource = ir;
    // With 4 columns, 0 to 3 are kept and 4 or -1 becomes 0; rows follow the same rule.
    if (ir && (column < 0 || column >= ir->GetColumns())) {
        column = 0;
    }
    if (ir && (row < 0 || row >= ir->GetRows())) {
        row = 0;
    }
    _column = column;
    _row = row;
    _castMemberCopy = false;
    _mirrorHorizontal = false;
    _mirrorVertical = false;
    if (!ir) {
        return;
    }
    _canvas = ir->GetNewFrame(column, row);
    if (_canvas) {
        _source.Set(0, 0, _canvas->GetW(), _canvas->GetH());
        _destination.Set(0, 0, _canvas->GetW(), _canvas->GetH());
    }
    // The resource tells whether the frame canvas it handed out is this image's to delete.
    _deleteCanvas = ir->DeleteCanvas();
    DebugVar(2, "Leaving Init");
}

Canvas* Image::GetCanvas()
{
    DebugVar(2, "GetCanvas - _canvas = %d", _canvas ? _canvas->GetSerial() : 0);
    return _canvas;
}

void Image::SetCanvas(Canvas* c)
{
    DebugVar(2, "SetCanvas - canvas = %d", c ? c->GetSerial() : 0);
    _canvas = c;
}

Canvas* Image::GetOwnCanvas()
{
    BeforeOwnChange();
    return _canvas;
}

// A marked image leaves its resource alone in the destructor, and OwnsGrid turns false, so later
// key or alpha changes go to a copy. Init clears the mark.
void Image::MarkAsCastMemberCopy() { _castMemberCopy = true; }

bool Image::SharesGrid() const
{
    return _canvas && _resource && _canvas == static_cast<Canvas*>(_resource);
}

bool Image::OwnsGrid() const
{
    return _resource && !_castMemberCopy && _resource->AllowImageDelete();
}

// The copy holds the grid's pixels, colour key and surface alpha, so it looks the same until
// the change that follows.
void Image::MakeCanvasOwn()
{
    // Once the image has a canvas of its own this returns at once, so repeated calls make no
    // second copy.
    if (!SharesGrid()) {
        return;
    }
    SDL_Surface* grid = _resource->GetSurface();
    int w = _resource->GetFrameWidth();
    int h = _resource->GetFrameHeight();
    Canvas* copy = _resource->CreateRGBCompatible(0, w, h, grid->format);
    if (!copy->GetSurface()) {
        DebugVar(-1, "ERROR: No frame canvas of %d x %d for this image", w, h);
        delete copy;
        return;
    }
    SDL_Palette* palette = grid->format->palette;
    if (palette && copy->GetSurface()->format->palette) {
        // Pixels are palette entries: with the grid's palette they copy as they are.
        SDL_SetColors(copy->GetSurface(), palette->colors, 0, palette->ncolors);
    }
    SDL_Rect cell{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    _resource->CopyFrame(&cell, copy, false, false);
    if (grid->flags & SDL_SRCCOLORKEY) {
        bool rle = (grid->flags & SDL_RLEACCEL) != 0;
        copy->SetColorKey(_resource->GetColorKey(), rle);
        // A palette may hold the key's colour twice: the grid's own entry stays the key.
        if (copy->GetSurface()->format->colorkey != grid->format->colorkey) {
            SDL_SetColorKey(copy->GetSurface(), SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0),
                            grid->format->colorkey);
        }
    }
    // Surface alpha is carried over only for formats without an alpha channel; with one, SDL 1.2
    // blends by the pixels' own alpha and ignores the surface value.
    if ((grid->flags & SDL_SRCALPHA) && grid->format->Amask == 0) {
        copy->SetAlpha(grid->format->alpha);
    }
    // The grid stays in _resource, so later frame changes still draw from it, now into the copy.
    // From here on the destructor or Init deletes the copy.
    _canvas = copy;
    _deleteCanvas = true;
}

void Image::BeforeOwnChange()
{
    // The grid's owner gets no copy here, so its change reaches the views that still share the
    // grid.
    if (SharesGrid() && !OwnsGrid()) {
        MakeCanvasOwn();
    }
}

Rectangle& Image::SrcRect()
{
    DebugVar(2, "SrcRect");
    return _source;
}

Rectangle& Image::DestRect()
{
    DebugVar(2, "DestRect");
    return _destination;
}

bool Image::Blit(Canvas* target, int x, int y)
{
    DebugVar(2, "Blit - canvas = %d, x = %d, y = %d", target ? target->GetSerial() : 0, x, y);
    if (!_canvas || !target) {
        return false;
    }
    // Added in 64 bits, since a large x plus the rectangle's offset could overflow an int.
    long long atX = static_cast<long long>(_destination.x) + x;
    long long atY = static_cast<long long>(_destination.y) + y;
    // Rectangles are 16-bit: a position beyond them would wrap onto the target.
    if (!pixels::FitsSdlPosition(atX, atY)) {
        // A position out of range counts as success with nothing drawn, unlike a missing canvas or
        // target, which gives false.
        return true;
    }
    // Moving a copy keeps _destination as the fixed offset for the next call.
    Rectangle at(_destination);
    at.Move(static_cast<int>(atX), static_cast<int>(atY));
    return target->Blit(at, *_canvas, _source);
}

bool Image::Blit(SDL_Surface* target, int x, int y)
{
    DebugVar(2, "Blit - toSurface = %d, x = %d, y = %d", target ? 1 : 0, x, y);
    if (!_canvas || !_canvas->GetSurface() || !target) {
        return false;
    }
    long long atX = static_cast<long long>(_destination.x) + x;
    long long atY = static_cast<long long>(_destination.y) + y;
    // Without this test the cast to Sint16 below would turn 40000 into -25536.
    if (!pixels::FitsSdlPosition(atX, atY)) {
        return true;
    }
    // A negative size becomes 0, because as Uint16 a width of -1 would read as 65535.
    SDL_Rect from{_source.x, _source.y, static_cast<Uint16>(_source.w > 0 ? _source.w : 0),
                  static_cast<Uint16>(_source.h > 0 ? _source.h : 0)};
    SDL_Rect to{static_cast<Sint16>(atX), static_cast<Sint16>(atY), from.w, from.h};
    return pixels::Blit(_canvas->GetSurface(), &from, target, &to);
}

void Image::BlitInto(Image* src, int x, int y)
{
    if (!src || !src->GetCanvas() || !_canvas) {
        return;
    }
    // These checks only log: a source 20 wide at x = 50 in an image 64 wide reports 70 > 64, and
    // the blit is still attempted.
    if (src->GetW() + x > GetW()) {
        DebugVar(-1, "BlitInto Failed Width Too big %d > %d", src->GetW() + x, GetW());
    } else if (src->GetH() + y > GetH()) {
        DebugVar(-1, "BlitInto Failed Width Too big %d > %d", src->GetH() + y, GetH());
    }
    _canvas->Blit(*src->GetCanvas(), x, y);
}

int Image::GetW()
{
    DebugVar(3, "GetW = %d", _source.w);
    return _source.w;
}

int Image::GetH()
{
    DebugVar(3, "GetH = %d", _source.h);
    return _source.h;
}

// The whole canvas, where GetW gives only the shown part: for a part 16 wide on a canvas 128 wide,
// GetW is 16 and this is 128.
int Image::GetSurfaceW()
{
    DebugVar(3, "GetSurfaceW =");
    return _canvas ? _canvas->GetW() : 0;
}

int Image::GetSurfaceH()
{
    DebugVar(3, "GetSurfaceH =");
    return _canvas ? _canvas->GetH() : 0;
}

void Image::UseTransparency(bool on, bool rle)
{
    DebugVar(3, "UseTransparency - transparent = %d, useRLE = %d", on ? 1 : 0, rle ? 1 : 0);
    if (!_canvas) {
        return;
    }
    // This may replace _canvas, so the pointer must be read again afterwards, not kept from
    // before.
    BeforeOwnChange();
    _canvas->UseTransparency(on, rle);
}

void Image::UseTransparency(const Color& c, bool rle)
{
    DebugVar(3, "UseTransparency - color, useRLE = %d", rle ? 1 : 0);
    if (!_canvas) {
        return;
    }
    BeforeOwnChange();
    _canvas->SetColorKey(c, rle);
}

void Image::SetAlpha(int a)
{
    DebugVar(3, "SetAlpha");
    if (!_canvas) {
        return;
    }
    // Bare canvases and formats without per-pixel alpha take one alpha for the whole surface.
    // Otherwise the value is set on the canvas and the current frame is then drawn again with its
    // mirroring.
    if (!_resource || !_resource->IsPerPixelFormat()) {
        BeforeOwnChange();
        _canvas->SetAlpha(a);
        return;
    }
    _canvas->SetPerPixelAlpha(a);
    _resource->SetFrame(_canvas, _column, _row, _mirrorHorizontal, _mirrorVertical);
}

bool Image::SetFrame(int column, int row)
{
    DebugVar(2, "SetFrame - column = %d, row = %d", column, row);
    // The position is stored even when there is nothing to draw into, and unlike in Init it is not
    // checked against the grid's size here.
    _column = column;
    _row = row;
    if (!_canvas || !_resource) {
        return false;
    }
    return _resource->SetFrame(_canvas, _column, _row, _mirrorHorizontal, _mirrorVertical);
}

bool Image::ResetFrame()
{
    DebugVar(2, "Reset Frame");
    return SetFrame(_column, _row);
}

bool Image::IsCurrentFrame(int column, int row) const
{
    return column == _column && row == _row;
}

void Image::MirrorHorizontal(bool on)
{
    if (on == _mirrorHorizontal) {
        return;
    }
    _mirrorHorizontal = on;
    if (on) {
        // Even the grid's owner needs a separate canvas here, so that the grid stays unmirrored as
        // the source for SetFrame. Switching off needs no copy, since switching on has already
        // asked for one.
        MakeCanvasOwn();
    }
    SetFrame(_column, _row);
}

void Image::MirrorVertical(bool on)
{
    if (on == _mirrorVertical) {
        return;
    }
    _mirrorVertical = on;
    if (on) {
        MakeCanvasOwn();
    }
    // Both mirror flags go along with the redraw, so changing one direction keeps the other.
    SetFrame(_column, _row);
}

bool Image::NextFrame()
{
    DebugVar(2, "NextFrame");
    if (!_canvas || !_resource) {
        return false;
    }
    // The resource decides which frame follows; the image supplies its canvas, position and
    // mirroring.
    return _resource->NextFrame(_canvas, _column, _row, _mirrorHorizontal, _mirrorVertical);
}

int Image::GetNumFrames()
{
    DebugVar(2, "GetNumFrames");
    if (!_canvas || !_resource) {
        return 0;
    }
    return _resource->GetNumFrames();
}

int Image::GetFrame()
{
    DebugVar(2, "GetFrame");
    // Only the column, not a running number: column 2 of row 1 gives 2 in a grid of any width.
    // GetRow gives the rest.
    return _column;
}
