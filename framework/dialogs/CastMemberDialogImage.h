#pragma once

#include <vector>

#include "framework/Export.h"
#include "framework/dialogs/CastMemberDialog.h"

// A dialog whose size and look come from one background image, drawn once at its full size
// (the dialog shows at most 800 x 600 of it). Its buttons come from the queued InitButton calls;
// a button closes the dialog or not by its exit code.
class FRAMEWORK_API CastMemberDialogImage : public CastMemberDialog {
public:
    CastMemberDialogImage(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);
    ~CastMemberDialogImage() override;

    int GetClassMemberType() override;

    using CastMemberDialog::Show;
    // The first and last numbers carry no meaning; x = y = -1 centres the dialog.
    virtual void Show(int ignored, int timeoutMs, int x, int y, bool popup, int ignored2);

    bool ProcessDialogClosing(DialogItem* item, int button) override;
    bool MouseUp(int x, int y, int button) override;
    void InitCanvas() override;
    void UpdateBackground() override;
    void Clear() override;
    void RemoveElementFromItems(DialogItem* item) override;

    // True while the dialog stands on the plain look because its background image gave nothing.
    bool ShowsPlainBackground() const { return _plainBackground; }

    static constexpr int MaxWidth = 800;
    static constexpr int MaxHeight = 600;
    // The smallest plain dialog, and its margin around the items.
    static constexpr int PlainMinWidth = 200;
    static constexpr int PlainMinHeight = 100;
    static constexpr int PlainMargin = 10;

private:
    void AddQueuedButtons();
    Dimension PlainSize();

    // The items made from _queuedButtons, in queue order; a queued button becomes an item once.
    std::vector<DialogItem*> _queuedItems;
    size_t _queuedTaken = 0;
    bool _plainBackground = false;
};
