#pragma once

#include "framework/Export.h"
#include "framework/dialogs/Skin.h"

class ConfigFile;
class Image;

// A skin drawn from one image cut into a grid of pieces, read as a picture of the finished
// frame: the corner pieces are the corners, the middle pieces of the outer rows and columns the
// edges, and the middle piece the fill. Its trims are the size of one piece.
//
// A skin without usable pieces (no "tileimage", an image that does not load, a grid that cuts
// it into pieces of no width or height) paints and sizes like the plain skin.
class FRAMEWORK_API SkinTiled : public Skin {
public:
    // Reads "cfg/popup.cfg".
    SkinTiled();
    // The caller keeps the file.
    explicit SkinTiled(ConfigFile* file);
    ~SkinTiled() override;

    SkinTiled(const SkinTiled&) = delete;
    SkinTiled& operator=(const SkinTiled&) = delete;

    int GetHeaderHeight() override;
    int GetTrimHeight() override;
    int GetTrimWidth() override;
    void PaintBackground(Canvas* canvas, int width, int height, int top) override;
    void PaintEdges(Canvas* canvas, int width, int height, int top) override;
    void PaintCorners(Canvas* canvas, int width, int height, int top) override;

    // Section "background": tileimage, tilecols, tilerows, headerheight.
    virtual void LoadConfig(ConfigFile* file);

    bool HasTiles() const { return _tileImage != nullptr; }
    int GetTileColumns() const { return _tileColumns; }
    int GetTileRows() const { return _tileRows; }

private:
    void Piece(Canvas* canvas, int column, int row, int x, int y);
    void DropTiles();

    Image* _tileImage = nullptr;
    int _tileRows = 1;
    int _tileColumns = 1;
    int _headerHeight = 0;
};
