#pragma once

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

class AnimationManager;
class LevelInfo;
class OrvanConfigFile;
class RoundInfo;

namespace testing_support {
class FakeTicks;
}

namespace data_testing {

// Absolute path of a file of the shipped data set.
std::string DataPath(const std::string& relative);

// Every file of the data set, relative to its folder, sorted.
std::vector<std::string> DataFiles();

// One configuration file, read with the store's line rules: sections, key=value lines and
// comment lines. Problems with the text itself (line ends, lines that are not entries, keys
// given twice in a section) are collected rather than thrown.
struct ConfigText {
    std::string name;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
    std::vector<std::string> problems;

    // "" when missing.
    std::string Get(const std::string& section, const std::string& key) const;
};

ConfigText ReadConfig(const std::string& relative);

// An image loaded with SDL_image from the data set, freed with the object.
class LoadedImage {
public:
    explicit LoadedImage(const std::string& relative);
    ~LoadedImage();
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;

    SDL_Surface* surface() const { return _surface; }
    explicit operator bool() const { return _surface != nullptr; }
    // Red, green, blue and alpha of one pixel.
    SDL_Color Pixel(int x, int y) const;
    bool HasAlphaChannel() const;

private:
    SDL_Surface* _surface;
};

bool SameColour(const SDL_Color& a, const SDL_Color& b);

// A screen rectangle of the layout checks.
struct Box {
    int x, y, w, h;

    bool Inside(const Box& outer) const
    {
        return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.w && y + h <= outer.y + outer.h;
    }
    bool Overlaps(const Box& other) const
    {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b);

// Copies the shipped data set into the working directory. The engine writes scrambled twins
// beside the files it reads, so it must never read the committed folder itself.
void CopyDataSetHere();

// The game configuration of the shipped data set, read by the game's own reader from a copy of
// the data set, with the sound device, the font library and the default pixel format of a
// running game. Scrambling stays off, as the harness leaves it.
class ShippedConfig : public ::testing::Test {
public:
    static std::string Where(const RoundInfo& round);

protected:
    void SetUp() override;
    void TearDown() override;

    OrvanConfigFile& Config() { return *_config; }
    std::vector<LevelInfo*> Levels() const;

private:
    std::unique_ptr<OrvanConfigFile> _config;
    bool _fontsStarted = false;
};

// A copy of the data set, the font library and a stage on the dummy screen.
class ShippedStage : public ::testing::Test {
protected:
    ShippedStage();
    ~ShippedStage() override;
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<testing_support::FakeTicks> _ticks;
    std::unique_ptr<AnimationManager> _stage;
};

} // namespace data_testing
