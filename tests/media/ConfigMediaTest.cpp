/*
 * Checks what a ConfigFile makes of the media named in it: sounds that can be played by name while
 * the reader lives, and fonts and images built on request from a section's keys. The tests write
 * configuration, sound and bitmap files to relative paths, build readers from them and compare the
 * outcome with the debug log, the error count and directly built objects. The sound registry and
 * the default pixel format are shared state, so readers are scoped and the fixture resets the
 * format. The last test builds readers on a second thread while the main thread renders and plays.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "framework/runtime/ConfigFile.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "framework/media/TextSurface.h"
#include "tests/support/TestSupport.h"

using namespace testing_support;

namespace {

const std::string Sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Configuration files have CR LF line ends.
void WriteConfig(const std::string& path, std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    WriteFile(path, text);
}

class ConfigMedia : public ::testing::Test {
protected:
    // A failed ASSERT in here makes gtest skip the test body but still run TearDown, so TearDown
    // may follow a half-finished set-up.
    void SetUp() override
    {
        ConfigFile::TurnEncryption(false);
        ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16LSB, 2));
        ASSERT_TRUE(Channel::Allocate(10));
        ASSERT_EQ(TTF_Init(), 0);
        std::filesystem::create_directory("snd");
        WriteWav("snd/click.wav", 100, 22050);
        WriteWav("snd/theme.wav", 100, 22050);
    }
    void TearDown() override
    {
        // Playback stops and the channels go before the audio closes. Fonts and readers are locals
        // of the test bodies, so they are destroyed before TTF_Quit.
        Channel::StopAll();
        Channel::Allocate(0);
        Audio::Close();
        TTF_Quit();
        // The image test installs a 16-bit default format, which would otherwise carry over into
        // later tests of the same process.
        Canvas::SetDefaultPixelFormat(nullptr);
        ConfigFile::TurnEncryption(true);
    }
};

// Matches may overlap, because the search resumes one character after the last hit: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST_F(ConfigMedia, SoundsSectionRegistersItsSoundsUntilTheFileGoes)
{
    WriteConfig("media.cfg", {"[main]", "title=Gems", "[sounds]", "click=snd/click.wav",
                              "DELAY_theme=snd/theme.wav", "delay_click=snd/click.wav",
                              "gone=snd/missing.wav", "[other]", "x=snd/click.wav"});
    {
        ConfigFile config("media.cfg");
        EXPECT_EQ(Sound::RegisteredMapCount(), 1);
        EXPECT_EQ(CountOf(ReadDebugLog(), "Missing Sound file snd/missing.wav"), 1);
        // With the line above this shows that the one message is about missing.wav; the deferred
        // theme.wav, which does exist, adds none.
        EXPECT_EQ(CountOf(ReadDebugLog(), "Missing Sound file"), 1);

        // click was read at once, theme waits for its first play.
        std::filesystem::rename("snd/click.wav", "snd/click.keep");
        // With both files moved away, a play can succeed only from data already in memory.
        std::filesystem::rename("snd/theme.wav", "snd/theme.keep");
        EXPECT_GE(Sound::Play("click", -1), 0);
        EXPECT_EQ(Sound::Play("theme", 0), -1);
        EXPECT_TRUE(DebugLogContains("Sound snd/theme.wav not played: the file did not load"));
        // Once the file is back the same name plays, so the failed attempt did not mark the sound
        // as unusable for good.
        std::filesystem::rename("snd/theme.keep", "snd/theme.wav");
        EXPECT_GE(Sound::Play("theme", -1), 0);

        // Only the exact upper-case prefix defers; a lower-case one is part of the name.
        EXPECT_GE(Sound::Play("delay_click", -1), 0);
        // The prefix is stripped on registration, so the sound is known as theme and the full key
        // finds nothing.
        EXPECT_EQ(Sound::Play("DELAY_theme", 0), -1);

        // A missing file is registered all the same and fails quietly when played.
        EXPECT_EQ(Sound::Play("gone", 0), -1);
        EXPECT_TRUE(DebugLogContains("Sound snd/missing.wav not played"));
        // The key x stands under [other], and only entries of [sounds] are registered.
        EXPECT_EQ(Sound::Play("x", 0), -1);
    }
    // Leaving the scope destroyed the reader, which took its map and its names along.
    EXPECT_EQ(Sound::RegisteredMapCount(), 0);
    EXPECT_EQ(Sound::Play("click", 0), -1);
}

TEST_F(ConfigMedia, LaterNamesReplaceEarlierOnesAndEveryFileOwnsItsOwnMap)
{
    WriteConfig("a.cfg", {"[sounds]", "X=snd/click.wav", "DELAY_X=snd/theme.wav"});
    WriteConfig("b.cfg", {"[sounds]", "X=snd/theme.wav", "Y=snd/click.wav"});
    SoundMap empty;
    // An empty map registered directly still counts as one, which is the base for the counts
    // below.
    Sound::RegisterSounds(empty);
    {
        ConfigFile a("a.cfg");
        {
            ConfigFile b("b.cfg");
            ConfigFile none("none.cfg");
            WriteConfig("plain.cfg", {"[main]", "x=1"});
            ConfigFile plain("plain.cfg");
            // Three maps are the empty one, a's and b's. The absent file and the one without a
            // [sounds] section add nothing.
            EXPECT_EQ(Sound::RegisteredMapCount(), 3);
        }
        // A file without sounds takes nothing away, not even an empty map.
        EXPECT_EQ(Sound::RegisteredMapCount(), 2);
        EXPECT_EQ(Sound::Play("Y", 0), -1);
        // DELAY_X sorts before X, so the plain X is the one left under the name.
        std::filesystem::rename("snd/theme.wav", "snd/theme.keep");
        // X names click.wav here. Had the deferred entry won, this play would have to read
        // theme.wav, which was just moved away.
        EXPECT_GE(Sound::Play("X", -1), 0);
    }
    EXPECT_EQ(Sound::RegisteredMapCount(), 1);
    // The fixture does not clear the registry, so a map registered by hand has to be removed by
    // hand.
    Sound::UnRegisterSounds(empty);
}

TEST_F(ConfigMedia, NewFontReadsFileSizeAndStyleWithDefaults)
{
    // WriteConfig receives bare pointers, so this string has to stay alive and unchanged while
    // they are in use.
    std::string fontLine = "face=" + Sans;
    WriteConfig("fonts.cfg", {"[title]", fontLine.c_str(), "size=12.9", "style=1", "[plain]",
                              fontLine.c_str(), "[broken]", "face=fonts/none.ttf", "size=20"});
    ConfigFile config("fonts.cfg");

    std::unique_ptr<Font> plain(config.NewFont("plain", "face", "size", "style"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->GetRawFont(), nullptr);
    Font sixteen(Sans, 16);
    EXPECT_EQ(plain->GetH(), sixteen.GetH());
    EXPECT_EQ(TTF_GetFontStyle(plain->GetRawFont()), 0);
    // The section lacks size and style. Each lookup that falls back to its default, 16 and 0 here,
    // counts as one error.
    EXPECT_EQ(config.NumErrors(), 2);

    std::unique_ptr<Font> title(config.NewFont("title", "face", "size", "style"));
    // The size 12.9 is cut to 12, not rounded to 13.
    Font twelveBold(Sans, 12, 1);
    EXPECT_EQ(title->GetH(), twelveBold.GetH());
    EXPECT_EQ(title->TextDim("Level 1"), twelveBold.TextDim("Level 1"));
    EXPECT_EQ(TTF_GetFontStyle(title->GetRawFont()), 1);

    // A font file that does not open still gives a font, which says so itself.
    std::unique_ptr<Font> broken(config.NewFont("broken", "face", "size", "style"));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetRawFont(), nullptr);
    EXPECT_TRUE(DebugLogContains("Cannot create fonts/none.ttf font of size:"));

    // No file key: null, and size and style were still looked up.
    int before = config.NumErrors();
    // The section does not exist, so face, size and style each add an error. A return right after
    // the missing face would raise the count by one instead of three.
    EXPECT_EQ(config.NewFont("nothing", "face", "size", "style"), nullptr);
    EXPECT_EQ(config.NumErrors(), before + 3);
}

TEST_F(ConfigMedia, NewImageGivesASingleFrameOrTheFirstFrameOfAGrid)
{
    std::filesystem::create_directory("images");
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 10, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    ASSERT_NE(strip, nullptr);
    SDL_FillRect(strip, nullptr, SDL_MapRGB(strip->format, 200, 100, 50));
    ASSERT_EQ(SDL_SaveBMP(strip, "images/strip.bmp"), 0);
    SDL_FreeSurface(strip);
    WriteConfig("images.cfg", {"[board]", "strip=images/strip.bmp", "empty=", "gone=images/none.bmp"});
    ConfigFile config("images.cfg");
    // As after a screen-mode change: frames are cut into canvases of the default format.
    SDL_Surface* screenModel = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    Canvas::SetDefaultPixelFormat(screenModel->format);
    SDL_FreeSurface(screenModel);

    // With one column the image is left whole: the row count of 4 does not cut the height of 10.
    std::unique_ptr<Image> whole(config.NewImage("board", "strip", false, 1, 4));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetW(), 40);
    EXPECT_EQ(whole->GetH(), 10);

    std::unique_ptr<Image> frame(config.NewImage("board", "strip", false, 4, 1));
    ASSERT_NE(frame, nullptr);
    // Four columns over a width of 40 give a frame 10 wide; the single row keeps the full height.
    EXPECT_EQ(frame->GetW(), 10);
    EXPECT_EQ(frame->GetH(), 10);
    ASSERT_NE(frame->GetResource(), nullptr);
    EXPECT_TRUE(frame->GetResource()->AllowImageDelete());

    // Converted to the default format unless the file's own format is to be kept.
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    // The default is now 16 bits deep, so a converted image can be told from one that kept its 32
    // bits.
    Canvas::SetDefaultPixelFormat(model->format);
    SDL_FreeSurface(model);
    std::unique_ptr<Image> converted(config.NewImage("board", "strip", false, 1, 1));
    std::unique_ptr<Image> kept(config.NewImage("board", "strip", true, 2, 1));
    EXPECT_EQ(converted->GetCanvas()->GetSurface()->format->BitsPerPixel, 16);
    EXPECT_EQ(kept->GetCanvas()->GetSurface()->format->BitsPerPixel, 32);
    // Two columns over a width of 40 give 20, so the grid is also cut when the format is kept.
    EXPECT_EQ(kept->GetW(), 20);

    int before = config.NumErrors();
    EXPECT_EQ(config.NewImage("board", "missing", false, 1, 1), nullptr);
    EXPECT_EQ(config.NumErrors(), before + 1);
    // A key with an empty value gives null just like a missing key, even when a grid is asked for.
    EXPECT_EQ(config.NewImage("board", "empty", false, 4, 1), nullptr);

    // A file that does not load still gives an image, which reports its own failure.
    std::unique_ptr<Image> gone(config.NewImage("board", "gone", false, 1, 1));
    EXPECT_NE(gone, nullptr);
    std::unique_ptr<Image> goneGrid(config.NewImage("board", "gone", false, 3, 1));
    EXPECT_NE(goneGrid, nullptr);
}

// The loading thread builds readers with slowLoad on while the main thread renders and plays
// the sounds that earlier readers declared.
TEST_F(ConfigMedia, ReadersBuiltOnTheLoadingThreadDeclareEverything)
{
    std::string fontLine = "face=" + Sans;
    WriteConfig("menu.cfg", {"[sounds]", "AU_CLICK=snd/click.wav", "[title]", fontLine.c_str(), "size=18"});
    WriteConfig("level.cfg", {"[sounds]", "AU_MATCH=snd/click.wav", "DELAY_AU_THEME=snd/theme.wav",
                              "[text]", fontLine.c_str()});
    ConfigFile menu("menu.cfg");
    std::unique_ptr<Font> menuFont(menu.NewFont("title", "face", "size", "style"));

    std::atomic<bool> done{false};
    std::atomic<int> fontsOpened{0};
    std::thread loader([&] {
        for (int i = 0; i < 20; ++i) {
            // Each round registers the level's sounds and removes them again when the reader goes.
            // The font is declared later and is therefore destroyed first.
            ConfigFile level("level.cfg", true);
            std::unique_ptr<Font> font(level.NewFont("text", "face", "size", "style"));
            if (font && font->GetRawFont()) {
                ++fontsOpened;
            }
        }
        done = true;
    });
    int frames = 0;
    // The minimum of 10 frames keeps the main thread working even if the loader finishes early.
    // Checks before the join are EXPECT ones, because an ASSERT would return and destroy a
    // joinable std::thread, which ends the process.
    while (!done || frames < 10) {
        TextSurface text("Menu " + std::to_string(frames), menuFont.get(), Color::White(), 255);
        EXPECT_GT(text.GetW(), 0);
        EXPECT_GE(Sound::Play("AU_CLICK", 0), -1);
        // This name exists only while a level reader is alive, so -1 is as good an answer as a
        // channel number.
        EXPECT_GE(Sound::Play("AU_MATCH", 0), -1);
        Sound::Init("AU_THEME");
        ++frames;
    }
    // The loader uses these locals by reference, so it has to end before they go out of scope and
    // before the totals are read.
    loader.join();
    EXPECT_EQ(fontsOpened, 20);
    // Only the map of the menu reader is left; the 20 level readers have removed theirs.
    EXPECT_EQ(Sound::RegisteredMapCount(), 1);
}
