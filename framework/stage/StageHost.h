#pragma once

#include "framework/Export.h"

class ConfigFileGame;
class Font;

// What the stage reads of the application that owns it: a few settings, the frame-rate display
// and the detail level. The engine's application implements it; the defaults describe a host
// with default settings, high detail and no frame-rate display.
class FRAMEWORK_API StageHost {
public:
    StageHost() = default;
    virtual ~StageHost();
    // The settings file, or null for the defaults.
    virtual ConfigFileGame* GetStageSettings();
    virtual bool ShowFPS();
    virtual Font* GetFPSFont();
    virtual int GetMovingAverageFPS();
    virtual void SetFPS(int fps);
    virtual bool GetHighDetail();
    virtual bool AllowDoubleBufferMode();
    virtual void ShowCursor();
    // Pointer moves and hovers are dropped while the application lacks the input focus.
    virtual bool HasInputFocus();
};
