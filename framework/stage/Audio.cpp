#include "framework/stage/Audio.h"

#include <SDL_mixer.h>

bool Audio::Open(int chunkSize, int frequency, Uint16 format, int channels)
{
    Close();
    if (Mix_OpenAudio(frequency, format, channels, chunkSize) == 0) {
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
    for (int opened = Mix_QuerySpec(&frequency, &format, &channels); opened > 0; --opened) {
        Mix_CloseAudio();
    }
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
