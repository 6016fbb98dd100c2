#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/Export.h"
#include "framework/shell/AppScript.h"

struct AnimData;
class Cast;
class CastMemberImage;
class CastMemberText;
class Image;
class Music;
class Sound;
class SpriteRunnerConfigFile;

// The commands of a splash scene's key frames, by the code the scene file stores.
enum SpriteCommand {
    SpriteCmdVisibility = 0,
    SpriteCmdAlpha = 1,
    SpriteCmdPriority = 2,
    SpriteCmdMove = 3,
    SpriteCmdScale = 4,
    SpriteCmdRotate = 5,
    SpriteCmdRotateTo = 6,
    SpriteCmdLoop = 7,
    SpriteCmdFrame = 8,
    SpriteCmdMirror = 9,
    SceneCmdMusic = 94,
    SceneCmdBackground = 95,
    SceneCmdSubtitle = 96,
    SceneCmdZoom = 97,
    SceneCmdSound = 98,
};

// One command of a key frame, for one sprite.
struct FRAMEWORK_API KeyframeChange {
    int spriteIndex = 0;
    int command = 0;
    std::string arguments;
    // Where the scene keeps it, so that a replaced command leaves the scene in memory too.
    std::string section;
};

// The master script with a splash played from key frames: the scene (cfg/splashanim.cfg) names a
// background, sprites with their starting looks and, per frame and sprite, commands. The splash
// states step a frame counter every framemillis ms and run each frame's commands once; Return,
// Space or Escape cut the animation short. A game's script derives from this one: its DoState
// calls this DoState first with every state.
class FRAMEWORK_API AnimatedAppScript : public AppScript {
public:
    AnimatedAppScript(Framework* frame, GameTime* clock);
    ~AnimatedAppScript() override;

    void DoState(int state) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric) override;
    // Return, Space and Escape skip the rest of the animation and are taken in any state.
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric) override;
    void CreateSplashObjects() override;
    void DeleteSplashObjects() override;

    // slow: a pause after every key frame key and every image, for a loading thread's sake.
    virtual void BeginAnimation(const std::string& file, bool slow);
    virtual void CleanUpAnimation();
    virtual void ProcessSpriteCommand(CastMemberImage* sprite, int command, const std::string& arguments);
    virtual void DeleteKeyFrame(int frame);
    // Within one frame and sprite a command keeps one argument text: the last one added.
    virtual void AddKeyframeChange(int frame, int command, const std::string& arguments, int spriteIndex);
    virtual void ShowStuffAtFrame();
    virtual void GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* entry);
    virtual void ResetGlobalAnimationDefaults();
    virtual void SetupSprites();

    // The frames of the scene: the frames of a second times its seconds; 0 without a scene.
    int FrameLimit() const;

    static constexpr const char* SceneFile = "cfg/splashanim.cfg";
    static constexpr int DefaultFadeMs = 1000;
    static constexpr int SkipDelayMs = 10;
    static constexpr int EndDelayMs = 500;
    static constexpr int NoAnimationDelayMs = 50;
    static constexpr int SlowPauseMs = 5;

    Image* _backgroundImage = nullptr;
    SpriteRunnerConfigFile* _scene = nullptr;
    std::map<int, std::vector<KeyframeChange*>> _keyFrames;
    int _frameCounter = 0;
    std::vector<CastMemberImage*> _sprites;
    // Null where an entry's picture did not load: its sprite keeps its index and shows nothing.
    std::vector<Image*> _images;
    std::map<std::string, Sound*> _sounds;
    CastMemberText* _subtitle = nullptr;
    Music* _music = nullptr;
    bool _animationPresent = false;
    // The cast the sprites, the subtitle and the background went into; the current cast may
    // have changed by the time they are cleaned up.
    Cast* _sceneCast = nullptr;

    // Set when the splash objects are made, cleared when the splash moves on to its fade-out.
    static bool s_splashPending;

private:
    void RunCommand(CastMemberImage* sprite, int command, const std::string& arguments);
    void PlayMusic(const std::string& arguments);
    void SetSceneBackground(const std::string& file);
    void ShowSubtitle(const std::string& text);
    void PlaySound(const std::string& arguments);
    // The cast background goes back to none when it still shows this script's picture.
    void ReleaseBackground();
    // A frame time the frame counter can divide by.
    int FrameMillis() const;

    // The key frame section being read, which the changes made from it remember.
    std::string _readingSection;
};
