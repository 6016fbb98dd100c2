#pragma once

#include <memory>

#include "framework/stage/CastMemberImage.h"
#include "framework/stage/StageListeners.h"

class Cast;
class GameBoard;
class Image;
class Item;
class OrvanConfigFile;
class OrvanScript;

// One cell of the board: it shows the cell's plain, silver or gold image, knows the gem member
// on it, collects the points the cell earns or loses in one step of a move and remembers what
// the step did to its cover or through a curse, for the removal that follows.
class OrvanSpace : public CastMemberImage, public CueListener {
public:
    static constexpr int FlashFrameMs = 100;
    static constexpr int FlashFrames = 4;

    OrvanSpace(OrvanConfigFile* config, Cast* cast, OrvanScript* script, GameBoard* board, int column, int row,
               Image* plain, Image* silver, Image* gold);

    int GetClassMemberType() override;
    void DoState(int state) override;
    void SetImage(Image* image) override;

    void SetItem(Item* item) { _item = item; }
    Item* GetItem() const { return _item; }
    void ShowPlain();
    void ShowSilver();
    void ShowGold();
    // cover is 0 when the last layer broke, otherwise minus the layers left.
    void SetCover(int cover);
    // 1 plays the four frames and rests on the first; 2 plays them and hides the cell.
    void FlashCell(int kind);
    // The game flow asks for the flash under this name.
    using CastMemberImage::Flash;
    void Flash(int kind) override;
    void ShowPointsPopup();
    std::shared_ptr<bool> Alive() const { return AliveFlag(); }

    OrvanConfigFile* _config = nullptr;
    Item* _item = nullptr;
    GameBoard* _board = nullptr;
    OrvanScript* _script = nullptr;
    int _column = 0;
    int _row = 0;
    Image* _plainImage = nullptr;
    Image* _silverImage = nullptr;
    Image* _goldImage = nullptr;
    bool _isGold = false;
    bool _isSilver = false;
    bool _coverBroken = false;
    bool _coverCracked = false;
    int _cursedKind = 0;
    int _points = 0;

private:
    void ShowCellImage(Image* image, int priority);
};
