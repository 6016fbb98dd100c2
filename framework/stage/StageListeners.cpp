/*
 * Supplies the empty bodies and neutral answers that let a listener override just the callbacks it
 * wants.
 */
#include "framework/stage/StageListeners.h"

ButtonListener::~ButtonListener() = default;
void ButtonListener::ButtonClicked(int, int) {}

CueListener::~CueListener() = default;
void CueListener::Cue(CastMember*, int, int) {}

DialogAttachListener::~DialogAttachListener() = default;
void DialogAttachListener::DialogAttached(StageDialog*, int, bool) {}
void DialogAttachListener::DialogDetached(StageDialog*, int, bool) {}

DialogListener::~DialogListener() = default;
void DialogListener::DialogTimesUp(int) {}
void DialogListener::DialogButtonClicked(int, int, int) {}
void DialogListener::DialogItemSet(int, int, int, bool) {}
void DialogListener::DialogDetached(int) {}

InputCatcher::~InputCatcher() = default;
// The empty bodies ignore the final flag too; a catcher that must not act on a press already
// handled has to test it itself.
void InputCatcher::MouseDown(int, int, int, bool) {}
void InputCatcher::MouseUp(int, int, int, bool) {}
void InputCatcher::MouseDrag(int, int, bool) {}
void InputCatcher::MouseMove(int, int, bool) {}
void InputCatcher::MouseHover(int, int, bool) {}
void InputCatcher::MouseHoverEnded(int, int, bool) {}

MouseInsideListener::~MouseInsideListener() = default;
void MouseInsideListener::AnimManagerMouseInside(AnimationManager*) {}

MouseMoveListener::~MouseMoveListener() = default;
// False lets the move go on to the cast; true here would swallow the moves of a listener that
// overrides only MouseDragged.
bool MouseMoveListener::MouseMoved(int, int) { return false; }
bool MouseMoveListener::MouseDragged(int, int) { return false; }

Receiver::~Receiver() = default;
// A receiver has to override both tests before it can take a drop.
bool Receiver::ReceiverContains(int, int) { return false; }
bool Receiver::ReceiverAccepts(CastMember*, bool) { return false; }
void Receiver::ReceiverMoveEnded(CastMember*) {}
