#pragma once

#include <string>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/media/Canvas.h"

class Image;

// An image (or a blank surface) cut into columns x rows equal frames. Images show its frames
// through frame canvases of their own; a one-frame grid in a converted format is its own frame
// canvas, shared by every image made on it until one of them changes its look.
class FRAMEWORK_API ImageResource : public Canvas {
public:
    // fmt as for the Canvas file constructor: KeepFileFormat(), a format, or null.
    ImageResource(const std::string& file, int columns, int rows, SDL_PixelFormat* fmt);
    // A blank grid in the default pixel format.
    ImageResource(int frameW, int frameH, int columns, int rows);
    ~ImageResource() override;

    void InitResource(int columns, int rows);
    // A frame canvas showing that frame (the grid itself for a shared one-frame grid), or null.
    Canvas* GetNewFrame(int column, int row);
    // Draws the frame into c; column and row are corrected in place.
    bool SetFrame(Canvas* c, int& column, int& row, bool mirrorH, bool mirrorV);
    // Advances column and row (along the row, then down, wrapping) and draws that frame.
    bool NextFrame(Canvas* c, int& column, int& row);
    bool NextFrame(Canvas* c, int& column, int& row, bool mirrorH, bool mirrorV);
    void AllowImageDelete(bool allow);
    bool AllowImageDelete();
    // Whether a frame canvas from GetNewFrame is a separate canvas its image must delete.
    bool DeleteCanvas();
    void CopyIntoGrid(int column, int row, Image* img, int x, int y);
    // The number of columns: the frames of one row.
    int GetNumFrames();
    bool IsPerPixelFormat();

    int GetColumns() const { return _columns; }
    int GetRows() const { return _rows; }
    int GetFrameCount() const { return _frameCount; }
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    SDL_PixelFormat* GetPixelFormat() const { return _pixelFormat; }

private:
    int _rows = 0;
    int _columns = 0;
    int _frameCount = 0;
    int _frameWidth = 0;
    int _frameHeight = 0;
    bool _allowImageDelete = false;
    SDL_PixelFormat* _pixelFormat = nullptr;
    SDL_Rect _frameTarget{};
    SDL_Rect _frameSource{};

    static int s_level;
};
