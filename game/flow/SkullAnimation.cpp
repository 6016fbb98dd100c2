#include "game/flow/SkullAnimation.h"

#include <algorithm>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "game/board/OrvanConfigFile.h"

namespace {

const char* const NoSound = "none";

bool HasPixels(Image* image)
{
    return image && image->GetW() >= 1 && image->GetH() >= 1;
}

} // namespace

void SkullAnimation::Add(CastMemberDialog* dialog, OrvanConfigFile* config)
{
    if (!dialog || !config) {
        return;
    }
    config->LoadPictures(OrvanConfigFile::Pictures::Replay);
    Image* strip = config->_replaySkullImage;
    const int configured = ConfigFile::ToInt(static_cast<double>(config->Value("replay", "skullframes", 0.0)));
    // Every frame at least a pixel wide, and at least the one frame the whole strip makes.
    const int most = HasPixels(strip) ? strip->GetW() : std::max(configured, 1);
    _skullFrames = std::clamp(configured, 1, most);
    if (_skullFrames != configured) {
        dialog->DebugVar(-1, "WARNING: replay skullframes=%d does not fit the skull strip; %d frame%s shown",
                         configured, _skullFrames, _skullFrames == 1 ? "" : "s");
    }
    const Point at = config->_replaySkullPos;
    _skullItem = dialog->AddImage(strip, at.x, at.y, _skullFrames, 0, true);
    _skullLoops = config->_replaySkullLoops;
    _skullSpeed = std::max(0, config->_replaySkullSpeed);
    _skullSound = config->_replaySkullSound;
    _skullFrame = 0;
    _skullLoop = 0;
    _skullAnimating = true;
    _skullTime = GameClockTime(dialog);
}

void SkullAnimation::Animate(CastMemberDialog* dialog, unsigned int time)
{
    const unsigned int speed = static_cast<unsigned int>(_skullSpeed);
    if (!_skullAnimating || !IsWaiting(dialog) || time < _skullTime || time - _skullTime < speed) {
        return;
    }
    _skullTime = time;
    if (_skullFrame == 1 && _skullSound != NoSound) {
        Sound::Play(_skullSound, 0);
    }
    if (++_skullFrame >= _skullFrames) {
        _skullFrame = 0;
        // A run of no loops would never end: it is one loop.
        if (++_skullLoop >= _skullLoops) {
            _skullLoop = 0;
            _skullAnimating = false;
        }
    }
    if (_skullItem) {
        _skullItem->SetFrame(_skullFrame);
    }
}

void SkullAnimation::Restart(CastMemberDialog* dialog)
{
    _skullAnimating = true;
    _skullLoop = 0;
    _skullTime = GameClockTime(dialog);
}

unsigned int SkullAnimation::GameClockTime(CastMemberDialog* dialog)
{
    AnimationManager* manager = dialog ? dialog->GetAnimationManager() : nullptr;
    GameTime* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? static_cast<unsigned int>(clock->Time()) : 0;
}

// A scheduled state reads as the state at once; the previous state tells that the dialog has
// entered its waiting state, a second after it joined the cast.
bool SkullAnimation::IsWaiting(CastMemberDialog* dialog)
{
    return dialog && dialog->GetState() >= DialogStateWaiting && dialog->GetPrevState() >= DialogStateWaiting;
}
