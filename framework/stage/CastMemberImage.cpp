/*
 * Shows a picture as a stage member: it keeps its own Image, plays frame loops, draws the picture
 * plain or from a scaled and rotated copy, adds a drop shadow and answers hit tests and drags.
 * Changes to the frame, mirroring or transparency do not redraw anything themselves; they flag the
 * scaled copy and the shadow as outdated. The base's DoScript then rebuilds the copy through
 * CreateScaledSurface, and Paint rebuilds the shadow through CheckDropShadow. The shadow hangs on
 * the image's canvas and takes its shape from the scaled copy, so it is dropped before either of
 * them goes.
 */
#include "framework/stage/CastMemberImage.h"

#include <SDL_rotozoom.h>

#include "framework/stage/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/PixelAccess.h"
#include "framework/stage/ScaledCopy.h"
#include "framework/stage/StageListeners.h"

CastMemberImage::CastMemberImage(Cast* cast, Image* image, int x, int y, int priority)
    : CastMember(cast, x, y, priority)
{
    DebugVar(1, "Constructor - 1");
    Init();
    CastMemberImage::SetImage(image);
    DebugVar(1, "Leaving Constructor - 1");
}

CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* resource, int column,
                                 int row)
    : CastMember(cast, x, y, priority)
{
    DebugVar(1, "Constructor - 2");
    Init();
    _image = new Image(resource, column, row);
    // The base constructor knew only the position; the size comes from the image.
    _rect.w = static_cast<Sint16>(_image->GetW());
    _rect.h = static_cast<Sint16>(_image->GetH());
    _scaledRect = _rect;
    _scale = 1.0f;
    _rotation = 0;
    SetName("CastMemberImage " + _image->GetFullName());
    WarnIfNoPicture();
    DebugVar(1, "Leaving Constructor - 2");
}

CastMemberImage::~CastMemberImage()
{
    DebugVar(1, "Destructor");
    // The cast repaints a destroyed member's area from the base part, which no longer knows
    // the scaled box: mark it while it is still known.
    SetDirtyRect();
    _looping = false;
    // Before DeleteImage, because dropping the shadow needs the image's canvas to compare with.
    FreeScaledSurface();
    DeleteImage();
}

void CastMemberImage::Init()
{
    DebugVar(1, "Init");
    _usesScaledGeometry = true;
    _buttonListener = nullptr;
    _looping = false;
    _frameSequence.clear();
    _frameSequenceIndex = 0;
}

int CastMemberImage::GetClassMemberType()
{
    return MemberTypeImage;
}

// Also forgets the shadow's canvas, which may go with the image. The stale mark forces a new
// shadow even if a later canvas happens to get the same address.
int CastMemberImage::DeleteImage()
{
    _shadowCanvas = nullptr;
    _shadowStale = true;
    if (_image) {
        try {
            delete _image;
        } catch (...) {
            DebugVar(-1, "WARNING: Caught Exception trying to delete this Image");
        }
        _image = nullptr;
    }
    return 0;
}

void CastMemberImage::FreeScaledSurface()
{
    if (!_scaledSurface) {
        return;
    }
    // The shadow was shaped after this copy, so it goes too.
    ForgetDropShadow();
    SDL_FreeSurface(_scaledSurface);
    _scaledSurface = nullptr;
}

// Warns once per image, since Paint comes here for each frame without a picture; SetImage arms the
// warning again.
void CastMemberImage::WarnIfNoPicture()
{
    if (_missingLogged || (_image && _image->GetCanvas() && _image->GetCanvas()->GetSurface())) {
        return;
    }
    _missingLogged = true;
    DebugVar(-1, "WARNING: %s has no picture to show", GetName().c_str());
}

Image* CastMemberImage::GetImage()
{
    DebugVar(3, "GetImage");
    return _image;
}

// A running loop is not stopped: it goes on with the new image if that has more than one frame,
// and otherwise waits.
void CastMemberImage::SetImage(Image* image)
{
    DebugVar(3, "SetImage");
    // The copy comes first: the given image may be the view this member is about to delete.
    Image* copy = image ? new Image(image) : nullptr;
    // Read before DeleteImage, for the same reason as the copy.
    std::string name = image ? image->GetFullName() : std::string();
    // Marks the area of the old picture while its size and scaled box still hold.
    SetDirtyRect();
    FreeScaledSurface();
    DeleteImage();
    _missingLogged = false;
    if (copy) {
        _image = copy;
        _image->MarkAsCastMemberCopy();
        _rect.w = static_cast<Sint16>(_image->GetW());
        _rect.h = static_cast<Sint16>(_image->GetH());
        _scaledRect = _rect;
        // The new picture starts unscaled and unturned, matching the scaled copy freed above; a
        // caller that wants the old scale must set it again.
        _scale = 1.0f;
        _rotation = 0;
        Repaint();
        SetName("CastMemberImage " + name);
        WarnIfNoPicture();
    } else {
        _image = nullptr;
        // Setting an image later does not undo this: the caller has to call Show.
        Hide();
        SetName("CastMemberImage NULL Image");
    }
}

int CastMemberImage::GetNumFrames()
{
    DebugVar(3, "GetNumFrames");
    return _image ? _image->GetNumFrames() : 0;
}

int CastMemberImage::GetFrame()
{
    DebugVar(3, "GetFrame");
    return _image ? _image->GetFrame() : 0;
}

void CastMemberImage::SetFrame(int column, int row)
{
    DebugVar(3, "SetFrame %d, %d", column, row);
    if (_image) {
        // DoScript reads this flag to rebuild the scaled copy, so a scaled member shows the new
        // frame after its next script pass, not at once.
        _frameChanged = _image->SetFrame(column, row);
        // A shadow made from the old frame no longer matches.
        RefactorDropShadow();
    }
    Repaint();
}

// Spares the shadow and the repaint when the frame is already the one shown.
void CastMemberImage::SetNewFrameOnly(int column, int row)
{
    DebugVar(3, "SetNewFrameOnly %d, %d", column, row);
    if (_image && !_image->IsCurrentFrame(column, row)) {
        SetFrame(column, row);
    }
}

void CastMemberImage::ResetFrame()
{
    if (_image) {
        _image->ResetFrame();
    }
    Repaint();
}

void CastMemberImage::MirrorHorizontal(bool on)
{
    if (_image && _image->IsMirroredHorizontal() != on) {
        _image->MirrorHorizontal(on);
        PictureChanged();
    }
}

void CastMemberImage::MirrorVertical(bool on)
{
    if (_image && _image->IsMirroredVertical() != on) {
        _image->MirrorVertical(on);
        PictureChanged();
    }
}

// For changes that keep the frame but alter its pixels. SetFrame's own flag would miss them, and
// the scaled copy and shadow would keep the old look.
void CastMemberImage::PictureChanged()
{
    _frameChanged = true;
    RefactorDropShadow();
    Repaint();
}

void CastMemberImage::BlitInto(Image* target, int x, int y)
{
    if (_image && target) {
        _image->BlitInto(target, x, y);
    }
    Repaint();
}

void CastMemberImage::Loop(int speed, int times, int startDelay, int endPause)
{
    // The request is dropped for a single frame, and a loop that is already running keeps its old
    // settings.
    if (!_image || _image->GetNumFrames() < 2) {
        return;
    }
    _loopLastTime = _curTime;
    // A count of -1 is never lowered and so loops for ever; a positive one is the number of
    // passes.
    _loopTimes = times;
    _looping = true;
    _loopSpeed = speed;
    _loopEndPause = endPause;
    // Added to the speed for the first change alone: Loop(100, 2, 500, 300) changes the frame
    // after 600 ms, then every 100 ms, and holds the last frame of the first pass for 400 ms.
    _loopExtraDelay = startDelay;
}

void CastMemberImage::Loop(int speed)
{
    Loop(speed, -1, 0, 0);
}

void CastMemberImage::Loop()
{
    Loop(1, -1, 0, 0);
}

// Goes back to the first frame of the image, even when a frame sequence starts with another one.
void CastMemberImage::StopLooping()
{
    _looping = false;
    SetFrame(0, 0);
}

bool CastMemberImage::GetLooping()
{
    return _looping;
}

int CastMemberImage::GetLoopTimes()
{
    return _loopTimes;
}

int CastMemberImage::GetLoopSpeed()
{
    return _loopSpeed;
}

// Points into the member's own storage, so it holds only until the next NewFrameSequence. Null
// means the frames play in their plain order.
const int* CastMemberImage::GetFrameSequence()
{
    DebugVar(3, "GetFrameSequence");
    return _frameSequence.empty() ? nullptr : _frameSequence.data();
}

// The numbers are copied, so the caller may free its array. Each one is a column of the first row;
// null or an empty length returns to plain order.
void CastMemberImage::NewFrameSequence(const int* sequence, int length)
{
    DebugVar(3, "NewFrameSequence %d", length);
    _frameSequenceIndex = 0;
    if (!sequence || length <= 0) {
        _frameSequence.clear();
        return;
    }
    _frameSequence.assign(sequence, sequence + length);
}

std::string CastMemberImage::GetFrameSequenceString()
{
    DebugVar(3, "GetFrameSequenceString");
    if (_frameSequence.empty()) {
        return "None";
    }
    std::string text;
    for (size_t i = 0; i < _frameSequence.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += std::to_string(_frameSequence[i]);
    }
    return text;
}

void CastMemberImage::Animate(unsigned int time)
{
    // Set here already because the loop below needs the new time before the base part runs.
    _curTime = time;
    if (_looping && _image && _image->GetNumFrames() > 1 &&
        _curTime - _loopLastTime >= static_cast<Uint32>(_loopSpeed + _loopExtraDelay)) {
        _loopLastTime = _curTime;
        _loopExtraDelay = 0;
        int frame;
        if (!_frameSequence.empty()) {
            // Advances before reading, so after a new sequence 0,1,2,1 the loop shows 1, 2, 1 and
            // then 0, where the pass ends.
            ++_frameSequenceIndex;
            if (_frameSequenceIndex >= static_cast<int>(_frameSequence.size())) {
                _loopExtraDelay = _loopEndPause;
                if (_loopTimes > 0) {
                    --_loopTimes;
                }
                _frameSequenceIndex = 0;
            }
            frame = _frameSequence[static_cast<size_t>(_frameSequenceIndex)];
        } else {
            frame = GetFrame() + 1;
            if (frame >= GetNumFrames()) {
                frame = 0;
                // The pass ends on the return to the first frame: with 4 frames, frame 3 gives 4,
                // which becomes 0, and that frame is held for the end pause on top of the speed.
                _loopExtraDelay = _loopEndPause;
                if (_loopTimes > 0) {
                    --_loopTimes;
                }
            }
        }
        SetFrame(frame, 0);
        // Reached when the last pass has run out. A loop started with a count of 0 also stops
        // here, after its first change.
        if (_loopTimes == 0) {
            StopLooping();
        }
    }
    // Comes last because the member may be deleted during this call; an override that goes on
    // afterwards must check AliveFlag first, as the cursor does.
    CastMember::Animate(time);
}

void CastMemberImage::UseTransparency(Color& key)
{
    DebugVar(3, "UseTransparency");
    if (_image) {
        _image->UseTransparency(key, false);
        PictureChanged();
    }
}

void CastMemberImage::UseTransparency(bool on)
{
    DebugVar(3, "UseTransparency");
    if (_image) {
        _image->UseTransparency(on, false);
        PictureChanged();
    }
}

void CastMemberImage::UseTransparentBackground()
{
    DebugVar(3, "UseTransparentBackground");
    // The flag outlives the current image: CastMemberCursor::SetCursor reads it to treat the next
    // image alike.
    _transparentBackground = true;
    if (_image) {
        _image->UseTransparency(true, false);
        PictureChanged();
    }
}

void CastMemberImage::SetAlpha(int alpha)
{
    DebugVar(3, "SetAlpha - %d", alpha);
    CastMember::SetAlpha(alpha);
    if (_image) {
        // Passes on the alpha the base has stored, not the raw argument, so picture and member
        // agree.
        _image->SetAlpha(_alpha);
    }
    if (_scaledSurface) {
        // The scaled copy is a surface of its own and does not follow the image's alpha.
        SetScaledAlpha();
    }
    Repaint();
}

Canvas* CastMemberImage::ShadowCanvas()
{
    return _image ? _image->GetOwnCanvas() : nullptr;
}

// Called at each paint, so it compares canvas, offset, alpha and colour with those of the last
// build and returns early when nothing differs.
void CastMemberImage::CheckDropShadow()
{
    DebugVar(3, "CheckDropShadow");
    if (!_image || !_image->GetCanvas() || !ShowDropShadow()) {
        return;
    }
    Canvas* canvas = ShadowCanvas();
    if (!canvas || !canvas->GetSurface()) {
        return;
    }
    bool current = canvas == _shadowCanvas && !_shadowStale && _shadowBuiltX == _shadowX &&
                   _shadowBuiltY == _shadowY && _shadowBuiltAlpha == _shadowAlpha &&
                   _shadowBuiltColor.r == _shadowColor.r && _shadowBuiltColor.g == _shadowColor.g &&
                   _shadowBuiltColor.b == _shadowColor.b;
    // A refused shadow (an image that cannot have one) is not tried again at every paint.
    if (current && (_shadowRefused || canvas->GetDropShadow())) {
        return;
    }
    // Made from what the member shows, its scaled copy when it has one. The canvas keeps no
    // pointer to the copy afterwards: the copy goes at every change of scale.
    Color color = _shadowColor;
    canvas->SetDropShadowSourceSurface(_scaledSurface);
    // A null result is remembered as a refusal, which holds until one of the compared values
    // changes or the shadow is forgotten.
    _shadowRefused = canvas->CreateDropShadow(color, _shadowAlpha, _shadowX, _shadowY) == nullptr;
    canvas->SetDropShadowSourceSurface(nullptr);
    canvas->SetAlpha(_alpha);
    _shadowCanvas = canvas;
    _shadowStale = false;
    _shadowBuiltX = _shadowX;
    _shadowBuiltY = _shadowY;
    _shadowBuiltAlpha = _shadowAlpha;
    _shadowBuiltColor = _shadowColor;
}

// Only drops the shadow. The next Paint makes a new one, so several changes between two paints
// cost one build.
void CastMemberImage::RefactorDropShadow()
{
    DebugVar(3, "RefactorDropShadow");
    ForgetDropShadow();
}

void CastMemberImage::ForgetDropShadow()
{
    _shadowStale = true;
    // Only a shadow this member made: a view on a shared grid leaves the grid's own alone.
    if (_shadowCanvas && _image && _shadowCanvas == _image->GetCanvas()) {
        _shadowCanvas->DeleteDropShadow();
    }
}

SDL_Surface* CastMemberImage::CreateScaledSurface(float angle, float zoom, bool smooth)
{
    // The old shadow has the outline of the previous size and angle.
    ForgetDropShadow();
    if (!_image || !_image->GetCanvas() || !_image->GetCanvas()->GetSurface()) {
        return nullptr;
    }
    // The result is a new surface that this member owns, big enough for the turned picture: 100 by
    // 100 at 45 degrees needs about 142 each way. It overwrites the field, so the caller must have
    // freed the old copy, as SetScale does.
    _scaledSurface = rotozoomSurface(_image->GetCanvas()->GetSurface(), angle, zoom, smooth ? SMOOTHING_ON : 0);
    if (!_scaledSurface) {
        return nullptr;
    }
    // The copy comes with its clip over guard rows below its height. SDL fills the clip when it
    // decodes the run-length copy again (a lock, a blit to another surface), and would write
    // past pixels of the copy's own height.
    pixels::ClipToOwnPixels(_scaledSurface);
    // A fresh copy does not carry the member's fade, so it is applied again.
    if (_alpha < 255) {
        SetScaledAlpha();
    }
    return _scaledSurface;
}

void CastMemberImage::SetScaledAlpha()
{
    // Run-length blits blend a little differently: a copy faded before or after it was made
    // keeps the kind it came with, so both look the same.
    Uint32 runLength = (_scaledSurface->flags & (SDL_RLEACCEL | SDL_RLEACCELOK)) ? SDL_RLEACCEL : 0;
    SDL_SetAlpha(_scaledSurface, SDL_SRCALPHA | runLength, static_cast<Uint8>(_alpha));
}

void CastMemberImage::Rotate(float increment, int ms)
{
    DebugVar(3, "Rotate");
    CastMember::Rotate(increment, ms);
}

int CastMemberImage::GetScaledWidth()
{
    return scaled_copy::Width(_scaledSurface, _image ? _image->GetW() : 0);
}

int CastMemberImage::GetScaledHeight()
{
    return scaled_copy::Height(_scaledSurface, _image ? _image->GetH() : 0);
}

int CastMemberImage::GetScaledX()
{
    return scaled_copy::Start(GetX(), _image ? _image->GetW() : 0, GetScaledWidth());
}

int CastMemberImage::GetScaledY()
{
    return scaled_copy::Start(GetY(), _image ? _image->GetH() : 0, GetScaledHeight());
}

Rectangle& CastMemberImage::GetFromRect()
{
    DebugVar(3, "GetFromRect");
    return CastMember::GetFromRect();
}

void CastMemberImage::Paint(Canvas* canvas)
{
    DebugVar(4, "Paint");
    if (!canvas) {
        return;
    }
    if (!_image || !_image->GetCanvas() || !_image->GetCanvas()->GetSurface()) {
        WarnIfNoPicture();
        return;
    }
    // Every blit stays inside the clip the stage set for this frame.
    Rectangle kept = canvas->GetClipRect();
    Rectangle total = GetTotalScreenRect();
    canvas->SetClipRect(kept - total);
    // Before the shadow is looked up below, so that it fits the current frame, scale and colour.
    CheckDropShadow();
    Rectangle scaled = GetScaledRect();
    // Only the shadow this member made for what it shows now.
    if (ShowDropShadow() && _shadowCanvas && _shadowCanvas == _image->GetCanvas() && _shadowCanvas->GetDropShadow()) {
        // Drawn first, so that the picture lies on top of it.
        canvas->Blit(_shadowCanvas->GetDropShadow(), scaled.x + _shadowX, scaled.y + _shadowY);
    }
    // The copy already contains zoom and rotation and is drawn whole; without one, the image draws
    // its current frame at the member's position.
    if (!_scaledSurface) {
        canvas->SetClipRect(kept - scaled);
        _image->Blit(canvas, GetX(), GetY());
    } else {
        canvas->Blit(_scaledSurface, GetScaledX(), GetScaledY());
    }
    // The canvas is shared with what is painted next, which needs the full clip back.
    canvas->SetClipRect(kept);
}

bool CastMemberImage::OnPixel(int x, int y)
{
    DebugVar(3, "OnPixel %d, %d", x, y);
    if (!_image || !_image->GetCanvas() || !_image->GetCanvas()->GetSurface()) {
        return false;
    }
    Canvas* canvas = _image->GetCanvas();
    Color pixel;
    SDL_Surface* surface;
    if (!_scaledSurface) {
        // Made relative to the member's corner: with the member at x 200, a press at 230 tests
        // column 30.
        int lx = x - _rect.x;
        int ly = y - _rect.y;
        if (lx < 0 || ly < 0 || lx >= _rect.w || ly >= _rect.h) {
            return false;
        }
        // The surface can hold a whole grid of frames, so the offset of the current frame is
        // added: with a source x of 100, column 30 reads pixel 130.
        Rectangle& source = _image->SrcRect();
        surface = canvas->GetSurface();
        pixel = canvas->GetPixel(surface, source.x + lx, source.y + ly);
    } else {
        int lx = x - GetScaledX();
        int ly = y - GetScaledY();
        if (lx < 0 || ly < 0 || lx >= GetScaledWidth() || ly >= GetScaledHeight()) {
            return false;
        }
        surface = _scaledSurface;
        pixel = canvas->GetPixel(surface, lx, ly);
    }
    // Without per-pixel accuracy the box decides, and the bounds tests above have already passed.
    if (!_perPixelAccuracy) {
        return true;
    }
    // A press hits what is drawn: a picture's own alpha leaves its clear pixels out, and a key
    // only where one is set (a surface without one reports black, a colour like any other).
    SDL_PixelFormat* format = surface->format;
    if (format->Amask != 0 && (surface->flags & SDL_SRCALPHA) && pixel.a == 0) {
        return false;
    }
    // Pixel and key are both mapped to the surface's format before they are compared, so the
    // colour bits a 16-bit surface loses are lost on both sides.
    Uint32 value = SDL_MapRGB(format, pixel.r, pixel.g, pixel.b);
    if (canvas->HasColorKey() || (canvas->GetSurface()->flags & SDL_SRCCOLORKEY)) {
        Color key = canvas->GetColorKey();
        return value != SDL_MapRGB(format, key.r, key.g, key.b);
    }
    // The rotate-and-zoom routine keys the copy of a picture without a key on black; what it
    // keys out is not drawn.
    if (surface->flags & SDL_SRCCOLORKEY) {
        // SDL_MapRGB fills the alpha bits as opaque while the key may hold others there, so just
        // the colour bits are compared.
        return (value & ~format->Amask) != (format->colorkey & ~format->Amask);
    }
    return true;
}

// The answer is false whether or not a listener was told.
bool CastMemberImage::Clicked(Receiver*, int button)
{
    DebugVar(3, "Clicked");
    if (_buttonListener) {
        _buttonListener->ButtonClicked(_id, button);
    }
    return false;
}

// The listener is not owned and is called without a check that it still exists: set null here
// before it goes.
void CastMemberImage::SetButtonListener(ButtonListener* listener)
{
    DebugVar(3, "SetButtonListener");
    _buttonListener = listener;
}

bool CastMemberImage::Dragged(Receiver* receiver)
{
    DebugVar(3, "Dragged");
    CastMember::Dragged(receiver);
    AnimationManager* manager = GetAnimationManager();
    // Without a manager there is no screen size to keep to, so the drag stands as it is.
    if (!manager) {
        return true;
    }
    int width = manager->GetW();
    int height = manager->GetH();
    int x = GetX();
    int y = GetY();
    int w = GetW();
    int h = GetH();
    // A member flush with the right or bottom edge still lies wholly on screen.
    int nx = x < 0 ? 0 : (x + w > width ? width - w : x);
    int ny = y < 0 ? 0 : (y + h > height ? height - h : y);
    // On a screen 800 wide, a member 100 wide dragged to x 750 gets nx = 700. That differs from x,
    // so the drag is refused and the member moves back to the edge.
    bool accepted = nx == x && ny == y;
    if (!accepted) {
        SetPrevPosition(nx, ny);
        Move(nx, ny, false);
    }
    Repaint();
    return accepted;
}
