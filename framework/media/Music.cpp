#include "framework/media/Music.h"

#include "framework/media/Audio.h"

namespace {

// The music last started here; the mixer does not tell which music plays.
const Music* s_current = nullptr;

// Before it frees or replaces the playing music the mixer waits for a fade-out to end, and
// a paused fade-out (focus lost while the music fades) never ends: halt it instead.
void HaltPausedFadeOut()
{
    if (Mix_FadingMusic() == MIX_FADING_OUT && Mix_PausedMusic() == 1) {
        Mix_HaltMusic();
    }
}

} // namespace

Music::Music(const std::string& file) : Debug("Music" + file)
{
    _music = Mix_LoadMUS(file.c_str());
}

Music::~Music()
{
    if (s_current == this) {
        HaltPausedFadeOut();
        s_current = nullptr;
    }
    if (_music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
}

Mix_MusicType Music::GetType() const
{
    return _music ? Mix_GetMusicType(_music) : MUS_NONE;
}

Music* Music::LoadMusic(const std::string& file)
{
    return new Music(file);
}

bool Music::Play(Music* music, int loops)
{
    if (!music || !music->IsValid() || !Audio::IsOpen()) {
        return false;
    }
    HaltPausedFadeOut();
    if (Mix_PlayMusic(music->GetMusic(), MixerLoops(loops)) != 0) {
        return false;
    }
    s_current = music;
    return true;
}

bool Music::FadeIn(Music* music, int ms, int loops, double position)
{
    if (!music || !music->IsValid() || !Audio::IsOpen()) {
        return false;
    }
    Stop();
    if (Mix_FadeInMusicPos(music->GetMusic(), MixerLoops(loops), ms, position) != 0) {
        return false;
    }
    s_current = music;
    return true;
}

void Music::Pause()
{
    Mix_PauseMusic();
}

void Music::Resume()
{
    Mix_ResumeMusic();
}

void Music::Rewind()
{
    Mix_RewindMusic();
}

void Music::Stop()
{
    Mix_HaltMusic();
}

bool Music::FadeOut(int ms)
{
    return Mix_FadeOutMusic(ms) != 0;
}

int Music::SetVolume(int volume)
{
    return Mix_VolumeMusic(volume);
}

int Music::GetVolume()
{
    return Mix_VolumeMusic(-1);
}

bool Music::IsPlaying()
{
    return Mix_PlayingMusic() == 1;
}

bool Music::IsPaused()
{
    return Mix_PausedMusic() == 1;
}

bool Music::IsFading()
{
    return Mix_FadingMusic() != MIX_NO_FADING;
}

bool Music::IsFadingOut()
{
    return Mix_FadingMusic() == MIX_FADING_OUT;
}

bool Music::IsFadingIn()
{
    return Mix_FadingMusic() == MIX_FADING_IN;
}
