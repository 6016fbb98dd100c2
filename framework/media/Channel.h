#pragma once

#include <vector>

#include "framework/runtime/Debug.h"

class Sound;

// One mixer channel. The class keeps the channels the engine allocated, entry i being mixer
// channel i, and hands out the first free one.
class FRAMEWORK_API Channel : public Debug {
public:
    explicit Channel(int n);
    ~Channel() override;

    bool Play(Sound* sound, int loops, int ticks);
    bool FadeIn(Sound* sound, int ms, int loops, int ticks);
    bool Pause();
    bool Resume();
    bool Stop();
    bool FadeOut(int ms);
    bool Expire(int ms);
    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsFading() const;
    bool IsFadingIn() const;
    bool IsFadingOut() const;
    int GetChannelNum() const { return _channel; }

    // Asks the mixer for count channels and keeps one Channel per granted channel; true when
    // the mixer granted exactly count. Without an open device nothing is granted.
    static bool Allocate(int count);
    static int ChannelCount();
    // -1: the first listed channel that is not playing; 0 to ChannelCount() - 1: that entry;
    // otherwise, or when every channel plays, the null channel.
    static Channel* GetChannel(int index);
    static void StopAll();
    // Channel -1: playing on it lets the mixer pick any free channel.
    static Channel* NullChannel();

private:
    Channel(int n, Debug::ReservedSerial serial);

    int _channel;
};
