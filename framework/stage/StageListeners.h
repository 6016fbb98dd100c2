#pragma once

#include "framework/Export.h"

class AnimationManager;
class CastMember;
class StageDialog;

// The codes a CueListener hears from the engine, always with 0 as the extra value. Members
// send 1 to 6 and 10; the screen fade sends 7 to 9 with no member. Games use 100 and up.
enum CueCode {
    CueMoveEnded = 1,
    CueTime = 2,
    CueBlinkEnded = 3,
    CueScaleEnded = 4,
    CueRotationEnded = 5,
    CueFadeEnded = 6,
    CueScreenFadedIn = 7,
    CueScreenFadedOut = 8,
    CueScreenFadedTo = 9,
    CueDropped = 10,
};

// The stage's callback interfaces. Each is a data-free base with do-nothing defaults, so a class
// mixes in several and overrides only what it needs. Nobody owns a listener through the stored
// pointer: whoever registers one unregisters it before deleting it.

class FRAMEWORK_API ButtonListener {
public:
    ButtonListener() = default;
    virtual ~ButtonListener();
    virtual void ButtonClicked(int id, int button);
};

class FRAMEWORK_API CueListener {
public:
    CueListener() = default;
    virtual ~CueListener();
    virtual void Cue(CastMember* member, int code, int extra);
};

class FRAMEWORK_API DialogAttachListener {
public:
    DialogAttachListener() = default;
    virtual ~DialogAttachListener();
    virtual void DialogAttached(StageDialog* dialog, int id, bool popup);
    virtual void DialogDetached(StageDialog* dialog, int id, bool popup);
};

// Hears a dialog's results, each with the dialog's id.
class FRAMEWORK_API DialogListener {
public:
    DialogListener() = default;
    virtual ~DialogListener();
    virtual void DialogTimesUp(int dialog);
    virtual void DialogButtonClicked(int dialog, int button, int extra);
    virtual void DialogItemSet(int dialog, int item, int value, bool state);
    virtual void DialogDetached(int dialog);
};

// Sees the cast's mouse traffic after its members and dialogs.
class FRAMEWORK_API InputCatcher {
public:
    InputCatcher() = default;
    virtual ~InputCatcher();
    virtual void MouseDown(int x, int y, int button, bool taken);
    virtual void MouseUp(int x, int y, int button, bool taken);
    virtual void MouseDrag(int x, int y, bool taken);
    virtual void MouseMove(int x, int y, bool over);
    virtual void MouseHover(int x, int y, bool taken);
    virtual void MouseHoverEnded(int x, int y, bool ontoAnother);
};

class FRAMEWORK_API MouseInsideListener {
public:
    MouseInsideListener() = default;
    virtual ~MouseInsideListener();
    virtual void AnimManagerMouseInside(AnimationManager* manager);
};

// Hears queued moves and drags before the cast does; true consumes the event.
class FRAMEWORK_API MouseMoveListener {
public:
    MouseMoveListener() = default;
    virtual ~MouseMoveListener();
    virtual bool MouseMoved(int x, int y);
    virtual bool MouseDragged(int x, int y);
};

// A drop target for dragged members.
class FRAMEWORK_API Receiver {
public:
    Receiver() = default;
    virtual ~Receiver();
    virtual bool ReceiverContains(int x, int y);
    virtual bool ReceiverAccepts(CastMember* member, bool dropping);
    virtual void ReceiverMoveEnded(CastMember* member);
};
