/*
 * Constructs an empty level record with its five points at zero.
 */
#include "game/board/LevelInfo.h"

LevelInfo::LevelInfo()
    : _continuePos(0, 0), _againPos(0, 0), _menuPos(0, 0), _statueEyesPos(0, 0), _statuePos(0, 0)
{
}
