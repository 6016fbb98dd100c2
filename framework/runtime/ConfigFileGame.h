#pragma once

#include <string>

#include "framework/runtime/ConfigFile.h"
#include "framework/Export.h"

// The engine's settings file ("game.cfg", section "game"). Always the plain file, never a
// scrambled twin. Its users read the members directly.
class FRAMEWORK_API ConfigFileGame : public ConfigFile {
public:
    explicit ConfigFileGame(const std::string& fileName);
    ~ConfigFileGame() override;

    void SetMusicVolume(int volume, bool flush);
    void SetSoundsVolume(int volume, bool flush);
    // Also stores "checkcpu" as 0: once the detail was chosen, later starts do not measure.
    void SetHighDetail(bool on, bool flush);
    void SetFullScreen(bool on, bool flush);
    void SetAllowDoubleBuffered(bool on, bool flush);

    int _musicVolume = 64;
    int _soundsVolume = 64;
    bool _highDetail = true;
    bool _fullScreen = true;
    bool _fps = false;
    bool _checkCpu = true;
    int _cpuThreshold = 400;
    int _cpuSbThreshold = 800;
    int _videoMemThreshold = 4096;
    int _forceSixteen = 0;
    int _testSlow = 0;
    bool _allowLoadingThread = true;
    bool _allowDoubleBuffered = true;
    int _audioBufferSize = 1024;
    bool _allowWebUpdater = true;
    // "host" or "host:port" of the update check; empty means no network use at all.
    std::string _updateHost;

    static constexpr const char* Section = "game";

private:
    int ReadInt(const char* key, double defaultValue);
    bool ReadBool(const char* key, double defaultValue);
};
