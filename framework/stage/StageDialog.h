#pragma once

#include "framework/Export.h"
#include "framework/stage/CastMember.h"

// What the cast needs of a dialog to keep it in its dialog slots. The dialog toolkit's dialogs
// derive from it; the stage knows dialogs only through this.
class FRAMEWORK_API StageDialog : public CastMember {
public:
    StageDialog();
    StageDialog(Cast* cast, int x, int y, int priority);
    ~StageDialog() override;

    bool IsADialog() override;
    // A modeless main dialog does not hold the mouse and may be replaced by the next one.
    virtual bool IsModeless() = 0;
    // The final detach, called by the cast: the dialog leaves the cast and reports it. Never fails.
    virtual void Detach() = 0;
    // Marks the dialog's buttons for repainting; called when a pop-up attaches over it.
    virtual void SetMembersDirty() = 0;
    // A press outside the dialog while it holds the mouse.
    virtual void MouseDownOutsideOfDialog() = 0;
    // The hit test of the dialog's background pixels.
    virtual bool OnPixel(int x, int y) = 0;
};
