#pragma once

#include <mutex>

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

    // Read on first use and kept for the life of the process. Skins are made on the loading
    // thread too: look values up in it only while holding ConfigLock.
    virtual ConfigFile* GetConfigFile();
    virtual int GetHeaderHeight();
    // Never 0: dialogs round their sizes up to multiples of the trims.
    virtual int GetTrimHeight();
    virtual int GetTrimWidth();
    // The body is the rectangle from (0, top), width x height, of the canvas.
    virtual void PaintBackground(Canvas* canvas, int width, int height, int top);
    virtual void PaintEdges(Canvas* canvas, int width, int height, int top);
    virtual void PaintCorners(Canvas* canvas, int width, int height, int top);

    // Guards lookups in the shared skin configuration: a miss is counted and logged by the
    // store, which is not safe from two threads at once.
    static std::mutex& ConfigLock();
};
