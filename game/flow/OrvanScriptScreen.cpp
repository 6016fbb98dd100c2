#include "game/flow/OrvanScript.h"

#include <algorithm>

#include "framework/runtime/GameTime.h"
#include "framework/runtime/Timer.h"
#include "framework/stage/AnimationManager.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberButton.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Image.h"
#include "game/board/LevelInfo.h"
#include "game/board/Marker.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/OrvanGameLogic.h"
#include "game/flow/TimerGauge.h"

namespace {

constexpr int OverlayPriority = 1;
constexpr int MarkerPriority = 3;
constexpr int LivesCountPriority = 71;
constexpr int LivesIconPriority = 72;
constexpr int HudPriority = 85;
constexpr int HudShadowAlpha = 64;

const Color Black(0, 0, 0, 255);

} // namespace

void OrvanScript::BuildBackground(bool)
{
    if (_gameCast) {
        _gameCast->SetBackground(nullptr);
    }
    delete _background;
    _background = nullptr;
    LevelInfo* level = _logic ? _logic->_levelInfo : nullptr;
    if (!level) {
        DebugVar(-1, "WARNING: No level is loaded; the game has no background");
        return;
    }
    _background = new Image(level->_imageName, nullptr);
    StampStatue();
    if (_gameCast) {
        _gameCast->SetBackground(_background);
    }
}

void OrvanScript::StampStatue()
{
    LevelInfo* level = _logic ? _logic->_levelInfo : nullptr;
    if (!_previousPiece || !_background || !level) {
        return;
    }
    _background->BlitInto(_previousPiece, level->_statuePos.x, level->_statuePos.y);
}

void OrvanScript::CreateOverlays()
{
    if (_overlaysMade) {
        return;
    }
    if (!_config || !_gameCast) {
        DebugVar(-1, "WARNING: No game configuration or cast; the game screen has no overlays");
        return;
    }
    Image* images[OverlayCount] = {_config->_overlayTopImage, _config->_overlayLeftImage,
                                   _config->_overlayBottomImage, _config->_overlayRightImage, _config->_logoImage};
    const Point places[OverlayCount] = {_config->_overlayTopPos, _config->_overlayLeftPos,
                                        _config->_overlayBottomPos, _config->_overlayRightPos, _config->_logoPos};
    for (int i = 0; i < OverlayCount; ++i) {
        _overlays[i] = new CastMemberImage(_gameCast, images[i], places[i].x, places[i].y, OverlayPriority);
    }
    // The frame pieces are keyed on their corner colour, where the board shows through; the
    // logo brings its own alpha.
    for (int i = 0; i < OverlayCount - 1; ++i) {
        _overlays[i]->UseTransparency(true);
    }
    if (!_marker) {
        _marker = new Marker(_gameCast, _config->_markerImage);
    }
    _marker->Hide();
    _marker->SetPriority(MarkerPriority);
    _overlaysMade = true;
}

void OrvanScript::CreateRoundHud(int level)
{
    if (!_config || !_gameCast) {
        DebugVar(-1, "WARNING: No game configuration or cast; the round has no HUD");
        return;
    }
    const int slot = std::clamp(level, 1, OrvanConfigFile::MaxLevels);
    Image* gaugeFrame = _config->_timerImages[slot];
    Image* gaugeTongue = _config->_timerTongueImages[slot];
    Image* gaugeEye = _config->_timerEyeImages[slot];
    if (_timerGauge) {
        _timerGauge->SetImages(gaugeFrame, gaugeTongue, gaugeEye);
    } else {
        _timerGauge = new TimerGauge(_gameCast, gaugeFrame, gaugeTongue, gaugeEye, _config->_timerPos,
                                     _config->_timerBarOffset, _config->_timerEyePos, _config->_timerTicks);
        _timerGauge->SetCueListener(this);
    }
    if (!_roundTimer) {
        _roundTimer = new Timer(GetClock(), RoundTimerId, _gameCast->GetAnimationManager(), _timerGauge);
    }

    const Point livesPos = _config->_livesPos;
    if (!_livesIcon) {
        _livesIcon = new CastMemberImage(_gameCast, _config->_livesImage, livesPos.x, livesPos.y, LivesIconPriority);
    } else {
        _livesIcon->SetImage(_config->_livesImage);
    }
    const Point numsPos = _config->_livesNumsPos;
    if (!_livesCount) {
        _livesCount = new CastMemberImage(_gameCast, _config->_livesDigitsImage, numsPos.x, numsPos.y,
                                          LivesCountPriority);
    } else {
        _livesCount->SetImage(_config->_livesDigitsImage);
    }
    if (_replayMode) {
        _livesIcon->Show();
        _livesIcon->SetFrame(1, 0);
        _livesCount->Hide();
    } else {
        const int lives = _logic ? _logic->GetLives() : 0;
        _livesIcon->Show();
        _livesIcon->SetFrame(0, 0);
        _livesCount->Show();
        _livesCount->SetFrame(_livesShownLess && !_newStatue ? std::max(lives - 1, 0) : lives, 0);
    }

    Image* buttonImage = _config->_menuButtonImages[slot];
    if (!_menuButton) {
        const Point pos = _config->_menuButtonPos;
        _menuButton = new CastMemberButton(_gameCast, buttonImage, MenuButtonId, pos.x, pos.y, HudPriority);
        _menuButton->SetButtonListener(this);
    } else {
        _menuButton->SetImage(buttonImage);
    }
    // The button's strip is keyed on its corner colour, like the frame pieces; each level's
    // strip is a new picture that needs the key again.
    _menuButton->UseTransparency(true);
    _menuButton->Show();

    const Point shadow = _config->_scoreShadow;
    if (!_scoreLabel) {
        const Point pos = _config->_scoreLabelPos;
        _scoreLabel = new CastMemberText(_gameCast, _config->_textScore, _config->_scoreFont, _config->_scoreColor,
                                         _config->_scoreColor, Black, _config->_scoreLabelWidth, pos.x, pos.y,
                                         HudPriority);
        _scoreLabel->SetDropShadow(shadow.x, shadow.y, Black, HudShadowAlpha);
    }
    _scoreLabel->Show();
    if (!_scoreText) {
        const Point pos = _config->_scorePos;
        _scoreText = new CastMemberText(_gameCast, "0", _config->_scoreFont, _config->_scoreColor,
                                        _config->_scoreColor, Black, _config->_scoreWidth, pos.x, pos.y, HudPriority);
        _scoreText->SetDropShadow(shadow.x, shadow.y, Black, HudShadowAlpha);
        _scoreText->Justify(JustifyRight);
    }
    _scoreText->Show();
}
