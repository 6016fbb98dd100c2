#pragma once

#include <string>

#include <SDL.h>

#include "framework/runtime/Debug.h"
#include "framework/Export.h"
#include "framework/media/Canvas.h"
#include "framework/geometry/Color.h"
#include "framework/media/ImageResource.h"
#include "framework/geometry/Rectangle.h"

// A frame view: one frame of a frame grid held in a frame canvas, or a rectangle of a canvas.
// A view that shares a one-frame grid as its canvas gets a copy of its own before it changes
// its alpha, key, shadow or mirroring, so the other views on that grid stay as they were; only
// the grid's owner (the image that will delete it) changes the grid itself.
class FRAMEWORK_API Image : public Debug {
public:
    // An image with its own one-frame grid; fmt as for the Canvas file constructor.
    Image(const std::string& file, SDL_PixelFormat* fmt);
    Image(ImageResource* ir, int column, int row);
    // A view on other's grid at other's frame; mirroring and alpha are not copied.
    explicit Image(Image* other);
    // Shows part of c and takes c: deleting the image deletes it.
    Image(Canvas* c, const Rectangle& part);
    ~Image() override;

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual void Init(ImageResource* ir, int column, int row);

    Canvas* GetCanvas();
    void SetCanvas(Canvas* c);
    // The canvas, made the image's own first when it shares a grid that it does not own. Use it
    // for changes that must stay with this image (a drop shadow, its source surface).
    Canvas* GetOwnCanvas();
    ImageResource* GetResource() { return _resource; }
    void MarkAsCastMemberCopy();
    bool IsCastMemberCopy() const { return _castMemberCopy; }
    // Whether the canvas is the grid itself.
    bool SharesGrid() const;

    Rectangle& SrcRect();
    Rectangle& DestRect();

    bool Blit(Canvas* target, int x, int y);
    bool Blit(SDL_Surface* target, int x, int y);
    void BlitInto(Image* src, int x, int y);

    int GetW();
    int GetH();
    int GetSurfaceW();
    int GetSurfaceH();

    void UseTransparency(bool on, bool rle);
    void UseTransparency(const Color& c, bool rle);
    void SetAlpha(int a);

    bool SetFrame(int column, int row);
    bool ResetFrame();
    bool IsCurrentFrame(int column, int row) const;
    void MirrorHorizontal(bool on);
    void MirrorVertical(bool on);
    bool IsMirroredHorizontal() const { return _mirrorHorizontal; }
    bool IsMirroredVertical() const { return _mirrorVertical; }
    // The next frame, drawn with the current mirroring.
    bool NextFrame();
    int GetNumFrames();
    int GetFrame();
    int GetRow() const { return _row; }

private:
    bool OwnsGrid() const;
    void MakeCanvasOwn();
    void BeforeOwnChange();

    Canvas* _canvas = nullptr;
    Rectangle _source;
    Rectangle _destination;
    ImageResource* _resource = nullptr;
    int _column = 0;
    int _row = 0;
    bool _deleteCanvas = false;
    bool _castMemberCopy = false;
    bool _mirrorHorizontal = false;
    bool _mirrorVertical = false;

    static int s_level;
};
