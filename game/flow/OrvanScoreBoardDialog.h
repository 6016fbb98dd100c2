#pragma once

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/geometry/Color.h"
#include "framework/geometry/Point.h"
#include "framework/shell/ScoreBoardChooser.h"
#include "game/board/OrvanConfigFile.h"
#include "game/flow/SkullAnimation.h"

class DialogAttributes;
class DialogItem;
class Font;
class Framework;
class HighScores;
class OrvanConfigFile;

// What the game's high-score and replay dialogs share: the engine's board chooser on an image
// dialog laid out by the game configuration, with the skull of the end-of-round dialog, its drop
// shadow, fades and dragging. Every picture, font and text stays the configuration's; the look is
// the caller's.
class OrvanScoreBoardDialog : public ScoreBoardChooser<CastMemberDialogImage, OrvanConfigFile> {
public:
    ~OrvanScoreBoardDialog() override;

    void Animate(unsigned int time) override;
    void MouseDownOutsideOfDialog() override;

    const SkullAnimation& GetSkull() const { return _skull; }

protected:
    OrvanScoreBoardDialog(int maxLevel, int maxRound, int maxCycle, int savedLevel, int savedRound, int savedCycle,
                          int level, int round, int cycle, const std::string& playerName, OrvanConfigFile* config,
                          HighScores* highScores, Cast* cast, int dialogId, DialogAttributes* attributes,
                          DialogListener* listener);

    // The fonts of the look, read from the configuration's "replay" section: second, then first.
    static DialogAttributes* NewAttributes(OrvanConfigFile* config, Framework* framework);

    // The last steps of construction: the skull, the drop shadow, the fades and dragging.
    void FinishLook();

    SkullAnimation _skull;
};
