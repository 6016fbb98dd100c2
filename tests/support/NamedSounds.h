#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/media/Sound.h"

namespace testing_support {

// A sound of its own for each name, registered for the named plays, on the dummy audio device:
// a test asks which names were played since it last looked.
class NamedSounds {
public:
    explicit NamedSounds(const std::vector<std::string>& names);
    ~NamedSounds();

    NamedSounds(const NamedSounds&) = delete;
    NamedSounds& operator=(const NamedSounds&) = delete;

    // The names playing now, in the order they started; every channel is stopped after.
    std::vector<std::string> Take();

private:
    std::vector<std::string> _names;
    std::vector<std::unique_ptr<Sound>> _sounds;
    SoundMap _map;
};

} // namespace testing_support
