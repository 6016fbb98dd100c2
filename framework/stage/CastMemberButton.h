#pragma once

#include "framework/Export.h"
#include "framework/stage/CastMemberImage.h"

class ButtonListener;
class Image;
class ImageResource;

// The state frames of a button image: columns of its first row.
enum ButtonFrame {
    ButtonFrameNormal = 0,
    ButtonFramePressed = 1,
    ButtonFrameHover = 2,
    ButtonFrameDisabled = 3,
};

// An image member used as a push button: its image holds the normal, pressed, hover and disabled
// frames side by side, it shows the one that fits the mouse and its enabled state, it blinks
// between its pressed and normal frames, and a click while enabled reports its id to a listener.
class FRAMEWORK_API CastMemberButton : public CastMemberImage {
public:
    // The image stays the caller's, as for any image member.
    CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority);
    // The button takes the frame grid: it goes with the button.
    CastMemberButton(Cast* cast, int id, int x, int y, int priority, ImageResource* frameGrid);
    ~CastMemberButton() override;

    virtual bool GetEnabled();
    // Shows the normal frame when enabled, the disabled one when not.
    virtual void SetEnabled(bool enabled);

    int GetClassMemberType() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool over) override;
    bool Clicked(Receiver* receiver, int button) override;
    // A blink lights the pressed frame for the interval, then the normal frame for the interval;
    // a count of -1 blinks until StopBlinking.
    void Blink(int times, int interval) override;
    void Blink(int times) override;
    void Blink() override;
    // Ends a running blink at once, on the normal frame.
    void StopBlinking() override;
    void SetButtonListener(ButtonListener* listener) override;

protected:
    void DoBlinkState(int state) override;

private:
    void Init();
    void ShowFrame(int frame);
    bool BlinkRunning() const;

    ButtonListener* _listener = nullptr;
    bool _enabled = true;
    ImageResource* _frameGrid = nullptr;
};
