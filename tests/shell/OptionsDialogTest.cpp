/*
 * Drives the options dialog through a real Framework and SDL's mixer, on a fake clock and settings
 * files written for each test. Start builds the frame and then the script on top of it, Open shows
 * the dialog, and the input helpers hand mouse and key events to the stage and run a frame so that
 * the dialog acts on them. The tests then compare the value in force, the settings store and
 * game.cfg on disk, because a change reaches these three at different moments. Teardown runs the
 * other way round, script before frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/ConfigFileSplash.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"
#include "framework/shell/ConfigFileOptionsDialog.h"
#include "framework/shell/HighDetailDialog.h"
#include "framework/shell/OptionsDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "tests/support/DialogItems.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::FakeTicks;
using testing_support::FindItem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using testing_support::WriteWav;

namespace {

constexpr SDLKey KeyEsc = static_cast<SDLKey>(27);

// Music at the top of its scale, sounds in the middle, high detail on, windowed, the processor
// check still to run: every value the dialog may change differs from where it can go.
const std::string SettingsFile =
    "[game]\r\nallowwebupdater=0\r\nallowloadingthread=0\r\nfullscreen=0\r\nmusicvol=127\r\nsoundsvol=64\r\n"
    "highdetail=1\r\ncheckcpu=1\r\n";

using testing_support::CopyFromData;

using testing_support::CopyWithMedia;

// Replaces one key's line in a copied layout, or drops it for an empty value.
void EditLayout(const std::string& file, const std::string& section, const std::string& key,
                const std::string& value)
{
    // The search for the key starts at the section header, so an equal key in an earlier section
    // is passed over, and the leading newline keeps a longer key with the same ending from
    // matching.
    std::string text = ReadFile(file);
    const size_t start = text.find("[" + section + "]");
    ASSERT_NE(start, std::string::npos) << section;
    const size_t at = text.find("\n" + key + "=", start);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = text.find('\n', at + 1);
    // The replaced range runs from the key's first character through its newline. With the
    // preceding newline at 10 and the closing one at 20, characters 11 to 20 go, which is 20 - 10
    // = 10 of them. On a last line without a newline, end is npos and replace stops at the end of
    // the text.
    text.replace(at + 1, end - at, value.empty() ? "" : key + "=" + value + "\n");
    WriteFile(file, text);
}

// A sample that still loops at full volume is the fault; one fading out or over is released.
bool Released(Channel* channel) { return !channel->IsPlaying() || channel->IsFadingOut(); }
bool MusicReleased() { return !Music::IsPlaying() || Music::IsFadingOut(); }

// The mixer's own thread ends fades in real time.
bool ChannelsQuiet()
{
    // At most 200 polls of 10 ms, so two seconds of real time. The fake clock is no help here,
    // since it does not move the mixer.
    for (int waited = 0; waited < 2000; waited += 10) {
        if (Mix_Playing(-1) == 0) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

// The master script on a started frame, without its state machine: it records the full-screen
// switches it is asked for.
class OptionsScript : public AppScript {
public:
    // Reads the animation manager out of the frame, so OnInit must have succeeded before the
    // script is built.
    explicit OptionsScript(Framework* frame) : AppScript(frame, frame->_animationManager->GetGameTime()) {}
    void SetFullScreen(bool full) override
    {
        // The request is noted and then still carried out, so a test can check both the call and
        // the screen mode that follows from it.
        fullScreenCalls.push_back(full);
        AppScript::SetFullScreen(full);
    }

    // In call order; empty means that no switch was asked for, which differs from a request for
    // windowed mode, {false}.
    std::vector<bool> fullScreenCalls;
};

// Fixture that owns the clock, the frame and the script. The dialog belongs to the script and is
// looked up anew through Dialog(), because ShowOptions can put another one in its place.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test's clock starts a million milliseconds after the start of the one before:
        // 1020000, then 2020000. Time therefore does not run backwards for anything that outlives
        // a test in the same process.
        static unsigned int start = 20000;
        start += 1000000;
        _ticks = std::make_unique<FakeTicks>(start);
        testing_support::CopyStartupMedia();
        // The tests edit these layouts, so every test begins with fresh copies.
        for (const char* layout : {"cfg/doptions.cfg", "cfg/dhighdetail.cfg", "cfg/skin.cfg"}) {
            CopyWithMedia(layout);
        }
        WriteFile("game.cfg", SettingsFile);
        WriteWav("sample.wav", 200, 440);
    }
    void TearDown() override
    {
        // The music stops while the script that holds it still exists, and the script goes before
        // the frame whose pointer it was given.
        Music::Stop();
        _script.reset();
        _app.reset();
    }

    // The frame, the script with the menu's readers, and its menu music and sound.
    void Start()
    {
        _app = std::make_unique<Framework>();
        ASSERT_TRUE(_app->OnInit(0, nullptr));
        // Puts the stored volumes, 127 and 64 with the usual settings file, in force in the mixer,
        // so that the volume checks have a known starting point.
        _app->SetVolumeMusic(_app->_settings->_musicVolume);
        _app->SetVolumeSounds(_app->_settings->_soundsVolume);
        _script = std::make_unique<OptionsScript>(_app.get());
        // The stage shows the script's menu cast from the next frame on; the menu takes input.
        Frame();
        Stage()->SetMasterInput(true);
        _script->LoadMenuResources(false);
        ASSERT_NE(_script->_optionsLayout, nullptr);
        // One short file serves as both menu music and menu sound; these are the samples the two
        // sliders play while they are dragged.
        _script->_menuMusic = Music::LoadMusic("sample.wav");
        _script->_menuSound = Sound::LoadSound("sample.wav", false);
    }
    OptionsDialog* Open()
    {
        Start();
        _script->ShowOptions();
        // 20 frames of 20 ms give the dialog 400 ms of fake time to appear before a test touches
        // it.
        Frames(20);
        return Dialog();
    }
    // Null when ShowOptions refused to open a dialog. It reads through the script, so it must not
    // be called once the script is destroyed.
    OptionsDialog* Dialog() { return _script->_optionsDialog; }
    ConfigFileGame* Settings() { return _app->_settings; }
    AnimationManager* Stage() { return _app->_animationManager; }

    void Frame(unsigned int ms = 20)
    {
        // The clock moves first, so that the frame sees the time as already passed. Mixer fades do
        // not follow this clock.
        _ticks->Advance(ms);
        _app->DoIt();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    Point At(CastMemberDialog* dialog, DialogItem* item, int dx, int dy)
    {
        // An item's position is relative to its dialog, while the stage wants its own coordinates,
        // hence the sum of both.
        return Point(dialog->GetX() + item->GetX() + dx, dialog->GetY() + item->GetY() + dy);
    }
    void Click(CastMemberDialog* dialog, int id)
    {
        DialogItem* item = FindItem(dialog, id);
        ASSERT_NE(item, nullptr) << id;
        // Six pixels in from the item's corner. Press and release both arrive before the one frame
        // that follows.
        Point p = At(dialog, item, 6, 6);
        Stage()->MouseDown(p.x, p.y, 1);
        Stage()->MouseUp(p.x, p.y, 1);
        Frame();
    }
    // Presses the slider and drags it to the value in one frame; the press stays held.
    void PressAndDragTo(int id, int value)
    {
        DialogItem* slider = FindItem(Dialog(), id);
        ASSERT_NE(slider, nullptr) << id;
        // Loaded only for its width: the knob can travel the slider's width less its own.
        Image knob("images/dsliderknob.gif", nullptr);
        const int range = slider->GetFrameWidth() - knob.GetW();
        ASSERT_GT(range, 0);
        int d = 0;
        // Finds the smallest offset whose percentage, cut to a whole number, reaches the value.
        // With a range of 120 and a value of 99, offset 118 gives 98.3, so 98, and 119 gives 99.2,
        // so 99. For 100 the loop ends at the full range.
        while (d < range && static_cast<int>(static_cast<double>(d) / range * 100) < value) {
            ++d;
        }
        const Point left = At(Dialog(), slider, 0, slider->GetFrameHeight() / 2);
        // Half a knob is added because the slider keeps the knob's middle under the pointer: with
        // a knob 20 wide and an offset of 75 the pointer goes 85 pixels from the left edge. The
        // point is kept so that Release lifts the button where the drag ended.
        _drag = Point(left.x + knob.GetW() / 2 + d, left.y);
        Stage()->MouseDown(left.x, left.y, 1);
        Stage()->MouseDrag(_drag.x, _drag.y);
        Frame();
        // Guards the arithmetic above. On a range shorter than 100 pixels some percentages cannot
        // be reached, and the test stops here instead of checking a volume for the wrong value.
        ASSERT_EQ(slider->GetSliderValue(), value);
    }
    void Release()
    {
        // Uses the point left by PressAndDragTo, so it is only meaningful after that call.
        Stage()->MouseUp(_drag.x, _drag.y, 1);
        Frame();
    }
    void DragTo(int id, int value)
    {
        PressAndDragTo(id, value);
        Release();
    }
    void Key(SDLKey key, unsigned short ch)
    {
        Stage()->KeyDown(key, KMOD_NONE, ch);
        Frame();
    }
    // The ways a dialog can go without its OK.
    enum Disposal { ForceDispose, ReplaceDialog, DestroyScript };
    // After DestroyScript the _script pointer is empty, so callers test it before using it and no
    // longer call Dialog().
    void Dispose(Disposal how)
    {
        if (how == ForceDispose) {
            _script->_currentCast->ForceDialogsDispose();
        } else if (how == ReplaceDialog) {
            _script->ShowOptions();
        } else {
            _script.reset();
        }
    }
    // An argument of -1 asks the mixer for its volume without changing it, so this is the value in
    // force and not the one in the store.
    int MusicVolume() { return Mix_VolumeMusic(-1); }
    // A channel that no sample takes: the one fading out shows its fade, not the setting.
    int SoundsVolume() { return Mix_Volume(Channel::ChannelCount() - 1, -1); }

    // Declared first and therefore destroyed last: the fake clock outlives the frame and the
    // script that run on it.
    std::unique_ptr<FakeTicks> _ticks;
    std::unique_ptr<Framework> _app;
    std::unique_ptr<OptionsScript> _script;
    Point _drag;
};

TEST(OptionsVolumes, TheSlidersShowHundredthsOfTheMixerScaleAndSetItThroughTheSinglePrecisionFactor)
{
    // The shown values fit volume / 128 * 100 with the fraction dropped: 127 gives 99.2 and shows
    // 99, 1 gives 0.78 and shows 0. Volumes off the scale end at its limits, 200 at 99 and -3 at
    // 0.
    struct Case {
        int volume;
        int shown;
    } shown[] = {{127, 99}, {64, 50}, {0, 0}, {1, 0}, {200, 99}, {-3, 0}};
    for (const Case& c : shown) {
        EXPECT_EQ(OptionsDialog::ShownVolume(c.volume), c.shown) << c.volume;
    }
    // The way back is not an exact inverse: 64 shows as 50, but 50 sets 63, because the product
    // falls just short of 64 before its fraction is dropped. Negative values end at 0, and the two
    // huge ones hold the upper limit at 127 without overflow.
    struct Set {
        int value;
        int volume;
    } set[] = {{100, 127}, {50, 63}, {99, 126}, {1, 1}, {0, 0}, {-5, 0}, {1000, 127}, {2000000000, 127}};
    for (const Set& c : set) {
        EXPECT_EQ(OptionsDialog::VolumeFromSlider(c.value), c.volume) << c.value;
    }
}

TEST_F(OptionsDialogTest, SliderDragsSetTheVolumesAtOnceAndOkWritesThemToTheSettingsFile)
{
    Open();
    ASSERT_NE(Dialog(), nullptr);
    // The stored 127 and 64 as the slider shows them; the top of the volume scale opens at 99, not
    // 100.
    EXPECT_EQ(FindItem(Dialog(), OptionsMusicSlider)->GetSliderValue(), 99);
    EXPECT_EQ(FindItem(Dialog(), OptionsSoundsSlider)->GetSliderValue(), 50);

    struct Case {
        int value;
        int volume;
    } cases[] = {{100, 127}, {50, 63}, {99, 126}};
    // The last drag returns the slider to the 99 it opened on, yet the volume is now 126 instead
    // of 127. The dialog must store what the slider sets, not decide from the shown number that
    // nothing changed.
    for (const Case& c : cases) {
        DragTo(OptionsMusicSlider, c.value);
        EXPECT_EQ(MusicVolume(), c.volume) << c.value;
        EXPECT_EQ(Settings()->_musicVolume, c.volume) << c.value;
    }
    // The same on the sound slider: it already stood at 50 for a volume of 64, and dragging it to
    // 50 makes that 63.
    DragTo(OptionsSoundsSlider, 50);
    EXPECT_EQ(SoundsVolume(), 63);
    EXPECT_EQ(Settings()->_soundsVolume, 63);
    EXPECT_TRUE(Dialog()->IsChanged());
    EXPECT_EQ(ReadFile("game.cfg"), SettingsFile) << "nothing is written before OK";

    Key(KeyEsc, 27);
    Frames(20);
    EXPECT_FALSE(Dialog()->IsShown()) << "Esc presses OK";
    EXPECT_FALSE(Dialog()->IsChanged());
    // A second reader on the file, so these checks see what was written and not the store the
    // dialog works on.
    ConfigFileGame onDisk("game.cfg");
    EXPECT_EQ(onDisk._musicVolume, 126);
    EXPECT_EQ(onDisk._soundsVolume, 63);
    EXPECT_TRUE(onDisk._highDetail);
    EXPECT_TRUE(onDisk._checkCpu) << "only a detail choice turns the processor check off";
    // OK passes the full-screen choice on exactly once, even though only volumes were changed
    // here.
    EXPECT_EQ(_script->fullScreenCalls, std::vector<bool>{false});
}

TEST_F(OptionsDialogTest, DetailAppliesAtOnceAndFullScreenReachesTheScreenOnlyOnOk)
{
    Open();
    Click(Dialog(), OptionsDetailBox);
    EXPECT_FALSE(_app->GetHighDetail());
    EXPECT_FALSE(Settings()->_highDetail);
    // The click changes the store alone. The script is not asked to switch, and no mode change is
    // pending until OK.
    Click(Dialog(), OptionsFullScreenBox);
    EXPECT_TRUE(Settings()->_fullScreen);
    EXPECT_TRUE(_script->fullScreenCalls.empty());
    EXPECT_FALSE(Stage()->AboutToSetNewScreenMode());
    EXPECT_EQ(ReadFile("game.cfg"), SettingsFile);

    Click(Dialog(), OptionsOk);
    Frames(20);
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(_script->fullScreenCalls, std::vector<bool>{true});
    ConfigFileGame onDisk("game.cfg");
    // The detail click also turned the processor check off, unlike in the volume test, where it
    // stays on after OK.
    EXPECT_FALSE(onDisk._highDetail);
    EXPECT_FALSE(onDisk._checkCpu);
    EXPECT_TRUE(onDisk._fullScreen);
    EXPECT_EQ(onDisk._musicVolume, 127);
    Frame();
    EXPECT_TRUE(Stage()->IsFullScreen());
}

// The file is taken away before OK: only a write brings it back.
TEST_F(OptionsDialogTest, OkWritesOnlyAfterAChangeEvenOneUndoneAgain)
{
    // Two clicks bring full screen back to its first value, but the dialog still counts as
    // changed: OK writes the file and passes on the final choice, false, once.
    struct Case {
        const char* name;
        int fullScreenClicks;
        bool written;
    } cases[] = {{"nothing changed", 0, false}, {"full screen on and off", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is put back for each round, because the round before removed it and the frame
        // reads its settings when it starts.
        WriteFile("game.cfg", SettingsFile);
        Open();
        for (int i = 0; i < c.fullScreenClicks; ++i) {
            Click(Dialog(), OptionsFullScreenBox);
        }
        fs::remove("game.cfg");
        Click(Dialog(), OptionsOk);
        Frames(20);
        EXPECT_FALSE(Dialog()->IsShown());
        EXPECT_EQ(Exists("game.cfg"), c.written);
        EXPECT_EQ(_script->fullScreenCalls, c.written ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_FALSE(Stage()->AboutToSetNewScreenMode());
        if (c.written) {
            EXPECT_FALSE(ConfigFileGame("game.cfg")._fullScreen);
        }
        // The frame writes a modified store when it ends; an unchanged one stays as it is.
        _script.reset();
        _app.reset();
        EXPECT_EQ(Exists("game.cfg"), c.written);
    }
}

// Every value the dialog put in force goes back, in the frame and in the store, so that the
// frame's own write at its end carries none of them.
TEST_F(OptionsDialogTest, ADialogThatGoesWithoutOkPutsBackTheValuesItOpenedWith)
{
    // Two ways to go without OK: in the first the script survives and can be asked about switches,
    // in the second it is gone.
    struct Case {
        const char* name;
        Disposal dispose;
    } cases[] = {
        {"every dialog of the cast disposed", ForceDispose},
        {"the script destroyed", DestroyScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("game.cfg", SettingsFile);
        Open();
        DragTo(OptionsMusicSlider, 50);
        Click(Dialog(), OptionsDetailBox);
        Click(Dialog(), OptionsFullScreenBox);
        // Last, so that its sample still fades out when the dialog goes.
        DragTo(OptionsSoundsSlider, 100);
        // Proves that the drags and clicks took effect; otherwise the restored values below would
        // prove nothing.
        ASSERT_EQ(MusicVolume(), 63);
        ASSERT_FALSE(_app->GetHighDetail());

        Dispose(c.dispose);
        // The exact opening volumes must return. Going back through the sliders' own scale would
        // give 126 for the shown 99 and 63 for the shown 50.
        EXPECT_EQ(MusicVolume(), 127);
        EXPECT_EQ(SoundsVolume(), 64);
        if (_script) {
            EXPECT_TRUE(_script->fullScreenCalls.empty());
        }
        EXPECT_FALSE(Stage()->AboutToSetNewScreenMode());
        // The sample released at the end of the drag still fades: it must not bring its own
        // volume back on its channel when the fade ends, nor stop part way down.
        _script.reset();
        // Fades end in real time, so the channel volumes are read only after every channel has
        // fallen silent.
        ASSERT_TRUE(ChannelsQuiet());
        for (int i = 0; i < Channel::ChannelCount(); ++i) {
            EXPECT_EQ(Mix_Volume(i, -1), 64) << "channel " << i;
        }
        EXPECT_TRUE(_app->GetHighDetail());
        EXPECT_EQ(Settings()->_musicVolume, 127);
        EXPECT_EQ(Settings()->_soundsVolume, 64);
        EXPECT_TRUE(Settings()->_highDetail);
        EXPECT_FALSE(Settings()->_fullScreen);
        EXPECT_TRUE(Settings()->_checkCpu);
        // Asks the store by key as well as by field, since both must be put back. The fallback of
        // 0.0 makes a lost key fail the check.
        EXPECT_EQ(static_cast<double>(Settings()->Value("game", "checkcpu", 0.0)), 1.0);
        EXPECT_EQ(ReadFile("game.cfg"), SettingsFile);

        // Up to here the file was untouched. Destroying the frame may write the store, and the
        // file must then still hold the opening values.
        _app.reset();
        ConfigFileGame onDisk("game.cfg");
        EXPECT_EQ(onDisk._musicVolume, 127);
        EXPECT_EQ(onDisk._soundsVolume, 64);
        EXPECT_TRUE(onDisk._highDetail);
        EXPECT_TRUE(onDisk._checkCpu);
        EXPECT_FALSE(onDisk._fullScreen);
    }
}

TEST_F(OptionsDialogTest, TheSoundSliderLoopsTheMenuSoundOnOneChannelOnlyWhileDragged)
{
    Open();
    PressAndDragTo(OptionsSoundsSlider, 80);
    // The press is still held, so the sample is looping. The pointer is kept because the dialog
    // forgets its channel on release, while the test still has to see that channel fall silent or
    // fade.
    Channel* channel = Dialog()->GetSampleChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_GE(channel->GetChannelNum(), 0);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_FALSE(Music::IsPlaying()) << "the sound slider plays no music";
    Release();
    EXPECT_EQ(Dialog()->GetSampleChannel(), nullptr);
    EXPECT_TRUE(Released(channel));
    EXPECT_EQ(SoundsVolume(), OptionsDialog::VolumeFromSlider(80));
}

TEST_F(OptionsDialogTest, TheMusicSliderFadesTheMenuMusicInOnlyWhenNoMusicPlays)
{
    Open();
    ASSERT_FALSE(Music::IsPlaying());
    // With nothing playing, the drag starts the menu music itself, and the dialog remembers that
    // so it can take the music away again on release.
    PressAndDragTo(OptionsMusicSlider, 70);
    EXPECT_TRUE(Dialog()->MusicSampleStarted());
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_TRUE(Music::IsFadingIn());
    Release();
    EXPECT_FALSE(Dialog()->MusicSampleStarted());
    EXPECT_TRUE(MusicReleased());

    // The sample may still be fading out from the first half. It is stopped so that the second
    // half starts with the menu's own music and no fade.
    Music::Stop();
    ASSERT_TRUE(Music::Play(_script->_menuMusic, -1));
    // Music that already plays lets the new volume be heard, so the dialog starts nothing and has
    // nothing to end on release.
    PressAndDragTo(OptionsMusicSlider, 30);
    EXPECT_FALSE(Dialog()->MusicSampleStarted());
    EXPECT_FALSE(Music::IsFading()) << "no second fade-in over the music that plays";
    Release();
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_FALSE(Music::IsFading()) << "the menu's own music goes on after the drag";
}

TEST_F(OptionsDialogTest, ADialogDeletedInTheMiddleOfADragReleasesItsSample)
{
    struct Case {
        const char* name;
        int slider;
        Disposal dispose;
    } cases[] = {
        {"sound, the dialog replaced", OptionsSoundsSlider, ReplaceDialog},
        {"sound, the script destroyed", OptionsSoundsSlider, DestroyScript},
        {"music, the dialog replaced", OptionsMusicSlider, ReplaceDialog},
        {"music, the script destroyed", OptionsMusicSlider, DestroyScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        PressAndDragTo(c.slider, 80);
        // Fetched before the dialog goes, since the dialog cannot be asked afterwards. Only the
        // sound cases use it.
        Channel* channel = Dialog()->GetSampleChannel();
        if (c.slider == OptionsSoundsSlider) {
            ASSERT_NE(channel, nullptr);
            ASSERT_TRUE(channel->IsPlaying());
        } else {
            ASSERT_TRUE(Music::IsPlaying());
        }
        Dispose(c.dispose);
        if (c.slider == OptionsSoundsSlider) {
            EXPECT_TRUE(Released(channel));
        } else {
            EXPECT_TRUE(MusicReleased());
        }
        // Ends whatever still fades, so that a sample from this round cannot pass for one of the
        // next.
        Music::Stop();
        Channel::StopAll();
        _script.reset();
        _app.reset();
    }
}

TEST_F(OptionsDialogTest, MoreInfoOpensTheDetailDialogOverTheOptionsAndASecondPressReplacesIt)
{
    Open();
    Click(Dialog(), OptionsMoreInfo);
    Frames(20);
    HighDetailDialog* first = _script->_highDetailDialog;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Dialog()->IsShown()) << "more info does not close the options";
    // The detail dialog is the cast's popup while the options stay its main dialog, which is why
    // the options are current again once it closes.
    EXPECT_EQ(_script->_currentCast->GetPopupDialog(), first);
    EXPECT_EQ(_script->_currentCast->GetMainDialog(), Dialog());
    EXPECT_EQ(first->GetListener(), Dialog());
    EXPECT_EQ(first->GetID(), DialogIdHighDetail);
    const Point at = _script->_highDetailLayout->GetBackground().GetPosition();
    EXPECT_EQ(Point(first->GetX(), first->GetY()), at);
    DialogAttributes* look = Dialog()->GetDetailAttributes();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->_bodyFont, _app->_fonts[Framework::FontBold]);
    EXPECT_EQ(look->_titleFont, _app->_fonts[Framework::FontDialog]);
    EXPECT_EQ(look->GetImage(DialogAttributes::Background), _script->_highDetailLayout->GetBackground().GetImage());
    // Serial numbers tell the two dialogs apart where addresses could not: the second may be
    // allocated where the first one was.
    const int firstSerial = first->GetSerial();

    Click(first, HighDetailDone);
    // The fade-out, then the cast's pause after a dialog leaves.
    Frames(30);
    // The closed dialog can still be asked here. The next press on more info replaces it, and the
    // first pointer is not used after that.
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(_script->_currentCast->GetDialog(), Dialog());

    Click(Dialog(), OptionsMoreInfo);
    HighDetailDialog* second = _script->_highDetailDialog;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetSerial(), firstSerial);
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(Dialog()->GetDetailAttributes(), look) << "the detail look is made once";
}

TEST_F(OptionsDialogTest, TheDetailBoxAndMoreInfoAreOnlyThereWhenTheLayoutOffersThem)
{
    // Switching detail off, or dropping its key, takes more info away as well, while a more-info
    // button without an image leaves the detail box in place.
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        bool box;
        bool moreInfo;
    } cases[] = {
        {"shipped", "highdetail", "use", "1", true, true},
        {"use 0", "highdetail", "use", "0", false, false},
        {"no use", "highdetail", "use", "", false, false},
        {"no more-info image", "moreinfo", "img", "", true, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EditLayout changes the file itself, so each case starts again from the shipped layout.
        CopyFromData("cfg/doptions.cfg");
        EditLayout("cfg/doptions.cfg", c.section, c.key, c.value);
        ConfigFileOptionsDialog layout("cfg/doptions.cfg", nullptr, false);
        // Built directly and not shown, since only its items matter. It is declared after the
        // layout it points to and so is destroyed before it.
        OptionsDialog dialog(_app.get(), _script.get(), Settings(), &layout, _script->_highDetailLayout,
                             _script->_currentCast, DialogIdOptions, _app->_dialogAttributes, nullptr);
        EXPECT_EQ(FindItem(&dialog, OptionsDetailBox) != nullptr, c.box);
        EXPECT_EQ(FindItem(&dialog, OptionsMoreInfo) != nullptr, c.moreInfo);
        // These four do not depend on the keys varied above and must exist in every case.
        for (int id : {OptionsOk, OptionsSoundsSlider, OptionsMusicSlider, OptionsFullScreenBox}) {
            EXPECT_NE(FindItem(&dialog, id), nullptr) << id;
        }
        EXPECT_EQ(dialog.GetEscItem(), FindItem(&dialog, OptionsOk));
    }
}

TEST_F(OptionsDialogTest, ShowOptionsMakesItsLookOnceAndShowsANewDialogCentredEachTime)
{
    Open();
    OptionsDialog* first = Dialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(_script->_currentCast->GetDialog(), first);
    // Centred on an 800 by 600 stage: a dialog 400 wide would start at x = 200.
    EXPECT_EQ(first->GetX(), (800 - first->GetW()) / 2);
    EXPECT_EQ(first->GetY(), (600 - first->GetH()) / 2);
    DialogAttributes* look = _script->_optionsDialogLook;
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->_bodyFont, _app->_fonts[Framework::FontDialog]);
    EXPECT_EQ(look->_titleFont, _app->_fonts[Framework::FontDialog]);
    EXPECT_EQ(look->GetImage(DialogAttributes::Background), _script->_optionsLayout->GetBackground().GetImage());
    EXPECT_EQ(look->GetImage(DialogAttributes::CheckBox), _script->_optionsLayout->_detailBox.GetImage());
    EXPECT_EQ(look->_textColor, Color(0, 0, 255, 255));
    EXPECT_EQ(look->_borderColor1, Color(224, 182, 54, 255));
    EXPECT_EQ(look->_borderWidth, 0);
    EXPECT_EQ(look->_shadowDepth, 1);
    const int firstSerial = first->GetSerial();

    Key(KeyEsc, 27);
    // Only the single frame run by Key lies between Esc and this call, so the options are asked
    // for again without waiting for the first dialog to finish closing.
    _script->ShowOptions();
    Frames(5);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_NE(Dialog()->GetSerial(), firstSerial);
    EXPECT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(_script->_optionsDialogLook, look);
}

TEST_F(OptionsDialogTest, TheMenuLoaderMakesTheOptionsReadersOnce)
{
    Start();
    ConfigFileOptionsDialog* options = _script->_optionsLayout;
    ConfigFileHighDetailDialog* detail = _script->_highDetailLayout;
    ASSERT_NE(detail, nullptr);
    // Start has already loaded the menu once. Dialogs are built on pointers to these readers, so a
    // second load must keep the same objects.
    _script->LoadMenuResources(false);
    EXPECT_EQ(_script->_optionsLayout, options);
    EXPECT_EQ(_script->_highDetailLayout, detail);

}

TEST_F(OptionsDialogTest, WithoutAMenuNoOptionsReaderIsMadeAndTheDialogDoesNotOpen)
{
    // Sets up by hand instead of through Start, which requires the options reader to exist.
    WriteFile("cfg/splash.cfg", "[background]\r\nnomenu=1\r\n");
    _app = std::make_unique<Framework>();
    ASSERT_TRUE(_app->OnInit(0, nullptr));
    _script = std::make_unique<OptionsScript>(_app.get());
    // Must be in place before LoadMenuResources, which makes no readers when this file says there
    // is no menu.
    _script->_splashConfig = new ConfigFileSplash("cfg/splash.cfg");
    _script->LoadMenuResources(false);
    EXPECT_EQ(_script->_optionsLayout, nullptr);
    EXPECT_EQ(_script->_highDetailLayout, nullptr);
    _script->ShowOptions();
    EXPECT_EQ(_script->_optionsDialog, nullptr);
}

// A dialog without the one button that closes it would hold the menu for good.
TEST_F(OptionsDialogTest, LayoutsWithoutTheirClosingButtonOpenNothing)
{
    // Edited before Open, because the layouts are read while the menu loads. Here the done button
    // names an image that cannot be found; further down the OK button loses its image key
    // altogether.
    EditLayout("cfg/dhighdetail.cfg", "donebutton", "img", "images/missing.gif");
    Open();
    Click(Dialog(), OptionsMoreInfo);
    EXPECT_EQ(_script->_highDetailDialog, nullptr);
    EXPECT_EQ(_script->_currentCast->GetDialog(), Dialog());
    EXPECT_TRUE(DebugLogContains("more info opens nothing"));
    // The options dialog has kept its own OK button, so Esc still closes it after more info was
    // refused.
    Key(KeyEsc, 27);
    Frames(30);
    _script.reset();
    _app.reset();

    EditLayout("cfg/doptions.cfg", "okbutton", "img", "");
    Open();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(_script->_currentCast->GetDialog(), nullptr);
    EXPECT_TRUE(DebugLogContains("the options dialog does not open"));
}

} // namespace
