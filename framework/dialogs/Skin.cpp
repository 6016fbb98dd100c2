#include "framework/dialogs/Skin.h"

#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/stage/Canvas.h"

Skin::Skin() : Debug("Skin") {}

Skin::~Skin() = default;

ConfigFile* Skin::GetConfigFile()
{
    static ConfigFile* config = new ConfigFile("cfg/skin.cfg", false, false, false);
    return config;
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
