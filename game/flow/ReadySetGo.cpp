/*
 * Shows a large picture with a movement and reports to a listener when it is over. ShowText clears
 * the previous run, sets place, picture and starting size, and restarts the steps, which DoState
 * carries out for the chosen style. The end of a scaling, glide or substitute time cue comes back
 * through Cue, which either reports or moves to the next step, while holds advance by a delayed
 * state change. The script and listener are borrowed pointers, so ForgetScript must run before the
 * script is gone.
 */
#include "game/flow/ReadySetGo.h"

#include <algorithm>

#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/media/Image.h"
#include "game/board/GameMemberType.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"

namespace {

// The values must stay consecutive, because Cue moves from the glide to the hold by adding 1 to
// the state.
enum SlideStep {
    SlideGlide = 0,
    SlideHold = 1,
    SlideReport = 2,
};

// Cue steps from swell to snap and from snap to hold by adding 1, so the order here is the order
// of play.
enum PulseStep {
    PulseSwell = 0,
    PulseSnap = 1,
    PulseHold = 2,
    PulseReport = 3,
};

const Color Black(0, 0, 0, 255);

// The constructor calls this while initialising its base, before its body can test for a missing
// configuration, so null has to be handled here.
Point StartPlace(OrvanConfigFile* config)
{
    return config ? config->_bigTextPos : Point(0, 0);
}

bool Loaded(Image* image)
{
    return image && image->GetCanvas() && image->GetCanvas()->GetSurface();
}

// The range test keeps a bad number from indexing past the configuration's pictures; callers get
// null instead.
Image* Picture(OrvanConfigFile* config, int picture)
{
    if (!config || picture < ReadySetGo::FirstPicture || picture > ReadySetGo::LastPicture) {
        return nullptr;
    }
    return config->_bigTextImages[picture];
}

} // namespace

ReadySetGo::ReadySetGo(Cast* cast, OrvanConfigFile* config, CueListener* listener, OrvanScript* script, int priority)
    : CastMemberImage(cast, Picture(config, FirstPicture), StartPlace(config).x, StartPlace(config).y, priority),
      _config(config), _script(script), _listener(listener)
{
    SetName("ReadySetGo");
    UseSmoothing(false);
    _xOffset = 0;
    if (!config) {
        DebugVar(-1, "WARNING: The banner has no game configuration; it shows nothing but still reports");
    }
    const Point center = config ? config->_bigTextCenterPos : Point(0, 0);
    SetCenter(center.x, center.y);
    // Without a configuration the members keep their initial values: no speed, no delay and full
    // scale.
    if (config) {
        _speed = config->_bigTextSpeed;
        _delay = config->_bigTextDelaySpeed;
        _scale = config->_bigTextScale;
    }
    // Negative values are only logged here and stay stored; DoState raises the hold to at least 1
    // and the glide speed to at least 0 when it uses them.
    if (_speed < 0 || _delay < 0) {
        DebugVar(-1, "WARNING: bigtext speed %d or delayspeed %d is negative; the banner does it at once", _speed,
                 _delay);
    }
    // A missing scale reads as 0, which would show every word at a tenth of its size.
    if (!(_scale > 0.0)) {
        // The negated comparison also brings a scale that is not a number here, which a test for
        // `<= 0.0` would let through.
        DebugVar(-1, "WARNING: bigtext scale %g is not above 0; the banner shows at full size", _scale);
        _scale = 1.0;
    }
    UseTransparency(true);
    SetDropShadow(ShadowOffset, ShadowOffset, Black, ShadowAlpha);
    // The member listens to its own cues, which drive its steps; the outside listener hears only
    // from ReportDone.
    SetCueListener(this);
}

ReadySetGo::~ReadySetGo()
{
    // The script's pointer is cleared only if it still names this banner, so one that has since
    // replaced it is left alone. After ForgetScript the script is not touched at all.
    if (_script && _script->_banner == this) {
        _script->_banner = nullptr;
    }
}

int ReadySetGo::GetClassMemberType()
{
    return GameMemberTypeReadySetGo;
}

void ReadySetGo::ForgetScript()
{
    // The comparison needs `_script` still set; clearing that first would leave a listener
    // pointing at the departing script. A listener that is some other object is kept and still
    // gets its reports.
    if (_listener == _script) {
        _listener = nullptr;
    }
    _script = nullptr;
}

void ReadySetGo::SetCenter(int x, int y)
{
    _centerX = x;
    _centerY = y;
    Move(x, y, true);
}

// Without a script or game logic the level counts as 0, which falls outside the slots and gives no
// shift.
int ReadySetGo::LevelOffset()
{
    OrvanGameLogic* logic = _script ? _script->GetGameLogic() : nullptr;
    const int level = logic ? logic->GetLevel() : 0;
    if (!_config || level < 1 || level >= OrvanConfigFile::BigTextSlots) {
        return 0;
    }
    return _config->_bigTextOffsets[level];
}

bool ReadySetGo::HasPicture()
{
    return Loaded(_image);
}

void ReadySetGo::ScaleWithCue(float scale, int ms)
{
    if (HasPicture()) {
        ScaleTo(scale, ms, this);
    } else {
        // The floor of 1 keeps a speed of 0 or less from asking for a time cue with no time to
        // run.
        SetTimeCue(std::max(ms, 1));
    }
}

void ReadySetGo::ShowText(int picture, int style)
{
    // A banner shown again before the last one ended starts clean: no glide, scaling or cue of
    // the old one may drive the new one's steps.
    CancelAllCues();
    _moving = false;
    _scaling = false;

    _xOffset = LevelOffset();
    const Point center = _config ? _config->_bigTextCenterPos : Point(0, 0);
    SetCenter(center.x + _xOffset, center.y);

    _picture = picture;
    // Null covers both a number out of range and a missing picture; the tests below only choose
    // which warning is logged.
    Image* image = Picture(_config, picture);
    if (picture < FirstPicture || picture > LastPicture) {
        DebugVar(-1, "WARNING: The banner has no picture %d; it shows nothing but still reports", picture);
    } else if (!Loaded(image)) {
        DebugVar(-1, "WARNING: The banner's picture %d did not load; it shows nothing but still reports", picture);
    }
    SetImage(image);
    SetName("ReadySetGo");
    SetDropShadow(ShadowOffset, ShadowOffset, Black, ShadowAlpha);
    UseTransparency(true);
    _style = style;

    // Growing starts its scaling right here, so DoState has nothing to do for it; slide and pulse
    // only take their starting pose and begin moving in step 0.
    switch (style) {
    case StyleGrow:
        SetScale(StartScale);
        Move(_centerX, _centerY, true);
        ScaleWithCue(static_cast<float>(_scale), _speed);
        break;
    case StyleSlide:
        SetScale(static_cast<float>(_scale));
        Move(SlideStartX, _centerY, true);
        break;
    case StylePulse:
        SetScale(StartScale);
        Move(_centerX, _centerY, true);
        break;
    default:
        DebugVar(-1, "WARNING: The banner has no style %d; picture %d stands still and reports at once", style,
                 picture);
        SetScale(static_cast<float>(_scale));
        Move(_centerX, _centerY, true);
        break;
    }
    // Comes last so that step 0 finds the new style, position and picture in place.
    ResetScript();
}

void ReadySetGo::DoState(int state)
{
    // A state change of no delay would never run: a hold of 0 still moves on in the next frame.
    const int hold = std::max(_delay, 1);
    switch (_style) {
    case StyleGrow:
        break;
    case StyleSlide:
        if (state == SlideGlide) {
            SetScale(static_cast<float>(_scale));
            // Requested before the glide starts, so that its arrival reaches Cue and leads on to
            // the hold.
            SetMoveCue();
            MoveTo(_centerX, _centerY, static_cast<unsigned int>(std::max(_speed, 0)), false, SlideFactor);
        } else if (state == SlideHold) {
            ChangeState(SlideReport, hold);
        } else if (state == SlideReport) {
            ReportDone();
        }
        break;
    case StylePulse:
        // With a scale of 1.0 the picture grows from 0.1 to 1.1 over the configured speed, snaps
        // back to 1.0 in 16 ms, holds for the delay and then reports.
        if (state == PulseSwell) {
            ScaleWithCue(static_cast<float>(_scale) + PulseOvershoot, _speed);
        } else if (state == PulseSnap) {
            ScaleWithCue(static_cast<float>(_scale), PulseSnapMs);
        } else if (state == PulseHold) {
            ChangeState(PulseReport, hold);
        } else if (state == PulseReport) {
            ReportDone();
        }
        break;
    default:
        if (state == 0) {
            ReportDone();
        }
        break;
    }
}

// Which cue arrived is not examined; the current style and state alone decide. For growing, the
// end of the scaling is the end of the banner, with no hold.
void ReadySetGo::Cue(CastMember*, int, int)
{
    if (_style == StyleGrow) {
        ReportDone();
        return;
    }
    if (_style == StyleSlide || _style == StylePulse) {
        ChangeState(GetState() + 1);
    }
}

void ReadySetGo::ReportDone()
{
    // Once ForgetScript has cleared the listener, a banner still running ends without a report.
    if (_listener) {
        _listener->Cue(this, CueBannerDone, _picture);
    }
}
