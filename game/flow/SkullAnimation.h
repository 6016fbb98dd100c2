#pragma once

#include <string>

class CastMemberDialog;
class DialogItem;
class OrvanConfigFile;

// The skull of the game's dialogs. From a second after its dialog joined the cast it plays
// "replay" skullloops loops of its strip, one frame every skullspeed ms, with skullsound on every
// entry into frame 1, and stops on frame 0; a press outside the dialog starts another run.
// The item belongs to the dialog, the strip to the configuration.
class SkullAnimation {
public:
    // Reads the skull's keys and adds its picture to the dialog. The strip is cut into at least
    // one frame and never into more frames than it has pixels.
    void Add(CastMemberDialog* dialog, OrvanConfigFile* config);
    // One step when it is due; the dialog's own Animate runs first.
    void Animate(CastMemberDialog* dialog, unsigned int time);
    // Another run of the loops, from the dialog's game time now; the frame stays.
    void Restart(CastMemberDialog* dialog);

    DialogItem* GetItem() const { return _skullItem; }
    bool IsAnimating() const { return _skullAnimating; }
    int GetFrames() const { return _skullFrames; }
    int GetFrame() const { return _skullFrame; }

    // The time of the game clock the dialog's stage runs on; 0 without one.
    static unsigned int GameClockTime(CastMemberDialog* dialog);
    // The dialog's own script has entered its waiting state or a later one.
    static bool IsWaiting(CastMemberDialog* dialog);

private:
    DialogItem* _skullItem = nullptr;
    bool _skullAnimating = true;
    int _skullLoops = 0;
    int _skullLoop = 0;
    int _skullFrames = 0;
    int _skullFrame = 0;
    int _skullSpeed = 0;
    std::string _skullSound;
    unsigned int _skullTime = 0;
};
