/*
 * Plays the eyes of the statue from a string of digits, one per step. StartWin picks the sequence
 * and the sounds, then StepStart rewinds, StepFrame runs PlayStep once per digit, and StepEnd
 * plays the closing sound, goes idle and moves the script on to the next level. With no picture or
 * no sequence StartWin reports to the script at once, so that the game does not wait for eyes that
 * cannot play.
 */
#include "game/flow/StatueEyes.h"

#include <algorithm>

#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"
#include "game/board/GameMemberType.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"
#include "game/flow/Statue.h"

using namespace statue_support;

namespace {

Point EyesPos(OrvanGameLogic* logic)
{
    LevelInfo* level = CurrentLevel(logic);
    return level ? level->_statueEyesPos : Point(0, 0);
}

} // namespace

StatueEyes::StatueEyes(Framework* framework, Cast* cast, OrvanConfigFile* config, OrvanGameLogic* logic)
    : CastMemberImage(cast, nullptr, EyesPos(logic).x, EyesPos(logic).y, Priority),
      _framework(framework),
      _config(config),
      _logic(logic)
{
    SetName("StatueEyes");
    AllowDragging(false);
    AllowInput(false);
}

StatueEyes::~StatueEyes() = default;

int StatueEyes::GetClassMemberType()
{
    return GameMemberTypeStatueEyes;
}

void StatueEyes::SetImage(Image* image)
{
    CastMemberImage::SetImage(image);
    if (_image && !(_image->GetResource() && _image->GetResource()->IsPerPixelFormat())) {
        UseTransparency(true);
    }
}

int StatueEyes::Level() const
{
    return _logic ? _logic->_level : 0;
}

// A cycle outside the range is pulled to its nearest end: 0 gives 1 and 7 gives 5, so the index
// into the five sequences stays valid. No logic counts as cycle 1.
int StatueEyes::FinaleCycle() const
{
    const int cycle = _logic ? _logic->_cycle : 1;
    return std::clamp(cycle, 1, FinaleCycles);
}

// _speedWarned limits the warning to one, as the speed is asked for again at every step.
int StatueEyes::Speed()
{
    LevelInfo* level = CurrentLevel(_logic);
    const int speed = level ? level->_statueEyesAnimSpeed : 0;
    if (speed >= 1) {
        return speed;
    }
    if (!_speedWarned) {
        _speedWarned = true;
        DebugVar(-1, "WARNING: statueeyesanimspeed %d is below 1 ms; the eyes step every 1 ms", speed);
    }
    return 1;
}

void StatueEyes::StartWin()
{
    LevelInfo* level = CurrentLevel(_logic);
    const int number = Level();
    if (number == FinaleLevel && level) {
        const std::string* sequences[] = {&level->_statueEyesSequence1, &level->_statueEyesSequence2,
                                          &level->_statueEyesSequence3, &level->_statueEyesSequence4,
                                          &level->_statueEyesSequence5};
        // Cycles count from 1 and the table from 0: cycle 3 takes _statueEyesSequence3.
        _sequence = *sequences[FinaleCycle() - 1];
    } else {
        _sequence = level ? level->_statueEyesSequence1 : std::string();
    }
    // The reader's "0" stands for a sequence that was not given.
    if (!_image || _sequence.empty() || _sequence == "0") {
        DebugVar(-1, "WARNING: StartWin: the statue eyes have %s; the level goes on without them",
                 _image ? "no sequence" : "no image");
        _sequence.clear();
        _finaleSoundPending = false;
        MoveScriptOn(_framework, OrvanScript::GameStateAdvanceLevel, 1, *this);
        return;
    }
    Sound::Init(SoundName("AU_STATUE_WIN%d", number));
    if (number == CrackleLevel) {
        Sound::Init("AU_STATUE_WIN3_CRACKLE");
        Sound::Play("AU_STATUE_WIN3_FLARE", 0);
    }
    _finaleSoundPending = false;
    if (number == FinaleLevel) {
        Sound::Init(SoundName("AU_STATUE_WIN5_%d", FinaleCycle()));
        // Held back until the first digit, so that the sound starts with the sequence and not with
        // StartWin.
        _finaleSoundPending = true;
    }
    ChangeState(StepStart);
}

int StatueEyes::DigitAt(int index) const
{
    const char ch = index >= 0 && index < static_cast<int>(_sequence.size()) ? _sequence[static_cast<size_t>(index)] : '0';
    return ch >= '0' && ch <= '9' ? ch - '0' : 0;
}

void StatueEyes::DoState(int state)
{
    if (Paused(_framework)) {
        SameState(PausedRetryMs);
        return;
    }
    switch (state) {
    case StepStart:
        _stepIndex = 0;
        _sequenceLength = static_cast<int>(_sequence.size());
        SetAlpha(255);
        SetFrame(0, 0);
        // Hidden through the first wait, whatever digit the sequence opens with.
        Hide();
        ChangeState(StepFrame, Speed());
        break;
    case StepFrame:
        PlayStep();
        break;
    case StepEnd:
        Sound::Play(SoundName("AU_STATUE_PUNCTUATE%d", Level()), 0);
        CastMember::ChangeState(StepIdle, 0);
        MoveScriptOn(_framework, OrvanScript::GameStateAdvanceLevel, 1, *this);
        break;
    default:
        break;
    }
}

// With the sequence "0120" the eyes stay hidden, show frame 1, then frame 2, hide again, and
// StepEnd follows one step later.
void StatueEyes::PlayStep()
{
    const int number = Level();
    if (_finaleSoundPending) {
        _finaleSoundPending = false;
        Sound::Play(SoundName("AU_STATUE_WIN5_%d", FinaleCycle()), 0);
    }
    const int digit = DigitAt(_stepIndex);
    if (digit == 0) {
        Hide();
    } else {
        LevelInfo* level = CurrentLevel(_logic);
        // The win sound plays each time its digit comes up, not just the first; the finale has its
        // own sound from above and is left out.
        if (number != FinaleLevel && level && digit == level->_statueEyesSoundFrame) {
            Sound::Play(SoundName("AU_STATUE_WIN%d", number), 0);
        }
        if (number == CrackleLevel && digit == CrackleFrame) {
            Sound::Play("AU_STATUE_WIN3_CRACKLE", 0);
        }
        // A digit past the strip shows its last frame.
        SetFrame(std::min(digit, std::max(GetNumFrames() - 1, 0)), 0);
        Show();
    }
    ++_stepIndex;
    // The last digit also gets its full time before StepEnd.
    ChangeState(_stepIndex < _sequenceLength ? StepFrame : StepEnd, Speed());
}
