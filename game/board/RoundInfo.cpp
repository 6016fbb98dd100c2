/*
 * Starts a round's three points at 0, 0; the header sets the rest.
 */
#include "game/board/RoundInfo.h"

RoundInfo::RoundInfo() : _offset(0, 0), _rowOffset(0, 0), _bonusFreq(0, 0) {}
