#pragma once

#include <SDL.h>

#include "framework/runtime/Debug.h"
#include "framework/Export.h"

// One queued input event. The record only keeps its values; what they mean to the stage is
// the animation manager's business.
class FRAMEWORK_API Event : public Debug {
public:
    // The types the animation manager queues.
    enum EventType { MouseDown = 1, MouseUp = 2, MouseMove = 3, MouseDrag = 4 };

    // A mouse event; moves and drags pass button 0.
    Event(int type, int x, int y, int button);
    // A key event: no position and no button (-1 each).
    Event(int type, const SDLKey& key);
    // A bare event: no position, no button, no key.
    explicit Event(int type);
    ~Event() override;

    int GetType() const { return _type; }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetButtonNum() const { return _button; }
    SDLKey& GetKey() { return _key; }
    const SDLKey& GetKey() const { return _key; }

private:
    int _type;
    int _x;
    int _y;
    int _button;
    SDLKey _key;
};
