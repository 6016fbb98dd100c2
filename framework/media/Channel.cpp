#include "framework/media/Channel.h"

#include <SDL_mixer.h>

#include "framework/media/Audio.h"
#include "framework/media/Sound.h"

namespace {

// Never destroyed: sounds and channels released at exit must still find it.
std::vector<Channel*>& ChannelList()
{
    static std::vector<Channel*>* list = new std::vector<Channel*>;
    return *list;
}

} // namespace

Channel::Channel(int n) : Debug("Channel"), _channel(n) {}

Channel::Channel(int n, Debug::ReservedSerial serial) : Debug("Channel", serial), _channel(n) {}

Channel::~Channel() = default;

Channel* Channel::NullChannel()
{
    static Channel* nullChannel = new Channel(-1, Debug::ReservedSerial{0});
    return nullChannel;
}

// SDL_mixer keeps its channel count after the device closes but frees the channels, so every
// call below that names a channel is only made while a device is open.
bool Channel::Play(Sound* sound, int loops, int ticks)
{
    if (!sound || !sound->GetChunk() || !Audio::IsOpen()) {
        return false;
    }
    return Mix_PlayChannelTimed(_channel, sound->GetChunk(), loops, ticks) != -1;
}

bool Channel::FadeIn(Sound* sound, int ms, int loops, int ticks)
{
    if (!sound || !sound->GetChunk() || !Audio::IsOpen()) {
        return false;
    }
    return Mix_FadeInChannelTimed(_channel, sound->GetChunk(), loops, ms, ticks) != -1;
}

bool Channel::Pause()
{
    if (Audio::IsOpen()) {
        Mix_Pause(_channel);
    }
    return true;
}

bool Channel::Resume()
{
    if (Audio::IsOpen()) {
        Mix_Resume(_channel);
    }
    return true;
}

bool Channel::Stop()
{
    if (Audio::IsOpen()) {
        Mix_HaltChannel(_channel);
    }
    return true;
}

bool Channel::FadeOut(int ms)
{
    return Audio::IsOpen() && Mix_FadeOutChannel(_channel, ms) != 0;
}

bool Channel::Expire(int ms)
{
    return Audio::IsOpen() && Mix_ExpireChannel(_channel, ms) != 0;
}

bool Channel::IsPlaying() const
{
    return Audio::IsOpen() && Mix_Playing(_channel) != 0;
}

bool Channel::IsPaused() const
{
    return Audio::IsOpen() && Mix_Paused(_channel) != 0;
}

bool Channel::IsFading() const
{
    return Audio::IsOpen() && Mix_FadingChannel(_channel) != MIX_NO_FADING;
}

bool Channel::IsFadingIn() const
{
    return Audio::IsOpen() && Mix_FadingChannel(_channel) == MIX_FADING_IN;
}

bool Channel::IsFadingOut() const
{
    return Audio::IsOpen() && Mix_FadingChannel(_channel) == MIX_FADING_OUT;
}

bool Channel::Allocate(int count)
{
    // Without a device the mixer would build a channel table that the next open leaks, or,
    // after a close, grow a freed one and leave its first entries uninitialised.
    int allocated = 0;
    if (count >= 1 && Audio::IsOpen()) {
        allocated = Mix_AllocateChannels(count);
    }
    std::vector<Channel*>& list = ChannelList();
    while (static_cast<int>(list.size()) > allocated) {
        delete list.back();
        list.pop_back();
    }
    while (static_cast<int>(list.size()) < allocated) {
        list.push_back(new Channel(static_cast<int>(list.size())));
    }
    return allocated == count;
}

int Channel::ChannelCount()
{
    return static_cast<int>(ChannelList().size());
}

Channel* Channel::GetChannel(int index)
{
    std::vector<Channel*>& list = ChannelList();
    if (index == -1) {
        for (Channel* channel : list) {
            if (!channel->IsPlaying()) {
                return channel;
            }
        }
        return NullChannel();
    }
    if (index >= 0 && index < static_cast<int>(list.size())) {
        return list[index];
    }
    return NullChannel();
}

void Channel::StopAll()
{
    if (!Audio::IsOpen()) {
        return;
    }
    std::vector<Channel*>& list = ChannelList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Mix_Playing(static_cast<int>(i))) {
            Mix_HaltChannel(static_cast<int>(i));
        }
    }
}
