#pragma once

#include "framework/Export.h"
#include "framework/runtime/Debug.h"

class Canvas;
class ConfigFile;

// Paints the body of a resizable dialog and sets the units it is sized in. The plain skin fills
// the body with a flat grey. Every skin answers the engine-wide skin configuration
// ("cfg/skin.cfg"), from which label controls take their defaults.
class FRAMEWORK_API Skin : public Debug {
public:
    Skin();
    ~Skin() override;

    // Read on first use and kept for the life of the process.
    virtual ConfigFile* GetConfigFile();
    virtual int GetHeaderHeight();
    virtual int GetTrimHeight();
    virtual int GetTrimWidth();
    // The body is the rectangle from (0, top), width x height, of the canvas.
    virtual void PaintBackground(Canvas* canvas, int width, int height, int top);
    virtual void PaintEdges(Canvas* canvas, int width, int height, int top);
    virtual void PaintCorners(Canvas* canvas, int width, int height, int top);
};
