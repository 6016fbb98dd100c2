/*
 * Takes one SDL event at a time and passes its fields to the matching virtual handler. OnEvent
 * first offers the event to FilterEvent and, unless that claims it, switches on the type. The
 * handlers here have empty bodies, so a derived class overrides just those it needs. No state is
 * kept between events.
 */
#include "framework/runtime/EventHandler.h"

EventHandler::EventHandler() : Application() {}

void EventHandler::OnEvent(SDL_Event* event)
{
    // The null test comes first, so FilterEvent is not called with a null pointer from here. A
    // true result from it ends the handling of the event.
    if (!event || FilterEvent(event)) {
        return;
    }
    switch (event->type) {
    case SDL_ACTIVEEVENT: {
        const SDL_ActiveEvent& a = event->active;
        // The state is a bit mask that can name several kinds of focus at once, so the three bits
        // are tested independently and one event may call several handlers.
        if (a.state & SDL_APPMOUSEFOCUS) {
            a.gain ? OnMouseFocus() : OnMouseBlur();
        }
        if (a.state & SDL_APPINPUTFOCUS) {
            a.gain ? OnInputFocus() : OnInputBlur();
        }
        if (a.state & SDL_APPACTIVE) {
            if (a.gain) {
                // The screen mode is reset before OnRestore, so that a restore handler runs after
                // it.
                ResetScreenMode();
                OnRestore();
            } else {
                OnMinimize();
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        OnKeyDown(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode);
        break;
    case SDL_KEYUP:
        OnKeyUp(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event->motion;
        // SDL numbers the middle button 2 and the right one 3, but the handler takes left, right,
        // middle. A state of 5 has bits 1 and 4 set, which means left and right are held.
        OnMouseMove(m.x, m.y, m.xrel, m.yrel, (m.state & SDL_BUTTON(1)) != 0, (m.state & SDL_BUTTON(3)) != 0,
                    (m.state & SDL_BUTTON(2)) != 0);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        switch (event->button.button) {
        case 1: OnLButtonDown(event->button.x, event->button.y); break;
        case 2: OnMButtonDown(event->button.x, event->button.y); break;
        case 3: OnRButtonDown(event->button.x, event->button.y); break;
        // Other button numbers are dropped, among them 4 and 5, which SDL 1.2 uses for the mouse
        // wheel.
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONUP:
        switch (event->button.button) {
        case 1: OnLButtonUp(event->button.x, event->button.y); break;
        case 2: OnMButtonUp(event->button.x, event->button.y); break;
        case 3: OnRButtonUp(event->button.x, event->button.y); break;
        default: break;
        }
        break;
    case SDL_JOYAXISMOTION:
        OnJoyAxis(event->jaxis.which, event->jaxis.axis, event->jaxis.value);
        break;
    case SDL_JOYBALLMOTION:
        OnJoyBall(event->jball.which, event->jball.ball, event->jball.xrel, event->jball.yrel);
        break;
    case SDL_JOYHATMOTION:
        OnJoyHat(event->jhat.which, event->jhat.hat, event->jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
        OnJoyButtonDown(event->jbutton.which, event->jbutton.button);
        break;
    case SDL_JOYBUTTONUP:
        OnJoyButtonUp(event->jbutton.which, event->jbutton.button);
        break;
    // Neither type reaches a handler, not even OnUser; a derived class that wants them can catch
    // them in FilterEvent.
    case SDL_QUIT:
    case SDL_SYSWMEVENT:
        break;
    case SDL_VIDEORESIZE:
        OnResize(event->resize.w, event->resize.h);
        break;
    case SDL_VIDEOEXPOSE:
        OnExpose();
        break;
    // Takes the types without a case above, including the user events.
    default:
        OnUser(event->user.type, event->user.code, event->user.data1, event->user.data2);
        break;
    }
}

// Returning false lets every event through to the switch.
bool EventHandler::FilterEvent(SDL_Event*) { return false; }
void EventHandler::OnInputFocus() {}
void EventHandler::OnInputBlur() {}
void EventHandler::OnMouseFocus() {}
void EventHandler::OnMouseBlur() {}
void EventHandler::ResetScreenMode() {}
void EventHandler::OnMinimize() {}
void EventHandler::OnRestore() {}
void EventHandler::OnKeyDown(SDLKey, SDLMod, Uint16) {}
void EventHandler::OnKeyUp(SDLKey, SDLMod, Uint16) {}
void EventHandler::OnMouseMove(Uint16, Uint16, Sint16, Sint16, bool, bool, bool) {}
void EventHandler::OnLButtonDown(Uint16, Uint16) {}
void EventHandler::OnLButtonUp(Uint16, Uint16) {}
void EventHandler::OnRButtonDown(Uint16, Uint16) {}
void EventHandler::OnRButtonUp(Uint16, Uint16) {}
void EventHandler::OnMButtonDown(Uint16, Uint16) {}
void EventHandler::OnMButtonUp(Uint16, Uint16) {}
void EventHandler::OnJoyAxis(Uint8, Uint8, Sint16) {}
void EventHandler::OnJoyButtonDown(Uint8, Uint8) {}
void EventHandler::OnJoyButtonUp(Uint8, Uint8) {}
void EventHandler::OnJoyHat(Uint8, Uint8, Uint8) {}
void EventHandler::OnJoyBall(Uint8, Uint8, Sint16, Sint16) {}
void EventHandler::OnResize(int, int) {}
void EventHandler::OnExpose() {}
void EventHandler::OnUser(Uint8, int, void*, void*) {}
