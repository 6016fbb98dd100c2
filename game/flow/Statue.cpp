/*
 * Runs the statue's three animations as numbered steps: the reward flicker, the win run through
 * the pieces and the glow during play. A Start method cancels the old fade and schedules the first
 * step; DoState carries out one step and either schedules the next itself or starts a fade whose
 * end calls Cue, which schedules it. Reward and win finish by going idle and moving the game
 * script on, while the glow repeats until it is stopped. Going idle is what breaks a chain, since
 * Cue acts on the step the member is in.
 */
#include "game/flow/Statue.h"

#include <cstdio>

#include "framework/app/Framework.h"
#include "framework/runtime/Random.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"
#include "game/board/GameMemberType.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/OrvanScript.h"

namespace statue_support {

OrvanScript* GameScript(Framework* framework)
{
    return framework ? dynamic_cast<OrvanScript*>(framework->_script) : nullptr;
}

bool Paused(Framework* framework)
{
    OrvanScript* script = GameScript(framework);
    return script && script->_paused;
}

// A script that takes no member reports keeps its state without a log line; only a missing script
// is logged.
void MoveScriptOn(Framework* framework, int state, int delay, Debug& log)
{
    if (OrvanScript* script = GameScript(framework)) {
        if (script->TakesMemberReports()) {
            script->ChangeState(state, delay);
        }
        return;
    }
    log.DebugVar(-1, "WARNING: No game script to go to state %d", state);
}

// The pattern must hold one %d and nothing else to fill in: "AU_STATUE_FLASH%d" with 3 gives
// "AU_STATUE_FLASH3". A name over 63 characters would be cut to fit the buffer.
std::string SoundName(const char* pattern, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

LevelInfo* CurrentLevel(OrvanGameLogic* logic)
{
    return logic ? logic->_levelInfo : nullptr;
}

} // namespace statue_support

using namespace statue_support;

namespace {

enum class RewardSound { None, Flash, Flicker };

struct RewardFadeStep {
    bool fadeIn;
    int ms;
    RewardSound sound;
    // After the fade's cue; 0 goes on at once.
    int delayAfter;
};

// Steps 2 to 29 of the reward: the new piece flickers in, faster and faster, and fades at last.
constexpr RewardFadeStep RewardFades[] = {
    {true, 80, RewardSound::Flash, 0},     // 2
    {false, 10, RewardSound::None, 400},   // 3
    {true, 80, RewardSound::Flicker, 0},   // 4
    {false, 10, RewardSound::None, 250},   // 5
    {true, 120, RewardSound::Flicker, 0},  // 6
    {false, 120, RewardSound::None, 0},    // 7
    {true, 100, RewardSound::Flicker, 0},  // 8
    {false, 100, RewardSound::None, 0},    // 9
    {true, 80, RewardSound::Flicker, 0},   // 10
    {false, 80, RewardSound::None, 0},     // 11
    {true, 70, RewardSound::Flicker, 0},   // 12
    {false, 70, RewardSound::None, 0},     // 13
    {true, 60, RewardSound::Flicker, 0},   // 14
    {false, 35, RewardSound::None, 0},     // 15
    {true, 60, RewardSound::Flicker, 0},   // 16
    {false, 35, RewardSound::None, 0},     // 17
    {true, 60, RewardSound::Flicker, 0},   // 18
    {false, 35, RewardSound::None, 0},     // 19
    {true, 35, RewardSound::Flicker, 0},   // 20
    {false, 10, RewardSound::None, 0},     // 21
    {true, 35, RewardSound::Flicker, 0},   // 22
    {false, 10, RewardSound::None, 0},     // 23
    {true, 35, RewardSound::Flicker, 0},   // 24
    {false, 10, RewardSound::None, 0},     // 25
    {true, 35, RewardSound::Flicker, 0},   // 26
    {false, 10, RewardSound::None, 0},     // 27
    {true, 35, RewardSound::Flicker, 0},   // 28
    {false, 500, RewardSound::None, Statue::RewardEndMs},  // 29
};
// Steps 2 to 29 make 28 rows. A row added or taken out without moving StepRewardLastFade stops the
// build here instead of leaving a step without its row.
static_assert(sizeof RewardFades / sizeof RewardFades[0] ==
              Statue::StepRewardLastFade - Statue::StepRewardFirstFade + 1);

// Step 2 is row 0 and step 29 is row 27. There is no range check, so callers test the step first,
// as DoState and Cue do.
const RewardFadeStep& FadeOf(int step)
{
    return RewardFades[step - Statue::StepRewardFirstFade];
}

// A member's own step: the smallest delay still runs (0 would never run).
int StepDelay(int ms)
{
    return ms < 1 ? 1 : ms;
}

// Takes the logic as an argument because the constructor needs the position for its base class,
// before _logic is set.
Point StatuePos(OrvanGameLogic* logic)
{
    LevelInfo* level = CurrentLevel(logic);
    return level ? level->_statuePos : Point(0, 0);
}

bool OwnAlpha(Image* image)
{
    return image && image->GetResource() && image->GetResource()->IsPerPixelFormat();
}

} // namespace

Statue::Statue(Framework* framework, Cast* cast, OrvanConfigFile* config, OrvanGameLogic* logic)
    : CastMemberImage(cast, nullptr, StatuePos(logic).x, StatuePos(logic).y, Priority),
      _framework(framework),
      _config(config),
      _logic(logic)
{
    SetName("Statue");
    AllowDragging(false);
    AllowInput(false);
}

Statue::~Statue()
{
    // The view shown may be on a piece's grid: it goes before the pieces do.
    DeleteImage();
    for (Image* piece : _pieces) {
        delete piece;
    }
    _pieces.clear();
}

int Statue::GetClassMemberType()
{
    return GameMemberTypeStatue;
}

void Statue::SetImage(Image* image)
{
    CastMemberImage::SetImage(image);
    if (_image && !OwnAlpha(_image)) {
        UseTransparency(true);
    }
    // A new view comes opaque; the statue keeps the alpha it is at.
    if (_image && _alpha < 255) {
        CastMemberImage::SetAlpha(_alpha);
    }
}

void Statue::AddImage(Image* image)
{
    if (!image) {
        DebugVar(-1, "WARNING: AddImage was given no piece; the statue keeps %d", GetPieceCount());
        return;
    }
    // Keyed here, so that the piece stamped into the background is keyed too.
    if (!OwnAlpha(image)) {
        image->UseTransparency(true, false);
    }
    _pieces.push_back(image);
}

Image* Statue::GetPiece(int index) const
{
    return index >= 0 && index < GetPieceCount() ? _pieces[static_cast<size_t>(index)] : nullptr;
}

void Statue::ClearImages()
{
    BecomeIdle();
    SetImage(nullptr);
    for (Image* piece : _pieces) {
        delete piece;
    }
    _pieces.clear();
}

void Statue::CancelFade()
{
    _fadingIn = false;
    _fadingOut = false;
    _hideAfterFade = false;
    _fadeListener = nullptr;
}

void Statue::BecomeIdle()
{
    // A delay of 0 never runs: nothing is left pending.
    CastMember::ChangeState(StepIdle, 0);
}

void Statue::StartReward()
{
    if (!_image) {
        DebugVar(-1, "StartReward _img was NULL - cannot start the statue animations");
        // The script waits for the reward's end: without a picture there is nothing to wait for.
        MoveScriptOn(_framework, OrvanScript::GameStateBonusDone, 1, *this);
        return;
    }
    CancelFade();
    ChangeState(StepRewardStart);
}

// Tests the pieces and not the picture, as the run sets each picture itself. With no pieces it
// still moves the script on, which would otherwise wait for an end that does not come.
void Statue::StartWin()
{
    if (_pieces.empty()) {
        DebugVar(-1, "WARNING: StartWin: the statue has no pieces to run through");
        MoveScriptOn(_framework, OrvanScript::GameStateStatueEyes, 1, *this);
        return;
    }
    CancelFade();
    ChangeState(StepWinStart);
}

void Statue::StartRandomAnimations()
{
    _stopped = false;
    if (!_image) {
        DebugVar(-1, "StartRandomAnimations _img was NULL - cannot start the statue animations");
        return;
    }
    CancelFade();
    ChangeState(StepGlowStart);
}

void Statue::StopAnimations()
{
    _stopped = true;
    // CancelFade must come before FadeHide, whose fade it would otherwise wipe out. The null
    // listener and the idle step both keep the ended fade from starting another step.
    CancelFade();
    FadeHide(StopFadeMs, nullptr);
    BecomeIdle();
}

int Statue::Level() const
{
    return _logic ? _logic->_level : 0;
}

int Statue::StatueAlpha() const
{
    LevelInfo* level = CurrentLevel(_logic);
    return level ? level->_statueAlpha : 255;
}

int Statue::RandInt(int a, int b)
{
    return _framework ? _framework->RandInt(a, b) : Random::RandInt(a, b);
}

bool Statue::HighDetail() const
{
    return !_framework || _framework->GetHighDetail();
}

void Statue::PlayLevelSound(const char* pattern)
{
    Sound::Play(SoundName(pattern, Level()), 0);
}

void Statue::DoState(int state)
{
    // No step starts while the game is paused: the same step comes up again every 100 ms, before
    // it has touched sound, alpha or index, so nothing is done twice.
    if (Paused(_framework)) {
        SameState(PausedRetryMs);
        return;
    }
    if (state >= StepRewardFirstFade && state <= StepRewardLastFade) {
        RewardFade(state);
        return;
    }
    switch (state) {
    case StepRewardStart:
        SetAlpha(0);
        Sound::Init(SoundName("AU_STATUE_FLASH%d", Level()));
        Sound::Init(SoundName("AU_STATUE_FLICKER%d", Level()));
        Sound::Init(SoundName("AU_STATUE_PUNCTUATE%d", Level()));
        PlayLevelSound("AU_STATUE_AMB%d");
        Show();
        ChangeState(StepRewardFirstFade, RewardStartMs);
        break;
    case StepRewardEnd:
        // Step 29 faded to 0, so the finished piece is put back at full alpha here, with the
        // closing sound.
        SetAlpha(255);
        PlayLevelSound("AU_STATUE_PUNCTUATE%d");
        BecomeIdle();
        MoveScriptOn(_framework, OrvanScript::GameStateBonusDone, 1, *this);
        break;
    case StepWinStart:
        SetAlpha(255);
        // One past the last piece marks a run not yet begun; WinBackward plays its opening sound
        // on that value.
        _pieceIndex = GetPieceCount();
        ChangeState(StepWinBackward, WinStartMs);
        break;
    case StepWinBackward:
        WinBackward();
        break;
    case StepWinForward:
        WinForward();
        break;
    case StepWinEnd:
        BecomeIdle();
        MoveScriptOn(_framework, OrvanScript::GameStateStatueEyes, WinReportMs, *this);
        break;
    case StepGlowStart:
        if (HighDetail()) {
            Show();
            SetAlpha(0);
        } else {
            Hide();
        }
        // Both branches go on to GlowIn, which in low detail keeps asking again, so the glow
        // starts by itself once detail goes high.
        ChangeState(StepGlowIn);
        break;
    case StepGlowIn:
        GlowIn();
        break;
    case StepGlowOut:
        FadeOut(0, static_cast<unsigned int>(RandInt(GlowFadeMinMs, GlowFadeMaxMs)), this);
        break;
    default:
        break;
    }
}

// Only starts the fade; Cue schedules the next step when it ends. Step 3, for example, fades out
// in 10 ms and its cue sets step 4 for 400 ms later.
void Statue::RewardFade(int step)
{
    const RewardFadeStep& fade = FadeOf(step);
    if (fade.sound == RewardSound::Flash) {
        PlayLevelSound("AU_STATUE_FLASH%d");
    } else if (fade.sound == RewardSound::Flicker) {
        PlayLevelSound("AU_STATUE_FLICKER%d");
    }
    if (fade.fadeIn) {
        FadeIn(StatueAlpha(), static_cast<unsigned int>(fade.ms), this);
    } else {
        FadeOut(0, static_cast<unsigned int>(fade.ms), this);
    }
}

void Statue::ShowPiece(int index)
{
    if (Image* piece = GetPiece(index)) {
        SetImage(piece);
    }
}

// With three pieces the index starts at 3, shows 2, 1 and 0 at 150 ms each, and at -1 plays the
// sound again and hands over to WinForward.
void Statue::WinBackward()
{
    if (_pieceIndex == GetPieceCount()) {
        PlayLevelSound("AU_STATUE_AMB%d");
    }
    --_pieceIndex;
    if (_pieceIndex >= 0) {
        ShowPiece(_pieceIndex);
        SameState(WinPieceMs);
        return;
    }
    PlayLevelSound("AU_STATUE_AMB%d");
    ChangeState(StepWinForward);
}

// Enters with the index at -1, so the first step up shows piece 0 again. With three pieces it
// reaches 3, ends the run and leaves the last piece showing.
void Statue::WinForward()
{
    ++_pieceIndex;
    if (_pieceIndex >= GetPieceCount()) {
        ChangeState(StepWinEnd);
        return;
    }
    ShowPiece(_pieceIndex);
    SameState(WinPieceMs);
}

// Without a level both bounds are 0 and the glow stays invisible, though its steps keep running.
void Statue::GlowIn()
{
    if (!HighDetail()) {
        SameState(LowDetailRetryMs);
        return;
    }
    LevelInfo* level = CurrentLevel(_logic);
    const int low = level ? level->_statuePlayingAlphaStart : 0;
    const int high = level ? level->_statuePlayingAlphaEnd : 0;
    Show();
    SetAlpha(0);
    const int alpha = RandInt(low, high);
    const int ms = RandInt(GlowFadeMinMs, GlowFadeMaxMs);
    FadeIn(alpha, static_cast<unsigned int>(ms), this);
}

void Statue::Cue(CastMember*, int, int)
{
    // A step still waiting to run has no fade of its own yet.
    if (GetNextState() != -1) {
        return;
    }
    const int step = GetState();
    if (step >= StepRewardFirstFade && step <= StepRewardLastFade) {
        // A delay of 0 in the table becomes 1 ms, since 0 would not run. Step 29 adds its 200 ms
        // and leads to StepRewardEnd.
        ChangeState(step + 1, StepDelay(FadeOf(step).delayAfter));
    } else if (step == StepGlowIn && !_stopped) {
        ChangeState(StepGlowOut, GlowPauseMs);
    } else if (step == StepGlowOut && !_stopped) {
        // The two glow steps keep following each other through here until _stopped is set or
        // another animation changes the step.
        ChangeState(StepGlowIn, RandInt(GlowRestMinMs, GlowRestMaxMs));
    }
}
