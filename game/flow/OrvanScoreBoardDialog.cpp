/*
 * Gives the high-score and replay dialogs their common look and skull. A derived constructor adds
 * its views first and then calls FinishLook; from then on Animate and outside presses go to the
 * base dialog first and to the skull after it.
 */
#include "game/flow/OrvanScoreBoardDialog.h"

#include "framework/app/Framework.h"
#include "framework/dialogs/DialogAttributes.h"
#include "game/board/OrvanConfigFile.h"

namespace {

// About a quarter opaque on a scale of 0 to 255.
constexpr int ShadowAlpha = 64;

} // namespace

OrvanScoreBoardDialog::OrvanScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel,
                                             int savedRound, int savedCycle, int level, int round, int cycle,
                                             const std::string& playerName, OrvanConfigFile* config,
                                             HighScores* highScores, Cast* cast, int dialogId,
                                             DialogAttributes* attributes, DialogListener* listener)
    : ScoreBoardChooser(maxLevel, maxRound, maxCycle, savedLevel, savedRound, savedCycle, level, round, cycle,
                        playerName, config, highScores, cast, dialogId, attributes, listener)
{
    // Every picture of these dialogs is drawn keyed on its corner onto the keyed canvas:
    // unkeyed, a key colour would punch holes through it.
    _keyPictures = true;
    if (config) {
        config->LoadPictures(OrvanConfigFile::Pictures::Replay);
        SetTransparency(config->_replayOverlayImage);
    }
}

OrvanScoreBoardDialog::~OrvanScoreBoardDialog() = default;

DialogAttributes* OrvanScoreBoardDialog::NewAttributes(OrvanConfigFile* config, Framework* framework)
{
    // A null framework or configuration is accepted: the look then gets a null pixel format or
    // null fonts.
    SDL_PixelFormat* format = framework ? framework->GetSWPixelFormat() : nullptr;
    if (config) {
        config->LoadPictures(OrvanConfigFile::Pictures::Replay);
    }
    return new DialogAttributes(config ? config->_replayFont2 : nullptr, config ? config->_replayFont1 : nullptr,
                                format);
}

void OrvanScoreBoardDialog::FinishLook()
{
    // The skull, shadow offset and fade times all depend on the layout, so without one the dialog
    // stays plain and cannot be dragged.
    if (!_layout) {
        return;
    }
    _skull.Add(this, _layout);
    const Point shadow = _layout->_dialogShadow;
    SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), ShadowAlpha);
    SetFadeInTime(_layout->_dialogFadeTime);
    SetFadeOutTime(_layout->_dialogFadeTime);
    AllowDragging(true);
}

void OrvanScoreBoardDialog::Animate(unsigned int time)
{
    // The base call may end with this dialog deleted. The flag is fetched beforehand and held
    // locally, so it can be checked without touching the object; _skull is a member and would be
    // gone too.
    auto alive = AliveFlag();
    CastMemberDialogImage::Animate(time);
    if (!*alive) {
        return;
    }
    _skull.Animate(this, time);
}

void OrvanScoreBoardDialog::MouseDownOutsideOfDialog()
{
    // The same guard as in Animate, since handling the press may also delete the dialog.
    auto alive = AliveFlag();
    CastMemberDialogImage::MouseDownOutsideOfDialog();
    if (!*alive) {
        return;
    }
    _skull.Restart(this);
}
