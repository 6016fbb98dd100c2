/*
 * Runs the audio wrappers against SDL_mixer itself: opening and closing the device, handing out
 * channels, and playing with no device at all. The open device, the list of channels and the
 * mixer's own count are shared by the whole process, so a test has to leave the device closed and
 * the channel list empty for the next one. Tests that need a working device use a fixture for
 * this; those about opening, closing or missing devices manage it themselves. Sounds are wave
 * files written by the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <SDL_mixer.h>

#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

constexpr int DeviceChunk = 1024;

// Gives a test an open device and a beep.wav to load. It allocates no channels, so a test must
// call Channel::Allocate before it plays anything.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Audio::Open(DeviceChunk, 22050, AUDIO_S16LSB, 2));
        WriteWav("beep.wav", 200, 22050);
        // The mixer marks a paused channel with SDL's tick count, which stays 0 for the first
        // millisecond after SDL starts: a pause then would read as no pause.
        while (SDL_GetTicks() == 0) {
        }
    }
    void TearDown() override
    {
        // The channel list outlives the device, so it is emptied here, while the mixer is still
        // open, and the next test starts with no channels.
        Channel::Allocate(0);
        Audio::Close();
    }
};

// Names an audio driver that does not exist, as on a machine without a sound device.
class NoSoundDevice {
public:
    // SDL reads this variable when its audio part starts, so it only affects an open that has to
    // initialise audio while this object lives.
    NoSoundDevice() { setenv("SDL_AUDIODRIVER", "no-such-device", 1); }
    // Sets the dummy driver by name and does not restore an earlier value.
    ~NoSoundDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace

TEST(Audio, OpenReportsTheDeviceAndCloseEndsItFully)
{
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(Audio::GetFrequency(), 0);
    EXPECT_EQ(Audio::GetFormat(), 0);
    EXPECT_EQ(Audio::GetChannels(), 0);

    ASSERT_TRUE(Audio::Open(DeviceChunk, 22050, AUDIO_S16LSB, 2));
    ASSERT_TRUE(Audio::Open(512, 22050, AUDIO_S16LSB, 2));
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The second open closed the first one instead of stacking on it.
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(Audio::GetFrequency(), 22050);
    EXPECT_EQ(Audio::GetFormat(), AUDIO_S16LSB);
    EXPECT_EQ(Audio::GetChannels(), 2);

    // Opened twice behind our back: Close still ends it.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, DeviceChunk), 0);
    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(Audio::GetFrequency(), 0);

    // Nothing of the old device is reused: the next open looks for the driver again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // If Close had left SDL audio running, the next open would keep the working driver and succeed
    // despite the bad name.
    NoSoundDevice noDevice;
    EXPECT_FALSE(Audio::Open(DeviceChunk, 22050, AUDIO_S16LSB, 2));
}

TEST(Audio, TheDeviceGetsThePowerOfTwoAtOrBelowTheChunkSize)
{
    // Sizes between powers of two drop to the lower one: 1020 gives 512 and 4092 gives 2048. Zero
    // and negative sizes pass through unchanged.
    const std::pair<int, int> cases[] = {
        {1024, 1024}, {1000, 512}, {1020, 512}, {256, 256}, {4096, 4096}, {4092, 2048}, {1, 1}, {0, 0}, {-4, -4},
    };
    for (const auto& [asked, given] : cases) {
        EXPECT_EQ(Audio::DeviceChunkSize(asked), given) << asked;
    }

    // A settings file may name any multiple of 4: the mixer then runs without overrunning the
    // device's buffer (the sanitizer build would stop here).
    WriteWav("beep.wav", 50, 22050);
    ASSERT_TRUE(Audio::Open(1000, 22050, AUDIO_S16LSB, 2));
    ASSERT_TRUE(Channel::Allocate(1));
    Sound sound("beep.wav", false);
    ASSERT_EQ(sound.Play(0), 0);
    const Uint32 start = SDL_GetTicks();
    // The 2000 ms limit keeps a stuck mixer from hanging the test run; the check after the loop
    // then reports it.
    while (Channel::GetChannel(0)->IsPlaying() && SDL_GetTicks() - start < 2000) {
        SDL_Delay(5);
    }
    EXPECT_FALSE(Channel::GetChannel(0)->IsPlaying()) << "the mixer never finished the sound";
    Channel::Allocate(0);
    Audio::Close();
}

TEST_F(AudioDevice, AllocateKeepsOneChannelPerGrantedMixerChannel)
{
    ASSERT_TRUE(Channel::Allocate(10));
    ASSERT_EQ(Channel::ChannelCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Channel::GetChannel(i)->GetChannelNum(), i);
    }
    // Shrinking must keep the surviving Channel objects, so a pointer taken before it stays
    // usable.
    Channel* kept = Channel::GetChannel(3);

    EXPECT_TRUE(Channel::Allocate(4));
    EXPECT_EQ(Channel::ChannelCount(), 4);
    EXPECT_EQ(Channel::GetChannel(3), kept);
    // Passing -1 only asks the mixer for its count and changes nothing.
    EXPECT_EQ(Mix_AllocateChannels(-1), 4);

    // A negative count fails and still empties the list, whereas 0 below empties it and succeeds.
    EXPECT_FALSE(Channel::Allocate(-3));
    EXPECT_EQ(Channel::ChannelCount(), 0);
    // A negative count never reached the mixer.
    EXPECT_EQ(Mix_AllocateChannels(-1), 4);

    EXPECT_TRUE(Channel::Allocate(0));
    EXPECT_EQ(Channel::ChannelCount(), 0);
}

// An index of -1 asks for the first channel that is not playing. When none is free, or the index
// is out of range, the shared null channel comes back instead of a null pointer, so callers can
// use the result directly.
TEST_F(AudioDevice, GetChannelHandsOutFreeChannelsThenTheNullChannel)
{
    ASSERT_TRUE(Channel::Allocate(3));
    Sound sound("beep.wav", false);
    ASSERT_TRUE(sound.IsValid());

    for (int expected = 0; expected < 3; ++expected) {
        Channel* channel = Channel::GetChannel(-1);
        ASSERT_EQ(channel->GetChannelNum(), expected);
        // The channel has to be busy before the next round, or -1 would return the same one again.
        ASSERT_TRUE(channel->Play(&sound, -1, -1));
        EXPECT_TRUE(channel->IsPlaying());
    }
    Channel* none = Channel::GetChannel(-1);
    EXPECT_EQ(none, Channel::NullChannel());
    EXPECT_EQ(none->GetChannelNum(), -1);
    EXPECT_EQ(none->GetSerial(), 0);

    for (int index : {3, 10, -2}) {
        EXPECT_EQ(Channel::GetChannel(index), Channel::NullChannel()) << index;
    }

    Channel::GetChannel(1)->Stop();
    EXPECT_EQ(Channel::GetChannel(-1)->GetChannelNum(), 1);

    Channel::StopAll();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Channel::GetChannel(i)->IsPlaying()) << i;
    }
}

TEST_F(AudioDevice, ChannelStatesFollowTheMixer)
{
    ASSERT_TRUE(Channel::Allocate(2));
    Sound sound("beep.wav", false);
    Channel* channel = Channel::GetChannel(0);

    EXPECT_FALSE(channel->Play(nullptr, 0, -1));
    ASSERT_TRUE(channel->Play(&sound, -1, -1));
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_FALSE(channel->IsFading());

    EXPECT_TRUE(channel->Pause());
    EXPECT_TRUE(channel->IsPaused());
    EXPECT_TRUE(channel->Resume());
    EXPECT_FALSE(channel->IsPaused());

    // The 5000 ms fades are long enough for the state checks to run while the fade is still going
    // on.
    EXPECT_TRUE(channel->FadeOut(5000));
    EXPECT_TRUE(channel->IsFading());
    EXPECT_TRUE(channel->IsFadingOut());
    EXPECT_FALSE(channel->IsFadingIn());

    EXPECT_TRUE(channel->Stop());
    EXPECT_FALSE(channel->IsPlaying());
    // With nothing playing there is nothing to fade, so the call reports failure.
    EXPECT_FALSE(channel->FadeOut(100));

    ASSERT_TRUE(channel->FadeIn(&sound, 5000, -1, -1));
    EXPECT_TRUE(channel->IsFadingIn());
    EXPECT_TRUE(channel->Expire(5000));
    channel->Stop();
}

// On a machine without a sound device the game runs silently: nothing crashes, every play
// answers -1 and the log says why.
TEST(Audio, WithoutASoundDeviceEverythingPlaysNothing)
{
    WriteWav("beep.wav", 200, 22050);
    {
        // The inner scope restores the driver name at once; what follows relies only on the device
        // not being open.
        NoSoundDevice noDevice;
        EXPECT_FALSE(Audio::Open(DeviceChunk, 22050, AUDIO_S16LSB, 2));
    }
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_FALSE(Channel::Allocate(10));
    EXPECT_EQ(Channel::ChannelCount(), 0);

    Sound sound("beep.wav", false);
    EXPECT_FALSE(sound.IsValid());
    EXPECT_EQ(sound.Play(0), -1);
    // Played again so that the log check at the end can tell one report per sound from one per
    // attempt.
    EXPECT_EQ(sound.Play(0), -1);

    SoundMap sounds{{"AU_BEEP", &sound}};
    Sound::RegisterSounds(sounds);
    EXPECT_EQ(Sound::Play("AU_BEEP", 0), -1);
    EXPECT_EQ(Sound::FadeIn("AU_BEEP", 100, 0), -1);
    // The map holds a pointer to the local sound, so the name is removed before the sound goes
    // away.
    Sound::UnRegisterSounds(sounds);

    Sound::Pause();
    Sound::Resume();
    Channel::StopAll();
    EXPECT_FALSE(Channel::GetChannel(-1)->Play(&sound, 0, -1));

    Music music("beep.wav");
    EXPECT_FALSE(Music::Play(&music, -1));
    EXPECT_FALSE(Music::FadeIn(&music, 500, -1, 0.0));
    Music::Pause();
    Music::Resume();
    EXPECT_FALSE(Music::IsPlaying());

    std::string log = ReadDebugLog();
    std::string line = "Sound beep.wav not played: no sound device";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The first and last match being at the same place means the line occurs once.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "reported once per sound";
}

// The mixer keeps its channel count after the device closes but frees the channels.
TEST(Audio, ChannelsOutlivingTheDeviceDoNotReachTheMixer)
{
    WriteWav("beep.wav", 200, 22050);
    ASSERT_TRUE(Audio::Open(DeviceChunk, 22050, AUDIO_S16LSB, 2));
    ASSERT_TRUE(Channel::Allocate(10));
    Sound sound("beep.wav", false);
    ASSERT_TRUE(sound.IsValid());
    ASSERT_EQ(sound.Play(-1), 0);
    // Closes the device on purpose with ten channels allocated and one playing.
    Audio::Close();

    Channel* channel = Channel::GetChannel(-1);
    // Channel 0 was playing a moment ago but now counts as free, because without a device a
    // channel reports that it is not playing.
    EXPECT_EQ(channel->GetChannelNum(), 0);
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_FALSE(channel->IsPaused());
    EXPECT_FALSE(channel->IsFading());
    EXPECT_FALSE(channel->Play(&sound, 0, -1));
    EXPECT_EQ(sound.Play(0), -1);
    Sound::Pause();
    Channel::StopAll();
    channel->Stop();

    // Allocating without a device fails and drops the ten old channels too, which also cleans up
    // for later tests.
    EXPECT_FALSE(Channel::Allocate(4));
    EXPECT_EQ(Channel::ChannelCount(), 0);
    EXPECT_TRUE(DebugLogContains("Sound beep.wav not played: no sound device"));
}
