#pragma once

#include <map>
#include <string>

#include <SDL_mixer.h>

#include "framework/runtime/Debug.h"

class Sound;

// Sound names to sounds, ordered by name; configuration files register theirs by value.
using SoundMap = std::map<std::string, Sound*>;

// One sound effect, loaded at once or on first play, and the registry that plays sounds by
// the names configuration files gave them. The registry takes its own lock: the loading
// thread registers while the main thread plays.
class FRAMEWORK_API Sound : public Debug {
public:
    Sound(const std::string& file, bool deferLoad);
    ~Sound() override;

    Mix_Chunk* GetChunk() const { return _chunk; }
    bool IsValid() const { return _chunk != nullptr; }
    const std::string& GetFile() const { return _file; }
    // Volume 0 to 128; -1 only asks. A sound not loaded yet answers -1 and keeps nothing.
    int SetVolume(int volume);
    int GetVolume();
    // Loads the chunk unless it is loaded; a failed load is tried again next time.
    void Init();
    // Plays on the first free channel; the channel number (-1 for any channel the mixer
    // picks), or -1 when the sound could not play.
    int Play(int loops);

    static Sound* LoadSound(const std::string& file, bool deferLoad);

    // The named forms: -1 when no registered map holds the name or the sound could not play.
    static int Play(const std::string& name, int loops);
    static int FadeIn(const std::string& name, int ms, int loops);
    static void Init(const std::string& name);

    static void RegisterSounds(const SoundMap& sounds);
    // Removes the first registered map equal to this one; nothing when none is equal.
    static void UnRegisterSounds(const SoundMap& sounds);
    // Number of registered maps.
    static int RegisteredMapCount();

    static void Pause();
    static void Resume();

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

private:
    static Sound* FindLocked(const std::string& name);
    int PlayOn(bool fade, int ms, int loops);

    Mix_Chunk* _chunk = nullptr;
    std::string _file;
    bool _failureReported = false;
};
