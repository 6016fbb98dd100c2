#pragma once

#include "framework/Export.h"
#include "framework/geometry/Point.h"
#include "framework/geometry/Rectangle.h"
#include "framework/stage/CastMemberImage.h"

class Image;

// The answer of CastMemberCursor::GetCursor: which of the cursor's images is shown.
enum CursorKind {
    CursorKindFirst = 1,
    CursorKindSecond = 2,
    CursorKindThird = 3,
    CursorKindCustom = 4,
};

// The software mouse cursor: an image member that its cast keeps in the cursor slot, never
// among the members, and paints after everything else. It follows the mouse with its hot spot
// on the mouse position and shows one of its three images or a custom one. It takes no input.
//
// The cast marks the cursor's old and new places dirty itself, from GetScaledRect, so that
// rectangle covers everything the cursor draws, drop shadow included.
class FRAMEWORK_API CastMemberCursor : public CastMemberImage {
public:
    // Takes the three images (a null one falls back to the first). Each hot spot is the offset
    // from its image's top-left corner to the pixel on the mouse position; each loop delay is the
    // pause after every pass through that image's frames. In a cast, the cursor takes its
    // cursor slot (another cursor there leaves the cast).
    CastMemberCursor(Cast* cast, Image* image1, Point hotSpot1, Image* image2, Point hotSpot2, Image* image3,
                     Point hotSpot3, int loopDelay1, int loopDelay2, int loopDelay3);
    ~CastMemberCursor() override;

    int GetClassMemberType() override;
    // Joins a cast in its cursor slot.
    void SetCast(Cast* cast) override;
    // (x, y) is the mouse position; the report flag is not used.
    void Move(int x, int y, bool report) override;
    void SetDirtyRect() override;
    // The cursor is always in front: any priority becomes the cursor's own.
    void SetPriority(int priority) override;
    void SetDragPriority(int priority) override;
    void Animate(unsigned int time) override;
    void UseTransparentBackground() override;
    void SetScale(float scale) override;
    int GetScaledX() override;
    int GetScaledY() override;
    Rectangle& GetScaledRect() override;
    Rectangle& GetShadowRect() override;
    Rectangle& GetTotalScreenRect() override;
    void Paint(Canvas* canvas) override;
    // A pass count of 0 loops for ever, as -1 does: a cursor animates as long as it is shown.
    void Loop(int speed, int times, int startDelay, int endPause) override;
    using CastMemberImage::Loop;

    // Any kind but 2, 3 and 4 with a custom image shows the first image.
    virtual void SetCursor(int kind);
    virtual int GetCursor();
    // The image stays the caller's. While the custom cursor is shown the new image (or, for
    // null, the first) replaces it at once, so the owner may delete the old one afterwards.
    virtual void InitCustomCursor(Image* image, Point hotSpot, int loopDelay);
    virtual void SetOriginToScale(Point point);

    Point GetHotSpot() const { return _hotSpot; }

private:
    void Init();
    void TakeCursorSlot(Cast* cast);
    void SetHotSpot(Point hotSpot);
    Point HotSpotOf(int kind) const;

    int _kind = CursorKindFirst;
    Point _hotSpot;
    Image* _image1 = nullptr;
    Image* _image2 = nullptr;
    Image* _image3 = nullptr;
    Image* _customImage = nullptr;
    Point _hotSpot1;
    Point _hotSpot2;
    Point _hotSpot3;
    Point _customHotSpot;
    int _loopDelay1 = 0;
    int _loopDelay2 = 0;
    int _loopDelay3 = 0;
    int _customLoopDelay = 0;
    // The last mouse position, so that a new hot spot lands on it at once.
    Point _mouse;
    bool _placed = false;
    Rectangle _area;
};
