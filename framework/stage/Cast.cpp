/*
 * Runs one scene of members. The list is kept in rising priority; animation and painting walk it
 * from the back, so low priorities end up on top, and presses are offered from the front, so the
 * topmost member gets them first. Handlers may remove or delete members meanwhile, so the loops
 * that deliver frames and input run over a Walk, a registered copy in which Forget nulls whatever
 * goes. A removed member waits in _removedMembers until EndAnimationCycle tells it. Changed areas
 * collect as heap rectangles that AddDirtyRect owns only when it returns true. Up to two dialogs
 * and a screen fade change who receives input and how a frame is painted.
 */
#include "framework/stage/Cast.h"

#include <algorithm>
#include <cstdio>

#include <SDL_rotozoom.h>

#include "framework/runtime/GameTime.h"
#include "framework/runtime/Ticks.h"
#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/CastMember.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Image.h"
#include "framework/media/PixelAccess.h"
#include "framework/stage/StageDialog.h"
#include "framework/stage/StageHost.h"
#include "framework/stage/StageListeners.h"

namespace {

// A press this close to a cancelled release lies off every screen.
constexpr int CancelledPosition = 10000;

} // namespace

// Registers the copied list with the cast, so Forget can null an entry while the loop over it is
// still running. Loops must test each entry for null, and a member added during the walk is not
// visited.
Cast::Walk::Walk(Cast& cast, std::vector<CastMember*> list) : members(std::move(list)), _cast(cast)
{
    _cast._walks.push_back(this);
}

Cast::Walk::~Walk()
{
    // Walks nest when a handler triggers another one, so each takes out its own entry, wherever it
    // stands in the list.
    auto it = std::find(_cast._walks.begin(), _cast._walks.end(), this);
    if (it != _cast._walks.end()) {
        _cast._walks.erase(it);
    }
}

Cast::Cast(AnimationManager* manager)
    : Debug("Cast"), _animationManager(manager)
{
    // A cast made while the screen is already dimmed starts from that level; without a manager it
    // starts at full brightness, 255.
    _screenAlpha = manager ? manager->GetMasterAlpha() : 255;
}

Cast::~Cast()
{
    // Members still waiting for their removal callback get it first, while the rest of the cast is
    // intact. The member list is emptied only after that.
    EndAnimationCycle();
    LetGoOfFadeCanvas();
    DestroyCastMembers();
    // The cursor is not deleted with the cast; it only loses its link, so it does not keep a
    // pointer to a cast that is gone.
    if (_cursor && _cursor->_cast == this) {
        _cursor->_cast = nullptr;
    }
    _cursor = nullptr;
    if (_zoomedBackground) {
        SDL_FreeSurface(_zoomedBackground);
        _zoomedBackground = nullptr;
    }
}

void Cast::DestroyCastMembers()
{
    _receivers.clear();
    _restricted.clear();
    _dragObj = nullptr;
    _trackObj = nullptr;
    _mouseOverObj = nullptr;
    _hoverObj = nullptr;
    // The cast owns its listed members and deletes them. Each leaves the list before its delete,
    // so a lookup made during its destruction no longer finds it, and reading the front anew on
    // each pass copes with a destructor that takes other members along.
    while (!_members.empty()) {
        CastMember* member = _members.front();
        _members.erase(_members.begin());
        delete member;
    }
    // Comes after the deletions because a member that goes can still queue dirty rectangles; all
    // of them are freed here whatever life they have left.
    ClearDirtyRects(true);
    _mainDialog = nullptr;
    _popupDialog = nullptr;
    _mouseDownDialog = nullptr;
    _fpsText = nullptr;
}

bool Cast::Contains(const CastMember* member) const
{
    // Compares pointers and never dereferences the member, so it can be asked about one that may
    // have been deleted by a handler.
    return member && std::find(_members.begin(), _members.end(), member) != _members.end();
}

bool Cast::IsMoving()
{
    for (CastMember* member : _members) {
        if (member->IsMoving()) {
            return true;
        }
    }
    return false;
}

void Cast::SetCursor(CastMember* cursor)
{
    if (!cursor) {
        _cursor = nullptr;
        return;
    }
    // The member must know this cast, so that it leaves the slot when it goes.
    Cast* old = cursor->_cast;
    if (old && old != this) {
        // With resort true a listed member leaves the old cast without a removal callback or a
        // dirty area. That path skips Forget, so it is called separately to clear the old cast's
        // pointers and running walks.
        old->Remove(cursor, true);
        old->Forget(cursor);
    }
    // An ordinary member that becomes the cursor must leave the list, or it would be animated and
    // painted twice.
    if (Contains(cursor)) {
        Remove(cursor, true);
    }
    if (_cursor && _cursor != cursor && _cursor->_cast == this) {
        // The cursor it replaces no longer belongs here.
        _cursor->_cast = nullptr;
    }
    cursor->_cast = this;
    cursor->_animationManager = _animationManager;
    _cursor = cursor;
}

void Cast::Start()
{
    // Takes back the canvas that Stop gave up if the cast was left faded, so the fade shows again
    // at its old level.
    if (_fadeActive && !_fadeCanvas && _animationManager) {
        _fadeCanvas = _animationManager->AcquireFadeCanvas();
    }
    _mouseOverObj = nullptr;
    _showFps = false;
    _fpsStartTicks = 0;
    _fps = 0;
    _fpsFrames = 0;
}

void Cast::Stop()
{
    // A cast left faded keeps its fade, but not the canvas, while another cast is shown.
    LetGoOfFadeCanvas();
    // The slot is emptied before the callback, so a handler that comes back into the cast finds no
    // hover to end a second time.
    if (_hoverObj) {
        CastMember* hovered = _hoverObj;
        _hoverObj = nullptr;
        hovered->OnMouseHoverEnded();
    }
}

void Cast::Add(CastMember* member)
{
    if (!member || Contains(member)) {
        return;
    }
    // A cursor goes into its own slot, outside the priority list, and replaces the one there.
    // Nothing is queued for repainting on this path.
    if (member->GetClassMemberType() == MemberTypeCursor) {
        if (_cursor && _cursor != member && _cursor->_cast == this) {
            _cursor->_cast = nullptr;
        }
        _cursor = member;
        return;
    }
    int priority = member->GetPriority();
    // The new member goes before the first one of equal or higher priority. With 1, 3, 5 in the
    // list, another 3 lands in front of the old 3; as painting runs from the back, the newcomer is
    // drawn later and lies on top.
    auto at = std::find_if(_members.begin(), _members.end(),
                           [priority](CastMember* m) { return m->GetPriority() >= priority; });
    _members.insert(at, member);
    member->Repaint();
}

// Places a member by the same rule as Add but only sets its dirty flag instead of calling Repaint,
// and has no special case for a cursor. After Remove with resort true it puts a member back at a
// new priority without the member being told that it left.
void Cast::Insert(CastMember* member)
{
    if (!member || Contains(member)) {
        return;
    }
    int priority = member->_priority;
    auto at = std::find_if(_members.begin(), _members.end(),
                           [priority](CastMember* m) { return m->GetPriority() >= priority; });
    _members.insert(at, member);
    member->_dirty = true;
}

// With resort true a listed member is only taken out of the list: its area is not queued, pointers
// to it stay and no callback will follow. With resort false it leaves for good and is told at the
// end of the cycle. Null and unknown members are ignored.
void Cast::Remove(CastMember* member, bool resort)
{
    if (!member) {
        return;
    }
    if (member == _cursor) {
        // The cursor is no member; whatever takes it away, the cast lets it go.
        Rectangle* area = new Rectangle(member->GetScaledRect());
        if (!AddDirtyRect(area)) {
            delete area;
        }
        _cursor = nullptr;
        return;
    }
    auto it = std::find(_members.begin(), _members.end(), member);
    if (it == _members.end()) {
        return;
    }
    _members.erase(it);
    if (resort) {
        return;
    }
    // The place it leaves has to be repainted. A rectangle that AddDirtyRect refuses, being off
    // the screen, still belongs to the caller and is freed here.
    Rectangle* area = new Rectangle(member->GetTotalScreenRect());
    if (!AddDirtyRect(area)) {
        delete area;
    }
    // Pointers and walk entries are cleared at once, so no more input or frames reach the member,
    // while the object itself stays alive in the waiting list. This lets a member remove itself
    // from inside its own handler.
    Forget(member);
    _removedMembers.push_back(member);
    member->_removedFrom = this;
    if (member->_cast == this) {
        member->_cast = nullptr;
    }
}

void Cast::RemoveAll()
{
    // Remove edits _members, so the loop needs its own copy. The cursor is not in that list and
    // keeps its slot.
    std::vector<CastMember*> members = _members;
    for (CastMember* member : members) {
        Remove(member, false);
    }
    _members.clear();
    _hoverObj = nullptr;
    _fpsText = nullptr;
}

void Cast::SafeDelete(CastMember* member)
{
    if (!member) {
        return;
    }
    if (Contains(member)) {
        // The flag has to be set before the member leaves the cast, so that it is already in place
        // when the removal is reported.
        member->DeleteOnRemovedFromCast(true);
        member->SetCast(nullptr);
        return;
    }
    // It may be unwinding a callback of its own (a dialog reporting its close): the end of the
    // frame tells it, and it is deleted then.
    if (std::find(_removedMembers.begin(), _removedMembers.end(), member) != _removedMembers.end()) {
        member->DeleteOnRemovedFromCast(true);
        return;
    }
    delete member;
}

void Cast::EndAnimationCycle()
{
    if (_removedMembers.empty()) {
        return;
    }
    // The most recently removed member is told first. The waiting list is emptied before any
    // callback runs, so a member removed by one of them waits for the next cycle instead of
    // disturbing this loop.
    Walk walk(*this, std::vector<CastMember*>(_removedMembers.rbegin(), _removedMembers.rend()));
    _removedMembers.clear();
    for (CastMember*& entry : walk.members) {
        CastMember* member = entry;
        if (!member) {
            continue;
        }
        // The entry is nulled before the call because the member may delete itself in it. A null
        // met at the top of the loop is a member that an earlier callback destroyed.
        entry = nullptr;
        member->_removedFrom = nullptr;
        // An exception from one member is logged and swallowed, so the others still hear of their
        // removal.
        try {
            member->RemovedFromCast();
        } catch (...) {
            DebugVar(-1, "Should never Happen");
        }
    }
}

// Clears each slot of the cast that may point at the member, so none is left dangling once it is
// deleted. A new field that holds a member needs its own check here.
void Cast::Forget(CastMember* member)
{
    if (_dragObj == member) {
        _dragObj = nullptr;
    }
    if (_trackObj == member) {
        _trackObj = nullptr;
    }
    if (_mouseOverObj == member) {
        _mouseOverObj = nullptr;
    }
    if (_hoverObj == member) {
        _hoverObj = nullptr;
    }
    if (_mainDialog == member) {
        _mainDialog = nullptr;
    }
    if (_popupDialog == member) {
        _popupDialog = nullptr;
    }
    if (_mouseDownDialog == member) {
        _mouseDownDialog = nullptr;
    }
    if (_cursor == member) {
        _cursor = nullptr;
    }
    if (_fpsText == member) {
        _fpsText = nullptr;
    }
    // Entries are nulled rather than erased, which keeps the iterators and references of the
    // running loops valid.
    for (Walk* walk : _walks) {
        std::replace(walk->members.begin(), walk->members.end(), member, static_cast<CastMember*>(nullptr));
    }
}

// Handles a member that is destroyed without having been removed first. One already waiting in
// _removedMembers queues no area, since Remove did that, but it must leave the waiting list or
// EndAnimationCycle would call a deleted object.
void Cast::MemberDestroyed(CastMember* member)
{
    auto it = std::find(_members.begin(), _members.end(), member);
    if (it != _members.end() || member == _cursor) {
        if (it != _members.end()) {
            _members.erase(it);
        }
        // The member may have moved since it was last painted, so both its present place and the
        // area it was last drawn in are queued; with only the present one, its old picture could
        // stay on the screen.
        for (const Rectangle& place : {member->GetTotalScreenRect(), member->_paintedArea}) {
            Rectangle* area = new Rectangle(place);
            if (area->IsEmpty() || !AddDirtyRect(area)) {
                delete area;
            }
        }
    }
    _removedMembers.erase(std::remove(_removedMembers.begin(), _removedMembers.end(), member), _removedMembers.end());
    Forget(member);
}

// Attaches a dialog or, when dialog is null, takes away the front one: the pop-up if there is one,
// else the main dialog. The result does not simply mean success, because taking away the last
// dialog also returns false.
bool Cast::AttachDialog(StageDialog* dialog, bool modeless, bool popup)
{
    // Reset before the checks, so even a refused call lifts the short hold that MouseDown keeps
    // after an attach.
    _dialogAttachTicks = 0;
    if (!dialog && !popup) {
        if (!_mainDialog && !_popupDialog) {
            return false;
        }
    } else if (dialog) {
        // Nothing can be attached over a pop-up, a pop-up needs a main dialog beneath it, and a
        // main dialog can be replaced only while it is modeless.
        if (_popupDialog) {
            return false;
        }
        if (popup && !_mainDialog) {
            return false;
        }
        if (!popup && _mainDialog && !_mainDialog->IsModeless()) {
            return false;
        }
    } else {
        // A pop-up detach is never asked for; there is nothing to do.
        return false;
    }
    if (popup) {
        modeless = false;
    }

    if (!dialog) {
        bool wasPopup = _popupDialog != nullptr;
        StageDialog* leaving = wasPopup ? _popupDialog : _mainDialog;
        // The slot is emptied before Detach runs, so code called from there already sees the
        // dialog as gone. The ID is read beforehand because it is passed to the listener after the
        // detach.
        if (wasPopup) {
            _popupDialog = nullptr;
        } else {
            _mainDialog = nullptr;
        }
        int id = leaving->GetID();
        leaving->Detach();
        if (_dialogAttachListener) {
            _dialogAttachListener->DialogDetached(leaving, id, wasPopup);
        }
        // When a pop-up leaves, the main dialog comes to the front again: it is announced as
        // attached anew and goes through the modal steps below, even if it is modeless.
        if (!wasPopup || !_mainDialog) {
            return false;
        }
        if (_dialogAttachListener) {
            _dialogAttachListener->DialogAttached(_mainDialog, _mainDialog->GetID(), false);
        }
        modeless = false;
    } else if (popup) {
        _popupDialog = dialog;
        if (_dialogAttachListener) {
            _dialogAttachListener->DialogAttached(dialog, dialog->GetID(), true);
        }
        if (_mainDialog) {
            _mainDialog->SetMembersDirty();
        }
    } else {
        _mainDialog = dialog;
        if (_dialogAttachListener) {
            _dialogAttachListener->DialogAttached(dialog, dialog->GetID(), false);
        }
    }

    // A modal dialog cuts off whatever the pointer was doing. A pressed member gets a release at
    // 10000, 10000, which counts as let go far outside it, and the member under the pointer is
    // told that the pointer left.
    if (!modeless) {
        if (CastMember* pressed = _dragObj ? _dragObj : _trackObj) {
            pressed->MouseUp(CancelledPosition, CancelledPosition, 1);
        }
        if (_mouseOverObj && Contains(_mouseOverObj)) {
            _mouseOverObj->MouseMove(CancelledPosition, CancelledPosition, false);
        }
        _mouseOverObj = nullptr;
    }
    // Starts the 350 ms in which MouseDown ignores presses, so a click meant for what was there
    // before does not hit the new dialog.
    _dialogAttachTicks = Ticks::Now();
    return true;
}

bool Cast::DetachDialog(StageDialog* dialog)
{
    if (!dialog) {
        return false;
    }
    // The result of AttachDialog is dropped on purpose, because it is false after a normal detach
    // of the only dialog.
    if (dialog == GetDialog()) {
        AttachDialog(nullptr, false, false);
        return true;
    }
    if (dialog != _mainDialog) {
        return false;
    }
    // The main dialog under a pop-up: the pop-up stays where it is.
    _mainDialog = nullptr;
    int id = dialog->GetID();
    dialog->Detach();
    if (_dialogAttachListener) {
        _dialogAttachListener->DialogDetached(dialog, id, false);
    }
    return true;
}

bool Cast::ForceDialogsDispose()
{
    bool found = false;
    // Detach may take members out of the cast, so this runs over a walk. The slots are cleared
    // afterwards, and the attach listener is not called from here.
    Walk walk(*this, _members);
    for (CastMember* member : walk.members) {
        if (!member || !member->IsADialog()) {
            continue;
        }
        if (StageDialog* dialog = dynamic_cast<StageDialog*>(member)) {
            found = true;
            dialog->Detach();
        }
    }
    _mainDialog = nullptr;
    _popupDialog = nullptr;
    return found;
}

StageDialog* Cast::GetDialog()
{
    return _popupDialog ? _popupDialog : _mainDialog;
}

bool Cast::ModalDialogUp()
{
    return _popupDialog || (_mainDialog && !_mainDialog->IsModeless());
}

// On true the cast owns the rectangle and frees it in ClearDirtyRects; on false the caller still
// owns it and must delete it.
bool Cast::AddDirtyRect(Rectangle* r)
{
    if (!r || !r->OnScreen()) {
        return false;
    }
    r->DirtyRectLife = Rectangle::DefaultDirtyRectLife;
    _dirtyRects.push_back(r);
    return true;
}

void Cast::ClearDirtyRects(bool all)
{
    for (Rectangle* r : _dirtyRects) {
        // Rectangles age by one per call and stay while at least 1 is left. One with a life of 2
        // survives a call (2 to 1) and is freed by the next (1 to 0). With all set, every life
        // drops to 0 and nothing is kept.
        r->DirtyRectLife = all ? 0 : static_cast<Sint16>(r->DirtyRectLife - 1);
        if (r->DirtyRectLife >= 1) {
            _keptRects.push_back(r);
        } else {
            delete r;
        }
    }
    _dirtyRects.clear();
    if (!all) {
        _dirtyRects.swap(_keptRects);
    }
    _keptRects.clear();
}

// Members move by the game clock, while the frame rate is measured on Ticks. Returns the new rate
// in the frame that closes a measuring window and 0 in the others.
int Cast::Animate(int averageFps)
{
    unsigned int now = 0;
    if (_animationManager && _animationManager->GetGameTime()) {
        now = static_cast<unsigned int>(_animationManager->GetGameTime()->Time());
    }
    {
        Walk walk(*this, std::vector<CastMember*>(_members.rbegin(), _members.rend()));
        for (CastMember* member : walk.members) {
            if (member) {
                member->Animate(now);
            }
        }
    }

    unsigned int ticks = Ticks::Now();
    if (_fpsStartTicks == 0) {
        _fpsStartTicks = ticks;
    }
    int result = 0;
    ++_fpsFrames;
    if (ticks - _fpsStartTicks > 500) {
        _fpsStartTicks = ticks;
        // The window is just over half a second, so doubling its frames gives the rate per second:
        // 31 frames read as 62.
        _fps = _fpsFrames * 2;
        _fpsFrames = 0;
        result = _fps;
    }
    if (_showFps && result > 0 && _fpsText && _fpsText->IsVisible()) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %d, Ave: %d", _fps, averageFps);
        SetFPSText(text);
    }
    // The cursor is outside the member list, so it is animated separately, and it is marked dirty
    // in each frame.
    if (_cursor) {
        _cursor->_dirty = true;
        _cursor->Animate(now);
    }
    return result;
}

void Cast::SetBackground(Image* image)
{
    if (_background && _animationManager) {
        _animationManager->RepaintAll(false);
    }
    _background = image;
    if (image && _animationManager) {
        _animationManager->RepaintAll(false);
    }
}

void Cast::SetBackgroundOffset(int y, Color& color)
{
    _backgroundOffsetY = y;
    _backgroundFillColor = color;
}

void Cast::ZoomBackground(float factor, int x, int y)
{
    if (factor == 1.0f) {
        if (_zoomedBackground) {
            SDL_FreeSurface(_zoomedBackground);
            _zoomedBackground = nullptr;
        }
        _zoomX = 0;
        _zoomY = 0;
    } else if (_background && _background->GetCanvas() && _background->GetCanvas()->GetSurface()) {
        // Scales from the original background and not from the last zoomed copy, so repeated zooms
        // do not add up or blur further. If scaling fails the result is null, and painting falls
        // back to the plain background.
        SDL_Surface* zoomed = rotozoomSurface(_background->GetCanvas()->GetSurface(), 0.0, factor, SMOOTHING_ON);
        if (zoomed) {
            // The zoom leaves a clip taller than its pixels, which a blit would write past.
            pixels::ClipToOwnPixels(zoomed);
        }
        if (_zoomedBackground) {
            SDL_FreeSurface(_zoomedBackground);
        }
        _zoomedBackground = zoomed;
        _zoomX = x;
        _zoomY = y;
    } else {
        DebugVar(-1, "WARNING: a background must be set before it is zoomed");
    }
    if (_animationManager) {
        _animationManager->RepaintAll(false);
    }
}

void Cast::PaintBackground(Canvas* canvas, Rectangle* r)
{
    if (!canvas || !r) {
        return;
    }
    // The zoomed copy takes precedence over the plain background. Its point _zoomX, _zoomY lands
    // in the canvas's top left corner; the source size given may reach past the copy, and SDL
    // trims it.
    if (_zoomedBackground) {
        Rectangle saved = canvas->GetClipRect();
        canvas->SetClipRect(*r);
        SDL_Rect from{static_cast<Sint16>(_zoomX), static_cast<Sint16>(_zoomY),
                      static_cast<Uint16>(_zoomedBackground->w), static_cast<Uint16>(_zoomedBackground->h)};
        SDL_Rect to{0, 0, static_cast<Uint16>(canvas->GetW()), static_cast<Uint16>(canvas->GetH())};
        SDL_UpperBlit(_zoomedBackground, &from, canvas->GetSurface(), &to);
        canvas->SetClipRect(saved);
    } else if (_background) {
        Rectangle saved = canvas->GetClipRect();
        canvas->SetClipRect(*r);
        // A background moved down leaves a strip above it with no image. With an offset of 40,
        // rows 0 to 39 would keep old pixels, so the rectangle is filled first.
        if (_backgroundOffsetY > 0) {
            canvas->FillRect(*r, _backgroundFillColor);
        }
        _background->Blit(canvas, 0, _backgroundOffsetY);
        canvas->SetClipRect(saved);
    }
}

int Cast::MarkMoreDirty(Rectangle* r)
{
    if (!r) {
        return 0;
    }
    int count = 0;
    // Paint skips clean members, so each visible one that meets a dirty rectangle has to be
    // marked, or it would be missing where the area is drawn again. The count covers only members
    // newly marked by this call.
    for (CastMember* member : _members) {
        if (member->IsVisible() && !member->IsDirty() && Rectangle::Intersects(member->GetTotalScreenRect(), *r)) {
            member->_dirty = true;
            ++count;
        }
    }
    return count;
}

int Cast::MarkMoreDirty(const std::vector<Rectangle*>& list)
{
    if (list.empty()) {
        return 0;
    }
    _dirtyGrid.Build(list);
    int count = 0;
    for (CastMember* member : _members) {
        if (!member->IsVisible() || member->IsDirty()) {
            continue;
        }
        const Rectangle& total = member->GetTotalScreenRect();
        // The grid only narrows the choice, so the exact test is still needed. The loop stops at
        // the first hit, which counts a member once however many rectangles it meets.
        for (int i : _dirtyGrid.Near(total)) {
            if (Rectangle::Intersects(total, *list[static_cast<size_t>(i)])) {
                member->_dirty = true;
                ++count;
                break;
            }
        }
    }
    return count;
}

// Needs a fade canvas, which the caller checks. Blitting per rectangle keeps the fade to the areas
// being redrawn, so pixels already dimmed elsewhere are not dimmed again.
void Cast::PaintOverlay(Canvas* canvas, const std::vector<Rectangle*>& list)
{
    Rectangle saved = canvas->GetClipRect();
    for (Rectangle* r : list) {
        canvas->SetClipRect(*r);
        canvas->Blit(*r, *_fadeCanvas, *r);
    }
    canvas->SetClipRect(saved);
}

void Cast::Paint(Canvas* canvas, bool all)
{
    // When FadeSpecial has drawn the frame as blocks, no member is painted.
    if (!canvas || FadeSpecial(canvas)) {
        return;
    }
    const std::vector<Rectangle*>& list = canvas->GetDirtyRects();
    if (list.empty()) {
        return;
    }
    bool overlay = _fadeActive && _fadeCanvas;
    bool overlayDone = false;
    Rectangle saved = canvas->GetClipRect();
    if (!all) {
        _dirtyGrid.Build(list);
    }
    std::vector<int> near;
    Walk walk(*this, std::vector<CastMember*>(_members.rbegin(), _members.rend()));
    // The entry is held by reference because a handler may destroy the member in the middle of
    // painting; Forget then nulls it, which is why it is tested again after each call that could
    // do so.
    for (CastMember*& entry : walk.members) {
        if (!entry) {
            continue;
        }
        // The fade is laid between priorities. With a fade priority of 5, members at 9 and 5 are
        // drawn first and dimmed, then those at 4 and 1 are drawn over the fade at full strength.
        if (overlay && !overlayDone && _fadePriority > entry->GetPriority()) {
            overlayDone = true;
            PaintOverlay(canvas, list);
        }
        if (!entry) {
            continue;
        }
        CastMember* member = entry;
        if (all) {
            if (member->IsVisible()) {
                member->_paintedArea = member->GetTotalScreenRect();
            }
            for (Rectangle* r : list) {
                canvas->SetClipRect(*r);
                member->Update(canvas);
                canvas->SetClipRect(saved);
                if (!entry) {
                    break;
                }
            }
            continue;
        }
        if (!member->IsDirty()) {
            continue;
        }
        // A dirty member is painted into every dirty rectangle it meets, clipped to their
        // overlap, so nothing outside what is sent changes and nothing inside stays stale.
        bool painted = false;
        const Rectangle total = member->GetTotalScreenRect();
        if (member->IsVisible()) {
            member->_paintedArea = total;
        }
        // Taken before painting: a member's paint may reach the grid again through the cast.
        near = _dirtyGrid.Near(total);
        for (int i : near) {
            // The list is the canvas's own and may shrink while a member paints, which would leave
            // the indices taken earlier past its end.
            if (static_cast<size_t>(i) >= list.size()) {
                break;
            }
            const Rectangle& r = *list[static_cast<size_t>(i)];
            if (!Rectangle::Intersects(total, r)) {
                continue;
            }
            canvas->SetClipRect(total - r);
            member->Update(canvas);
            canvas->SetClipRect(saved);
            painted = true;
            if (!entry) {
                break;
            }
        }
        // A dirty member off the screen meets no rectangle and so is never updated; its flag is
        // cleared here, or it would stay dirty.
        if (entry && !painted && !member->GetRect().OnScreen()) {
            member->ResetDirty();
        }
    }
    // Reached when no member has a priority below the fade's, or there are no members: the fade
    // then lies over everything.
    if (overlay && !overlayDone) {
        PaintOverlay(canvas, list);
    }
}

void Cast::AddCursorDirty()
{
    if (!_cursor || !_cursor->IsVisible()) {
        return;
    }
    Rectangle* r = new Rectangle(_cursor->GetScaledRect());
    if (!AddDirtyRect(r)) {
        delete r;
    }
}

void Cast::PaintCursor(Canvas* canvas, bool)
{
    if (!canvas || !_cursor || !_cursor->IsVisible()) {
        return;
    }
    Rectangle saved = canvas->GetClipRect();
    // The clip is lifted so that the whole cursor is drawn, even beyond the area last painted. Its
    // place is then queued in the cast's own list, so that what it covers can be redrawn.
    canvas->SetClipRect(nullptr);
    _cursor->Paint(canvas);
    Rectangle* r = new Rectangle(_cursor->GetScaledRect());
    if (!AddDirtyRect(r)) {
        delete r;
    }
    canvas->SetClipRect(saved);
}

// Draws a full fade as growing, darkening blocks instead of a blended overlay, when the host asks
// for low detail. It covers the whole canvas, not just the dirty rectangles, and true tells Paint
// that nothing more is to be drawn.
bool Cast::FadeSpecial(Canvas* canvas)
{
    if (!_animationManager || !_fadeActive || !_fadeCanvas) {
        return false;
    }
    StageHost* host = _animationManager->GetHost();
    if ((host && host->GetHighDetail()) || (!host) || !_animationManager->FullFadeRunning()) {
        return false;
    }
    // Block size follows the darkness: a level of 255 gives 1, raised to 10; 156 gives 100; 50
    // gives 206, cut to 200.
    int side = std::clamp(256 - _screenAlpha, 10, 200);
    int width = _fadeCanvas->GetW();
    int height = _fadeCanvas->GetH();
    Rectangle saved = canvas->GetClipRect();
    for (int x = 0; x < width; x += side) {
        for (int y = 0; y < height; y += side) {
            // Corners are held inside the canvas at its right and bottom edges. Elsewhere the far
            // corners belong to blocks not yet filled, so they still show the original picture.
            int x2 = std::min(x + side, width - 1);
            int y2 = std::min(y + side, height - 1);
            SDL_Surface* s = canvas->GetSurface();
            Color c[4] = {canvas->GetPixel(s, x, y), canvas->GetPixel(s, x2, y), canvas->GetPixel(s, x, y2),
                          canvas->GetPixel(s, x2, y2)};
            auto mean = [&](Uint8 Color::*channel) {
                int sum = (c[0].*channel) + (c[1].*channel) + (c[2].*channel) + (c[3].*channel);
                // Averages the four corners and darkens by block size. With side 100 and a channel
                // sum of 400, that is 100 * 100 / 200 = 50; at side 200 the result is 0, so the
                // fade ends in black.
                return static_cast<Uint8>(sum / 4 * (200 - side) / 200);
            };
            Color block(mean(&Color::r), mean(&Color::g), mean(&Color::b), mean(&Color::a));
            Rectangle area(x, y, side, side);
            canvas->SetClipRect(area);
            canvas->FillRect(area, block);
            canvas->SetClipRect(saved);
        }
    }
    return true;
}

// Sets the brightness of the screen: 255 ends the fade and gives the canvas back, anything lower
// starts or continues it. The level is stored even without a manager or a canvas.
void Cast::AdjustAlpha(int alpha)
{
    alpha = std::min(alpha, 255);
    _screenAlpha = alpha;
    if (!_animationManager) {
        return;
    }
    if (alpha == 255) {
        if (_fadeActive) {
            _fadeActive = false;
            LetGoOfFadeCanvas();
            _animationManager->RepaintAll(false);
        }
        return;
    }
    if (!_fadeCanvas) {
        _fadeCanvas = _animationManager->AcquireFadeCanvas();
        if (!_fadeCanvas) {
            return;
        }
    }
    StageHost* host = _animationManager->GetHost();
    bool highDetail = !host || host->GetHighDetail();
    if (highDetail) {
        // The canvas's strength is the reverse of the brightness: level 155 gives 100, and a
        // negative level counts as 0 and gives 255. In low detail it is left alone, since
        // FadeSpecial works from _screenAlpha.
        _animationManager->SetFadeCanvasAlpha(static_cast<Uint8>(255 - std::max(alpha, 0)));
    }
    // Only the start of a fade queues a whole repaint here, as the overlay must then reach areas
    // that are not dirty; later steps just change the level.
    if (!_fadeActive) {
        _fadeActive = true;
        if (_animationManager) {
            _animationManager->RepaintAll(false);
        }
    }
}

void Cast::SetFadePriority(int priority)
{
    _fadePriority = priority;
    if (_fadeActive && _animationManager) {
        _animationManager->RepaintAll(false);
    }
}

void Cast::LetGoOfFadeCanvas()
{
    if (_fadeCanvas && _animationManager) {
        _animationManager->ReleaseFadeCanvas();
    }
    // The pointer doubles as this cast's claim on the shared canvas. Clearing it makes a second
    // call do nothing, so each acquire is matched by one release.
    _fadeCanvas = nullptr;
}

void Cast::SetFadeColor(Color color)
{
    // The colour is kept by the manager, so it applies to every cast that lays the shared fade
    // canvas over the screen.
    if (_animationManager) {
        _animationManager->SetFadeCanvasColor(color);
    }
    if (_fadeActive && _animationManager) {
        _animationManager->RepaintAll(false);
    }
}

void Cast::ShowFPS(bool show, Font* font)
{
    _showFps = show;
    if (!show) {
        if (_fpsText) {
            _fpsText->Hide();
        }
        return;
    }
    // The text is made on the first show and only hidden and shown after that, so a font passed
    // later has no effect while it exists.
    if (!_fpsText) {
        Color grey(192, 192, 192, 255);
        CastMemberText* text = new CastMemberText(this, "FPS: ", font, grey, grey, Color(0, 0, 0, 255), 250, 20, 10, 0);
        // The cast made it, so it goes with the cast: removed, it deletes itself.
        text->DeleteOnRemovedFromCast(true);
        _fpsText = text;
    }
    _fpsText->Show();
}

void Cast::SetFPSText(const std::string& text)
{
    if (_fpsText) {
        _fpsText->SetText(text);
    }
}

bool Cast::HasInputFocus()
{
    StageHost* host = _animationManager ? _animationManager->GetHost() : nullptr;
    // Without a manager or a host the cast counts as focused, so pointer input still works.
    return !host || host->HasInputFocus();
}

// Unlike GetDialog, this passes over a modeless main dialog: only a dialog returned here keeps
// input from the other members.
StageDialog* Cast::HoldingDialog()
{
    if (_popupDialog) {
        return _popupDialog;
    }
    if (_mainDialog && !_mainDialog->IsModeless()) {
        return _mainDialog;
    }
    return nullptr;
}

void Cast::MouseDown(int x, int y, int button)
{
    // While a member is being dragged or tracked, presses of further buttons are dropped, so the
    // first press keeps its target until the release.
    if (_dragObj || _trackObj) {
        return;
    }
    if (_dialogAttachTicks != 0 && Ticks::Now() - _dialogAttachTicks < 350) {
        return;
    }
    _mouseDownDialog = nullptr;
    // A holding dialog takes the press whether it hits or misses, and neither the members nor the
    // input catcher hear of it. The dialog is noted before its handler runs, so that MouseUp can
    // find it.
    if (StageDialog* dialog = HoldingDialog()) {
        if (dialog->Contains(x, y) && dialog->OnPixel(x, y)) {
            _mouseDownDialog = dialog;
            dialog->MouseDown(x, y, button);
        } else {
            dialog->MouseDownOutsideOfDialog();
        }
        return;
    }
    bool taken = false;
    Walk walk(*this, _members);
    // Members are asked from the top down and the first to return true ends the search; one that
    // returns false lets the press through to those below. The input catcher is told in either
    // case.
    for (CastMember* member : walk.members) {
        if (member && member->IsVisible() && member->AllowInput() && member->Contains(x, y) &&
            member->MouseDown(x, y, button)) {
            taken = true;
            break;
        }
    }
    if (_inputCatcher) {
        _inputCatcher->MouseDown(x, y, button, taken);
    }
}

void Cast::MouseUp(int x, int y, int button)
{
    CastMember* target = _dragObj;
    if (!target) {
        target = _trackObj;
    }
    // The release goes to the dialog that took the press only if it is still attached. The
    // pointers are compared, not followed, so a dialog that has left is not called.
    if (!target && _mouseDownDialog && (_mouseDownDialog == _popupDialog || _mouseDownDialog == _mainDialog)) {
        target = _mouseDownDialog;
    }
    if (target) {
        target->MouseUp(x, y, button);
    }
    if (_inputCatcher) {
        _inputCatcher->MouseUp(x, y, button, target != nullptr);
    }
    _dragObj = nullptr;
    _trackObj = nullptr;
    _mouseDownDialog = nullptr;
}

void Cast::MouseDrag(int x, int y)
{
    CastMember* target = _dragObj;
    if (!target) {
        target = _trackObj;
    }
    // Without a drag or tracking, the move goes to the front dialog, and here a modeless one
    // counts too.
    if (!target) {
        target = _popupDialog;
    }
    if (!target) {
        target = _mainDialog;
    }
    if (target) {
        target->MouseDrag(x, y);
    }
    if (_inputCatcher) {
        _inputCatcher->MouseDrag(x, y, target != nullptr);
    }
}

void Cast::MouseMove(int x, int y)
{
    if (!HasInputFocus()) {
        return;
    }
    if (StageDialog* dialog = HoldingDialog()) {
        dialog->MouseMove(x, y, dialog->Contains(x, y));
        if (_inputCatcher) {
            _inputCatcher->MouseMove(x, y, true);
        }
        _mouseOverObj = nullptr;
        return;
    }
    CastMember* found = nullptr;
    for (CastMember* member : _members) {
        if (member->GetClassMemberType() != MemberTypeCursor && member->Contains(x, y) && member->OnPixel(x, y)) {
            found = member;
            break;
        }
    }
    if (found) {
        if (found != _mouseOverObj) {
            CastMember* previous = _mouseOverObj;
            // The new member is told first and has to accept by returning true. If it refuses, the
            // previous one stays current and is not told that the pointer left.
            if (found->MouseMove(x, y, true)) {
                // The member under the pointer may have changed the cast while it was told.
                if (previous && previous == _mouseOverObj && Contains(previous)) {
                    previous->MouseMove(x, y, false);
                }
                if (Contains(found)) {
                    _mouseOverObj = found;
                }
            }
        }
        if (_inputCatcher) {
            _inputCatcher->MouseMove(x, y, true);
        }
        return;
    }
    CastMember* previous = _mouseOverObj;
    // Emptied before the previous member is told, so its handler already sees no member under the
    // pointer.
    _mouseOverObj = nullptr;
    if (previous && Contains(previous)) {
        previous->MouseMove(x, y, false);
    }
    if (_inputCatcher) {
        _inputCatcher->MouseMove(x, y, false);
    }
}

void Cast::MouseHover(int x, int y)
{
    if (!HasInputFocus()) {
        return;
    }
    if (_hoverObj) {
        CastMember* ended = _hoverObj;
        _hoverObj = nullptr;
        ended->OnMouseHoverEnded();
    }
    CastMember* found = nullptr;
    for (CastMember* member : _members) {
        if (member->IsVisible() && member->Contains(x, y)) {
            found = member;
            break;
        }
    }
    if (found) {
        // The slot is filled before the callback, so if the member is removed by its own handler,
        // Forget can clear it.
        _hoverObj = found;
        found->OnMouseHover(x, y);
    }
    if (_inputCatcher) {
        _inputCatcher->MouseHover(x, y, found != nullptr);
    }
}

// Returns true only when the pointer moved but is still over the hovered member, so the hover goes
// on. Otherwise the hover ends, and the input catcher learns whether the pointer went to another
// member (true) or not (false). No new hover is started here.
bool Cast::MouseHoverEnded(int x, int y, bool moving)
{
    if (_hoverObj && moving) {
        CastMember* found = nullptr;
        for (CastMember* member : _members) {
            if (member->Contains(x, y)) {
                found = member;
                break;
            }
        }
        if (found == _hoverObj) {
            return true;
        }
        if (found) {
            CastMember* ended = _hoverObj;
            _hoverObj = nullptr;
            ended->OnMouseHoverEnded();
            if (_inputCatcher) {
                _inputCatcher->MouseHoverEnded(x, y, true);
            }
            return false;
        }
    }
    if (_hoverObj) {
        CastMember* ended = _hoverObj;
        _hoverObj = nullptr;
        ended->OnMouseHoverEnded();
    }
    if (_inputCatcher) {
        _inputCatcher->MouseHoverEnded(x, y, false);
    }
    return false;
}

bool Cast::KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric)
{
    // A listener may hand out a key of its own meanwhile; this press is current again after it.
    const unsigned int outer = _keyEvent;
    // Each press gets its own number, and when the counter wraps it skips 0. If press 7 triggers
    // another from a handler, that one runs as 8, and 7 is current again when it returns.
    if (++_keyEvents == 0) {
        ++_keyEvents;
    }
    _keyEvent = _keyEvents;
    bool taken = false;
    Walk walk(*this, _members);
    for (CastMember* member : walk.members) {
        if (member && member->IsVisible() && member->AllowInput() && member->AllowKeystrokes()) {
            // Every member that accepts keys gets the press, not just the first to use it. The
            // call has to stand left of the ||, or it would be skipped once taken is true.
            taken = member->KeyDown(key, mod, ch, alphaNumeric) || taken;
        }
    }
    _keyEvent = outer;
    return taken;
}

bool Cast::KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric)
{
    bool taken = false;
    Walk walk(*this, _members);
    for (CastMember* member : walk.members) {
        if (member && member->IsVisible() && member->AllowInput() && member->AllowKeystrokes()) {
            taken = member->KeyUp(key, mod, ch, alphaNumeric) || taken;
        }
    }
    return taken;
}

void Cast::CancelDragging()
{
    if (_dragObj) {
        _dragObj->CancelDragging();
    }
}

void Cast::CancelTracking()
{
    if (_trackObj) {
        _trackObj->CancelTracking();
    }
}

void Cast::AddReceiver(Receiver* receiver)
{
    // Duplicates are not filtered and RemoveReceiver erases one entry, so a receiver added twice
    // must be removed twice. The order of adding also decides which receiver wins when several
    // match.
    _receivers.push_back(receiver);
}

void Cast::RemoveReceiver(Receiver* receiver)
{
    auto it = std::find(_receivers.begin(), _receivers.end(), receiver);
    if (it != _receivers.end()) {
        _receivers.erase(it);
    }
}

bool Cast::ReceiversContains(Receiver* receiver) const
{
    return receiver && std::find(_receivers.begin(), _receivers.end(), receiver) != _receivers.end();
}

void Cast::SetRestrictionOn(Receiver* receiver)
{
    // Restrictions add up the same way: two calls need two lifts before the receiver can be chosen
    // again.
    _restricted.push_back(receiver);
}

void Cast::LiftRestrictionOn(Receiver* receiver)
{
    auto it = std::find(_restricted.begin(), _restricted.end(), receiver);
    if (it != _restricted.end()) {
        _restricted.erase(it);
    }
}

bool Cast::RestrictedContains(Receiver* receiver) const
{
    return receiver && std::find(_restricted.begin(), _restricted.end(), receiver) != _restricted.end();
}

// Returns the first unrestricted receiver that contains the point and accepts the member. The flag
// passed to ReceiverAccepts is true for a drag and false for a click.
Receiver* Cast::ReceiverAt(CastMember* member, int x, int y)
{
    for (Receiver* receiver : _receivers) {
        if (!RestrictedContains(receiver) && receiver->ReceiverContains(x, y) &&
            receiver->ReceiverAccepts(member, true)) {
            return receiver;
        }
    }
    return nullptr;
}

Receiver* Cast::DetermineReceiverOnDrag(CastMember* member)
{
    if (!_dragObj || !member) {
        return nullptr;
    }
    int x = member->GetX();
    int y = member->GetY();
    int w = member->GetW();
    int h = member->GetH();
    // The centre of the dragged member decides first, so a receiver under it wins over an earlier
    // one that is only touched near a corner.
    if (Receiver* centre = ReceiverAt(member, x + w / 2, y + h / 2)) {
        return centre;
    }
    // Next come four points a quarter in from the edges, in whole pixels: with x 100 and w 50, w /
    // 4 is 12, which gives 112 and 136. One point inside is enough, and the first receiver in the
    // list wins, however many points another one holds.
    const int x1 = x + w / 4;
    const int x3 = x + 3 * (w / 4);
    const int y1 = y + h / 4;
    const int y3 = y + 3 * (h / 4);
    const int points[4][2] = {{x1, y1}, {x1, y3}, {x3, y1}, {x3, y3}};
    for (Receiver* receiver : _receivers) {
        if (RestrictedContains(receiver)) {
            continue;
        }
        bool contains = false;
        for (const auto& p : points) {
            if (receiver->ReceiverContains(p[0], p[1])) {
                contains = true;
                break;
            }
        }
        if (contains && receiver->ReceiverAccepts(member, true)) {
            return receiver;
        }
    }
    return nullptr;
}

Receiver* Cast::DetermineReceiverOnClick(CastMember* member)
{
    // A click carries no position to drop at, so the first unrestricted receiver that accepts the
    // member is taken, wherever it lies.
    for (Receiver* receiver : _receivers) {
        if (!RestrictedContains(receiver) && receiver->ReceiverAccepts(member, false)) {
            return receiver;
        }
    }
    return nullptr;
}
