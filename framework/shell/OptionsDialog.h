#pragma once

#include <string>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ControlLabel.h"

class AppScript;
class Channel;
class ConfigFileGame;
class ConfigFileHighDetailDialog;
class ConfigFileOptionsDialog;
class Framework;
class HighDetailDialog;

enum OptionsItemId {
    OptionsOk = 1,
    OptionsSoundsSlider = 50,
    OptionsMusicSlider = 51,
    OptionsDetailBox = 52,
    OptionsFullScreenBox = 53,
    OptionsMoreInfo = 54,
};

// The sound and music volumes, high detail and full screen. Volumes and detail apply at once
// and sit unwritten in the settings until OK (Esc presses OK too) writes them and hands the
// full-screen choice to the script; a dialog that goes without OK puts back the values it was
// opened with. While a volume slider is dragged, a sample of what it controls plays.
class FRAMEWORK_API OptionsDialog : public CastMemberDialogResizable {
public:
    // Nothing is owned but the labels and the detail dialog's look; the layouts must outlive
    // the dialog.
    OptionsDialog(Framework* frame, AppScript* script, ConfigFileGame* settings, ConfigFileOptionsDialog* layout,
                  ConfigFileHighDetailDialog* detailLayout, Cast* cast, int id, DialogAttributes* attributes,
                  DialogListener* listener);
    ~OptionsDialog() override;

    void SliderStart() override;
    void SliderStop() override;
    bool ProcessDialogClosing(DialogItem* item, int button) override;
    void DialogButtonClicked(int dialog, int item, int button) override;
    void DialogItemSet(int dialog, int item, int value, bool checked) override;
    void DialogDetached(int dialog) override;

    // The sliders show 0 to 100 of the mixer's 0 to 127.
    static int ShownVolume(int volume);
    static int VolumeFromSlider(int value);

    bool IsChanged() const { return _changed; }
    bool MusicSampleStarted() const { return _musicSampleStarted; }
    Channel* GetSampleChannel() { return _sampleChannel; }
    DialogAttributes* GetDetailAttributes() { return _detailAttributes; }

private:
    static constexpr int KeyCount = 5;

    // What the settings held when the dialog opened, or at its last OK.
    struct Opened {
        int musicVolume = 0;
        int soundsVolume = 0;
        bool highDetail = false;
        bool fullScreen = false;
        bool checkCpu = false;
        // The store's own entries of the keys the setters write, and whether each was there.
        bool hasKey[KeyCount] = {};
        std::string text[KeyCount];
    };

    void TakeOpenedValues();
    void RestoreOpenedValues();
    void StopSample(int sliderId);
    void StopSamples();
    // The mixer ends a channel's fade-out on the volume the fade began with: a sample still
    // fading is cut before a new sounds volume, so that it cannot put an old one back.
    void SettleFadingSample();
    void OpenDetailDialog();
    void ReleaseDetailDialog();

    Framework* _frame = nullptr;
    AppScript* _script = nullptr;
    ConfigFileGame* _settings = nullptr;
    ConfigFileOptionsDialog* _layout = nullptr;
    ConfigFileHighDetailDialog* _detailLayout = nullptr;
    ControlLabel _optionsLabel;
    ControlLabel _musicLabel;
    ControlLabel _soundsLabel;
    bool _changed = false;
    DialogAttributes* _detailAttributes = nullptr;
    bool _musicSampleStarted = false;
    Channel* _sampleChannel = nullptr;
    Channel* _fadingChannel = nullptr;
    Opened _opened;
    // Set once OK agreed to close; the detach that follows is no dismissal.
    bool _confirmed = false;
    // The last detail dialog this dialog opened; it uses this dialog's detail look.
    HighDetailDialog* _detailDialog = nullptr;
};
