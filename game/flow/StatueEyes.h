#pragma once

#include <string>

#include "framework/stage/CastMemberImage.h"

class Cast;
class Framework;
class Image;
class OrvanConfigFile;
class OrvanGameLogic;

// The completed statue's eyes: a strip of glowing frames played one digit of the level's
// sequence per step (0 hides them), with the level's win sounds, after which the game script
// goes on to the next level. The script gives it the strip and keeps it.
class StatueEyes : public CastMemberImage {
public:
    static constexpr int Priority = 4;

    enum Step {
        StepIdle = 0,
        StepStart = 1,
        StepFrame = 2,
        StepEnd = 3,
    };

    // The level whose eyes crackle at frame CrackleFrame, and the one whose finale follows the cycle.
    static constexpr int CrackleLevel = 3;
    static constexpr int CrackleFrame = 5;
    static constexpr int FinaleLevel = 5;
    static constexpr int FinaleCycles = 5;

    StatueEyes(Framework* framework, Cast* cast, OrvanConfigFile* config, OrvanGameLogic* logic);
    ~StatueEyes() override;

    int GetClassMemberType() override;
    void DoState(int state) override;
    // Keyed pictures are shown keyed on their top-left pixel.
    void SetImage(Image* image) override;

    void StartWin();

    Framework* _framework = nullptr;
    OrvanConfigFile* _config = nullptr;
    OrvanGameLogic* _logic = nullptr;
    std::string _sequence;
    int _sequenceLength = 0;
    int _stepIndex = 0;
    bool _finaleSoundPending = false;

private:
    void PlayStep();
    int Level() const;
    // The cycle as the finale and the sequences count it: 1 to FinaleCycles.
    int FinaleCycle() const;
    // ms per step, never below 1: a step of 0 ms would never run.
    int Speed();
    // The digit at the step; 0, which hides the eyes, for anything but a digit.
    int DigitAt(int index) const;

    bool _speedWarned = false;
};
