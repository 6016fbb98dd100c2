#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/Debug.h"
#include "framework/stage/DirtyGrid.h"

class AnimationManager;
class Canvas;
class CastMember;
class CastMemberText;
class DialogAttachListener;
class Font;
class Image;
class InputCatcher;
class Receiver;
class StageDialog;

// One scene of the stage: its members in priority order (the front last), its background, its
// own dirty rectangles, its software cursor, its two dialog slots and its share of the screen
// fade. The animation manager drives the current cast once per frame.
//
// The cast owns its members. Every pointer it keeps to a member (drag, track, hover, mouse-over,
// the dialog slots, the cursor, the frame-rate text, the walk in progress) is cleared when the
// member leaves or is destroyed, so nothing is ever called through a stale pointer.
class FRAMEWORK_API Cast : public Debug {
public:
    explicit Cast(AnimationManager* manager);
    ~Cast() override;

    Cast(const Cast&) = delete;
    Cast& operator=(const Cast&) = delete;

    void DestroyCastMembers();
    AnimationManager* GetAnimationManager() { return _animationManager; }
    std::vector<CastMember*>& GetCastMembers() { return _members; }
    int Size() const { return static_cast<int>(_members.size()); }
    bool Contains(const CastMember* member) const;
    bool IsMoving();
    void SetCursor(CastMember* cursor);
    CastMember* GetCursor() { return _cursor; }
    void SetTicksPerSecond(double ticks) { _stepsPerMs = ticks * 0.001; }
    double GetStepsPerMs() const { return _stepsPerMs; }

    void Start();
    void Stop();
    // Sorted in before the first member of equal or greater priority; a cursor member becomes
    // the cursor instead.
    void Add(CastMember* member);
    // resort: the member re-sorts itself or moves to another cast, nothing more happens. An
    // ordinary removal repaints its area and tells it at the end of the frame.
    void Remove(CastMember* member, bool resort);
    void RemoveAll();
    // A member of this cast, or one that left it during this frame, is deleted at the end of
    // the frame; any other at once.
    void SafeDelete(CastMember* member);
    // Tells the members removed during the frame, the last removed first.
    void EndAnimationCycle();

    bool AttachDialog(StageDialog* dialog, bool modeless, bool popup);
    bool ForceDialogsDispose();
    // Takes this one dialog out of the slot it holds, whichever is on top: Detach, then the
    // attach listener is told. False when it holds no slot.
    bool DetachDialog(StageDialog* dialog);
    StageDialog* GetDialog();
    StageDialog* GetMainDialog() { return _mainDialog; }
    StageDialog* GetPopupDialog() { return _popupDialog; }
    bool ModalDialogUp();
    void SetDialogAttachListener(DialogAttachListener* listener) { _dialogAttachListener = listener; }
    unsigned int GetDialogAttachTicks() const { return _dialogAttachTicks; }

    // Takes r (true) when it is on screen, with a life of two frames; else the caller keeps it.
    bool AddDirtyRect(Rectangle* r);
    // Ages the list by a frame; all drops every rectangle.
    void ClearDirtyRects(bool all);
    std::vector<Rectangle*>& GetDirtyRects() { return _dirtyRects; }

    // Ticks every member with the game time; answers the frame rate when one was measured.
    int Animate(int averageFps);
    void ShowFPS(bool show, Font* font);

    void SetBackground(Image* image);
    Image* GetBackground() { return _background; }
    void SetBackgroundOffset(int y, Color& color);
    void ZoomBackground(float factor, int x, int y);
    void PaintBackground(Canvas* canvas, Rectangle* r);
    int MarkMoreDirty(Rectangle* r);
    // The same as MarkMoreDirty for each rectangle of the list in turn, in one pass over the
    // members: the count of members it marked.
    int MarkMoreDirty(const std::vector<Rectangle*>& list);
    void Paint(Canvas* canvas, bool all);
    void AddCursorDirty();
    void PaintCursor(Canvas* canvas, bool backBuffer);
    bool FadeSpecial(Canvas* canvas);

    void AdjustAlpha(int alpha);
    void SetFadePriority(int priority);
    int GetFadePriority() const { return _fadePriority; }
    void SetFadeColor(Color color);
    bool FadeActive() const { return _fadeActive; }
    int GetScreenAlpha() const { return _screenAlpha; }

    // Input routing: the manager replays the queued mouse events and passes the keys.
    void MouseDown(int x, int y, int button);
    void MouseUp(int x, int y, int button);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    void MouseHover(int x, int y);
    // True while the hover goes on.
    bool MouseHoverEnded(int x, int y, bool moving);
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric);
    // Each key press the cast hands out is one event, and a dialog acts on it only when no
    // other dialog has: a dialog that becomes current while the same press is still being
    // handed out (the one under a pop-up that just closed, or one a listener opened) leaves it.
    bool KeyTaken() const { return _keyEvent != 0 && _keyTakenEvent == _keyEvent; }
    void TakeKey() { _keyTakenEvent = _keyEvent; }
    void Dragging(CastMember* member) { _dragObj = member; }
    void Tracking(CastMember* member) { _trackObj = member; }
    void CancelDragging();
    void CancelTracking();
    void ResetMouseOverObj() { _mouseOverObj = nullptr; }

    // Drop targets; none belong to the cast.
    void AddReceiver(Receiver* receiver);
    void RemoveReceiver(Receiver* receiver);
    void RemoveAllReceivers() { _receivers.clear(); }
    bool ReceiversContains(Receiver* receiver) const;
    void SetRestrictionOn(Receiver* receiver);
    void LiftRestrictionOn(Receiver* receiver);
    void RemoveAllRestricted() { _restricted.clear(); }
    bool RestrictedContains(Receiver* receiver) const;
    Receiver* DetermineReceiverOnDrag(CastMember* member);
    Receiver* DetermineReceiverOnClick(CastMember* member);

    void SetInputCatcher(InputCatcher* catcher) { _inputCatcher = catcher; }
    InputCatcher* GetInputCatcher() { return _inputCatcher; }
    CastMember* GetDragObj() { return _dragObj; }
    CastMember* GetTrackObj() { return _trackObj; }
    CastMember* GetMouseOverObj() { return _mouseOverObj; }
    CastMember* GetHoverObj() { return _hoverObj; }
    StageDialog* GetMouseDownDialog() { return _mouseDownDialog; }
    CastMemberText* GetFPSText() { return _fpsText; }

private:
    friend class CastMember;

    void LetGoOfFadeCanvas();

    // A member left for good (removed, gone to another cast, destroyed): no pointer of the cast
    // may keep it, and a walk in progress must not reach it.
    void Forget(CastMember* member);
    // Called by a member's destructor.
    void MemberDestroyed(CastMember* member);
    // Sorts a member in by its stored priority; for a member still being constructed.
    void Insert(CastMember* member);
    void PaintOverlay(Canvas* canvas, const std::vector<Rectangle*>& list);
    void SetFPSText(const std::string& text);
    bool HasInputFocus();
    // The dialog that holds the mouse: the pop-up, or a main dialog that is not modeless.
    StageDialog* HoldingDialog();
    // The first receiver, not restricted, that contains the point and takes the member.
    Receiver* ReceiverAt(CastMember* member, int x, int y);

    // A snapshot of members being walked; entries of members that leave are nulled.
    class Walk {
    public:
        Walk(Cast& cast, std::vector<CastMember*> members);
        ~Walk();
        std::vector<CastMember*> members;

    private:
        Cast& _cast;
    };

    std::vector<CastMember*> _members;
    std::vector<Rectangle*> _dirtyRects;
    std::vector<Rectangle*> _keptRects;
    std::vector<CastMember*> _removedMembers;
    std::vector<Receiver*> _receivers;
    std::vector<Receiver*> _restricted;
    std::vector<Walk*> _walks;
    // The paint list by tiles, rebuilt by each pass that reads it.
    DirtyGrid _dirtyGrid;
    AnimationManager* _animationManager;
    Image* _background = nullptr;
    SDL_Surface* _zoomedBackground = nullptr;
    int _zoomX = 0;
    int _zoomY = 0;
    CastMember* _dragObj = nullptr;
    CastMember* _trackObj = nullptr;
    CastMember* _mouseOverObj = nullptr;
    CastMember* _hoverObj = nullptr;
    StageDialog* _mainDialog = nullptr;
    StageDialog* _popupDialog = nullptr;
    int _screenAlpha = 255;
    // The manager's fade canvas, held only while this cast fades and is shown.
    Canvas* _fadeCanvas = nullptr;
    bool _fadeActive = false;
    int _fadePriority = -2;
    StageDialog* _mouseDownDialog = nullptr;
    CastMember* _cursor = nullptr;
    InputCatcher* _inputCatcher = nullptr;
    CastMemberText* _fpsText = nullptr;
    bool _showFps = false;
    unsigned int _fpsStartTicks = 0;
    int _fps = 0;
    // The press being handed out (0: none), the last press a dialog took, and the count.
    unsigned int _keyEvent = 0;
    unsigned int _keyTakenEvent = 0;
    unsigned int _keyEvents = 0;
    int _fpsFrames = 0;
    DialogAttachListener* _dialogAttachListener = nullptr;
    int _backgroundOffsetY = 0;
    Color _backgroundFillColor{0, 0, 0, 255};
    unsigned int _dialogAttachTicks = 0;
    double _stepsPerMs = 0.1;
};
