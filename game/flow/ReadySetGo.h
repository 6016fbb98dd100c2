#pragma once

#include "framework/stage/CastMemberImage.h"
#include "framework/stage/StageListeners.h"

class Cast;
class OrvanConfigFile;
class OrvanScript;

// The big pictured words over the board: no more moves, ready, go, time up, round won. Each
// ShowText brings one of the "bigtext" pictures in with one of three movements, holds it and
// then cues its listener with CueBannerDone and the picture's number; the script moves the
// round on by that number. A picture that is missing or out of range shows nothing, but the
// steps run on their own clock and the cue still comes, so the round never waits for it.
class ReadySetGo : public CastMemberImage, public CueListener {
public:
    enum Style {
        StyleGrow = 1,
        StyleSlide = 2,
        StylePulse = 3,
    };
    // The pictures, by the number their cue carries.
    enum PictureNumber {
        PictureNoMoves = 1,
        PictureReady = 2,
        PictureGo = 3,
        PictureTimesUp = 5,
        PictureRoundWon = 6,
    };

    static constexpr int FirstPicture = 1;
    static constexpr int LastPicture = 6;
    // A slide starts just off the right edge of the 800-pixel screen.
    static constexpr int SlideStartX = 810;
    static constexpr float StartScale = 0.1f;
    static constexpr float PulseOvershoot = 0.1f;
    static constexpr int PulseSnapMs = 16;
    static constexpr float SlideFactor = 10.0f;
    static constexpr int ShadowOffset = 7;
    static constexpr int ShadowAlpha = 80;

    ReadySetGo(Cast* cast, OrvanConfigFile* config, CueListener* listener, OrvanScript* script, int priority);
    ~ReadySetGo() override;

    int GetClassMemberType() override;
    void DoState(int state) override;
    void Cue(CastMember* member, int code, int extra) override;

    // The home position; the member moves there.
    virtual void SetCenter(int x, int y);
    // Restarts the banner with this picture and movement, at the current level's home position.
    virtual void ShowText(int picture, int style);

    // The script is going away: nothing may reach it through this member any more.
    void ForgetScript();

    int GetPicture() const { return _picture; }
    int GetStyle() const { return _style; }
    int GetCenterX() const { return _centerX; }
    int GetCenterY() const { return _centerY; }

private:
    int LevelOffset();
    bool HasPicture();
    // A scaling that ends in a cue to this member; without a picture to scale, a time cue of
    // the same length stands in for it.
    void ScaleWithCue(float scale, int ms);
    void ReportDone();

    OrvanConfigFile* _config = nullptr;
    OrvanScript* _script = nullptr;
    CueListener* _listener = nullptr;
    int _style = StyleGrow;
    int _centerX = 0;
    int _centerY = 0;
    int _picture = FirstPicture;
    // This one and _scale are the configured values; they hide the base's current glide speed
    // and scale, which the base keeps to itself.
    int _speed = 0;
    int _delay = 0;
    double _scale = 1.0;
    int _xOffset = 0;
};
