#pragma once

#include "framework/stage/CastMemberImage.h"

class Cast;
class Image;
class OrvanSpace;

// The blinking frame over the selected gem. The selection lives here: the gem member of the
// attached cell is the selected gem.
class Marker : public CastMemberImage {
public:
    static constexpr int BlinkFrameMs = 100;
    static constexpr int BlinkFrames = 4;
    static constexpr int OffScreen = -10000;

    Marker(Cast* cast, Image* image);

    int GetClassMemberType() override;
    void DoState(int state) override;

    // None forgets the cell and leaves the marker where it is.
    virtual void AttachTo(OrvanSpace* space);
    virtual void StartBlink();
    // Stops the blink and moves off screen; the cell stays attached.
    virtual void HideOffScreen();
    virtual bool IsPlaced();

    OrvanSpace* GetAttached() const { return _attached; }

private:
    OrvanSpace* _attached = nullptr;
};
