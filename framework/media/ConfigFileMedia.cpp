#include "framework/runtime/ConfigFile.h"

#include "framework/runtime/File.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"

// The media a configuration file declares live on the stage floor: the store itself only reads
// text, so the runtime never depends on images, fonts or sounds.

void ConfigFile::HandleSounds(bool slowLoad)
{
    // Run twice, the map must not stay registered once more than it is released.
    if (!_sounds.empty()) {
        Sound::UnRegisterSounds(_sounds);
    }
    static const std::string DelayPrefix = "DELAY_";
    for (std::string name : GetKeysInSection("sounds")) {
        const std::string file = GetValue("sounds", name).Text();
        {
            File probe(file);
            if (!probe.OpenR()) {
                DebugVar(-1, "Missing Sound file %s", file.c_str());
            }
        }
        bool deferred = name.compare(0, DelayPrefix.size(), DelayPrefix) == 0;
        if (deferred) {
            name.erase(0, DelayPrefix.size());
        }
        Sound* sound = Sound::LoadSound(file, deferred);
        _sounds[name] = sound;
        _ownedSounds.push_back(sound);
        if (slowLoad && sound->GetChunk()) {
            SDL_Delay(1);
        }
    }
    if (!_sounds.empty()) {
        Sound::RegisterSounds(_sounds);
    }
}

Image* ConfigFile::NewImage(const std::string& section, const std::string& key, bool keepFileFormat, int columns,
                            int rows)
{
    std::string path = Value(section, key, std::string(), true);
    if (path.empty()) {
        return nullptr;
    }
    if (_slowLoad) {
        SDL_Delay(1);
    }
    SDL_PixelFormat* fmt = keepFileFormat ? Canvas::KeepFileFormat() : nullptr;
    if (columns > 1) {
        ImageResource* grid = new ImageResource(path, columns, rows, fmt);
        grid->AllowImageDelete(true);
        return new Image(grid, 0, 0);
    }
    return new Image(path, fmt);
}

Font* ConfigFile::NewFont(const std::string& section, const std::string& fileKey, const std::string& sizeKey,
                          const std::string& styleKey)
{
    std::string path = Value(section, fileKey, std::string(), true);
    int size = ToInt(Value(section, sizeKey, 16.0, true));
    int style = ToInt(Value(section, styleKey, 0.0, true));
    if (path.empty()) {
        return nullptr;
    }
    if (_slowLoad) {
        SDL_Delay(1);
    }
    return new Font(path, size, style);
}

// The registry holds a copy of the map, found again by being equal to it: unregister first,
// while the map is unchanged, then the sounds can go.
void ConfigFile::ReleaseSounds()
{
    if (!_sounds.empty()) {
        Sound::UnRegisterSounds(_sounds);
        _sounds.clear();
    }
    for (Sound* sound : _ownedSounds) {
        delete sound;
    }
    _ownedSounds.clear();
}
