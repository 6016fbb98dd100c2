#pragma once

#include <vector>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/stage/AnimationManager.h"

// Reaching a dialog's items by id, for the tests and the game driver alike. Header only: the
// driver links neither GoogleTest nor the test support library.
namespace testing_support {

namespace detail {

inline DialogItem* WithId(const std::vector<DialogItem*>& items, int id)
{
    for (DialogItem* item : items) {
        if (item->GetID() == id) {
            return item;
        }
    }
    return nullptr;
}

} // namespace detail

// The first item, or the first button, with this id; nullptr without a dialog or such an item.
inline DialogItem* FindItem(CastMemberDialog* dialog, int id)
{
    return dialog ? detail::WithId(dialog->GetItems(), id) : nullptr;
}

inline DialogItem* FindButton(CastMemberDialog* dialog, int id)
{
    return dialog ? detail::WithId(dialog->GetButtons(), id) : nullptr;
}

// A press and release of the first mouse button at dx, dy into the item, in screen coordinates.
inline void PressAndRelease(AnimationManager& stage, CastMemberDialog* dialog, DialogItem* item, int dx, int dy)
{
    const int x = dialog->GetX() + item->GetX() + dx;
    const int y = dialog->GetY() + item->GetY() + dy;
    stage.MouseDown(x, y, 1);
    stage.MouseUp(x, y, 1);
}

} // namespace testing_support
