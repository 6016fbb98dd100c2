#pragma once

#include "framework/stage/CastMemberImage.h"
#include "framework/stage/StageListeners.h"

class Cast;
class Image;
class OrvanConfigFile;
class OrvanScript;

// The time bonus of a won round: the "bonus" picture pops up over the board with a four-digit
// counter below it, the script counts into it with Add, and StartCollect lets the digits shrink
// and fall toward the score; at the end of the fall the bonus goes to the script's score and
// the member deletes itself and its digits.
//
// The member and its digits may go at any time (the cast's teardown, the script's): whichever
// goes first lets go of the other, and the script's pointer to the member is cleared with it.
class BonusImage : public CastMemberImage, public CueListener {
public:
    static constexpr int DigitCount = 4;
    static constexpr int Priority = 3;
    static constexpr int ShadowOffset = 7;
    static constexpr int ShadowAlpha = 80;
    static constexpr float PopStartScale = 0.6f;
    static constexpr float PopOvershootScale = 1.1f;
    static constexpr int PopStepMs = 100;
    static constexpr int StepGapMs = 10;
    static constexpr int FallStepMs = 45;
    static constexpr int FallEndMs = 200;

    // The steps of the member's own state machine.
    enum Step {
        StepHide = 0,
        StepPopUp = 1,
        StepSettle = 2,
        StepShown = 3,
        StepFallFirst = 10,
        StepFallLast = 15,
        StepCollected = 16,
        StepStopped = 99,
    };

    BonusImage(OrvanScript* script, Cast* cast, OrvanConfigFile* config);
    ~BonusImage() override;

    int GetClassMemberType() override;
    void DoState(int state) override;
    // The end of its own pop-up scalings.
    void Cue(CastMember* member, int code, int extra) override;

    // Adds to the count, up to the cap, and shows the digits the count has.
    virtual void Add(int points);
    virtual int GetCount();
    virtual void StartCollect();
    // Takes the digits and the member itself off the cast; they are deleted.
    virtual void Remove();

    // The script is going away: nothing may reach it through this member any more.
    void ForgetScript() { _script = nullptr; }
    // Thousands, hundreds, tens, ones; null once gone.
    CastMemberImage* GetDigit(int i) { return i >= 0 && i < DigitCount ? _digits[i] : nullptr; }
    int GetMaxCount() const { return _maxCount; }

private:
    class Digit;

    void ShowDigit(int i, int value);
    void HideDigit(int i);
    void ForgetDigit(CastMemberImage* digit);
    void DropDigits();
    bool HasPicture();
    void ScaleWithCue(float scale, int ms);
    void Fall(int step);

    OrvanScript* _script = nullptr;
    OrvanConfigFile* _config = nullptr;
    int _count = 0;
    int _maxCount = 0;
    Image* _digitImage = nullptr;
    CastMemberImage* _digits[DigitCount] = {};
    int _xOffset = 0;
};
