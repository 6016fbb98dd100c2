#pragma once

#include <memory>

#include "framework/stage/CastMemberImage.h"
#include "framework/stage/StageListeners.h"

class Cast;
class GameBoard;
class Image;
class Marker;
class OrvanScript;
class OrvanSpace;

// What PlayEffect starts.
enum ItemEffect {
    ItemEffectRest = 0,
    ItemEffectVanish = 1,
    ItemEffectHintPulse = 2,
    ItemEffectPulseOnce = 3,
    ItemEffectCursePlain = 6,
    ItemEffectCurseSilver = 7,
    ItemEffectCurseGold = 8,
    ItemEffectCoverBroken = 10,
    ItemEffectCoverCracked = 11,
};

// One gem on the board: the player selects it and swaps it with a neighbour by clicks or a
// drag, it glides during swaps and falls, and it plays the removal, cover, curse and hint
// effects frame by frame on its own state machine. Its cast deletes it once it leaves.
class Item : public CastMemberImage, public CueListener {
public:
    static constexpr unsigned int SwapGlideMs = 220;
    static constexpr float GlideSpeed = 10.0f;
    static constexpr int EffectFrameMs = 75;
    static constexpr int PulseFrames = 4;
    static constexpr int ForeverPulsePasses = 999;
    static constexpr int HintPulsePasses = 4;

    Item(Cast* cast, OrvanScript* script, GameBoard* board, Image* image, Image* secondImage, int kind);

    int GetClassMemberType() override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void DoState(int state) override;
    // The end of the gem's swap glide.
    void Cue(CastMember* member, int cue, int value) override;
    // The game flow stops a hint pulse under this name. A gem plays its frames on its own
    // states and never runs a frame loop, so nothing else is stopped.
    void StopLooping() override;

    void SetSpace(OrvanSpace* space) { _space = space; }
    OrvanSpace* GetSpace() const { return _space; }
    void SetCurseImages(Image* image1, Image* image2, Image* image3);
    int GetKind() const { return _kind; }
    void PlayEffect(int effect, bool forever);
    // A hint pulse ends after the pass it is in.
    void StopPulse();
    // True while this gem exists; the board keeps a copy beside every pointer to it.
    std::shared_ptr<bool> Alive() const { return AliveFlag(); }

    OrvanSpace* _space = nullptr;
    Image* _secondImage = nullptr;
    Image* _curseImage1 = nullptr;
    Image* _curseImage2 = nullptr;
    Image* _curseImage3 = nullptr;
    int _kind = 0;
    GameBoard* _board = nullptr;
    OrvanScript* _script = nullptr;
    bool _isNew = false;
    bool _restoreImages = false;
    bool _swapBack = false;

private:
    // The board is open to the player and this gem's cell is not covered.
    bool MayMove();
    Marker* GetMarker();
    bool IsNeighbourOf(OrvanSpace* space);
    void StartSwap(Item* selected);
    // Both gems glide back to where they came from; this one hears the end.
    void SwapBack(Item* other);

    int _passCount = 0;
    int _passTotal = 0;
    int _loopPasses = 0;
    int _frameCount = 0;
};
