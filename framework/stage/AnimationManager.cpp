/*
 * Runs the stage's frame loop on an SDL screen: DoIt swaps in a waiting cast, ticks timers and
 * script, steps the fade, delivers queued mouse events, animates the cast, then paints and
 * presents what is dirty and waits. Mouse input, a new cast and a screen mode change are only
 * recorded when they arrive and take effect inside DoIt, so nothing is replaced halfway through a
 * frame. Dirty rectangles go to the paint canvas, which is the screen itself or a back buffer. A
 * frame found quiet may skip the present and sleep until input or the next due event.
 */
#include "framework/stage/AnimationManager.h"

#include <algorithm>

#include "framework/runtime/ConfigFileGame.h"
#include "framework/runtime/Event.h"
#include "framework/runtime/GameTime.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMember.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/StageHost.h"
#include "framework/stage/StageListeners.h"
#include "framework/stage/StageScript.h"
#include "framework/runtime/Ticks.h"
#include "framework/platform/DisplayWait.h"

namespace {

// A copy of the pixels of the smallest area holding every rectangle of a list, to tell whether
// painting it again changed anything.
class AreaPixels {
public:
    AreaPixels() = default;

    // Takes the copy at once, clipped to the surface. It stays empty when there is no surface, no
    // rectangle, no area on the surface or no lock, and Empty then tells the caller that there is
    // nothing to compare with.
    AreaPixels(SDL_Surface* surface, const std::vector<Rectangle*>& list)
    {
        if (!surface || list.empty()) {
            return;
        }
        Rectangle bounds = *list.front();
        for (Rectangle* r : list) {
            bounds.Union(*r);
        }
        _x = std::max<int>(bounds.x, 0);
        _y = std::max<int>(bounds.y, 0);
        // The right edge is clipped before the already clipped left edge is taken off: x = -10
        // with w = 50 gives _x = 0 and _w = 40.
        _w = std::min<int>(bounds.x + bounds.w, surface->w) - _x;
        _h = std::min<int>(bounds.y + bounds.h, surface->h) - _y;
        if (_w <= 0 || _h <= 0) {
            return;
        }
        _pixels = Read(surface);
    }

    bool Empty() const { return _pixels.empty(); }

    bool SameAs(SDL_Surface* surface) const
    {
        // The size test keeps Read inside a surface that is smaller than the one copied. If the
        // lock fails, Read returns nothing, which differs from a filled copy and so counts as a
        // change.
        return surface && surface->w >= _x + _w && surface->h >= _y + _h && Read(surface) == _pixels;
    }

private:
    std::vector<Uint8> Read(SDL_Surface* surface) const
    {
        std::vector<Uint8> out;
        const bool lock = SDL_MUSTLOCK(surface);
        if (lock && SDL_LockSurface(surface) != 0) {
            return out;
        }
        const int bytes = surface->format->BytesPerPixel;
        const size_t row = static_cast<size_t>(_w) * bytes;
        out.resize(row * _h);
        // The pitch can be larger than the bytes of a row, so the copy goes row by row and leaves
        // the padding out of the comparison.
        const Uint8* from = static_cast<const Uint8*>(surface->pixels) + _y * surface->pitch + _x * bytes;
        for (int y = 0; y < _h; ++y) {
            std::copy(from, from + row, out.begin() + static_cast<std::ptrdiff_t>(row * y));
            from += surface->pitch;
        }
        if (lock) {
            SDL_UnlockSurface(surface);
        }
        return out;
    }

    int _x = 0;
    int _y = 0;
    int _w = 0;
    int _h = 0;
    std::vector<Uint8> _pixels;
};

} // namespace

AnimationManager::AnimationManager(StageHost* host, SDL_Surface* screen, bool fullScreen)
    : Canvas(screen), _fullScreen(fullScreen), _host(host)
{
    SetName("AnimationManager");
    ConfigFileGame* settings = host ? host->GetStageSettings() : nullptr;
    _gameTime = new GameTime(settings ? settings->_testSlow : 0);
    _forceSixteen = settings ? settings->_forceSixteen : 0;
    _dimension = new Dimension(screen ? screen->w : 0, screen ? screen->h : 0);
    // The overlay's opacity is the complement of the master alpha: a master alpha of 255 gives 0,
    // one of 0 gives 255.
    _fadeCanvasAlpha = static_cast<Uint8>(255 - std::clamp(_masterAlpha, 0, 255));
    _cast = new Cast(this);
    _cast->SetName("GameCast");
    RepaintAll(false);
    _gameTime->Start();
}

// Deletes the cast that is current now, including one handed over through SetCast, so the caller
// must not delete that one as well.
AnimationManager::~AnimationManager()
{
    DiscardEvents();
    delete _cast;
    _cast = nullptr;
    delete _dimension;
    delete _fadeCanvas;
    _fadeCanvas = nullptr;
    delete _backBuffer;
    _backBuffer = nullptr;
    delete _gameTime;
    _gameTime = nullptr;
}

// The swap waits for the start of the next DoIt, so a cast may be replaced from its own handlers.
// A second call before then overrides the first.
void AnimationManager::SetCast(Cast* cast)
{
    _pendingCast = cast;
}

// Makes the back buffer on first need and deletes it once the screen is no longer full screen and
// double buffered. The pointer is therefore good only until the next mode change; fetch it again
// rather than keep it.
Canvas* AnimationManager::GetPaintCanvas()
{
    if (_fullScreen && _doubleBuffer) {
        SDL_Surface* screen = GetSurface();
        if (!_backBuffer && screen) {
            const SDL_PixelFormat* f = screen->format;
            SDL_Surface* s = SDL_CreateRGBSurface(0, screen->w, screen->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                                  f->Bmask, f->Amask);
            if (!s) {
                // Without a back buffer the frame paints straight onto the screen.
                DebugVar(-1, "ERROR: cannot make the back buffer: %s", SDL_GetError());
                _doubleBuffer = false;
                return this;
            }
            _backBuffer = new Canvas(s);
        }
        if (_backBuffer) {
            return _backBuffer;
        }
    }
    if (_backBuffer) {
        delete _backBuffer;
        _backBuffer = nullptr;
    }
    return this;
}

// True means that the list has taken the rectangle; on false it still belongs to the caller, who
// must delete it. While a full repaint is queued each rectangle is refused, since the whole screen
// is listed already.
bool AnimationManager::AddDirtyRect(Rectangle* r)
{
    if (_repaintAllQueued) {
        return false;
    }
    Canvas* paint = GetPaintCanvas();
    // The base class is named because a plain AddDirtyRect would call this method again.
    return paint == this ? Canvas::AddDirtyRect(r) : paint->AddDirtyRect(r);
}

void AnimationManager::ClearDirtyRects()
{
    Canvas* paint = GetPaintCanvas();
    if (paint == this) {
        Canvas::ClearDirtyRects();
    } else {
        paint->ClearDirtyRects();
    }
}

void AnimationManager::RepaintAll(bool)
{
    // Both pages of a flip need the picture; a single page has it after one frame.
    if (_fullScreen && _doubleBuffer) {
        _repaintCountdown = 2;
    }
    if (_repaintAllQueued) {
        return;
    }
    // The smaller rectangles are dropped first because the one added next covers them. The queued
    // flag is set only after that, as AddDirtyRect refuses everything while it is set.
    ClearDirtyRects();
    int w = GetW();
    int h = GetH();
    bool known = w > 0 && h > 0;
    Rectangle* whole = known ? new Rectangle(0, 0, w, h) : new Rectangle(0, 0, 800, 600);
    if (!AddDirtyRect(whole)) {
        delete whole;
    }
    // With no known size the 800 by 600 rectangle is a stand-by and the flag stays false, so a
    // later call tries again with the real size.
    _repaintAllQueued = known;
}

// Paints and presents one frame. The paint canvas is fetched once at the top and used to the end,
// which holds because a mode change, the step that deletes the back buffer, is put off to the last
// lines.
void AnimationManager::DoIt()
{
    _frameStartTicks = Ticks::Now();
    Canvas* paint = GetPaintCanvas();
    bool backBuffer = paint != this;
    // A first guess, taken before timers, script and handlers run. It is narrowed twice below,
    // because any of these can start a fade or queue a repaint.
    bool quiet = !_repaintAllQueued && !_modeChangePending && !(_pendingCast && _pendingCast != _cast);

    if (_pendingCast && _pendingCast != _cast) {
        if (_cast) {
            // The outgoing cast is stopped but not deleted, and a hover begun on it does not carry
            // over to the new one.
            _cast->Stop();
            _hovering = false;
        }
        _cast = _pendingCast;
        _pendingCast = nullptr;
        _cast->Start();
        RepaintAll(false);
        // Dropped events were still the pointer at work: the rest before a hover starts anew.
        if (!_events.empty()) {
            _lastEventTicks = Ticks::Now();
        }
        // These events were aimed at the old cast's picture and must not reach the new one.
        DiscardEvents();
    }
    // Also drops a request for the cast that is already current.
    _pendingCast = nullptr;

    // Timers and script come before the fades and the painting, so a fade or move they start
    // already shows in this frame.
    TickTimers();
    if (_script) {
        _script->DoScript();
    }

    if (_cast) {
        DoFades();
        // The queue must be looked at before ProcessMouseEvents empties it, or a frame with input
        // would pass for a quiet one.
        quiet = quiet && _events.empty() && !_fadingIn && !_fadingOut;
        ProcessMouseEvents();

        bool showFps = _host && _host->ShowFPS();
        _cast->ShowFPS(showFps, _host ? _host->GetFPSFont() : nullptr);
        int fps = _cast->Animate(_host ? _host->GetMovingAverageFPS() : 0);
        if (fps > 0 && _host) {
            _host->SetFPS(fps);
        }

        // The cast's list holds only what the last frame's cursor left there, unless something
        // changed since.
        const bool castClean = _cast->GetDirtyRects().size() == _castRectsCarried;
        // Added after the count above was taken, so that the cursor's own rectangle does not make
        // the cast look changed.
        _cast->AddCursorDirty();
        ProcessDirtyRects(backBuffer);
        // OnlyStillCursor stands first so that it runs on busy frames too: it records the cursor's
        // place and frame for the next comparison, and a short circuit would leave those out of
        // date.
        quiet = OnlyStillCursor(paint->GetDirtyRects()) && quiet && !_repaintAllQueued;
        _quiet = quiet;

        if (quiet && castClean && !_membersDirty && !backBuffer) {
            // Only the still cursor's own spot is listed and nothing under it changed: the
            // display already shows this frame, and painting it again would cost a present.
            paint->ClearDirtyRects();
            // Its spot stays listed for the frame it leaves it, as a painted cursor's does.
            _cast->AddCursorDirty();
            WaitAfterFrame();
        } else {
            std::vector<Rectangle*>& list = paint->GetDirtyRects();
            // A quiet frame paints the still cursor again over what it covered. When that gives
            // the pixels the display already has, nothing is sent: on the layer over SDL2 every
            // present draws the whole window again.
            const AreaPixels before = quiet ? AreaPixels(paint->GetSurface(), list) : AreaPixels();
            _cast->MarkMoreDirty(list);
            for (Rectangle* r : list) {
                _cast->PaintBackground(paint, r);
            }
            _cast->Paint(paint, _repaintAllQueued);
            _cast->PaintCursor(paint, backBuffer);

            // An empty copy proves nothing, so such a frame is presented as changed.
            const bool unchanged = quiet && !before.Empty() && before.SameAs(paint->GetSurface());
            Present(backBuffer, unchanged);
        }
        // The baseline that the next frame compares its count with; taken after painting, once the
        // cursor has left its rectangles in the list.
        _castRectsCarried = _cast->GetDirtyRects().size();
        _cast->EndAnimationCycle();
    }

    _repaintAllQueued = false;
    if (_repaintCountdown > 0) {
        // RepaintAll puts the countdown back to 2, so the lowered value is stored again after it;
        // otherwise it would never reach 0. One call from outside thus gives three full frames:
        // the queued one, one as the count goes from 2 to 1 and one as it goes from 1 to 0.
        int countdown = _repaintCountdown - 1;
        _repaintCountdown = countdown;
        RepaintAll(false);
        _repaintCountdown = countdown;
    }
    // Last in the frame, because the switch replaces the screen surface and deletes the back
    // buffer that was painted on above.
    if (_modeChangePending) {
        SetScreenModeNow();
    }
}

// Brings the painted frame to the display and then waits. An unchanged frame only has its list
// cleared; a back buffer has its dirty areas copied to the screen before the flip; a directly
// painted screen has its rectangles updated.
void AnimationManager::Present(bool backBuffer, bool unchanged)
{
    if (unchanged) {
        GetPaintCanvas()->ClearDirtyRects();
    } else if (backBuffer) {
        std::vector<Rectangle*>& list = _backBuffer->GetDirtyRects();
        if (!list.empty()) {
            for (Rectangle* r : list) {
                SDL_Rect area = *r->SdlRect();
                // SDL writes the clipped area back into the target rectangle, so the blit gets a
                // copy and the listed rectangle stays as it was.
                SDL_Rect target = area;
                SDL_UpperBlit(_backBuffer->GetSurface(), &area, GetSurface(), &target);
            }
            Flip();
        }
        _backBuffer->ClearDirtyRects();
    } else {
        UpdateRects();
    }
    WaitAfterFrame();
}

// A yield hook replaces all waiting. Failing that, replaced ticks get a token sleep, and real time
// gets the wait that PlanFrameWait works out.
void AnimationManager::WaitAfterFrame()
{
    if (_yield) {
        _yield();
        return;
    }
    // On injected time a wait would only slow the caller down.
    if (Ticks::IsReplaced()) {
        SDL_Delay(1);
        return;
    }
    // Only a quiet frame looks for what is due next.
    const FrameWait wait = PlanFrameWait(_quiet, _quiet ? NextDueMs() : -1, Ticks::Now() - _frameStartTicks);
    // A quiet frame's wait ends early when an event arrives; a busy frame sleeps out the rest of
    // its display period.
    if (wait.untilInput) {
        WaitForInput(wait.ms);
    } else if (wait.ms > 0) {
        SDL_Delay(wait.ms);
    }
}

// Works on its arguments alone. A busy frame waits for what is left of the refresh period: were
// that 16 ms, a frame of 10 ms would wait 6 and one of 20 would not wait. A quiet frame waits for
// input, at most until the next due time or the cap.
AnimationManager::FrameWait AnimationManager::PlanFrameWait(bool quiet, int nextDueMs, unsigned int frameMs)
{
    FrameWait wait;
    if (!quiet) {
        // Compared before subtracting, because the values are unsigned and a late frame would
        // otherwise wrap to a huge wait.
        wait.ms = frameMs >= DisplayRefreshMs ? 0 : DisplayRefreshMs - frameMs;
        return wait;
    }
    wait.untilInput = true;
    // Something due now still gets a millisecond: a due that stays at 0 would spin the loop.
    wait.ms = nextDueMs < 0 ? IdleWaitCapMs : std::clamp(static_cast<unsigned int>(nextDueMs), 1u, IdleWaitCapMs);
    return wait;
}

// Returns the milliseconds until the nearest timer, cursor frame or hover is due, or -1 when none
// is. Something that changes the picture by itself must be counted here, or a quiet frame may
// sleep past it.
int AnimationManager::NextDueMs()
{
    int due = -1;
    // Keeps the smallest value; a negative one means nothing is due and is ignored.
    const auto take = [&due](int ms) {
        if (ms >= 0 && (due < 0 || ms < due)) {
            due = ms;
        }
    };
    for (Timer* timer : GetTimers()) {
        take(timer->GetTimeToNextEvent());
    }
    if (_cursorLoopMs > 0) {
        // A pause at the loop's end holds a frame longer: look again a step later.
        const Uint32 shown = Ticks::Now() - _cursorFrameTicks;
        // Time left in the current step: with a loop speed of 100 and a frame shown for 250 ms,
        // 250 % 100 is 50, so the next look is in 50 ms.
        take(static_cast<int>(_cursorLoopMs - shown % static_cast<Uint32>(_cursorLoopMs)));
    } else if (_cursorLoopMs == 0) {
        take(0);
    }
    if (!_hovering && _cast && _lastEventTicks != 0) {
        const Uint32 rested = Ticks::Now() - _lastEventTicks;
        // The 1000 ms must match the rest that ProcessMouseEvents asks for before a hover. After
        // 400 ms of rest the hover is due in 600.
        take(rested >= 1000 ? 0 : static_cast<int>(1000 - rested));
    }
    return due;
}

// True when the cursor has neither moved nor changed frame since the last call and each listed
// rectangle lies within its spot. It also stores the spot, the frame and the loop speed that
// NextDueMs reads, so it has to run before the wait of the frame.
bool AnimationManager::OnlyStillCursor(const std::vector<Rectangle*>& list)
{
    CastMember* cursor = _cast ? _cast->GetCursor() : nullptr;
    Rectangle spot;
    int frame = -1;
    // Stays -1 unless a visible, looping image cursor is found, which tells NextDueMs to expect no
    // cursor frame.
    _cursorLoopMs = -1;
    if (cursor && cursor->IsVisible()) {
        spot = cursor->GetScaledRect();
        // A cursor that plays its frames is still between two of them; its next is due.
        auto* image = dynamic_cast<CastMemberImage*>(cursor);
        if (image && image->GetLooping()) {
            frame = image->GetFrame();
            _cursorLoopMs = std::max(image->GetLoopSpeed(), 0);
        }
    }
    bool still = spot == _lastCursorRect && frame == _lastCursorFrame;
    if (frame != _lastCursorFrame) {
        // Starts the time that NextDueMs measures the cursor's current frame by.
        _cursorFrameTicks = Ticks::Now();
    }
    _lastCursorRect = spot;
    _lastCursorFrame = frame;
    for (Rectangle* r : list) {
        // Empty rectangles paint nothing and are let through. Shared edges count as inside: for a
        // spot at x = 100 with w = 32, a rectangle may end at 132 but not at 133.
        const bool inside = r->w <= 0 || r->h <= 0 ||
                            (r->x >= spot.x && r->y >= spot.y && r->x + r->w <= spot.x + spot.w &&
                             r->y + r->h <= spot.y + spot.h);
        still = still && inside;
    }
    return still;
}

// Returns once an event is queued or ms have passed. It measures with SDL's own ticks, as this is
// a real sleep.
void AnimationManager::WaitForInput(unsigned int ms)
{
    const Uint32 start = SDL_GetTicks();
    const int display = DisplayWait::ConnectionFd();
    SDL_Event event;
    for (;;) {
        // Xlib may already hold events it read off the connection, which then stays silent:
        // they are taken before any sleep on it.
        SDL_PumpEvents();
        // Only peeks: the event stays queued for the code that polls SDL afterwards.
        if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) {
            return;
        }
        const Uint32 waited = SDL_GetTicks() - start;
        if (waited >= ms) {
            return;
        }
        // A wake-up on the connection need not bring an SDL event, so the loop pumps and checks
        // again and sleeps only for the time left. Without a descriptor it polls every
        // millisecond.
        if (display >= 0) {
            DisplayWait::WaitReadable(display, ms - waited);
        } else {
            SDL_Delay(1);
        }
    }
}

// Gathers the frame's damage into the paint canvas's list: first copies of the cast's own
// rectangles, then those of its dirty members. The list is then merged and, if it covers enough of
// the screen, replaced by one whole rectangle.
void AnimationManager::ProcessDirtyRects(bool backBuffer)
{
    if (!_repaintAllQueued) {
        for (Rectangle* r : _cast->GetDirtyRects()) {
            if (!r->OnScreen()) {
                continue;
            }
            Rectangle* copy = new Rectangle(*r);
            if (!AddDirtyRect(copy)) {
                delete copy;
            }
        }
    }
    _membersDirty = false;
    // Runs even when a full repaint is queued, so that the members' changes are still marked as
    // taken and _membersDirty is right.
    for (CastMember* member : _cast->GetCastMembers()) {
        if (member->DirtyTaken() || !member->IsDirty()) {
            continue;
        }
        // Marked before the screen test, so a change off the screen is used up too and not looked
        // at again while the mark stands.
        member->SetDirtyTaken();
        Rectangle* copy = new Rectangle(member->GetDirtyRect());
        if (!copy->OnScreen()) {
            delete copy;
            continue;
        }
        _membersDirty = true;
        if (backBuffer) {
            // The cast's list gets its own copy, as each list owns its rectangles. The loop over
            // that list has already run, so this one does not enter the paint list twice.
            Rectangle* kept = new Rectangle(copy->x, copy->y, copy->w, copy->h);
            if (!_cast->AddDirtyRect(kept)) {
                delete kept;
            }
        }
        // With a full repaint queued the copy is not offered at all; either way a copy that no
        // list took is deleted here.
        if (_repaintAllQueued || !AddDirtyRect(copy)) {
            delete copy;
        }
    }
    _cast->ClearDirtyRects(!backBuffer);
    Canvas* paint = GetPaintCanvas();
    std::vector<Rectangle*>& list = paint->GetDirtyRects();
    MergeDirtyRects(list);
    const int w = paint->GetW();
    const int h = paint->GetH();
    if (_repaintAllQueued || list.size() < 2 || w <= 0 || h <= 0) {
        return;
    }
    // Merged rectangles do not overlap: their areas on the screen add up to what is dirty.
    const Rectangle screen(0, 0, w, h);
    double covered = 0;
    for (const Rectangle* r : list) {
        Rectangle part = *r - screen;
        if (!part.IsEmpty()) {
            covered += static_cast<double>(part.w) * part.h;
        }
    }
    // If the share were 0.5, an 800 by 600 screen would be painted whole from 240000 dirty pixels
    // on.
    if (covered < _wholeScreenShare * w * h) {
        return;
    }
    // The list holds plain pointers that it owns, so they are deleted before clear drops them.
    for (Rectangle* r : list) {
        delete r;
    }
    list.clear();
    Rectangle* whole = new Rectangle(screen);
    if (!paint->AddDirtyRect(whole)) {
        delete whole;
    }
}

namespace {

// Overlap of two rectangles of positive size (the only kind a dirty list holds), the same
// answer as Rectangle::Intersects without insets, inline for the merge's inner loops.
inline bool Overlap(const Rectangle& a, const Rectangle& b)
{
    // The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to 10
    // and one starting at 10 stay apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// Joins overlapping rectangles in place until no two overlap. A rectangle that is taken in gets
// deleted, so callers must not keep pointers into the list.
void AnimationManager::MergeDirtyRects(std::vector<Rectangle*>& list)
{
    // Joining overlapping rectangles comes to the same groups in any order, each kept at the
    // place of its earliest rectangle, because a join keeps the earlier of the two. So each
    // rectangle takes in the later ones it overlaps, found through the tiles, until it meets
    // none; a pass repeats only while a rectangle that grew may now meet one before it.
    bool joined = list.size() >= 2;
    std::vector<int> near;
    while (joined) {
        joined = false;
        // The grid answers with positions in the list. Joined entries are therefore set to null
        // and removed only after the pass, as an earlier erase would shift the positions.
        _mergeGrid.Build(list);
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) {
                continue;
            }
            // Growing can bring new neighbours: with spans 0-10, 20-30 and 8-22, the first takes
            // in the third, becomes 0-22 and only then meets the second.
            for (bool grew = true; grew;) {
                grew = false;
                near = _mergeGrid.Near(*list[i]);
                for (int k : near) {
                    size_t j = static_cast<size_t>(k);
                    // Near gives candidates only, so the overlap is tested exactly. Later entries
                    // have not grown yet in this pass, so their tiles are still right; earlier
                    // ones are left to the next pass.
                    if (j <= i || !list[j] || !Overlap(*list[i], *list[j])) {
                        continue;
                    }
                    list[i]->Union(*list[j]);
                    delete list[j];
                    list[j] = nullptr;
                    grew = true;
                    joined = true;
                }
            }
        }
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
}

// The alpha is a master alpha, so the overlay's opacity is 255 minus it. The caller owns the
// canvas, and gets null when there is no screen, no size or no surface.
Canvas* AnimationManager::CreateFadeCanvas(int alpha)
{
    int w = _dimension ? _dimension->w : 0;
    int h = _dimension ? _dimension->h : 0;
    SDL_Surface* screen = GetSurface();
    if (!screen || w <= 0 || h <= 0) {
        DebugVar(-1, "ERROR: no screen to make the fade canvas for");
        return nullptr;
    }
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!s) {
        DebugVar(-1, "ERROR: cannot make the fade canvas: %s", SDL_GetError());
        return nullptr;
    }
    Canvas* canvas = new Canvas(s);
    canvas->FillRect(Rectangle(0, 0, w, h), Color(0, 0, 0, 255));
    SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, static_cast<Uint8>(255 - std::clamp(alpha, 0, 255)));
    return canvas;
}

// Hands out one shared overlay and counts its users; each successful call needs one
// ReleaseFadeCanvas, and the last release deletes it. A null result was not counted and must not
// be released.
Canvas* AnimationManager::AcquireFadeCanvas()
{
    if (!_fadeCanvas) {
        // CreateFadeCanvas inverts its argument, so the stored opacity is inverted first: 55 is
        // passed as 200 and comes out as 55.
        _fadeCanvas = CreateFadeCanvas(255 - _fadeCanvasAlpha);
        if (!_fadeCanvas) {
            return nullptr;
        }
        if (_fadeCanvasColorSet) {
            // Applies a colour that was set while no canvas existed.
            _fadeCanvas->Clear(_fadeCanvasColor);
        }
    }
    ++_fadeCanvasUsers;
    return _fadeCanvas;
}

void AnimationManager::ReleaseFadeCanvas()
{
    if (_fadeCanvasUsers > 0 && --_fadeCanvasUsers == 0) {
        delete _fadeCanvas;
        _fadeCanvas = nullptr;
    }
}

// The value is stored even without a canvas, so one made later starts with it.
void AnimationManager::SetFadeCanvasAlpha(Uint8 alpha)
{
    _fadeCanvasAlpha = alpha;
    if (_fadeCanvas && _fadeCanvas->GetSurface()) {
        SDL_SetAlpha(_fadeCanvas->GetSurface(), SDL_SRCALPHA | SDL_RLEACCEL, alpha);
    }
}

void AnimationManager::SetFadeCanvasColor(Color color)
{
    _fadeCanvasColor = color;
    _fadeCanvasColorSet = true;
    if (_fadeCanvas) {
        _fadeCanvas->Clear(color);
    }
}

// Does not stop a running fade: DoFades works from the fade's own start and target, so its next
// step overwrites this value.
void AnimationManager::SetMasterAlpha(int alpha)
{
    _masterAlpha = std::clamp(alpha, 0, 255);
    if (_cast) {
        _cast->AdjustAlpha(_masterAlpha);
    }
    RepaintAll(false);
}

void AnimationManager::SetFadePriority(int priority)
{
    if (_cast) {
        _cast->SetFadePriority(priority);
    }
    RepaintAll(false);
}

void AnimationManager::SetFadeColor(Color color)
{
    if (_cast) {
        _cast->SetFadeColor(color);
    }
    RepaintAll(false);
}

// Tells a whole fade between 0 and 255 from a partial one by the two ends that StartFade recorded.
bool AnimationManager::FullFadeRunning() const
{
    return (_fadeTarget == 0 && _fadeFrom == 255) || (_fadeTarget == 255 && _fadeFrom == 0);
}

void AnimationManager::DiscardEvents()
{
    for (Event* event : _events) {
        delete event;
    }
    _events.clear();
}

// The four mouse methods only queue an event, and the next DoIt delivers it. With master input off
// the event is dropped, yet the result is still true.
bool AnimationManager::MouseDown(int x, int y, int button)
{
    if (_masterInput) {
        _events.push_back(new Event(Event::MouseDown, x, y, button));
    }
    return true;
}

bool AnimationManager::MouseUp(int x, int y, int button)
{
    if (_masterInput) {
        _events.push_back(new Event(Event::MouseUp, x, y, button));
    }
    return true;
}

bool AnimationManager::MouseMove(int x, int y)
{
    if (_masterInput) {
        _events.push_back(new Event(Event::MouseMove, x, y, 0));
    }
    return true;
}

bool AnimationManager::MouseDrag(int x, int y)
{
    if (_masterInput) {
        _events.push_back(new Event(Event::MouseDrag, x, y, 0));
    }
    return true;
}

// Delivers the queued events in order of arrival. With an empty queue it instead watches for a
// rest of 1000 ms and then starts a hover at the last position, once until that hover ends.
void AnimationManager::ProcessMouseEvents()
{
    if (_events.empty()) {
        Uint32 now = Ticks::Now();
        // Zero means that no time has been recorded yet, so the rest is counted from this first
        // look.
        if (_lastEventTicks == 0) {
            _lastEventTicks = now;
        }
        if (!_hovering && _cast && now - _lastEventTicks >= 1000) {
            _hovering = true;
            _cast->MouseHover(_lastMouseX, _lastMouseY);
        }
        return;
    }
    while (!_events.empty()) {
        Event* event = _events.front();
        // Taken out before it is handled, because a handler may queue more events or clear the
        // queue. Events added meanwhile are delivered by this same loop.
        _events.erase(_events.begin());
        if (!_cast) {
            delete event;
            DiscardEvents();
            return;
        }
        _lastMouseX = event->GetX();
        _lastMouseY = event->GetY();
        _lastEventTicks = Ticks::Now();
        int type = event->GetType();
        switch (type) {
        case Event::MouseDown:
            _cast->MouseDown(_lastMouseX, _lastMouseY, event->GetButtonNum());
            break;
        case Event::MouseUp:
            _cast->MouseUp(_lastMouseX, _lastMouseY, event->GetButtonNum());
            break;
        case Event::MouseMove:
        case Event::MouseDrag: {
            bool consumed = false;
            if (_mouseMoveListener) {
                // The listener comes before the cast. A drag is offered to it as a move first,
                // then as a drag, and reaches the cast only if both calls decline it.
                consumed = _mouseMoveListener->MouseMoved(_lastMouseX, _lastMouseY);
                if (!consumed && type == Event::MouseDrag) {
                    consumed = _mouseMoveListener->MouseDragged(_lastMouseX, _lastMouseY);
                }
            }
            if (!consumed) {
                if (type == Event::MouseMove) {
                    _cast->MouseMove(_lastMouseX, _lastMouseY);
                } else {
                    _cast->MouseDrag(_lastMouseX, _lastMouseY);
                }
            }
            break;
        }
        default:
            break;
        }
        if (_hovering && _cast) {
            // While the cast answers true the hover goes on; after false a new one needs another
            // full rest.
            _hovering = _cast->MouseHoverEnded(_lastMouseX, _lastMouseY, type == Event::MouseMove);
        }
        if (_script) {
            // The script hears of each event handled here, even one the listener consumed.
            _script->UserActivity(_lastMouseX, _lastMouseY, _lastEventTicks);
        }
        delete event;
    }
}

unsigned short AnimationManager::TranslateKey(SDLKey, SDLMod, unsigned short unicode)
{
    // Maps everything beyond ASCII to 127, so receivers get a value from 0 to 127: 233 becomes
    // 127, 65 stays 65.
    return unicode < 128 ? unicode : 127;
}

bool AnimationManager::AlphaNumeric(SDLKey, SDLMod mod, unsigned short ch)
{
    if (ch == ' ' || ch == '_' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        const int shifts = KMOD_LSHIFT | KMOD_RSHIFT;
        // A digit fails only when Shift is the sole modifier: with left Shift alone, mod & ~shifts
        // is 0; with Num Lock on as well it is not, and the digit counts.
        return mod == 0 || (mod & ~shifts) != 0;
    }
    return false;
}

// Keys go straight through instead of being queued. Master input silences the cast but not the
// script.
bool AnimationManager::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode)
{
    bool flag = AlphaNumeric(key, mod, unicode);
    unsigned short ch = TranslateKey(key, mod, unicode);
    if (_masterInput && _cast) {
        _cast->KeyDown(key, mod, ch, flag);
    }
    if (_script) {
        _script->KeyDown(key, mod, ch, flag);
    }
    return true;
}

bool AnimationManager::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode)
{
    bool flag = AlphaNumeric(key, mod, unicode);
    unsigned short ch = TranslateKey(key, mod, unicode);
    if (_masterInput && _cast) {
        _cast->KeyUp(key, mod, ch, flag);
    }
    if (_script) {
        _script->KeyUp(key, mod, ch, flag);
    }
    return true;
}

void AnimationManager::StartFade(int target, unsigned int ms, CueListener* listener, int sameCue)
{
    // Beyond 0..255 the alpha would wrap when it is handed to the overlay.
    target = std::clamp(target, 0, 255);
    // Starts from the present alpha, so a fade that interrupts another goes on without a jump. The
    // new listener replaces the old one, which then gets no cue.
    _fadeFrom = _masterAlpha;
    _fadeStartTime = static_cast<Uint32>(_gameTime->Time());
    _fadeTarget = target;
    _fadeListener = listener;
    _fadeDuration = ms;
    if (target > _masterAlpha) {
        // The count lets DoFades notice a fade that was started from inside its own cue.
        ++_fadeGeneration;
        _fadingIn = true;
        _fadingOut = false;
    } else if (target < _masterAlpha) {
        ++_fadeGeneration;
        _fadingOut = true;
        _fadingIn = false;
    } else if (listener) {
        // Nothing starts, so an ending fade whose cue asked for this still ends.
        listener->Cue(nullptr, sameCue, 0);
    }
}

void AnimationManager::FadeIn(unsigned int ms, CueListener* listener)
{
    StartFade(255, ms, listener, CueScreenFadedIn);
}

void AnimationManager::FadeOut(unsigned int ms, CueListener* listener)
{
    StartFade(0, ms, listener, CueScreenFadedOut);
}

void AnimationManager::FadeTo(int target, unsigned int ms, CueListener* listener)
{
    StartFade(target, ms, listener, CueScreenFadedTo);
}

// Sets the alpha from the time since the start rather than adding to it each frame, so the frame
// rate does not change a fade's length.
void AnimationManager::DoFades()
{
    if (!_fadingIn && !_fadingOut) {
        return;
    }
    int old = _masterAlpha;
    Uint32 elapsed = static_cast<Uint32>(_gameTime->Time()) - _fadeStartTime;
    // A fade of no time is over at its first step, whatever the clock does, so its cue comes.
    double t = _fadeDuration == 0 ? 1.0 : std::min(1.0, static_cast<double>(elapsed) / _fadeDuration);
    // For 255 to 0 over 1000 ms, at 500 ms t is 0.5 and d is 127, which makes the alpha 128.
    int d = static_cast<int>(std::abs(_fadeFrom - _fadeTarget) * t);
    bool ended = false;
    int cue = CueScreenFadedTo;
    if (_fadingIn) {
        _masterAlpha = _fadeFrom + d;
        if (_masterAlpha >= _fadeTarget) {
            _masterAlpha = _fadeTarget;
            ended = true;
            // The cue follows the target and not the method called: FadeTo with 255 also reports
            // CueScreenFadedIn.
            cue = _fadeTarget == 255 ? CueScreenFadedIn : CueScreenFadedTo;
        }
    } else {
        _masterAlpha = _fadeFrom - d;
        if (_masterAlpha <= _fadeTarget) {
            _masterAlpha = _fadeTarget;
            ended = true;
            cue = _fadeTarget == 0 ? CueScreenFadedOut : CueScreenFadedTo;
        }
    }
    if (ended) {
        // Read before the cue, since the listener may call StartFade, which raises the count and
        // sets the flags for its own fade.
        unsigned int generation = _fadeGeneration;
        if (_fadeListener) {
            _fadeListener->Cue(nullptr, cue, 0);
        }
        // A fade the listener started from its cue carries on.
        if (generation == _fadeGeneration) {
            _fadingIn = false;
            _fadingOut = false;
        }
    }
    if (_masterAlpha != old) {
        RepaintAll(false);
        if (_cast) {
            _cast->AdjustAlpha(_masterAlpha);
        }
    }
}

// Only records the wish; DoIt applies it at the end of the frame.
void AnimationManager::SetScreenMode(bool fullScreen)
{
    // Against the wish still pending in this frame, so that the last wish is the one applied.
    bool wanted = _modeChangePending ? _wantFullScreen : _fullScreen;
    if (fullScreen == wanted) {
        return;
    }
    if (!fullScreen && _resetScreenMode) {
        // Once ResetScreenMode has set its flag, leaving full screen also minimises the window.
        SDL_WM_IconifyWindow();
    }
    _wantFullScreen = fullScreen;
    _modeChangePending = true;
}

// Asks for the same full screen mode again, which SetScreenMode would turn down as no change. In a
// window it does nothing.
void AnimationManager::ResetScreenMode()
{
    if (!_fullScreen) {
        return;
    }
    _wantFullScreen = true;
    _resetScreenMode = true;
    _modeChangePending = true;
}

bool AnimationManager::ScreenIsDoubleBuffered(const SDL_Surface* screen) const
{
    const Uint32 both = SDL_HWSURFACE | SDL_DOUBLEBUF;
    // Both bits must be set, hence the comparison with the mask rather than a test for non-zero.
    return screen && (screen->flags & both) == both;
}

// Chooses the buffering, sets the video mode and rebuilds what hangs on the screen surface. The
// canvases are locked throughout, and a failed mode still runs on to UnlockAll.
void AnimationManager::SetScreenModeNow()
{
    DebugVar(1, "SET SCREEN MODE %d", _wantFullScreen ? 1 : 0);
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info && info->video_mem < _videoMemThreshold && _wantFullScreen) {
        DebugVar(1, "Not enough video memory -- using single buffering: %d", static_cast<int>(info->video_mem));
        _doubleBuffer = false;
    } else {
        // Without a host nothing forbids double buffering; with one, both its permission and high
        // detail are needed.
        _doubleBuffer = !_host || (_host->AllowDoubleBufferMode() && _host->GetHighDetail());
    }
    _fullScreen = _wantFullScreen;
    Uint32 flags = 0;
    if (_fullScreen) {
        flags = _doubleBuffer ? (SDL_FULLSCREEN | SDL_DOUBLEBUF | SDL_HWSURFACE) : SDL_FULLSCREEN;
    }
    Canvas::LockAll();
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, flags);
    if (!screen) {
        DebugVar(-1, "ERROR: cannot set the screen mode: %s", SDL_GetError());
    } else {
        SetSurface(screen);
        // What was asked for is not always what SDL gives: a software screen in system memory
        // (every runtime without a hardware page flip, the layer over SDL2 among them) is painted
        // directly; a back buffer would only add a copy of every frame and a flip of one page.
        if (_fullScreen && _doubleBuffer && !ScreenIsDoubleBuffered(screen)) {
            DebugVar(1, "No hardware double buffer -- painting the screen directly");
            _doubleBuffer = false;
        }
        // The old buffer was made for the previous screen; GetPaintCanvas makes a fresh one from
        // the new surface if one is still wanted.
        delete _backBuffer;
        _backBuffer = nullptr;
        Canvas* paint = GetPaintCanvas();
        if (paint && paint->GetSurface()) {
            Canvas::SetDefaultPixelFormat(paint->GetSurface()->format);
        }
        if (_fullScreen && _doubleBuffer && _forceSixteen != 0) {
            // The back buffer was made just above from the 32-bit screen and keeps that format;
            // the blit in Present converts to 16 bits.
            SDL_Surface* sixteen = SDL_SetVideoMode(800, 600, 16, flags);
            if (sixteen) {
                SetSurface(sixteen);
            } else {
                DebugVar(-1, "ERROR: cannot set the 16-bit screen mode: %s", SDL_GetError());
            }
        }
    }
    Canvas::UnlockAll();
    // The new surface came with an empty dirty list: a repaint queued before the switch is gone
    // with the old one, so the whole screen is queued again.
    _repaintAllQueued = false;
    RepaintAll(false);
    _modeChangePending = false;
    if (_host) {
        _host->ShowCursor();
    }
}
