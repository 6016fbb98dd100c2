/*
 * Runs the options screen as a live preview with undo. On opening, it copies the settings into a
 * snapshot; each slider or box then acts on the frame and the unwritten settings at once and marks
 * the dialog changed. OK writes the settings and takes a new snapshot, while a detach or
 * destruction without OK puts the old one back. Dragging a volume slider also starts a sample,
 * which the dialog fades out again only if it started it itself. A separate pop-up explains high
 * detail and reports back to the same listener methods.
 */
#include "framework/shell/OptionsDialog.h"

#include <algorithm>

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/runtime/ConfigFileGame.h"
#include "framework/shell/AppScript.h"
#include "framework/shell/ConfigFileHighDetailDialog.h"
#include "framework/shell/ConfigFileOptionsDialog.h"
#include "framework/shell/HighDetailDialog.h"
#include "framework/shell/ShellDialogId.h"
#include "framework/media/Channel.h"
#include "framework/media/Music.h"

namespace {

constexpr int MaxVolume = 127;
constexpr int MusicFadeInMs = 500;
constexpr int MusicFadeOutMs = 1000;
constexpr int SoundFadeOutMs = 250;
constexpr int SoundLoops = 99;

// The keys of "game.cfg" that the settings' setters of this dialog write.
const char* const SettingKeys[] = {"musicvol", "soundsvol", "highdetail", "checkcpu", "fullscreen"};

} // namespace

// Dividing by 128 and cutting off the fraction makes full volume 127 show as 99, and 64 as 50.
// Out-of-range volumes are clamped first.
int OptionsDialog::ShownVolume(int volume)
{
    int shown = static_cast<int>(static_cast<double>(std::clamp(volume, 0, MaxVolume)) * 0.0078125 * 100);
    return std::clamp(shown, 0, 100);
}

int OptionsDialog::VolumeFromSlider(int value)
{
    // The single-precision factor lies a little below 1.28: 100 gives 127, 50 gives 63.
    double volume = static_cast<double>(value) * static_cast<double>(1.28f);
    // Zero and negative slider values all mean silence.
    if (!(volume > 0)) {
        return 0;
    }
    // The cap catches 100, whose product is just under 128; below it the fraction is cut off, so
    // 99 gives 126.72 and thus 126.
    return volume >= MaxVolume ? MaxVolume : static_cast<int>(volume);
}

OptionsDialog::OptionsDialog(Framework* frame, AppScript* script, ConfigFileGame* settings,
                             ConfigFileOptionsDialog* layout, ConfigFileHighDetailDialog* detailLayout, Cast* cast,
                             int id, DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _frame(frame), _script(script),
      _settings(settings), _layout(layout), _detailLayout(detailLayout)
{
    SetName("OptionsDialog");
    if (!settings) {
        DebugVar(-1, "ERROR: The options dialog has no settings; it changes and writes nothing");
    }
    // Comes before any control is added, because the sliders and boxes below start from the
    // snapshot. Without settings the snapshot keeps its zeros and false values.
    TakeOpenedValues();
    if (!layout) {
        DebugVar(-1, "ERROR: The options dialog has no layout");
        return;
    }
    UseTransparentBackground();
    layout->_okButton.AddTo(this, OptionsOk, ExitOk);
    SetEscKeyItem(layout->_okButton.GetItem());
    if (!layout->_okButton.GetItem()) {
        DebugVar(-1, "WARNING: %s gives the options dialog no OK button", layout->GetFileName().c_str());
    }
    // The slider works in 0 to 100, so the stored volume is converted on the way in and converted
    // back in DialogItemSet.
    layout->_musicSlider.AddTo(this, OptionsMusicSlider, ShownVolume(_opened.musicVolume));
    layout->_soundsSlider.AddTo(this, OptionsSoundsSlider, ShownVolume(_opened.soundsVolume));
    ControlLabel* labels[] = {&_optionsLabel, &_musicLabel, &_soundsLabel};
    const char* sections[] = {"optionslabel", "musiclabel", "soundslabel"};
    for (int i = 0; i < 3; ++i) {
        if (labels[i]->Load(layout, sections[i])) {
            labels[i]->AddTo(this);
        }
    }
    if (layout->_detailOffered) {
        layout->_detailBox.AddTo(this, OptionsDetailBox, _opened.highDetail, true);
        // The more info button is optional: a layout without its picture still gets the detail
        // box.
        if (layout->_moreInfoButton.GetImage()) {
            layout->_moreInfoButton.AddTo(this, OptionsMoreInfo, ExitNone);
        }
    }
    layout->_fullScreenBox.AddTo(this, OptionsFullScreenBox, _opened.fullScreen, true);
    InitOpenAnim();
    InitBackground();
}

OptionsDialog::~OptionsDialog()
{
    StopSamples();
    // Still set only if neither OK nor a detach has settled the changes. Restoring goes through
    // the frame and the settings, so both must still exist at this point.
    if (_changed) {
        RestoreOpenedValues();
    }
    // The detail dialog shows through the look below: it goes first.
    ReleaseDetailDialog();
    delete _detailAttributes;
    _detailAttributes = nullptr;
}

// Runs at opening and again after each OK, so a later dismissal goes back to the last agreed
// values and not to the first ones.
void OptionsDialog::TakeOpenedValues()
{
    if (!_settings) {
        return;
    }
    _opened.musicVolume = _settings->_musicVolume;
    _opened.soundsVolume = _settings->_soundsVolume;
    _opened.highDetail = _settings->_highDetail;
    _opened.fullScreen = _settings->_fullScreen;
    _opened.checkCpu = _settings->_checkCpu;
    const std::vector<std::string> present = _settings->GetKeysInSection(ConfigFileGame::Section);
    for (int i = 0; i < KeyCount; ++i) {
        // Presence is kept apart from the text, since an absent key and a key with empty text must
        // be restored differently. SettingKeys and KeyCount have to stay the same length, as the
        // index is shared by both arrays.
        _opened.hasKey[i] = std::find(present.begin(), present.end(), SettingKeys[i]) != present.end();
        _opened.text[i] =
            _opened.hasKey[i] ? _settings->Value(ConfigFileGame::Section, SettingKeys[i], "", true).Text() : "";
    }
}

// Volumes and detail were already in force: the frame gets the old ones back, and the settings
// hold again exactly what they held, so a later write of the file does not carry them.
void OptionsDialog::RestoreOpenedValues()
{
    // Cleared first, so the destructor does not restore a second time after a detach has done so.
    _changed = false;
    DebugVar(0, "INFO: The options dialog went without OK; the volumes, detail and full screen it changed are put "
                "back");
    // Has to precede the volume calls below, or the end of a running fade could overwrite the
    // restored sounds volume.
    SettleFadingSample();
    if (_frame) {
        _frame->SetVolumeMusic(_opened.musicVolume);
        _frame->SetVolumeSounds(_opened.soundsVolume);
        _frame->SetHighDetail(_opened.highDetail);
    }
    if (!_settings) {
        return;
    }
    // The setters bring back the values in memory but also write their keys, so the loop over the
    // stored texts must come after them.
    _settings->SetMusicVolume(_opened.musicVolume, false);
    _settings->SetSoundsVolume(_opened.soundsVolume, false);
    _settings->SetHighDetail(_opened.highDetail, false);
    _settings->SetFullScreen(_opened.fullScreen, false);
    _settings->_checkCpu = _opened.checkCpu;
    for (int i = 0; i < KeyCount; ++i) {
        if (_opened.hasKey[i]) {
            _settings->Write(ConfigFileGame::Section, SettingKeys[i], _opened.text[i]);
        } else {
            // A key that was absent at opening is removed again, so that a later write does not
            // add it to the file.
            _settings->DeleteKey(ConfigFileGame::Section, SettingKeys[i]);
        }
    }
}

void OptionsDialog::DialogItemSet(int, int item, int value, bool checked)
{
    switch (item) {
    case OptionsSoundsSlider: {
        int volume = VolumeFromSlider(value);
        // Cuts a sample left fading by an earlier drag before the new volume is set. The music
        // case has no such step, as its sample does not use a channel.
        SettleFadingSample();
        if (_frame) {
            _frame->SetVolumeSounds(volume);
        }
        if (_settings) {
            _settings->SetSoundsVolume(volume, false);
        }
        // Marks the dialog as changed even when the slider returns to its old position; no
        // comparison with the snapshot is made.
        _changed = true;
        break;
    }
    case OptionsMusicSlider: {
        int volume = VolumeFromSlider(value);
        if (_frame) {
            _frame->SetVolumeMusic(volume);
        }
        if (_settings) {
            _settings->SetMusicVolume(volume, false);
        }
        _changed = true;
        break;
    }
    case OptionsDetailBox:
        if (_frame) {
            _frame->SetHighDetail(checked);
        }
        if (_settings) {
            _settings->SetHighDetail(checked, false);
        }
        _changed = true;
        break;
    case OptionsFullScreenBox:
        // The screen itself switches on OK, and only for a dialog on a stage.
        if (GetAnimationManager()) {
            if (_settings) {
                _settings->SetFullScreen(checked, false);
            }
            _changed = true;
        }
        break;
    default:
        break;
    }
}

bool OptionsDialog::ProcessDialogClosing(DialogItem* item, int button)
{
    bool agreed = CastMemberDialogResizable::ProcessDialogClosing(item, button);
    // Counts as confirmed only if the base class agreed to close and the item was OK; a refused
    // close leaves the flag alone.
    if (agreed && item && item->GetID() == OptionsOk) {
        _confirmed = true;
    }
    return agreed;
}

void OptionsDialog::DialogButtonClicked(int dialog, int item, int)
{
    // Comes before the check of the dialog id, so a button in the detail pop-up silences a running
    // sample too.
    StopSamples();
    if (dialog != GetID()) {
        return;
    }
    if (item == OptionsMoreInfo) {
        OpenDetailDialog();
        return;
    }
    // OK without a change neither writes the file nor touches the screen mode.
    if (item != OptionsOk || !_changed) {
        return;
    }
    // Cleared before the write and not set again if it fails, so the new values stay in force and
    // are not rolled back on closing.
    _changed = false;
    if (_settings) {
        if (!_settings->Flush()) {
            DebugVar(-1, "WARNING: The options could not be written to %s; they stay in force for this run",
                     _settings->GetFileName().c_str());
        }
        if (_script) {
            _script->SetFullScreen(_settings->_fullScreen);
        }
    }
    TakeOpenedValues();
}

void OptionsDialog::DialogDetached(int dialog)
{
    // The detail dialog reports here too.
    if (dialog != GetID()) {
        return;
    }
    StopSamples();
    // The confirmed flag covers a detach that arrives before the button click: the dialog is then
    // still marked changed, yet OK was pressed and nothing may be put back.
    if (!_confirmed && _changed) {
        RestoreOpenedValues();
    }
    // Reset so that the next time the dialog is shown it needs its own OK.
    _confirmed = false;
}

void OptionsDialog::SliderStart()
{
    DialogItem* slider = GetPressedItem();
    if (!slider || !_script) {
        return;
    }
    if (slider->GetID() == OptionsMusicSlider) {
        // A sample still fading out from the last drag counts as silence.
        if (Music::IsPlaying() && !Music::IsFadingOut()) {
            // Music that already plays serves as the sample. The started flag stays false, so
            // releasing the slider does not fade that music out.
            return;
        }
        if (Music::FadeIn(_script->_menuMusic, MusicFadeInMs, -1, 0.0)) {
            _musicSampleStarted = true;
        }
    } else if (slider->GetID() == OptionsSoundsSlider) {
        // Lets go of an earlier sample first; otherwise its channel would be forgotten while still
        // looping.
        StopSample(OptionsSoundsSlider);
        Channel* channel = Channel::GetChannel(-1);
        // The null channel stands for every channel: fading it would fade them all.
        if (channel && channel->GetChannelNum() >= 0 && channel->Play(_script->_menuSound, SoundLoops, -1)) {
            _sampleChannel = channel;
        }
    }
}

void OptionsDialog::SliderStop()
{
    if (DialogItem* slider = GetPressedItem()) {
        StopSample(slider->GetID());
    }
}

void OptionsDialog::StopSample(int sliderId)
{
    // Acts only on a sample this dialog started, so it can be called at any time and a second call
    // does nothing.
    if (sliderId == OptionsMusicSlider && _musicSampleStarted) {
        _musicSampleStarted = false;
        Music::FadeOut(MusicFadeOutMs);
    } else if (sliderId == OptionsSoundsSlider && _sampleChannel) {
        _sampleChannel->FadeOut(SoundFadeOutMs);
        // The channel is remembered past its release, because SettleFadingSample may have to cut
        // it while the fade still runs.
        _fadingChannel = _sampleChannel;
        _sampleChannel = nullptr;
    }
}

void OptionsDialog::SettleFadingSample()
{
    // A channel that is no longer fading is left alone, since it may be playing some other sound
    // by now.
    if (_fadingChannel && _fadingChannel->IsFadingOut()) {
        _fadingChannel->Stop();
    }
    _fadingChannel = nullptr;
}

void OptionsDialog::StopSamples()
{
    StopSample(OptionsSoundsSlider);
    StopSample(OptionsMusicSlider);
}

void OptionsDialog::OpenDetailDialog()
{
    // Without its done button the pop-up could never be closed again.
    if (!_detailLayout || !_detailLayout->_doneImage) {
        DebugVar(-1, "WARNING: No high detail layout with a done button; more info opens nothing");
        return;
    }
    // The look is built once and used again for each later pop-up; it is deleted only after the
    // last of them, in the destructor.
    if (!_detailAttributes) {
        Font* title = _frame ? _frame->_fonts[Framework::FontDialog] : nullptr;
        Font* body = _frame ? _frame->_fonts[Framework::FontBold] : nullptr;
        _detailAttributes = new DialogAttributes(body, title, _frame ? _frame->GetSWPixelFormat() : nullptr);
        _detailAttributes->InitImages(_detailLayout->GetBackground().GetImage(), nullptr, nullptr, nullptr,
                                      _detailLayout->_doneImage, nullptr);
    }
    // With a script, its slot holds the pop-up and whatever dialog is in there is replaced.
    // Without one, this dialog deletes its own previous pop-up.
    if (_script) {
        delete _script->_highDetailDialog;
        _script->_highDetailDialog = nullptr;
    } else {
        delete _detailDialog;
    }
    _detailDialog = new HighDetailDialog(_detailLayout, GetCast(), DialogIdHighDetail, _detailAttributes, this);
    if (_script) {
        _script->_highDetailDialog = _detailDialog;
    }
    _detailDialog->SetListener(this);
    Point at = _detailLayout->GetBackground().GetPosition();
    _detailDialog->Show(0, 0, at.x, at.y, true, 0);
}

void OptionsDialog::ReleaseDetailDialog()
{
    if (!_detailDialog) {
        return;
    }
    // A slot that holds another dialog, or none, no longer holds this one: it was deleted.
    if (!_script || _script->_highDetailDialog == _detailDialog) {
        if (_script) {
            _script->_highDetailDialog = nullptr;
        }
        delete _detailDialog;
    }
    // Cleared in both cases, including the one where the pop-up was already deleted through the
    // slot; the pointer was then only compared, not followed.
    _detailDialog = nullptr;
}
