/*
 * Declares the handlers that OnEvent calls, one for each kind of input or window change; a derived
 * class overrides those it wants and leaves dispatching to OnEvent.
 */
#pragma once

#include "framework/runtime/Application.h"

// Turns each SDL event into a call of one virtual handler.
class FRAMEWORK_API EventHandler : public Application {
public:
    EventHandler();

    void OnEvent(SDL_Event* event) override;
    // Sees an event before any handler does; returning true keeps it from them.
    virtual bool FilterEvent(SDL_Event* event);
    virtual void OnInputFocus();
    virtual void OnInputBlur();
    virtual void OnMouseFocus();
    virtual void OnMouseBlur();
    // Called just before OnRestore when the application becomes active again.
    virtual void ResetScreenMode();
    virtual void OnMinimize();
    virtual void OnRestore();
    virtual void OnKeyDown(SDLKey sym, SDLMod mod, Uint16 unicode);
    virtual void OnKeyUp(SDLKey sym, SDLMod mod, Uint16 unicode);
    // The flags tell which buttons are held during the move.
    virtual void OnMouseMove(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel, bool left, bool right, bool middle);
    virtual void OnLButtonDown(Uint16 x, Uint16 y);
    virtual void OnLButtonUp(Uint16 x, Uint16 y);
    virtual void OnRButtonDown(Uint16 x, Uint16 y);
    virtual void OnRButtonUp(Uint16 x, Uint16 y);
    virtual void OnMButtonDown(Uint16 x, Uint16 y);
    virtual void OnMButtonUp(Uint16 x, Uint16 y);
    virtual void OnJoyAxis(Uint8 which, Uint8 axis, Sint16 value);
    virtual void OnJoyButtonDown(Uint8 which, Uint8 button);
    virtual void OnJoyButtonUp(Uint8 which, Uint8 button);
    virtual void OnJoyHat(Uint8 which, Uint8 hat, Uint8 value);
    virtual void OnJoyBall(Uint8 which, Uint8 ball, Sint16 xrel, Sint16 yrel);
    virtual void OnResize(int w, int h);
    virtual void OnExpose();
    // Receives the event types for which OnEvent has no case of its own.
    virtual void OnUser(Uint8 type, int code, void* data1, void* data2);
};
