/*
 * Loads the numeric settings and the update host into public members once, at construction, and
 * writes changes back through setters. Each setter updates its member and the in-memory store
 * together, and its flush argument decides whether the disk is written now or at a later Flush, at
 * the latest the one in the base destructor. Assigning a member directly changes nothing in the
 * store, so such a change is not saved.
 */
#include "framework/runtime/ConfigFileGame.h"

#include <algorithm>

#include "framework/runtime/StringUtils.h"

namespace {

constexpr int MaxVolume = 127;
constexpr int MinAudioBuffer = 256;
constexpr int MaxAudioBuffer = 4096;

// Used on load and in the setters, so 200 becomes 127 and -5 becomes 0 whichever way a volume
// arrives.
int ClampVolume(int volume)
{
    return std::clamp(volume, 0, MaxVolume);
}

} // namespace

ConfigFileGame::ConfigFileGame(const std::string& fileName) : ConfigFile(fileName, nullptr, false, true, false, Absence::FirstRun)
{
    SetName("ConfigFileGame");
    _configName = "ConfigFileGame";
    _musicVolume = ClampVolume(ReadInt("musicvol", 64));
    _soundsVolume = ClampVolume(ReadInt("soundsvol", 64));
    _highDetail = ReadBool("highdetail", 1);
    // Both bounds are multiples of 4, so rounding down after the clamp cannot leave the range:
    // 1023 gives 1020.
    _fullScreen = ReadBool("fullscreen", 1);
    _fps = ReadBool("fps", 0);
    _checkCpu = ReadBool("checkcpu", 1);
    _cpuThreshold = ReadInt("cputhreshold", 400);
    _cpuSbThreshold = ReadInt("cpusbthreshold", 800);
    _videoMemThreshold = ReadInt("videomemthreshold", 4096);
    _forceSixteen = ReadInt("forcesixteen", 0);
    _testSlow = ReadInt("testslow", 0);
    _allowLoadingThread = ReadBool("allowloadingthread", 1);
    _allowDoubleBuffered = ReadBool("allowdoublebuffered", 1);
    // The audio device wants a multiple of 4 samples.
    _audioBufferSize = std::clamp(ReadInt("audiobuffersize", 1024), MinAudioBuffer, MaxAudioBuffer) & ~3;
    _allowWebUpdater = ReadBool("allowwebupdater", 1);
    _updateHost = StringUtils::Trim(static_cast<std::string>(Value(Section, "updatehost", "", true)));
}

ConfigFileGame::~ConfigFileGame() = default;

int ConfigFileGame::ReadInt(const char* key, double defaultValue)
{
    return ToInt(Value(Section, key, defaultValue, true));
}

// Compares the double itself rather than going through ToInt, so 0.5 counts as true instead of
// being truncated to 0.
bool ConfigFileGame::ReadBool(const char* key, double defaultValue)
{
    return static_cast<double>(Value(Section, key, defaultValue, true)) != 0.0;
}

void ConfigFileGame::SetMusicVolume(int volume, bool flush)
{
    _musicVolume = ClampVolume(volume);
    // Stores the clamped member, not the argument, so the file and the running value agree.
    Write(Section, "musicvol", _musicVolume);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::SetSoundsVolume(int volume, bool flush)
{
    _soundsVolume = ClampVolume(volume);
    Write(Section, "soundsvol", _soundsVolume);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::SetHighDetail(bool on, bool flush)
{
    _highDetail = on;
    Write(Section, "highdetail", on ? 1 : 0);
    // Only the stored entry changes; _checkCpu keeps the value it was loaded with until the next
    // construction.
    Write(Section, "checkcpu", 0);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::SetFullScreen(bool on, bool flush)
{
    _fullScreen = on;
    Write(Section, "fullscreen", on ? 1 : 0);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::SetAllowDoubleBuffered(bool on, bool flush)
{
    _allowDoubleBuffered = on;
    Write(Section, "allowdoublebuffered", on ? 1 : 0);
    if (flush) {
        Flush();
    }
}
