#pragma once

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/geometry/Point.h"

class AnimationManager;
class Image;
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

// Pixel width of the whole file behind an image, whether the reader cut it or not.
int FileWidth(Image* image);

// A picture of a layout, with the frames its user cuts it into.
struct Strip {
    const char* what;
    Image* image;
    int frames;
};

// The pictures of the replay and high-score screens, which the engine's layout reader and the
// game's configuration read from the same keys, each with its frame count.
template <class Layout>
std::vector<Strip> ScoreScreenStrips(const Layout& c, int skullFrames)
{
    std::vector<Strip> out = {
        {"replay img", c._replayImage, 1},
        {"replay overlayimg", c._replayOverlayImage, 1},
        {"replay button1img", c._replayButton1Image, 4},
        {"replay button2imga", c._replayButton2ImageA, 4},
        {"replay button2imgb", c._replayButton2ImageB, 4},
        {"replay boardsimg", c._replayBoardsImage, 37},
        {"replay boardsoutlineimg", c._replayBoardsOutlineImage, 5},
        {"replay skullimg", c._replaySkullImage, skullFrames},
        {"replay sliderimg", c._replaySliderImage, 1},
        {"replay sliderknobimg", c._replaySliderKnobImage, 1},
        {"highscores showlevelscoresimg", c._highScoresLevelScoresImage, 4},
        {"highscores showgamescoresimg", c._highScoresGameScoresImage, 4},
        {"highscores doneimg", c._highScoresDoneImage, 4},
        {"highscores level", c._highScoresLevelImage, 1},
        {"highscores levels", c._highScoresLevelsImage, 36},
        {"highscores ranks", c._highScoresRanksImage, 5},
    };
    for (int n = 1; n <= 5; ++n) {
        out.push_back({"replay radio img", c._replayRadioImages[n], 4});
    }
    return out;
}

// The picture's box (one frame of it) placed at p; empty without a picture.
Box At(Image* image, const Point& p);

// A member of a screen, named for the messages, and where it stands.
struct Placed {
    std::string what;
    Box box;
};

// What the round screen's HUD shows on every level: the frame, the logo, the lives, the score
// and the level caption (as wide as its longest text).
std::vector<Placed> HudBoxes(OrvanConfigFile& c);
// The time gauge and the menu button of each level, level 1 first.
std::vector<Placed> LevelHudBoxes(OrvanConfigFile& c);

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

// The stage with the sound device and the game configuration read from the copy, as the round
// and its dialogs find them; with screenFormat, pictures are made in the screen's pixel format
// as in the running game. The cast's members go before the configuration whose pictures they show.
class ShippedGameStage : public ShippedStage {
protected:
    explicit ShippedGameStage(bool screenFormat = false);
    ~ShippedGameStage() override;
    void SetUp() override;
    void TearDown() override;

    // Frames of ms each on the injected clock.
    void Frames(int count, unsigned int ms = 20);

    std::unique_ptr<OrvanConfigFile> _config;

private:
    bool _screenFormat;
};

} // namespace data_testing
