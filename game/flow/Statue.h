#pragma once

#include <string>
#include <vector>

#include "framework/stage/CastMemberImage.h"
#include "framework/stage/StageListeners.h"

class Cast;
class Framework;
class Image;
class LevelInfo;
class OrvanConfigFile;
class OrvanGameLogic;
class OrvanScript;

// What the statue and its eyes share: the game script they report to, found through the
// application, and the level's sound names.
namespace statue_support {

// A step that finds the game paused runs again after this long.
constexpr int PausedRetryMs = 100;

OrvanScript* GameScript(Framework* framework);
bool Paused(Framework* framework);
// The script goes to state after delay ms; a member without a script says so in the log.
void MoveScriptOn(Framework* framework, int state, int delay, Debug& log);
// "AU_STATUE_AMB%d" and its kind with the number filled in.
std::string SoundName(const char* pattern, int number);
LevelInfo* CurrentLevel(OrvanGameLogic* logic);

} // namespace statue_support

// The statue beside the board that every won round of a level adds a piece to. During play it
// glows faintly in and out (in high detail), after a won round it flickers the new piece into
// place, and at the end of a level it runs through the level's pieces backwards and forwards.
// It drives its steps from the cues of its own fades and moves the game script on at the end of
// the reward and of the win run. It owns its pieces; what it shows is a view of one of them.
class Statue : public CastMemberImage, public CueListener {
public:
    static constexpr int Priority = 5;

    enum Step {
        StepIdle = 0,
        StepRewardStart = 1,
        StepRewardFirstFade = 2,
        StepRewardLastFade = 29,
        StepRewardEnd = 30,
        StepWinStart = 50,
        StepWinBackward = 51,
        StepWinForward = 52,
        StepWinEnd = 53,
        StepGlowStart = 100,
        StepGlowIn = 101,
        StepGlowOut = 102,
    };

    static constexpr int RewardStartMs = 750;
    static constexpr int RewardEndMs = 200;
    static constexpr int WinStartMs = 1000;
    static constexpr int WinPieceMs = 150;
    static constexpr int WinReportMs = 1000;
    static constexpr int StopFadeMs = 500;
    static constexpr int GlowPauseMs = 200;
    static constexpr int LowDetailRetryMs = 1000;
    static constexpr int GlowFadeMinMs = 1000;
    static constexpr int GlowFadeMaxMs = 1500;
    static constexpr int GlowRestMinMs = 500;
    static constexpr int GlowRestMaxMs = 700;

    Statue(Framework* framework, Cast* cast, OrvanConfigFile* config, OrvanGameLogic* logic);
    ~Statue() override;

    int GetClassMemberType() override;
    void DoState(int state) override;
    void Cue(CastMember* member, int code, int extra) override;
    // Keyed pictures are shown keyed on their top-left pixel, at the member's alpha.
    void SetImage(Image* image) override;

    // The statue takes the piece and deletes it with the others.
    void AddImage(Image* image);
    // Idle, showing nothing, every piece deleted.
    void ClearImages();
    void StartReward();
    void StartWin();
    void StartRandomAnimations();
    // Fades out and hides; a cue of a fade still under way finds the idle step.
    void StopAnimations();

    int GetPieceCount() const { return static_cast<int>(_pieces.size()); }
    Image* GetPiece(int index) const;

    Framework* _framework = nullptr;
    OrvanConfigFile* _config = nullptr;
    OrvanGameLogic* _logic = nullptr;
    std::vector<Image*> _pieces;
    bool _stopped = false;
    int _pieceIndex = 0;

private:
    void RewardFade(int step);
    void WinBackward();
    void WinForward();
    void GlowIn();
    // A fade of an earlier animation must not hide the statue or cue a step of the new one.
    void CancelFade();
    // Idle at once: nothing pending, nothing waiting on a cue.
    void BecomeIdle();
    void ShowPiece(int index);
    int Level() const;
    int StatueAlpha() const;
    int RandInt(int a, int b);
    bool HighDetail() const;
    void PlayLevelSound(const char* pattern);
};
