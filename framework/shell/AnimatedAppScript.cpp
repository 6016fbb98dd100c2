/*
 * Plays a key-framed splash from a scene file. BeginAnimation reads the scene into _keyFrames and
 * _images, SetupSprites puts a sprite for each image into the current cast, and DoState then
 * counts frames and sends each frame's changes through ShowStuffAtFrame and ProcessSpriteCommand
 * to RunCommand. The scene's _anims, _images and _sprites share one index, the sprite number a key
 * frame names, so an entry must not be dropped from just one of them. A refused command ends as a
 * warning and the splash goes on. CleanUpAnimation releases what a scene built and must run before
 * the next one is read.
 */
#include "framework/shell/AnimatedAppScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <SDL.h>

#include "framework/runtime/ConfigFileSplash.h"
#include "framework/runtime/DebugLifetime.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/stage/CastMemberImage.h"
#include "framework/stage/CastMemberText.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "framework/media/SpriteRunnerConfigFile.h"

bool AnimatedAppScript::s_splashPending = false;

namespace {

// What abandons one command; the frame goes on with its next change.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& what) : std::runtime_error(what) {}
};

// The argument text cut at every comma, empty pieces dropped.
std::vector<std::string> Pieces(const std::string& text)
{
    // "a,,b" gives a and b. Because empty pieces vanish, later values move up: "10,,5" reads 5 as
    // the second value, so a value in the middle cannot be left out.
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        std::string::size_type comma = text.find(',', start);
        std::string::size_type end = comma == std::string::npos ? text.size() : comma;
        if (end > start) {
            out.push_back(text.substr(start, end - start));
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

// The leading decimal number of a piece, blanks before it skipped; false when there is none.
bool LeadingNumber(const std::string& piece, double& value, bool integer)
{
    // Text after the number is ignored: "12px" gives 12 and "1e3" gives 1. With integer set, "1.9"
    // gives 1 and ".5" counts as no number.
    std::string::size_type i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t')) {
        ++i;
    }
    std::string digits;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) {
        digits += piece[i++];
    }
    bool any = false;
    while (i < piece.size() && piece[i] >= '0' && piece[i] <= '9') {
        digits += piece[i++];
        any = true;
    }
    if (!integer && i < piece.size() && piece[i] == '.') {
        digits += piece[i++];
        while (i < piece.size() && piece[i] >= '0' && piece[i] <= '9') {
            digits += piece[i++];
            any = true;
        }
    }
    if (!any) {
        value = 0;
        return false;
    }
    value = std::strtod(digits.c_str(), nullptr);
    // A run of several hundred digits overflows to infinity, which counts as no number, so callers
    // get finite values only.
    if (!std::isfinite(value)) {
        value = 0;
        return false;
    }
    return true;
}

// Text without a number reads as 0. The clamp comes before the cast because converting a double
// outside the int range is undefined: "3000000000" becomes 2147483647.
int IntOf(const std::string& piece)
{
    double value = 0;
    LeadingNumber(piece, value, true);
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

double NumberOf(const std::string& piece)
{
    double value = 0;
    LeadingNumber(piece, value, false);
    return value;
}

// The index counts from 0, so index 2 of two pieces reports that 3 values are needed. The result
// refers into the caller's vector, which has to outlive it.
const std::string& Piece(const std::vector<std::string>& pieces, size_t index)
{
    if (index >= pieces.size()) {
        throw CommandError("it needs " + std::to_string(index + 1) + " values");
    }
    return pieces[index];
}

// Only a negative number is refused; text without a number passes as 0 ms.
int Duration(const std::string& piece)
{
    int ms = IntOf(piece);
    if (ms < 0) {
        throw CommandError("a time below 0");
    }
    return ms;
}

bool Loaded(Image* image)
{
    return image && image->GetCanvas() && image->GetCanvas()->GetSurface();
}

bool NearlyOne(float value) { return std::fabs(value - 1.0f) < 0.001f; }

// Frame 12 and sprite 3 give "frame00012-00003". Two ints of 11 characters each still fit the
// buffer with room to spare.
std::string SectionName(int frame, int sprite)
{
    char name[48];
    std::snprintf(name, sizeof name, "frame%05d-%05d", frame, sprite);
    return name;
}

} // namespace

AnimatedAppScript::AnimatedAppScript(Framework* frame, GameTime* clock) : AppScript(frame, clock)
{
    SetName("AnimatedAppScript");
    DebugLifetime::SetDebugLevel("AnimatedAppScript", this, 0);
    DebugVar(1, "AnimatedAppScript Constructor called");
}

// In a destructor the virtual call stays in this class: a derived script's CleanUpAnimation
// override no longer runs here, so that script must release its own things itself.
AnimatedAppScript::~AnimatedAppScript()
{
    CleanUpAnimation();
}

int AnimatedAppScript::FrameMillis() const
{
    if (!_scene) {
        return 1;
    }
    // A frame time of 0 or less from the scene gives way to the default, since FrameLimit divides
    // by the result and DoState uses it as a delay.
    return _scene->_frameMillis > 0 ? _scene->_frameMillis : SpriteRunnerConfigFile::DefaultFrameMillis;
}

int AnimatedAppScript::FrameLimit() const
{
    if (!_scene) {
        return 0;
    }
    // The division drops the fraction first: 30 ms gives 33 frames a second, so 10 seconds make
    // 330 frames. A frame time above 1000 ms gives 0 frames. The product is taken in long long so
    // that it cannot overflow before the clamp.
    long long limit = static_cast<long long>(1000 / FrameMillis()) * _scene->_seconds;
    return static_cast<int>(std::clamp(limit, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

void AnimatedAppScript::CreateSplashObjects()
{
    s_splashPending = true;
    // SetupSprites builds on the scene and images made here, so the two calls cannot change
    // places.
    BeginAnimation(SceneFile, false);
    SetupSprites();
    const int fade = _splashConfig ? _splashConfig->_fadeTime : 0;
    // The load state is delayed by the fade time, so no key frame runs before that has passed; a
    // missing config or a negative time means no delay.
    ChangeState(AppStateSplashLoad, fade < 0 ? 0 : fade);
}

void AnimatedAppScript::DeleteSplashObjects()
{
    CleanUpAnimation();
    // CleanUpAnimation of this class already frees the music; this covers an override that leaves
    // it.
    if (_music) {
        Music::Stop();
        delete _music;
        _music = nullptr;
    }
}

void AnimatedAppScript::DoState(int state)
{
    AppScript::DoState(state);
    switch (state) {
    case AppStateSplashLoad:
        ChangeState(AppStateSplashAnim);
        if (!_animationPresent) {
            ChangeState(AppStateSplashDone, NoAnimationDelayMs);
        }
        break;
    case AppStateSplashAnim: {
        // The counter steps before it is used and the limit itself runs no commands: with a limit
        // of 330, the key frames of 1 to 329 are shown.
        ++_frameCounter;
        const int limit = FrameLimit();
        if (_frameCounter >= limit) {
            _frameCounter = limit;
            ChangeState(AppStateSplashDone, EndDelayMs);
        } else {
            // The next step is asked for before the commands run, so a state change made by an
            // overridden command comes after this one.
            ChangeState(AppStateSplashAnim, FrameMillis());
            ShowStuffAtFrame();
        }
        break;
    }
    case AppStateSplashDone:
        // The flag lets the first arrival after CreateSplashObjects go on to the fade-out; coming
        // into this state again does nothing here.
        if (s_splashPending) {
            s_splashPending = false;
            ChangeState(AppStateSplashOut);
        }
        break;
    default:
        break;
    }
}

// Returns false whatever the base does with the key: a press is never taken here, since skipping
// acts on the release in KeyUp.
bool AnimatedAppScript::KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric)
{
    Script::KeyDown(key, mod, ch, alphaNumeric);
    return false;
}

bool AnimatedAppScript::KeyUp(SDLKey key, SDLMod mod, unsigned short ch, bool alphaNumeric)
{
    Script::KeyUp(key, mod, ch, alphaNumeric);
    if (key != SDLK_RETURN && key != SDLK_SPACE && key != SDLK_ESCAPE) {
        return false;
    }
    // Only the frames are cut short: the fades before and after run to their cues.
    if (GetState() == AppStateSplashAnim) {
        ChangeState(AppStateSplashDone, SkipDelayMs);
    }
    return true;
}

void AnimatedAppScript::BeginAnimation(const std::string& file, bool slow)
{
    // The old scene goes first, because the pointers below are overwritten and the lists are
    // appended to.
    if (_scene) {
        CleanUpAnimation();
    }
    _frameCounter = 0;
    _scene = new SpriteRunnerConfigFile(file);
    // A background of "0" marks a scene without animation: _scene stays set, but no key frames and
    // no images are read, so SetupSprites makes no sprites.
    if (_scene->_background == "0") {
        _animationPresent = false;
        return;
    }
    _animationPresent = true;

    std::vector<std::string> sections = _scene->GetSectionsThatStartWith("frame");
    std::vector<std::string> seen;
    for (const std::string& section : sections) {
        // The store names a section once for each of its keys.
        if (std::find(seen.begin(), seen.end(), section) != seen.end()) {
            continue;
        }
        seen.push_back(section);
        // Cuts off "frame": "frame00012-00003" leaves "00012-00003", which is frame 12, sprite 3.
        // Without a dash the whole tail is the frame and the sprite is 0.
        const std::string tail = section.substr(5);
        const std::string::size_type dash = tail.find('-');
        const int frame = IntOf(tail.substr(0, dash));
        const int sprite = dash == std::string::npos ? 0 : IntOf(tail.substr(dash + 1));
        for (const std::string& key : _scene->GetKeysInSection(section)) {
            // The key holds the arguments and its value the command code: the key "100,50,500"
            // with value 3 moves the sprite to (100, 50) in 500 ms.
            const int code = ConfigFile::ToInt(static_cast<double>(_scene->Value(section, key, std::string("0"))));
            // Handed over through the member because AddKeyframeChange has no parameter for it. It
            // is cleared afterwards so that changes added later from code do not claim this
            // section.
            _readingSection = section;
            AddKeyframeChange(frame, code, key, sprite);
            _readingSection.clear();
            if (slow) {
                SDL_Delay(SlowPauseMs);
            }
        }
    }

    const int kept = static_cast<int>(_scene->_anims.size());
    for (int i = 0; i < kept; ++i) {
        AnimData* entry = _scene->_anims[static_cast<size_t>(i)];
        Image* image = nullptr;
        if (entry->img == "0") {
            DebugVar(-1, "WARNING: %s: sprite %d names no image; it shows nothing", file.c_str(), i);
        } else if (entry->frames < 1) {
            DebugVar(-1, "WARNING: %s: sprite %d (%s) has %d frames; it shows nothing", file.c_str(), i,
                     entry->img.c_str(), entry->frames);
        } else {
            // Only transparency 2 asks for the file's own pixel format; transparency 1 is applied
            // to the sprite later, in GetDefaultStuff.
            SDL_PixelFormat* fmt = entry->transparency == 2 ? Canvas::KeepFileFormat() : nullptr;
            ImageResource* grid = new ImageResource(entry->img, entry->frames, 1, fmt);
            if (!grid->IsLoaded() || !grid->GetSurface()) {
                DebugVar(-1, "WARNING: %s: the image %s of sprite %d did not load; it shows nothing", file.c_str(),
                         entry->img.c_str(), i);
                // No Image has received the grid yet, so nothing else would free it.
                delete grid;
            } else {
                grid->AllowImageDelete(true);
                image = new Image(grid, 0, 0);
            }
        }
        _images.push_back(image);
        if (slow) {
            SDL_Delay(SlowPauseMs);
        }
    }
}

// The same command with the same text is left alone. With other text the old change is removed and
// the new one goes to the end of the list, so it runs after the frame's other changes: a move
// "100,0,500" followed by "200,0,500" for one sprite leaves just the second.
void AnimatedAppScript::AddKeyframeChange(int frame, int command, const std::string& arguments, int spriteIndex)
{
    std::vector<KeyframeChange*>& list = _keyFrames[frame];
    for (auto it = list.begin(); it != list.end(); ++it) {
        KeyframeChange* old = *it;
        if (old->spriteIndex != spriteIndex || old->command != command) {
            continue;
        }
        if (old->arguments == arguments) {
            return;
        }
        DebugVar(1, "DELETING DUPLICATE FRAME!! %d", command);
        // The scene stores a change under its argument text, so the old text is the key to delete.
        // A change added from code has no section recorded and falls back on the built name.
        if (_scene) {
            _scene->DeleteKey(old->section.empty() ? SectionName(frame, spriteIndex) : old->section,
                              old->arguments);
        }
        delete old;
        // Erasing invalidates the iterator, so the loop must end here. Nothing is missed: each add
        // removes its predecessor, so there is at most one match.
        list.erase(it);
        break;
    }
    KeyframeChange* change = new KeyframeChange;
    change->spriteIndex = spriteIndex;
    change->command = command;
    change->arguments = arguments;
    change->section = _readingSection;
    list.push_back(change);
}

// Frees the frame's changes in memory only; their keys stay in the scene.
void AnimatedAppScript::DeleteKeyFrame(int frame)
{
    auto found = _keyFrames.find(frame);
    if (found == _keyFrames.end()) {
        return;
    }
    for (KeyframeChange* change : found->second) {
        delete change;
    }
    _keyFrames.erase(found);
}

void AnimatedAppScript::ShowStuffAtFrame()
{
    // Looked up again for every change: a derived script's command may add to the frame's list
    // or delete it.
    for (size_t i = 0;; ++i) {
        auto found = _keyFrames.find(_frameCounter);
        if (found == _keyFrames.end() || i >= found->second.size()) {
            return;
        }
        // Copied before it runs, because the command may free the very change the list points to.
        const KeyframeChange change = *found->second[i];
        // This holds for scene commands too: a music or zoom change uses no sprite, yet must name
        // an index that exists or it is skipped.
        if (change.spriteIndex < 0 || change.spriteIndex >= static_cast<int>(_sprites.size())) {
            DebugVar(-1, "WARNING: Frame %d names sprite %d, but the scene has %d sprites: command %d (%s) skipped",
                     _frameCounter, change.spriteIndex, static_cast<int>(_sprites.size()), change.command,
                     change.arguments.c_str());
            continue;
        }
        ProcessSpriteCommand(_sprites[static_cast<size_t>(change.spriteIndex)], change.command, change.arguments);
    }
}

// Appends to _sprites, so it is meant to run once per BeginAnimation; a second call would add
// every sprite again. Without a scene or a current cast it leaves everything as it was.
void AnimatedAppScript::SetupSprites()
{
    if (!_scene || !_currentCast) {
        return;
    }
    _sceneCast = _currentCast;
    for (size_t i = 0; i < _images.size() && i < _scene->_anims.size(); ++i) {
        AnimData* entry = _scene->_anims[i];
        CastMemberImage* sprite = new CastMemberImage(_sceneCast, _images[i], entry->pos.x, entry->pos.y, entry->pri);
        GetDefaultStuff(static_cast<int>(i), sprite, entry);
        // Because of this setting CleanUpAnimation only takes the sprite out of its cast and does
        // not delete it itself.
        sprite->DeleteOnRemovedFromCast(true);
        sprite->AllowInput(false);
        sprite->AllowDragging(false);
        sprite->AllowClicks(false);
        _sprites.push_back(sprite);
    }
    ResetGlobalAnimationDefaults();
}

// Also fits a sprite that commands have already changed: rotation and scale are set again when
// either the entry or the sprite differs from the neutral value.
void AnimatedAppScript::GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* entry)
{
    if (!sprite || !entry) {
        return;
    }
    sprite->SetID(100 + index);
    sprite->SetName(entry->img);
    // An entry without a picture gets its ID and name and keeps the rest as constructed.
    if (entry->img == "0") {
        return;
    }
    sprite->Move(entry->pos.x, entry->pos.y, true);
    if (entry->shadow.x != 0 || entry->shadow.y != 0) {
        sprite->SetDropShadow(entry->shadow.x, entry->shadow.y, Color(0, 0, 0, 255), 64);
    }
    sprite->SetAlpha(entry->alpha);
    if (entry->transparency == 1) {
        sprite->UseTransparency(true);
    }
    // 0 loops means none, a positive count is passed on as it is, and any negative count becomes
    // -1. A negative time stops the looping instead of reaching Loop.
    if (entry->loops == 0) {
        sprite->StopLooping();
    } else if (entry->speed < 0 || entry->beginDelay < 0 || entry->loopDelay < 0) {
        DebugVar(-1, "WARNING: Sprite %d (%s) has a loop time below 0; it does not loop", index, entry->img.c_str());
        sprite->StopLooping();
    } else {
        sprite->Loop(entry->speed, entry->loops > 0 ? entry->loops : -1, entry->beginDelay, entry->loopDelay);
    }
    if (entry->visible) {
        sprite->Show();
    } else {
        sprite->Hide();
    }
    sprite->UseSmoothing(entry->smooth);
    // The rotation has two meanings: with a rotation time it is the step of a continuing turn,
    // without one it is the angle to stand at.
    if (entry->rotMillis > 0) {
        sprite->Rotate(entry->rotation, entry->rotMillis);
    } else if (entry->rotation != 0.0f || sprite->GetRotation() != 0.0f) {
        sprite->RotateTo(entry->rotation, 0, nullptr);
    }
    if (!NearlyOne(entry->scale) || !NearlyOne(sprite->GetScale())) {
        sprite->ScaleTo(entry->scale, 0, nullptr);
    }
    if (entry->mirror == "h") {
        sprite->MirrorHorizontal(true);
    } else if (entry->mirror == "v") {
        sprite->MirrorVertical(true);
    } else {
        sprite->MirrorHorizontal(false);
        sprite->MirrorVertical(false);
    }
    // Has to follow the loop settings above: the frame command starts a loop of its own only when
    // the sprite is not looping yet, so the entry's speed is kept.
    if (!entry->sequence.empty()) {
        ProcessSpriteCommand(sprite, SpriteCmdFrame, entry->sequence);
    }
}

// Zoom, music, sounds and subtitle are reset even without a scene; only the background needs one
// with an animation.
void AnimatedAppScript::ResetGlobalAnimationDefaults()
{
    Cast* cast = _sceneCast ? _sceneCast : _currentCast;
    if (cast) {
        cast->ZoomBackground(1.0f, 0, 0);
    }
    if (Music::IsPlaying()) {
        Music::Stop();
    }
    Channel::StopAll();
    // The text is emptied but the object stays, so that ShowSubtitle can use it again.
    if (_subtitle) {
        _subtitle->SetText("");
    }
    if (!_scene || !_animationPresent || !cast) {
        return;
    }
    _sceneCast = cast;
    SetSceneBackground(_scene->_background);
    cast->SetBackgroundOffset(_scene->_bgOffset, _scene->_bgColor);
}

void AnimatedAppScript::SetSceneBackground(const std::string& file)
{
    Cast* cast = _sceneCast ? _sceneCast : _currentCast;
    if (!cast) {
        return;
    }
    // Loaded before anything is replaced, so a bad file name leaves the present picture in place.
    Image* image = new Image(file, nullptr);
    if (!Loaded(image)) {
        DebugVar(-1, "WARNING: The splash background %s did not load; the background stays as it was", file.c_str());
        delete image;
        return;
    }
    _sceneCast = cast;
    Image* old = _backgroundImage;
    _backgroundImage = image;
    // The cast gets the new picture before the old one is deleted, so it does not hold a freed
    // picture in between.
    cast->SetBackground(image);
    delete old;
}

// A background that someone else has set since is left alone. The cast lets go of the picture
// before it is freed.
void AnimatedAppScript::ReleaseBackground()
{
    if (_sceneCast && _backgroundImage && _sceneCast->GetBackground() == _backgroundImage) {
        _sceneCast->ZoomBackground(1.0f, 0, 0);
        _sceneCast->SetBackground(nullptr);
    }
    delete _backgroundImage;
    _backgroundImage = nullptr;
}

// Catches every standard exception, so a failure inside a library call also costs just this
// command.
void AnimatedAppScript::ProcessSpriteCommand(CastMemberImage* sprite, int command, const std::string& arguments)
{
    try {
        RunCommand(sprite, command, arguments);
    } catch (const std::exception& e) {
        DebugVar(-1, "WARNING: Frame %d: command %d (%s) skipped: %s", _frameCounter, command, arguments.c_str(),
                 e.what());
    }
}

// Each command reads and checks its values before it changes anything, so one refused with a
// CommandError leaves nothing half done. New commands should keep to that order.
void AnimatedAppScript::RunCommand(CastMemberImage* sprite, int command, const std::string& arguments)
{
    const std::vector<std::string> pieces = Pieces(arguments);
    // The range test relies on the sprite commands being numbered without a break from 0 to 9; the
    // scene commands, from 94 on, accept a null sprite.
    if (command >= SpriteCmdVisibility && command <= SpriteCmdMirror && !sprite) {
        throw CommandError("no sprite");
    }
    switch (command) {
    case SpriteCmdVisibility: {
        if (pieces.empty()) {
            throw CommandError("no word");
        }
        int ms = DefaultFadeMs;
        double value = 0;
        // The time is optional: "fadein" and "fadein,abc" take 1000 ms, "fadein,250" takes 250. A
        // negative time refuses the command even for show and hide, which do not use it.
        if (pieces.size() >= 2 && LeadingNumber(pieces[1], value, true)) {
            if (value < 0) {
                throw CommandError("a time below 0");
            }
            ms = static_cast<int>(std::min(value, static_cast<double>(INT_MAX)));
        }
        const std::string& word = pieces[0];
        if (word == "show") {
            sprite->Show();
        } else if (word == "hide") {
            sprite->Hide();
        } else if (word == "fadein") {
            // Made fully transparent before it is shown, so it does not flash up at its former
            // alpha.
            sprite->SetAlpha(0);
            sprite->Show();
            sprite->FadeIn(255, static_cast<unsigned int>(ms), nullptr);
        } else if (word == "fadeout") {
            sprite->SetAlpha(255);
            sprite->Show();
            sprite->FadeOut(0, static_cast<unsigned int>(ms), nullptr);
        } else {
            throw CommandError("an unknown word");
        }
        break;
    }
    case SpriteCmdAlpha:
        sprite->SetAlpha(IntOf(arguments));
        break;
    case SpriteCmdPriority:
        sprite->SetPriority(IntOf(arguments));
        break;
    case SpriteCmdMove: {
        const int x = IntOf(Piece(pieces, 0));
        const int y = IntOf(Piece(pieces, 1));
        const int ms = Duration(Piece(pieces, 2));
        sprite->MoveTo(x, y, static_cast<unsigned int>(ms), false, 1.0f);
        break;
    }
    case SpriteCmdScale: {
        const double factor = NumberOf(Piece(pieces, 0));
        const int ms = Duration(Piece(pieces, 1));
        sprite->ScaleTo(static_cast<float>(factor), ms, nullptr);
        break;
    }
    case SpriteCmdRotate: {
        // Steps and angles are whole numbers, so "2.5" turns by 2; the scale above does take a
        // fraction.
        const int increment = IntOf(Piece(pieces, 0));
        const int ms = Duration(Piece(pieces, 1));
        // "0,0" is the stop order; "5,40" starts a turn with step 5 and time 40.
        if (increment == 0 && ms == 0) {
            sprite->StopRotating(false);
        } else {
            sprite->Rotate(static_cast<float>(increment), ms);
        }
        break;
    }
    case SpriteCmdRotateTo: {
        const int angle = IntOf(Piece(pieces, 0));
        const int ms = Duration(Piece(pieces, 1));
        sprite->RotateTo(static_cast<float>(angle), ms, nullptr);
        break;
    }
    case SpriteCmdLoop: {
        const int speed = Duration(Piece(pieces, 0));
        const int times = IntOf(Piece(pieces, 1));
        sprite->Loop(speed, times, 0, 0);
        break;
    }
    case SpriteCmdFrame: {
        // The comma decides: "3" ends the loop and shows frame 3, "-1" drops the present sequence,
        // while "3," is a sequence of one frame.
        if (arguments.find(',') == std::string::npos) {
            const int number = IntOf(arguments);
            if (number == -1) {
                sprite->NewFrameSequence(nullptr, 0);
            } else {
                sprite->StopLooping();
                sprite->SetFrame(number, 0);
            }
            break;
        }
        if (pieces.empty()) {
            throw CommandError("no frames");
        }
        const int last = sprite->GetNumFrames() - 1;
        if (last < 0) {
            throw CommandError("the sprite has no frames");
        }
        std::vector<int> sequence;
        for (const std::string& piece : pieces) {
            // Numbers outside the sprite are pulled to its nearest frame: with 4 frames, "0,2,9"
            // plays 0, 2, 3.
            sequence.push_back(std::clamp(IntOf(piece), 0, last));
        }
        // A sequence needs a running loop to advance. One that already runs keeps its own speed.
        if (!sprite->GetLooping()) {
            sprite->Loop(100, -1, 0, 0);
        }
        sprite->NewFrameSequence(sequence.data(), static_cast<int>(sequence.size()));
        break;
    }
    case SpriteCmdMirror:
        if (arguments == "v") {
            sprite->MirrorVertical(true);
        } else if (arguments == "h") {
            sprite->MirrorHorizontal(true);
        } else if (arguments == "off") {
            sprite->MirrorHorizontal(false);
            sprite->MirrorVertical(false);
        } else {
            throw CommandError("an unknown word");
        }
        break;
    case SceneCmdMusic:
        PlayMusic(arguments);
        break;
    case SceneCmdBackground:
        // Empty arguments bring back the background the scene started with.
        SetSceneBackground(arguments.empty() && _scene ? _scene->_background : arguments);
        break;
    case SceneCmdSubtitle:
        ShowSubtitle(arguments);
        break;
    case SceneCmdZoom: {
        const double factor = NumberOf(Piece(pieces, 0));
        const int x = IntOf(Piece(pieces, 1));
        const int y = IntOf(Piece(pieces, 2));
        Cast* cast = _sceneCast ? _sceneCast : _currentCast;
        if (!cast) {
            throw CommandError("no cast");
        }
        cast->ZoomBackground(static_cast<float>(factor), x, y);
        break;
    }
    case SceneCmdSound:
        PlaySound(arguments);
        break;
    default:
        throw CommandError("an unknown command");
    }
}

// Takes a name, then optionally a fade-in time, loops and a start position: "a.ogg,2000,0,12.5"
// fades in over 2000 ms from 12.5 with loops 0. The position counts only together with a fade.
// "fadeout,800" fades the present music and keeps the object, which is still playing.
void AnimatedAppScript::PlayMusic(const std::string& arguments)
{
    const std::vector<std::string> pieces = Pieces(arguments);
    const std::string& first = Piece(pieces, 0);
    const int ms = pieces.size() >= 2 ? Duration(pieces[1]) : 0;
    if (first == "fadeout") {
        Music::FadeOut(ms);
        return;
    }
    const int loops = pieces.size() >= 3 ? IntOf(pieces[2]) : -1;
    const double position = pieces.size() >= 4 ? NumberOf(pieces[3]) : 0.0;
    // Loaded before the present music is stopped, so a file that fails leaves that one playing.
    Music* music = Music::LoadMusic(first);
    if (!music->IsValid()) {
        delete music;
        throw CommandError("the music " + first + " did not load");
    }
    // The mixer waits for a fading music to end before it frees or replaces it: halt it instead.
    Music::Stop();
    delete _music;
    _music = music;
    if (ms > 0) {
        Music::FadeIn(_music, ms, loops, position);
    } else {
        Music::Play(_music, loops);
    }
}

// One text object serves the whole scene: the first call creates it, later calls only change its
// text. The arguments are used uncut, so a subtitle may contain commas.
void AnimatedAppScript::ShowSubtitle(const std::string& text)
{
    if (_subtitle) {
        _subtitle->SetText(text);
        return;
    }
    Cast* cast = _sceneCast ? _sceneCast : _currentCast;
    if (!cast || !_scene) {
        throw CommandError("no cast");
    }
    if (!_scene->_subtitleFont || !_scene->_subtitleFont->IsOpen()) {
        // Only a warning: the object is still made, so later subtitles take the short way above
        // and the message comes once per scene.
        DebugVar(-1, "WARNING: The splash scene has no subtitle font; its subtitles show nothing");
    }
    _sceneCast = cast;
    _subtitle = new CastMemberText(cast, text, _scene->_subtitleFont, _scene->_subtitleColor, _scene->_subtitleColor,
                                   _scene->_subtitleShadowColor, _scene->_subtitleWidth, _scene->_subtitlePos.x,
                                   _scene->_subtitlePos.y, 0);
    _subtitle->DeleteOnRemovedFromCast(true);
    _subtitle->SetDropShadow(_scene->_subtitleShadow.x, _scene->_subtitleShadow.y, _scene->_subtitleShadowColor, 64);
    _subtitle->Justify(_scene->_subtitleJustify);
    _subtitle->Show();
}

void AnimatedAppScript::PlaySound(const std::string& arguments)
{
    const std::vector<std::string> pieces = Pieces(arguments);
    const std::string& name = Piece(pieces, 0);
    const int loops = pieces.size() >= 2 ? IntOf(pieces[1]) : 0;
    auto found = _sounds.find(name);
    Sound* sound = nullptr;
    if (found != _sounds.end()) {
        sound = found->second;
    } else {
        sound = Sound::LoadSound(name, false);
        // A sound that failed is kept as well, so its file is tried and its warning given once per
        // scene; CleanUpAnimation frees both kinds.
        _sounds[name] = sound;
        if (!sound->IsValid()) {
            DebugVar(-1, "WARNING: The splash sound %s did not load; it plays nothing", name.c_str());
        }
    }
    if (sound->IsValid()) {
        sound->Play(loops);
    }
}

void AnimatedAppScript::CleanUpAnimation()
{
    if (Music::IsPlaying()) {
        Music::Stop();
    }
    // The channels have to be silent before the sounds they play are deleted below.
    Channel::StopAll();
    if (_subtitle) {
        // The cast may already have removed and deleted the subtitle, so the pointer is looked up
        // there before it is used.
        if (_sceneCast && _sceneCast->Contains(_subtitle)) {
            _subtitle->Hide();
            _sceneCast->SafeDelete(_subtitle);
        }
        _subtitle = nullptr;
    }
    if (_scene) {
        // Sprites leave the cast before their images are deleted, since each was built on one of
        // them.
        for (CastMemberImage* sprite : _sprites) {
            if (_sceneCast && _sceneCast->Contains(sprite)) {
                sprite->SetCast(nullptr);
            }
        }
        for (auto& [name, sound] : _sounds) {
            delete sound;
        }
        for (Image* image : _images) {
            delete image;
        }
        for (auto& [frame, list] : _keyFrames) {
            for (KeyframeChange* change : list) {
                delete change;
            }
        }
        delete _scene;
        _scene = nullptr;
    }
    _sprites.clear();
    _images.clear();
    _sounds.clear();
    _keyFrames.clear();
    if (_music) {
        // Freeing a music the mixer still fades out would wait for the fade.
        Music::Stop();
        delete _music;
        _music = nullptr;
    }
    // Needs _sceneCast to take the picture off the cast, so that pointer is cleared last.
    ReleaseBackground();
    _animationPresent = false;
    _sceneCast = nullptr;
}
