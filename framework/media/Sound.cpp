/*
 * Loads sound effects through the mixer, plays them on channels, and keeps a process-wide list of
 * name-to-sound maps guarded by one lock. The static named calls take that lock, look the name up
 * and hand over to the sound they find. Both ways of playing end in PlayOn, which loads the chunk
 * if need be before asking for a channel. The maps are copies, but the sounds they point to belong
 * to whoever registered them.
 */
#include "framework/media/Sound.h"

#include <list>
#include <mutex>

#include "framework/media/Audio.h"
#include "framework/media/Channel.h"

namespace {

struct SoundRegistry {
    // Recursive, so a thread already holding it can enter another registry method without
    // deadlock.
    std::recursive_mutex lock;
    std::list<SoundMap> maps;
};

// Never destroyed: configuration files destroyed at exit still unregister.
SoundRegistry& Registry()
{
    static SoundRegistry* registry = new SoundRegistry;
    return *registry;
}

} // namespace

// With the device still closed even an immediate load does nothing, and PlayOn makes up for it
// later.
Sound::Sound(const std::string& file, bool deferLoad) : Debug("Sound" + file), _file(file)
{
    if (!deferLoad) {
        Init();
    }
}

Sound::~Sound()
{
    if (_chunk) {
        // The mixer halts any channel still playing this chunk before freeing it.
        Mix_FreeChunk(_chunk);
        _chunk = nullptr;
    }
}

Sound* Sound::LoadSound(const std::string& file, bool deferLoad)
{
    return new Sound(file, deferLoad);
}

void Sound::Init()
{
    // The mixer converts samples to the open device's format while loading, so the device must
    // come first.
    if (_chunk || !Audio::IsOpen()) {
        return;
    }
    SDL_RWops* stream = SDL_RWFromFile(_file.c_str(), "rb");
    if (stream) {
        // The 1 makes the mixer close the stream, even when decoding fails; closing it here would
        // free it twice.
        _chunk = Mix_LoadWAV_RW(stream, 1);
    }
}

int Sound::SetVolume(int volume)
{
    return _chunk ? Mix_VolumeChunk(_chunk, volume) : -1;
}

int Sound::GetVolume()
{
    return SetVolume(-1);
}

int Sound::PlayOn(bool fade, int ms, int loops)
{
    Init();
    // A machine without a sound device plays silently; say so once per sound, not per play.
    if (!Audio::IsOpen() || !_chunk) {
        if (!_failureReported) {
            _failureReported = true;
            DebugVar(0, "Sound %s not played: %s", _file.c_str(),
                     Audio::IsOpen() ? "the file did not load" : "no sound device");
        }
        return -1;
    }
    Channel* channel = Channel::GetChannel(-1);
    int number = channel->GetChannelNum();
    bool played = fade ? channel->FadeIn(this, ms, loops, -1) : channel->Play(this, loops, -1);
    if (!played) {
        // Unlike a missing device or chunk, this failure is logged on each attempt.
        DebugVar(0, "Sound %s not played: %s", _file.c_str(), Mix_GetError());
        return -1;
    }
    return number;
}

int Sound::Play(int loops)
{
    return PlayOn(false, 0, loops);
}

// The caller must hold the registry lock. Maps are searched in registration order, so the earliest
// one wins a duplicate name.
Sound* Sound::FindLocked(const std::string& name)
{
    for (const SoundMap& map : Registry().maps) {
        auto found = map.find(name);
        if (found != map.end()) {
            return found->second;
        }
    }
    return nullptr;
}

// The lock is held while the sound plays, so a configuration file on another thread cannot
// unregister and delete it in between.
int Sound::Play(const std::string& name, int loops)
{
    std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    Sound* sound = FindLocked(name);
    return sound ? sound->PlayOn(false, 0, loops) : -1;
}

int Sound::FadeIn(const std::string& name, int ms, int loops)
{
    std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    Sound* sound = FindLocked(name);
    return sound ? sound->PlayOn(true, ms, loops) : -1;
}

void Sound::Init(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    if (Sound* sound = FindLocked(name)) {
        sound->Init();
    }
}

void Sound::RegisterSounds(const SoundMap& sounds)
{
    std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    Registry().maps.push_back(sounds);
}

void Sound::UnRegisterSounds(const SoundMap& sounds)
{
    std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    std::list<SoundMap>& maps = Registry().maps;
    for (auto it = maps.begin(); it != maps.end(); ++it) {
        // Equality compares names and pointers, so pass the same contents as were registered. A
        // map registered twice needs two calls.
        if (*it == sounds) {
            maps.erase(it);
            return;
        }
    }
}

int Sound::RegisteredMapCount()
{
    std::lock_guard<std::recursive_mutex> guard(Registry().lock);
    return static_cast<int>(Registry().maps.size());
}

void Sound::Pause()
{
    if (Audio::IsOpen()) {
        // -1 means all mixer channels; music is separate and plays on.
        Mix_Pause(-1);
    }
}

void Sound::Resume()
{
    if (Audio::IsOpen()) {
        Mix_Resume(-1);
    }
}
