#include "framework/dialogs/Skin.h"

#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Canvas.h"

Skin::Skin() : Debug("Skin") {}

Skin::~Skin() = default;

ConfigFile* Skin::GetConfigFile()
{
    // Built on the first call, which may come from the loading thread and the main thread at
    // once; the language runs the initialiser exactly once and makes the other caller wait.
    // Never destroyed: a dialog may still ask for it while the process ends.
    static ConfigFile* config = new ConfigFile("cfg/skin.cfg", false, false, false);
    return config;
}

std::mutex& Skin::ConfigLock()
{
    static std::mutex lock;
    return lock;
}

int Skin::GetHeaderHeight() { return 0; }

int Skin::GetTrimHeight() { return 12; }

int Skin::GetTrimWidth() { return 12; }

void Skin::PaintBackground(Canvas* canvas, int width, int height, int)
{
    if (canvas) {
        canvas->FillRect(Rectangle(0, 0, width, height), Color(200, 200, 200, 255));
    }
}

void Skin::PaintEdges(Canvas*, int, int, int) {}

void Skin::PaintCorners(Canvas*, int, int, int) {}
