#include "framework/stage/CastMemberCursor.h"

#include <memory>

#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"

namespace {

// Where the cursor starts: off the screen until the first mouse motion.
constexpr int StartPosition = -100;
constexpr int FrameMs = 32;

} // namespace

CastMemberCursor::CastMemberCursor(Cast* cast, Image* image1, Point hotSpot1, Image* image2, Point hotSpot2,
                                   Image* image3, Point hotSpot3, int loopDelay1, int loopDelay2, int loopDelay3)
    : CastMemberImage(cast, image1, StartPosition, StartPosition, PriorityLowestOrdinary), _image1(image1),
      _image2(image2), _image3(image3), _hotSpot1(hotSpot1), _hotSpot2(hotSpot2), _hotSpot3(hotSpot3),
      _loopDelay1(loopDelay1), _loopDelay2(loopDelay2), _loopDelay3(loopDelay3)
{
    Init();
    if (!image1) {
        DebugVar(-1, "WARNING: CastMemberCursor has no image for cursor 1");
    }
    _kind = CursorKindFirst;
    _hotSpot = hotSpot1;
    SetPrevPri(PriorityCursor);
    _priority = PriorityCursor;
    // The base joined the cast as an ordinary member: only now is this known to be its cursor.
    if (_cast) {
        TakeCursorSlot(_cast);
    }
    Repaint();
    AllowInput(false);
    AllowDragging(false);
    SetHighestPriorityOnDrag(false);
    Show();
}

CastMemberCursor::~CastMemberCursor()
{
    // The shown copy first: it is a view on the grid of one of the images below.
    DeleteImage();
    delete _image1;
    if (_image2 != _image1) {
        delete _image2;
    }
    if (_image3 != _image1 && _image3 != _image2) {
        delete _image3;
    }
    _image1 = _image2 = _image3 = nullptr;
    _customImage = nullptr;
}

void CastMemberCursor::Init()
{
    SetName("CastMemberCursor");
}

int CastMemberCursor::GetClassMemberType()
{
    return MemberTypeCursor;
}

void CastMemberCursor::TakeCursorSlot(Cast* cast)
{
    // A cast holds one cursor; one that stayed pointing at a cast that dropped it would reach
    // back into that cast once it is gone.
    CastMember* other = cast->GetCursor();
    if (other && other != this && other->GetCast() == cast) {
        other->SetCast(nullptr);
    }
    cast->Remove(this, true);
    cast->Add(this);
}

void CastMemberCursor::SetCast(Cast* cast)
{
    if (cast) {
        CastMember* other = cast->GetCursor();
        if (other && other != this && other->GetCast() == cast) {
            other->SetCast(nullptr);
        }
    }
    CastMemberImage::SetCast(cast);
}

Point CastMemberCursor::HotSpotOf(int kind) const
{
    switch (kind) {
    case CursorKindSecond:
        return _hotSpot2;
    case CursorKindThird:
        return _hotSpot3;
    case CursorKindCustom:
        return _customImage ? _customHotSpot : _hotSpot1;
    default:
        return _hotSpot1;
    }
}

void CastMemberCursor::SetCursor(int kind)
{
    Image* image = _image1;
    int delay = _loopDelay1;
    if (kind == CursorKindSecond) {
        image = _image2;
        delay = _loopDelay2;
    } else if (kind == CursorKindThird) {
        image = _image3;
        delay = _loopDelay3;
    } else if (kind == CursorKindCustom && _customImage) {
        image = _customImage;
        delay = _customLoopDelay;
    } else {
        kind = CursorKindFirst;
    }
    if (!image && kind != CursorKindFirst) {
        DebugVar(-1, "WARNING: CastMemberCursor has no image for cursor %d", kind);
        kind = CursorKindFirst;
        image = _image1;
        delay = _loopDelay1;
    }
    _kind = kind;
    SetHotSpot(HotSpotOf(kind));
    // A loop of the previous image must not go on with a one-frame one.
    _looping = false;
    CastMemberImage::SetImage(image);
    Init();
    // A frame view of a grid is a canvas of its own, which the images' key never reached.
    if (_transparentBackground && _image) {
        _image->UseTransparency(true, false);
    }
    Loop(FrameMs, -1, 0, delay);
}

int CastMemberCursor::GetCursor()
{
    return _kind;
}

void CastMemberCursor::InitCustomCursor(Image* image, Point hotSpot, int loopDelay)
{
    _customImage = image;
    _customHotSpot = hotSpot;
    _customLoopDelay = loopDelay;
    if (_kind == CursorKindCustom) {
        SetCursor(CursorKindCustom);
    }
}

void CastMemberCursor::SetOriginToScale(Point point)
{
    SetHotSpot(Point(static_cast<int>(point.x * _scale), static_cast<int>(point.y * _scale)));
}

void CastMemberCursor::SetHotSpot(Point hotSpot)
{
    if (hotSpot == _hotSpot) {
        return;
    }
    _hotSpot = hotSpot;
    if (_placed) {
        CastMember::Move(_mouse.x - _hotSpot.x, _mouse.y - _hotSpot.y, false);
    }
}

void CastMemberCursor::Move(int x, int y, bool)
{
    _mouse.Set(x, y);
    _placed = true;
    CastMember::Move(x - _hotSpot.x, y - _hotSpot.y, false);
}

void CastMemberCursor::Animate(unsigned int time)
{
    std::shared_ptr<bool> alive = AliveFlag();
    CastMemberImage::Animate(time);
    if (!*alive) {
        return;
    }
    SetOriginToScale(HotSpotOf(_kind));
    Repaint();
}

void CastMemberCursor::Loop(int speed, int times, int startDelay, int endPause)
{
    CastMemberImage::Loop(speed, times == 0 ? -1 : times, startDelay, endPause);
}

// Move has already taken the hot spot off: the image's corner is the member's position.
int CastMemberCursor::GetScaledX()
{
    return GetX();
}

int CastMemberCursor::GetScaledY()
{
    return GetY();
}

Rectangle& CastMemberCursor::GetScaledRect()
{
    _scaledRect = _rect;
    if (ShowDropShadow()) {
        _scaledRect.Union(GetShadowRect());
    }
    return _scaledRect;
}

Rectangle& CastMemberCursor::GetShadowRect()
{
    _shadowRect.Set(_rect.x + _shadowX, _rect.y + _shadowY, _rect.w, _rect.h);
    return _shadowRect;
}

Rectangle& CastMemberCursor::GetTotalScreenRect()
{
    _totalScreenRect = GetScaledRect();
    return _totalScreenRect;
}

void CastMemberCursor::Paint(Canvas* canvas)
{
    if (!canvas || !_image || !_image->GetCanvas() || !_image->GetCanvas()->GetSurface()) {
        CastMemberImage::Paint(canvas);
        return;
    }
    // The cast paints the cursor without a clip: stay inside what it marked.
    Rectangle kept = canvas->GetClipRect();
    Rectangle image = _rect;
    if (ShowDropShadow()) {
        CheckDropShadow();
        Canvas* own = _image->SharesGrid() ? nullptr : _image->GetCanvas();
        if (own && own->GetDropShadow()) {
            canvas->SetClipRect(kept - GetShadowRect());
            canvas->Blit(own->GetDropShadow(), image.x + _shadowX, image.y + _shadowY);
        }
    }
    canvas->SetClipRect(kept - image);
    _image->Blit(canvas, image.x, image.y);
    canvas->SetClipRect(kept);
}

void CastMemberCursor::SetPriority(int)
{
    SetPrevPri(PriorityCursor);
    _priority = PriorityCursor;
    if (_cast) {
        TakeCursorSlot(_cast);
    }
    Repaint();
}

void CastMemberCursor::SetDragPriority(int) {}

void CastMemberCursor::SetDirtyRect() {}

void CastMemberCursor::SetScale(float) {}

void CastMemberCursor::UseTransparentBackground()
{
    _transparentBackground = true;
    for (Image* image : {_customImage, _image1, _image2, _image3, _image}) {
        if (image) {
            image->UseTransparency(true, false);
        }
    }
}
