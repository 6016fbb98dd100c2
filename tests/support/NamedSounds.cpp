/*
 * Writes one WAV file per name, loads each as its own Sound and registers them all by name, so
 * that a play by name ends up on a mixer channel where Take can find it. The map holds plain
 * pointers into the sounds this object owns, so it must outlive their registration.
 */
#include "tests/support/NamedSounds.h"

#include <SDL_mixer.h>

#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

namespace {

constexpr int Channels = 10;

} // namespace

NamedSounds::NamedSounds(const std::vector<std::string>& names) : _names(names)
{
    Audio::Open(1024, 22050, AUDIO_S16LSB, 2);
    Channel::Allocate(Channels);
    for (size_t i = 0; i < names.size(); ++i) {
        // Long enough to be still playing when the test looks.
        const std::string file = "named-sound-" + std::to_string(i) + ".wav";
        WriteWav(file, 20000, 8000);
        _sounds.push_back(std::make_unique<Sound>(file, false));
        _map[names[i]] = _sounds.back().get();
    }
    Sound::RegisterSounds(_map);
}

NamedSounds::~NamedSounds()
{
    // Playback stops and the names are withdrawn before the sounds they point to are destroyed.
    Channel::StopAll();
    Sound::UnRegisterSounds(_map);
    _sounds.clear();
    Channel::Allocate(0);
    Audio::Close();
}

std::vector<std::string> NamedSounds::Take()
{
    std::vector<std::string> played;
    for (int channel = 0; channel < Channel::ChannelCount(); ++channel) {
        if (!Mix_Playing(channel)) {
            continue;
        }
        Mix_Chunk* chunk = Mix_GetChunk(channel);
        for (size_t i = 0; i < _sounds.size(); ++i) {
            // Each name has its own loaded chunk, so the pointer tells which name is playing.
            if (_sounds[i]->GetChunk() == chunk) {
                played.push_back(_names[i]);
            }
        }
    }
    Channel::StopAll();
    return played;
}

} // namespace testing_support
