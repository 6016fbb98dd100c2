#pragma once

#include <string>

#include "framework/geometry/Color.h"
#include "framework/stage/CastMemberText.h"

class Cast;
class Font;
class OrvanConfigFile;

// The points a cell earned or lost in one step, rising over the cell and fading out over the
// second half of the rise; it leaves its cast at the end and deletes itself.
class ScorePopup : public CastMemberText {
public:
    static constexpr int StartDelayMs = 100;
    static constexpr int ShadowAlpha = 64;

    ScorePopup(OrvanConfigFile* config, Cast* cast, const std::string& text, Font* font, Color color, int x, int y);

    int GetClassMemberType() override;
    void MoveEnded() override;
    void DoState(int state) override;
    void RemovedFromCast() override;

private:
    void RiseHalfway();

    int _time = 0;
    int _distance = 0;
};
