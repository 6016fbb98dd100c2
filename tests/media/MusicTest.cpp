/*
 * Checks music playback on an opened audio device, from loop counts and state queries to failed
 * loads and paused fades. The mixer plays one music at a time, so play, pause, fade and stop are
 * static calls that act on whatever is current, while each object holds one loaded file. Tests
 * play endlessly and fade slowly, so that a state cannot end by itself before it is checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>

#include <SDL_mixer.h>

#include "framework/media/Audio.h"
#include "framework/media/Music.h"
#include "tests/support/TestSupport.h"

using testing_support::WriteWav;

namespace {

class MusicOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
        WriteWav("tune.wav", 1000, 22050);
    }
    void TearDown() override
    {
        // Playback stops before the device closes. Music objects local to a test are already gone
        // by now, as the test body ends before TearDown runs.
        Music::Stop();
        Audio::Close();
    }
};

// Runs work on a second thread; false when it has not ended within two seconds, and then
// halting the music lets it end.
bool EndsPromptly(const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
        return true;
    }
    // Returning without this would not help, because the future's destructor also waits for the
    // thread.
    Mix_HaltMusic();
    done.wait();
    return false;
}

} // namespace

TEST(Music, LoopsCountThePlaysForTheMixer)
{
    struct Case {
        int loops;
        // The mixer counts repeats after the first play, so 3 plays become 2 and 1 becomes 0. A
        // count of 0 stays 0, since subtracting would give -1, which means endless.
        int mixer;
    } cases[] = {{3, 2}, {1, 0}, {0, 0}, {-1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Music::MixerLoops(c.loops), c.mixer) << c.loops;
    }
}

TEST_F(MusicOnDevice, PlayPauseFadeAndStopStates)
{
    Music* music = Music::LoadMusic("tune.wav");
    ASSERT_TRUE(music->IsValid());
    EXPECT_EQ(music->GetType(), MUS_WAV);
    EXPECT_EQ(music->GetName(), "Musictune.wav");
    EXPECT_FALSE(Music::IsPlaying());

    ASSERT_TRUE(Music::Play(music, -1));
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_FALSE(Music::IsPaused());
    EXPECT_FALSE(Music::IsFading());

    Music::Pause();
    EXPECT_TRUE(Music::IsPaused());
    Music::Resume();
    EXPECT_FALSE(Music::IsPaused());
    Music::Rewind();
    EXPECT_TRUE(Music::IsPlaying());

    EXPECT_TRUE(Music::FadeOut(5000));
    EXPECT_TRUE(Music::IsFading());
    EXPECT_TRUE(Music::IsFadingOut());
    EXPECT_FALSE(Music::IsFadingIn());

    // Starting during the fade-out replaces it, and the state turns from fading out to fading in.
    ASSERT_TRUE(Music::FadeIn(music, 5000, -1, 0.0));
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_TRUE(Music::IsFadingIn());
    EXPECT_FALSE(Music::IsFadingOut());

    Music::SetVolume(40);
    EXPECT_EQ(Music::GetVolume(), 40);
    Music::SetVolume(MIX_MAX_VOLUME);

    Music::Stop();
    EXPECT_FALSE(Music::IsPlaying());
    // With nothing playing there is nothing to fade, and the call says so.
    EXPECT_FALSE(Music::FadeOut(100));
    delete music;
}

TEST_F(MusicOnDevice, AMusicThatDidNotLoadPlaysNothing)
{
    Music tune("tune.wav");
    ASSERT_TRUE(Music::Play(&tune, -1));

    Music missing("missing.ogg");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetType(), MUS_NONE);
    // An invalid music must be refused before the current one is touched, or the tune would stop.
    EXPECT_FALSE(Music::Play(&missing, 1));
    EXPECT_FALSE(Music::FadeIn(&missing, 500, -1, 0.0));
    EXPECT_FALSE(Music::Play(nullptr, 1));
    // What was playing goes on.
    EXPECT_TRUE(Music::IsPlaying());
}

// The mixer waits for a fade-out to end before it frees or replaces the music, and a fade-out
// paused by a lost focus never ends.
TEST_F(MusicOnDevice, APausedFadeOutHoldsUpNeitherTheNextMusicNorTheRelease)
{
    Music next("tune.wav");
    for (bool release : {true, false}) {
        Music* fading = Music::LoadMusic("tune.wav");
        ASSERT_TRUE(Music::Play(fading, -1));
        ASSERT_TRUE(Music::FadeOut(5000));
        Music::Pause();
        // Pausing freezes the fade-out but does not end it, which is the state that could block.
        ASSERT_TRUE(Music::IsFadingOut());
        if (release) {
            EXPECT_TRUE(EndsPromptly([&] { delete fading; })) << "release";
            EXPECT_FALSE(Music::IsPlaying());
        } else {
            // The value is written on the second thread and read on this one.
            std::atomic<bool> played{false};
            EXPECT_TRUE(EndsPromptly([&] { played = Music::Play(&next, -1); })) << "next music";
            EXPECT_TRUE(played);
            EXPECT_TRUE(Music::IsPlaying());
            EXPECT_FALSE(Music::IsFading());
            // By now next is the current music, so this frees one that is no longer playing.
            delete fading;
        }
        Music::Stop();
    }
}
