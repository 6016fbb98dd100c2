#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/Control.h"

// A strip of frames shown as a dialog image that steps on the game clock: loops times through
// its frames, playing its sound at the step that leaves frame 1, and comes to rest on frame 0.
// Its image and timing come from the section "openanim", its place from its own section.
class FRAMEWORK_API ControlAnimation : public Control {
public:
    ControlAnimation();
    ~ControlAnimation() override;

    // True when the section "openanim" names an image, which is decoded on the first GetImage.
    bool Load(ConfigFile* file, const std::string& section) override;
    // Adds the image item and starts the animation at the time of the dialog's game clock.
    void AddTo(CastMemberDialog* dialog) override;
    // One step when the animation runs and its frame time has passed.
    virtual void Animate(unsigned int now);
    // Runs once more from the frame it rests on.
    void Reset(int now);

    bool IsRunning() const { return _running; }
    int GetFrame() const { return _frame; }
    int GetFrames() const { return _frames; }
    int GetSpeed() const { return _speed; }
    int GetLoops() const { return _loops; }
    const std::string& GetSound() const { return _sound; }
    // Null when none is named or it does not load.
    Image* GetImage();

private:
    // Frames, speed and loops below 1 give nothing to step through: such an animation stands
    // on its first frame.
    bool CanStep() const { return _frames > 0 && _speed > 0 && _loops > 0; }

    bool _running = false;
    int _frames = 2;
    Image* _image = nullptr;
    int _speed = 100;
    std::string _sound;
    int _loops = 1;
    int _loopCount = 0;
    int _frame = 0;
    unsigned int _lastStep = 0;
};
