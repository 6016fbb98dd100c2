#include "framework/media/Audio.h"

#include <SDL_mixer.h>

#include <bit>

bool Audio::Open(int chunkSize, int frequency, Uint16 format, int channels)
{
    Close();
    if (Mix_OpenAudio(frequency, format, channels, DeviceChunkSize(chunkSize)) == 0) {
        return true;
    }
    // SDL marks its audio layer started even when no driver came up, and would refuse every
    // later open; stopping it lets the next Open try again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void Audio::Close()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    const int opened = Mix_QuerySpec(&frequency, &format, &channels);
    for (int left = opened; left > 0; --left) {
        Mix_CloseAudio();
    }
    // Classic SDL stops its audio with the last close; the layer over SDL2 keeps it, with the
    // driver it chose, and would then open that one again whatever the environment now names.
    if (opened > 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int Audio::DeviceChunkSize(int chunkSize)
{
    return chunkSize < 1 ? chunkSize : static_cast<int>(std::bit_floor(static_cast<unsigned>(chunkSize)));
}

bool Audio::IsOpen()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) > 0;
}

int Audio::GetFrequency()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) > 0 ? frequency : 0;
}

Uint16 Audio::GetFormat()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) > 0 ? format : 0;
}

int Audio::GetChannels()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) > 0 ? channels : 0;
}
