#pragma once

#include <string>

#include <SDL_mixer.h>

#include "framework/runtime/Debug.h"

// One music file, and the controls of the single music stream the mixer plays.
class FRAMEWORK_API Music : public Debug {
public:
    explicit Music(const std::string& file);
    ~Music() override;

    Mix_Music* GetMusic() const { return _music; }
    bool IsValid() const { return _music != nullptr; }
    Mix_MusicType GetType() const;

    static Music* LoadMusic(const std::string& file);

    // loops > 0 plays that many times, -1 for ever; a music that did not load, or a mixer
    // without a device, plays nothing and answers false.
    static bool Play(Music* music, int loops);
    // Stops what plays, then fades the music in from position (seconds).
    static bool FadeIn(Music* music, int ms, int loops, double position);
    static void Pause();
    static void Resume();
    static void Rewind();
    static void Stop();
    static bool FadeOut(int ms);
    static int SetVolume(int volume);
    static int GetVolume();
    static bool IsPlaying();
    static bool IsPaused();
    static bool IsFading();
    static bool IsFadingOut();
    static bool IsFadingIn();

    // The mixer counts the repeats after the first play; -1 and 0 pass unchanged.
    static int MixerLoops(int loops) { return loops > 0 ? loops - 1 : loops; }

    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

private:
    Mix_Music* _music = nullptr;
};
