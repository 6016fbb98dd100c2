#pragma once

#include <SDL.h>

#include "framework/Export.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"
#include "framework/runtime/Debug.h"

class AnimationManager;
class Canvas;
class Cast;
class Receiver;

// The answer of GetClassMemberType; the game's own members answer 100 and above.
enum CastMemberType {
    MemberTypeCastMember = 0,
    MemberTypeImage = 1,
    MemberTypeButton = 2,
    MemberTypeText = 3,
    MemberTypeProgress = 4,
    MemberTypeCursor = 5,
    MemberTypeDialog = 6,
    MemberTypeDialogImage = 7,
    MemberTypeMessageBox = 8,
};

// Drawing and hit order: a smaller number is painted later (in front) and hit first.
enum CastPriority {
    PriorityCursor = -99,
    PriorityModelessDialog = -1,
    PriorityDragged = 0,
    PriorityLowestOrdinary = 1,
};

// One element of the stage. A member belongs to at most one cast, which owns it, keeps it in
// priority order, ticks it once per frame with the game time and paints it when it is dirty.
// Members are made with new and deleted through the virtual destructor; a member deleted while
// in a cast leaves it at once and its area is repainted.
class FRAMEWORK_API CastMember : public Debug {
public:
    CastMember();
    CastMember(Cast* cast, int x, int y, int priority);
    ~CastMember() override;

    CastMember(const CastMember&) = delete;
    CastMember& operator=(const CastMember&) = delete;

    virtual int GetClassMemberType();
    virtual void SetID(int id);
    virtual int GetID();
    virtual Cast* GetCast();
    // Leaves the old cast (a re-sort removal when going to another cast, an ordinary removal
    // when going to none) and joins the new one, shown.
    virtual void SetCast(Cast* cast);

    // Mouse input the cast hands on; the base member takes none of it.
    virtual bool MouseDown(int x, int y, int button);
    virtual bool MouseUp(int x, int y, int button);
    virtual bool MouseDrag(int x, int y);
    virtual bool MouseMove(int x, int y, bool inside);
    virtual void OnMouseEnter(int x, int y);
    virtual void OnMouseExit(int x, int y);
    virtual void OnMouseDown(int x, int y, int button);
    virtual void OnMouseUp(int x, int y, int button);
    virtual void OnMouseOver(int x, int y, bool over);
    virtual void OnMouseHover(int x, int y);
    virtual void OnMouseHoverEnded();
    virtual bool Clicked(Receiver* receiver, int button);

    virtual void Paint(Canvas* canvas);
    // Paints when visible, and is no longer dirty either way.
    virtual void Update(Canvas* canvas);
    virtual void Show();
    virtual void Hide();
    virtual void Repaint();
    virtual bool IsDirty();

    virtual bool IsVisible();
    // Each writes its own buffer and returns it; a later call overwrites an earlier result.
    virtual Rectangle& GetRect();
    virtual Rectangle& GetScaledRect();
    virtual Rectangle& GetShadowRect();
    virtual Rectangle& GetTotalScreenRect();
    virtual Rectangle& GetFromRect();
    virtual int GetX();
    virtual int GetY();

    virtual int GetW();
    virtual int GetH();
    // Moves and repaints the old and the new place; report tells the member it moved.
    virtual void Move(int x, int y, bool report);
    virtual void SetDimensions(int w, int h);
    // Marks the member's present area for repainting, without touching its dirty flag.
    virtual void SetDirtyRect();
    virtual Rectangle& GetDirtyRect();

    virtual void ResetDirty();
    virtual int GetPriority();
    // 0 or less becomes 1; the member is sorted into its new place.
    virtual void SetPriority(int priority);
    virtual void SetHighestPriorityOnDrag(bool on);
    virtual bool AllowInput();
    virtual void AllowInput(bool on);
    virtual bool AllowClicks();
    virtual void AllowClicks(bool on);

    virtual void OnMove(int x, int y, bool moving);
    virtual void SetPrevPri(int priority);
    virtual int GetPrevPri();
    virtual bool IsMoving();
    // The per-frame tick with the game time.
    virtual void Animate(unsigned int time);
    virtual void DoScript();

    virtual AnimationManager* GetAnimationManager();
    virtual void UseTransparentBackground();
    // A negative alpha is ignored; the value is kept within 0..255.
    virtual void SetAlpha(int alpha);
    virtual int GetAlpha();
    virtual int LimitAlpha(int alpha);
    virtual void SetDropShadow(int dx, int dy, Color color, int alpha);

    virtual Point GetShadowPos();
    // The format of the surface the stage paints into, or null outside a stage.
    virtual SDL_PixelFormat* GetSWPixelFormat();
    virtual float GetScale();
    virtual int GetScaledX();
    virtual int GetScaledY();
    virtual int GetScaledWidth();
    virtual int GetScaledHeight();
    virtual bool ScaleIsFullSize();

    virtual bool IsADialog();
    // Called by the cast at the end of the frame in which it let the member go.
    virtual void RemovedFromCast();
    virtual void DeleteOnRemovedFromCast(bool on);
    bool IsDeletedOnRemovedFromCast() const { return _deleteOnRemovedFromCast; }

    // Set by the animation manager once it took this frame's dirty rectangle of the member.
    bool DirtyTaken() const { return _dirtyTaken; }
    void SetDirtyTaken() { _dirtyTaken = true; }
    bool HasTransparentBackground() const { return _transparentBackground; }
    unsigned int GetCurrentTime() const { return _curTime; }

protected:
    virtual bool ShowDropShadow();

    bool _dirty = true;
    bool _visible = false;
    unsigned int _curTime = 0;
    int _id = 0;
    Cast* _cast = nullptr;
    AnimationManager* _animationManager = nullptr;
    Rectangle _rect;
    Rectangle _fromRect;
    Rectangle _scaledRect;
    Rectangle _shadowRect;
    Rectangle _totalScreenRect;
    Rectangle _dirtyRect;
    float _posX = 0;
    float _posY = 0;
    int _priority = 1;
    bool _highestPriorityOnDrag = true;
    bool _allowInput = false;
    bool _allowClicks = false;
    int _prevPriority = 1;
    int _alpha = 255;
    bool _transparentBackground = false;
    int _shadowX = 0;
    int _shadowY = 0;
    Color _shadowColor{0, 0, 0, 255};
    int _shadowAlpha = 128;
    bool _usesScaledGeometry = false;
    SDL_Surface* _scaledSurface = nullptr;
    float _scale = 1.0f;
    bool _deleteOnRemovedFromCast = false;
    int _scriptCounter = 0;
    bool _dirtyTaken = false;

private:
    friend class Cast;
    void JoinCast(Cast* cast);

    // The cast that still has to tell this member it was removed, at the end of its frame.
    Cast* _removedFrom = nullptr;
};
