/*
 * Counts up a bonus on four digit pictures beside a banner, then drops the digits and pays the
 * count into the score. The banner first pops up through timed steps, with Cue moving it on after
 * each scaling, and tells the script when it is shown. Add then raises the count, and StartCollect
 * begins the fall, which ends in Remove and the payment. Digits and counter hold pointers to each
 * other, so whichever goes first must clear the other's.
 */
#include "game/flow/BonusImage.h"

#include <algorithm>
#include <string>

#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "game/board/GameMemberType.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"

namespace {

// The bonus banner is picture 4 of the big texts.
constexpr int BonusPicture = 4;
// The step a pop-up's end reports to the script.
constexpr int ShownStep = 4;
constexpr int HighestDigit = 9;
constexpr float FallStartScale = 0.9f;
constexpr float FallScaleStep = 0.1f;

const Color Black(0, 0, 0, 255);

Point BonusPlace(OrvanConfigFile* config)
{
    return config ? config->_bonusPos : Point(0, 0);
}

// An image object can exist without its pixels, so the canvas and its surface are tested as well.
bool Loaded(Image* image)
{
    return image && image->GetCanvas() && image->GetCanvas()->GetSurface();
}

} // namespace

// A digit tells its counter when it goes, so the counter never reaches a digit the cast (or
// anyone else) deleted first.
class BonusImage::Digit : public CastMemberImage {
public:
    Digit(BonusImage* owner, Cast* cast, Image* strip, int x, int y, int priority)
        : CastMemberImage(cast, strip, x, y, priority), _owner(owner)
    {
    }
    ~Digit() override
    {
        if (_owner) {
            _owner->ForgetDigit(this);
        }
    }

    BonusImage* _owner;
};

BonusImage::BonusImage(OrvanScript* script, Cast* cast, OrvanConfigFile* config)
    : CastMemberImage(cast, config ? config->_bigTextImages[BonusPicture] : nullptr, BonusPlace(config).x,
                      BonusPlace(config).y, Priority),
      _script(script), _config(config)
{
    SetName("BonusImage");
    UseSmoothing(false);
    if (!config) {
        DebugVar(-1, "WARNING: The bonus counter has no game configuration; it counts without pictures");
    } else if (!Loaded(config->_bigTextImages[BonusPicture])) {
        DebugVar(-1, "WARNING: The bonus picture (bigtext img%d) did not load; the bonus counts without it",
                 BonusPicture);
    }

    OrvanGameLogic* logic = script ? script->GetGameLogic() : nullptr;
    const int level = logic ? logic->GetLevel() : 0;
    // The offset table is read only for levels from 1 to BigTextSlots - 1; other levels, or no
    // game logic, give no shift.
    _xOffset = config && level >= 1 && level < OrvanConfigFile::BigTextSlots ? config->_bigTextOffsets[level] : 0;
    const Point place = BonusPlace(config);
    Move(place.x + _xOffset, place.y, true);

    _digitImage = config ? config->_bigTextDigitsImage : nullptr;
    // The count starts at the configured first value, not at zero, and Add keeps it at or below
    // the second.
    _count = config ? config->_winBonusPointsX : 100;
    _maxCount = config ? config->_winBonusPointsY : 5000;
    if (config && !Loaded(_digitImage)) {
        DebugVar(-1, "WARNING: The bonus digits (bigtext imgnums) did not load; the bonus counts without them");
    }

    UseTransparency(true);
    SetDropShadow(ShadowOffset, ShadowOffset, Black, ShadowAlpha);
    Show();

    const Point first = config ? config->_bonusDigitsPos : Point(0, 0);
    const Point step = config ? config->_bonusDigitsOffsetPos : Point(0, 0);
    // Slot 0 holds the thousands and slot 3 the units. With a first place at x 100, a step of 20
    // and an offset of 5, slot 2 stands at 100 + 40 + 5 = 145. The digits stay hidden until Add
    // shows them.
    for (int i = 0; i < DigitCount; ++i) {
        Digit* digit = new Digit(this, cast, _digitImage, first.x + i * step.x + _xOffset, first.y + i * step.y,
                                 Priority + i);
        digit->SetName("BonusDigit" + std::to_string(i));
        digit->UseSmoothing(false);
        digit->RefactorDropShadow();
        digit->DeleteOnRemovedFromCast(true);
        digit->Hide();
        digit->UseTransparency(true);
        digit->SetDropShadow(ShadowOffset, ShadowOffset, Black, ShadowAlpha);
        _digits[i] = digit;
    }

    DeleteOnRemovedFromCast(true);
    // SetTimeCue is given no listener in ScaleWithCue, so the member registers itself here to have
    // Cue called for that path too.
    SetCueListener(this);
}

BonusImage::~BonusImage()
{
    // The script's pointer is cleared only if it still names this object, so a newer counter is
    // not lost.
    if (_script && _script->_bonusImage == this) {
        _script->_bonusImage = nullptr;
    }
    for (CastMemberImage*& slot : _digits) {
        Digit* digit = static_cast<Digit*>(slot);
        slot = nullptr;
        if (digit) {
            // With the owner cleared, the digit's destructor does not call back into a counter
            // that is being destroyed.
            digit->_owner = nullptr;
            delete digit;
        }
    }
}

int BonusImage::GetClassMemberType()
{
    return GameMemberTypeBonusImage;
}

// Called from a digit's destructor, so it only compares the pointer and must not use the digit.
void BonusImage::ForgetDigit(CastMemberImage* digit)
{
    for (CastMemberImage*& slot : _digits) {
        if (slot == digit) {
            slot = nullptr;
        }
    }
}

void BonusImage::ShowDigit(int i, int value)
{
    CastMemberImage* digit = _digits[i];
    if (!digit) {
        return;
    }
    // Frames past the strip would show another digit, or none.
    const int last = std::min(HighestDigit, digit->GetNumFrames() - 1);
    // An empty strip gives a last frame of -1, and std::clamp needs an upper bound no lower than
    // the lower one; std::max keeps the range valid.
    digit->SetFrame(std::clamp(value, 0, std::max(last, 0)), 0);
    digit->Show();
}

void BonusImage::HideDigit(int i)
{
    if (_digits[i]) {
        _digits[i]->Hide();
    }
}

// Adds points up to the maximum and redraws the digits. From 990, adding 20 gives 1010 and shows
// 1, 0, 1, 0; the hundreds digit went from 9 to 0, so the sound plays. At the maximum the digit no
// longer changes and the sound stops.
void BonusImage::Add(int points)
{
    const int hundredsBefore = (_count % 1000) / 100;
    _count = std::min(_count + points, _maxCount);
    ShowDigit(3, _count % 10);
    // Leading digits stay hidden rather than showing zeros.
    if (_count >= 10) {
        ShowDigit(2, (_count % 100) / 10);
    } else {
        HideDigit(2);
    }
    if (_count >= 100) {
        const int hundreds = (_count % 1000) / 100;
        ShowDigit(1, hundreds);
        if (hundreds != hundredsBefore) {
            Sound::Play("AU_BONUS", 0);
        }
    } else {
        HideDigit(1);
    }
    if (_count >= 1000) {
        ShowDigit(0, _count / 1000);
    } else {
        HideDigit(0);
    }
}

int BonusImage::GetCount()
{
    return _count;
}

// The guard relies on the fall steps and those after them being numbered above the pop-up steps.
void BonusImage::StartCollect()
{
    // One collection only: a second call would start the fall again and pay the bonus twice.
    if (GetState() >= StepFallFirst) {
        return;
    }
    ChangeState(StepFallFirst);
}

// Slot and owner are cleared before each digit goes, so its destructor cannot reach back here. A
// digit still in a cast is deleted by leaving it; one without a cast has to be deleted directly.
void BonusImage::DropDigits()
{
    for (CastMemberImage*& slot : _digits) {
        Digit* digit = static_cast<Digit*>(slot);
        slot = nullptr;
        if (!digit) {
            continue;
        }
        digit->_owner = nullptr;
        if (digit->GetCast()) {
            digit->SetCast(nullptr);
        } else {
            delete digit;
        }
    }
}

// This object may be gone when the call returns, so callers must copy what they still need
// beforehand.
void BonusImage::Remove()
{
    DropDigits();
    ChangeState(StepStopped);
    if (GetCast()) {
        SetCast(nullptr);
    } else {
        delete this;
    }
}

bool BonusImage::HasPicture()
{
    return Loaded(_image);
}

void BonusImage::ScaleWithCue(float scale, int ms)
{
    // Without a picture there is nothing to scale, and a scaling that never ends would hold
    // the round; a time cue of the same length stands in.
    if (HasPicture() && IsVisible()) {
        ScaleTo(scale, ms, this);
    } else {
        // The cue lasts at least 1 ms, even when a length of 0 is asked for.
        SetTimeCue(std::max(ms, 1));
    }
}

// Moves the digits one step and schedules the next. Slots 0 to 3 shift sideways by 6, 2, -2 and
// -6, closing up a row laid out from left to right, while each drops by 33 + n + i and shrinks by
// a tenth. At n = 2 the scale is 0.7.
void BonusImage::Fall(int step)
{
    const int n = step - StepFallFirst;
    for (int i = 0; i < DigitCount; ++i) {
        CastMemberImage* digit = _digits[i];
        if (!digit) {
            continue;
        }
        digit->Move(digit->GetX() + 6 - 4 * i, digit->GetY() + 33 + n + i, true);
        digit->SetScale(FallStartScale - FallScaleStep * static_cast<float>(n));
    }
    if (step < StepFallLast) {
        ChangeState(step + 1, FallStepMs);
        return;
    }
    // Only the banner is hidden here; the fallen digits stay in view for FallEndMs, until Remove
    // drops them.
    Hide();
    ChangeState(StepCollected, FallEndMs);
}

void BonusImage::DoState(int state)
{
    if (state >= StepFallFirst && state <= StepFallLast) {
        Fall(state);
        return;
    }
    switch (state) {
    case StepHide:
        Hide();
        // The small starting scale is set while the banner is hidden, so the jump in size is not
        // seen.
        SetScale(PopStartScale);
        ChangeState(StepPopUp, StepGapMs);
        break;
    case StepPopUp:
        Sound::Play("AU_BONUS", 0);
        Show();
        // No next state is set here or in the settle step; Cue does that when the scaling or its
        // time cue ends.
        ScaleWithCue(PopOvershootScale, PopStepMs);
        break;
    case StepSettle:
        ScaleWithCue(1.0f, PopStepMs);
        break;
    case StepShown:
        if (_script) {
            _script->BonusShown(ShownStep);
        }
        break;
    case StepCollected: {
        // The count is taken first: Remove lets the member go.
        const int count = _count;
        // The script pointer is copied along with the count, because _script cannot be read once
        // Remove has run.
        OrvanScript* script = _script;
        Remove();
        if (script) {
            script->AddBonusToScore(count);
        }
        Sound::Play("AU_ADDBONUS", 0);
        break;
    }
    default:
        break;
    }
}

void BonusImage::Cue(CastMember*, int, int)
{
    // Only the pop-up's scalings move the steps on; a late one must not disturb the fall.
    const int state = GetState();
    if (state == StepPopUp || state == StepSettle) {
        // The step after each scaling is state + 1, so pop-up, settle and shown must keep
        // consecutive numbers.
        ChangeState(state + 1, StepGapMs);
    }
}
