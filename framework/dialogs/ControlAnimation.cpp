/*
 * Loads a frame strip and steps it on the times passed to Animate. Load takes place, id and pin
 * from the given section but image and timing from "openanim". AddTo must come before Animate has
 * any effect, since it makes the item and sets the start time. A run ends by itself after its
 * loops, and Reset starts another on the same item.
 */
#include "framework/dialogs/ControlAnimation.h"

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/LayoutBounds.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"

namespace {

const char* const TimingSection = "openanim";

} // namespace

ControlAnimation::ControlAnimation() = default;

ControlAnimation::~ControlAnimation()
{
    delete _image;
}

bool ControlAnimation::Load(ConfigFile* file, const std::string& section)
{
    if (!Control::Load(file, section)) {
        return false;
    }
    const bool named = DeferImage(file, TimingSection);
    using namespace layout_bounds;
    _frames = file->IntInRange(TimingSection, "frames", _frames, 0, MaxFrames);
    _speed = file->IntInRange(TimingSection, "speed", _speed, 0, MaxStepMs);
    _sound = file->Value(TimingSection, "sound", _sound, true).Text();
    _loops = file->IntInRange(TimingSection, "loops", _loops, 0, MaxLoops);
    // Only a warning: the image can still be shown, and Animate checks CanStep again before each
    // step.
    if (!CanStep()) {
        Warn(file->GetFileName() + " " + TimingSection + ": frames " + std::to_string(_frames) + ", speed " +
             std::to_string(_speed) + ", loops " + std::to_string(_loops) + " give no steps, the animation stands");
    }
    return named || _image != nullptr;
}

Image* ControlAnimation::GetImage()
{
    // Stored back because LateImage may have deleted the image passed in.
    _image = LateImage(_image);
    return _image;
}

void ControlAnimation::AddTo(CastMemberDialog* dialog)
{
    if (!dialog) {
        return;
    }
    SetItem(dialog->AddImage(GetImage(), _position.x, _position.y, _frames, 0, true));
    _running = true;
    _frame = 0;
    _loopCount = 0;
    // Stays 0 when the dialog has no cast, stage or clock to ask; the first step is then due once
    // now reaches _speed.
    _lastStep = 0;
    Cast* cast = dialog->GetCast();
    AnimationManager* stage = cast ? cast->GetAnimationManager() : nullptr;
    GameTime* clock = stage ? stage->GetGameTime() : nullptr;
    if (clock) {
        _lastStep = static_cast<unsigned int>(clock->Time());
    }
}

void ControlAnimation::Animate(unsigned int now)
{
    if (!_item || !_running || !CanStep()) {
        return;
    }
    // Widened: a last step near the top of the clock must not wrap past now.
    if (static_cast<unsigned long long>(now) < static_cast<unsigned long long>(_lastStep) + _speed) {
        return;
    }
    // Set to now, not to the due time, so a late call never causes a burst. With speed 100 and a
    // last step at 1000, a call at 1250 makes one step and the next is due at 1350.
    _lastStep = now;
    // Tested before the frame advances, so the sound comes once per loop, and a strip of one
    // frame, which never reaches frame 1, stays silent.
    if (_frame == 1 && _sound != "none") {
        Sound::Play(_sound, 0);
    }
    // A run takes frames times loops steps: 2 frames and 1 loop show frame 1, then return to frame
    // 0 and stop.
    if (++_frame >= _frames) {
        _frame = 0;
        if (++_loopCount >= _loops) {
            _loopCount = 0;
            _running = false;
        }
    }
    _item->SetFrame(_frame);
}

void ControlAnimation::Reset(int now)
{
    // _frame is left alone, so a reset in mid-run goes on from the current frame with the loops
    // counted afresh.
    _running = true;
    _loopCount = 0;
    _lastStep = static_cast<unsigned int>(now);
}
