#pragma once

#include <string>

namespace game_driver {

class GameDriver;

// Where the key colour of the pictures leaks: pixels of pure magenta (#FF00FF) on the screen, and
// pixels of a shown dialog's keyed canvas that are see-through where its background picture is
// not, so that whatever lies under the dialog shows through its holes. "" when there are none;
// otherwise one line per place with the count and the bounding box of the pixels.
std::string KeyColourLeaks(const GameDriver& game);

} // namespace game_driver
