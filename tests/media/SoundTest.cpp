/*
 * Checks sounds that load at once or on first play, the channels they take, and playing by name
 * through registered maps. Play answers the number of the channel it used, or -1 when nothing was
 * started. Sounds are mostly played with -1 loops: they hold their channels for the rest of the
 * test, so the next free number is known. Registered maps outlast a test and point to its local
 * sounds, so tests unregister them before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include <SDL_mixer.h>

#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Sound.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

class SoundOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
        ASSERT_TRUE(Channel::Allocate(10));
        WriteWav("a.wav", 200, 22050);
        // The mixer marks a paused channel with SDL's tick count, which stays 0 for the first
        // millisecond after SDL starts: a pause then would read as no pause.
        while (SDL_GetTicks() == 0) {
        }
        WriteWav("b.wav", 300, 11025);
    }
    void TearDown() override
    {
        // Channels are stopped, then released, and the device is closed last.
        Channel::StopAll();
        Channel::Allocate(0);
        Audio::Close();
    }
};

} // namespace

TEST_F(SoundOnDevice, LoadsAtOnceOrOnFirstPlay)
{
    Sound now("a.wav", false);
    EXPECT_TRUE(now.IsValid());
    EXPECT_EQ(now.GetName(), "Sounda.wav");

    Sound later("b.wav", true);
    EXPECT_EQ(later.GetChunk(), nullptr);
    EXPECT_EQ(later.Play(-1), 0);
    EXPECT_NE(later.GetChunk(), nullptr);
    EXPECT_TRUE(Channel::GetChannel(0)->IsPlaying());
    // The endless sound still holds channel 0, so this one gets 1.
    EXPECT_EQ(now.Play(-1), 1);

    // SetVolume answers the volume that was set before, here the full one of a fresh chunk.
    EXPECT_EQ(later.SetVolume(64), MIX_MAX_VOLUME);
    EXPECT_EQ(later.GetVolume(), 64);
    Sound unloaded("b.wav", true);
    // Asking for the volume does not load the file; without a chunk the answer is -1.
    EXPECT_EQ(unloaded.GetVolume(), -1);
    EXPECT_EQ(unloaded.GetChunk(), nullptr);
}

TEST_F(SoundOnDevice, AMissingFileLoadsNothingAndIsTriedAgain)
{
    Sound sound("late.wav", false);
    EXPECT_FALSE(sound.IsValid());
    EXPECT_EQ(sound.Play(0), -1);
    EXPECT_EQ(sound.Play(0), -1);
    std::string log = ReadDebugLog();
    std::string line = "Sound late.wav not played: the file did not load";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // Finding the same position from both ends means the line was logged once, although two plays
    // failed.
    EXPECT_EQ(log.find(line), log.rfind(line));

    WriteWav("late.wav", 100, 22050);
    // The file exists now, and the next play loads it. The failed plays took no channel, so 0 is
    // still free.
    EXPECT_EQ(sound.Play(0), 0);
    EXPECT_TRUE(sound.IsValid());
}

TEST_F(SoundOnDevice, NamedSoundsPlayFromTheFirstMapThatHoldsTheName)
{
    Sound first("a.wav", true);
    Sound second("b.wav", true);
    Sound other("a.wav", true);
    SoundMap one{{"AU_CLICK", &first}};
    SoundMap two{{"AU_CLICK", &second}, {"AU_OTHER", &other}};
    Sound::RegisterSounds(one);
    Sound::RegisterSounds(two);

    // Init reaches only the sound the lookup picks.
    Sound::Init("AU_CLICK");
    EXPECT_NE(first.GetChunk(), nullptr);
    EXPECT_EQ(second.GetChunk(), nullptr);

    EXPECT_EQ(Sound::Play("AU_CLICK", -1), 0);
    EXPECT_EQ(Sound::Play("AU_OTHER", -1), 1);
    EXPECT_NE(other.GetChunk(), nullptr);

    // A map with one more entry than any registered one is not equal to any of them.
    SoundMap larger = one;
    larger["AU_EXTRA"] = &other;
    Sound::UnRegisterSounds(larger);
    SoundMap samePointersOtherName{{"AU_CLACK", &first}};
    Sound::UnRegisterSounds(samePointersOtherName);
    // Maps are compared by names and pointers together, so neither attempt removed anything.
    EXPECT_EQ(Sound::RegisteredMapCount(), 2);

    Sound::UnRegisterSounds(one);
    EXPECT_EQ(Sound::RegisteredMapCount(), 1);
    // With the first map gone the name leads to the second sound, which loads on demand. Channels
    // 0 and 1 are still looping, hence 2.
    EXPECT_EQ(Sound::FadeIn("AU_CLICK", 500, -1), 2);
    EXPECT_NE(second.GetChunk(), nullptr);
    EXPECT_TRUE(Channel::GetChannel(2)->IsFadingIn());

    Sound::UnRegisterSounds(two);
    EXPECT_EQ(Sound::RegisteredMapCount(), 0);
}

TEST_F(SoundOnDevice, AnUnregisteredNameAnswersMinusOne)
{
    Sound sound("a.wav", true);
    SoundMap sounds{{"AU_MATCH", &sound}};
    Sound::RegisterSounds(sounds);

    EXPECT_EQ(Sound::Play("AU_MISSING", 0), -1);
    EXPECT_EQ(Sound::FadeIn("AU_MISSING", 100, 0), -1);
    Sound::Init("AU_MISSING");
    // Names are compared exactly.
    EXPECT_EQ(Sound::Play("au_match", 0), -1);
    // No lookup matched, so the registered sound was not even loaded.
    EXPECT_EQ(sound.GetChunk(), nullptr);
    for (int i = 0; i < Channel::ChannelCount(); ++i) {
        EXPECT_FALSE(Channel::GetChannel(i)->IsPlaying()) << i;
    }
    Sound::UnRegisterSounds(sounds);
}

TEST_F(SoundOnDevice, WithNoFreeChannelASoundIsDroppedAndLogged)
{
    // Two endless plays fill both channels, so the third finds none and is dropped without cutting
    // either off.
    ASSERT_TRUE(Channel::Allocate(2));
    Sound sound("a.wav", false);
    EXPECT_EQ(sound.Play(-1), 0);
    EXPECT_EQ(sound.Play(-1), 1);
    EXPECT_EQ(sound.Play(0), -1);
    EXPECT_TRUE(DebugLogContains("Sound a.wav not played: No free channels available"));

    // The static Pause and Resume act on the playing channels together, not on one sound.
    Sound::Pause();
    EXPECT_TRUE(Channel::GetChannel(0)->IsPaused());
    EXPECT_TRUE(Channel::GetChannel(1)->IsPaused());
    Sound::Resume();
    EXPECT_FALSE(Channel::GetChannel(0)->IsPaused());
}
