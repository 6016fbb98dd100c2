#pragma once

#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/stage/CastMember.h"

class ButtonListener;
class Image;
class ImageResource;

// A member showing one frame of an image: frame loops and sequences, colour-key transparency,
// mirroring, a per-pixel hit test, the scaled and rotated copy, the drop shadow, clicks reported
// to a button listener, and drops kept on screen. Buttons, the cursor and the game's sprites are
// built on it.
class FRAMEWORK_API CastMemberImage : public CastMember {
public:
    // The image stays the caller's: the member shows a view of its own on the same frames. A null
    // image leaves the member hidden.
    CastMemberImage(Cast* cast, Image* image, int x, int y, int priority);
    CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* resource, int column, int row);
    ~CastMemberImage() override;

    int GetClassMemberType() override;
    // Keeps a dropped member on screen: a drop that had to be pushed back is refused.
    bool Dragged(Receiver* receiver) override;
    bool Clicked(Receiver* receiver, int button) override;
    void Paint(Canvas* canvas) override;
    Rectangle& GetFromRect() override;
    void Animate(unsigned int time) override;
    void UseTransparentBackground() override;
    void SetAlpha(int alpha) override;
    bool OnPixel(int x, int y) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    void Rotate(float increment, int ms) override;
    SDL_Surface* CreateScaledSurface(float angle, float zoom, bool smooth) override;
    void RefactorDropShadow() override;

    virtual int DeleteImage();
    virtual Image* GetImage();
    virtual void SetImage(Image* image);
    virtual int GetNumFrames();
    virtual int GetFrame();
    virtual void SetNewFrameOnly(int column, int row);
    virtual void SetFrame(int column, int row);
    // ms per step, passes (-1 for ever), a delay before the first step and a pause after each pass.
    virtual void Loop(int speed, int times, int startDelay, int endPause);
    virtual void Loop(int speed);
    virtual void Loop();
    virtual void StopLooping();
    virtual void UseTransparency(Color& key);
    virtual void UseTransparency(bool on);
    virtual bool GetLooping();
    virtual int GetLoopTimes();
    virtual int GetLoopSpeed();
    virtual void MirrorHorizontal(bool on);
    virtual void MirrorVertical(bool on);
    virtual void CheckDropShadow();
    virtual void SetButtonListener(ButtonListener* listener);
    // The member keeps its own copy of the sequence; the caller's array may go at once.
    virtual const int* GetFrameSequence();
    virtual void NewFrameSequence(const int* sequence, int length);
    virtual std::string GetFrameSequenceString();
    virtual void BlitInto(Image* target, int x, int y);
    virtual void ResetFrame();

protected:
    // The canvas the member's drop shadow belongs to: the view's own, never a shared grid.
    Canvas* ShadowCanvas();

    Image* _image = nullptr;
    ButtonListener* _buttonListener = nullptr;
    bool _looping = false;
    int _loopTimes = 0;
    int _loopSpeed = 0;
    Uint32 _loopLastTime = 0;
    int _loopEndPause = 0;
    int _loopExtraDelay = 0;
    std::vector<int> _frameSequence;
    int _frameSequenceIndex = 0;

private:
    void Init();
    void FreeScaledSurface();
    // The picture was redrawn: the scaled copy follows on the next tick, the shadow on the next paint.
    void PictureChanged();
    // The shadow no longer matches what the member shows.
    void ForgetDropShadow();
    void WarnIfNoPicture();
    void SetScaledAlpha();

    bool _missingLogged = false;
    // The canvas the member's shadow was built on, and what it was built with: a view may change
    // canvases (its own copy of a shared grid), and the shadow is rebuilt when anything differs.
    Canvas* _shadowCanvas = nullptr;
    bool _shadowStale = true;
    bool _shadowRefused = false;
    int _shadowBuiltX = 0;
    int _shadowBuiltY = 0;
    int _shadowBuiltAlpha = 0;
    Color _shadowBuiltColor;
};
