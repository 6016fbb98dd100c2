/*
 * Gives the data tests their view of the shipped data set: raw access to its files, a strict
 * reader for the configuration text, the boxes of the screen layout, and fixtures that start the
 * engine on it. The fixtures work on a copy in the working directory and build up in layers, from
 * clock, video and fonts to the stage, then sound and the configuration. Tear-down runs largely
 * the other way, because cast members show pictures of the configuration and must go first. It
 * also has to cope with a set-up that stopped halfway.
 */
#include "DataSetSupport.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "framework/stage/AnimationManager.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/stage/Cast.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "game/board/LevelInfo.h"
#include "game/board/OrvanConfigFile.h"
#include "game/board/RoundInfo.h"
#include "tests/driver/KeyColourCheck.h"
#include "tests/support/TestSupport.h"

namespace data_testing {

std::string DataPath(const std::string& relative) { return std::string(ORVANDEL_DATA_DIR) + "/" + relative; }

// Directory iteration has no fixed order, so the list is sorted; generic_string gives forward
// slashes on each platform.
std::vector<std::string> DataFiles()
{
    std::vector<std::string> out;
    const std::filesystem::path root(ORVANDEL_DATA_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            out.push_back(std::filesystem::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the first match when a key is given twice. A missing key and an empty value look the
// same to the caller.
std::string ConfigText::Get(const std::string& section, const std::string& key) const
{
    auto it = sections.find(section);
    if (it == sections.end()) {
        return "";
    }
    for (const auto& kv : it->second) {
        if (kv.first == key) {
            return kv.second;
        }
    }
    return "";
}

// Reads on after a problem, so one pass reports as many as it finds, with their line numbers. Only
// an empty or missing file ends it early, with one problem and no sections.
ConfigText ReadConfig(const std::string& relative)
{
    ConfigText cfg;
    cfg.name = relative;
    const std::string bytes = testing_support::ReadFile(DataPath(relative));
    if (bytes.empty()) {
        cfg.problems.push_back("empty or missing");
        return cfg;
    }
    std::string section;
    std::set<std::string> seen;
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < bytes.size()) {
        ++lineNumber;
        const size_t lf = bytes.find('\n', pos);
        std::string line = bytes.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        pos = lf == std::string::npos ? bytes.size() : lf + 1;
        const std::string where = relative + " line " + std::to_string(lineNumber);
        // The carriage return is taken off only from a properly ended line. One left on an
        // unfinished last line is therefore reported a second time as stray.
        if (lf == std::string::npos || line.empty() || line.back() != '\r') {
            cfg.problems.push_back(where + ": does not end with CR LF");
        } else {
            line.pop_back();
        }
        if (line.find('\r') != std::string::npos) {
            cfg.problems.push_back(where + ": stray carriage return");
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos || close + 1 != line.size()) {
                cfg.problems.push_back(where + ": malformed section line");
            }
            // A line without its closing bracket still opens a section, named by the rest of the
            // line: "[a" gives "a". The entries after it then don't land in the section before.
            section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            // The lookup alone creates the section, so one without entries is still listed.
            cfg.sections[section];
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) {
            cfg.problems.push_back(where + ": not a key=value line: " + line);
            continue;
        }
        // The sign stands at index 1 or later here, so the key has at least one character for
        // front and back to read.
        const std::string key = line.substr(0, eq);
        const bool blankAround = key.front() == ' ' || key.front() == '\t' || key.back() == ' ' || key.back() == '\t';
        // The keys of a splash key frame are command texts, a subtitle among them: blanks inside are words.
        const bool blankInside = key.find_first_of(" \t") != std::string::npos && section.rfind("frame", 0) != 0;
        if (blankAround || blankInside || line.back() == ' ' || line.back() == '\t') {
            cfg.problems.push_back(where + ": blanks around a key or value, which the store keeps: " + line);
        }
        // The set spans the whole file, so a repeat is noticed even when its section is opened a
        // second time further down.
        if (!seen.insert(section + "/" + key).second) {
            cfg.problems.push_back(where + ": key given twice: " + section + "/" + key);
        }
        // Repeated keys are kept too, in file order. The value is what follows the first equals
        // sign, so "a=b=c" gives "b=c".
        cfg.sections[section].emplace_back(key, line.substr(eq + 1));
    }
    return cfg;
}

// IMG_Load returns null when it fails; the object then tests false, and Pixel must not be called
// on it.
LoadedImage::LoadedImage(const std::string& relative) : _surface(IMG_Load(DataPath(relative).c_str())) {}

LoadedImage::~LoadedImage()
{
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
}

// The surface is locked while its memory is read. SDL_Color has no alpha field in this SDL, so the
// alpha travels in unused, as 255 when the format has no alpha mask.
SDL_Color LoadedImage::Pixel(int x, int y) const
{
    SDL_Surface* s = _surface;
    SDL_LockSurface(s);
    const Uint32 value = game_driver::RawPixel(s, x, y);
    SDL_UnlockSurface(s);
    SDL_Color c{0, 0, 0, 255};
    Uint8 a = 255;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &a);
    c.unused = s->format->Amask ? a : 255;
    return c;
}

bool LoadedImage::HasAlphaChannel() const { return _surface && _surface->format->Amask != 0; }

// Leaves out unused, where Pixel puts the alpha, so two pixels that differ only in alpha are the
// same colour.
bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// No overwrite option is given, so the copy throws if the working directory already holds one of
// the files.
void CopyDataSetHere()
{
    std::filesystem::copy(ORVANDEL_DATA_DIR, ".", std::filesystem::copy_options::recursive);
}

void ShippedConfig::SetUp()
{
    CopyDataSetHere();
    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16SYS, 2));
    ASSERT_TRUE(Channel::Allocate(10));
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // Set only after TTF_Init has succeeded, because TearDown also runs when an assertion ends
    // this method early.
    _fontsStarted = true;
    // One pixel is enough, as only the format is wanted: 32 bits, 8 for each colour and no alpha
    // mask.
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(screen, nullptr);
    Canvas::SetDefaultPixelFormat(screen->format);
    SDL_FreeSurface(screen);
    // Comes after sound, fonts and pixel format, since the reader loads its material with them in
    // place.
    _config = std::make_unique<OrvanConfigFile>("cfg/orvan.cfg", false);
    // Every picture the file names, the dialogs' too, which the game decodes on their first showing.
    _config->LoadAllPictures();
}

void ShippedConfig::TearDown()
{
    // Playback ends before the configuration is released.
    Channel::StopAll();
    Channel::Allocate(0);
    // The configuration closes the sound device as it goes.
    _config.reset();
    Audio::Close();
    if (_fontsStarted) {
        TTF_Quit();
    }
    Canvas::SetDefaultPixelFormat(nullptr);
}

// Copies the pointers, not the levels, so the list is of use only while the fixture's
// configuration lives.
std::vector<LevelInfo*> ShippedConfig::Levels() const
{
    return std::vector<LevelInfo*>(_config->_levels.begin(), _config->_levels.end());
}

std::string ShippedConfig::Where(const RoundInfo& round)
{
    return "level " + std::to_string(round._levelNumber) + " round " + std::to_string(round._roundNumber);
}

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << ")";
}

// An image's own width can be that of a single frame. The surface of its resource gives the width
// of the whole strip, and without one the image's width has to do.
int FileWidth(Image* image)
{
    ImageResource* grid = image->GetResource();
    return grid && grid->GetSurface() ? grid->GetSurface()->w : image->GetW();
}

Box At(Image* image, const Point& p) { return Box{p.x, p.y, image ? image->GetW() : 0, image ? image->GetH() : 0}; }

std::vector<Placed> HudBoxes(OrvanConfigFile& c)
{
    // Text has no picture to measure, so its boxes take their height from the score font.
    const int scoreH = c._scoreFont->GetH();
    return {
        {"overlay top", At(c._overlayTopImage, c._overlayTopPos)},
        {"overlay left", At(c._overlayLeftImage, c._overlayLeftPos)},
        {"overlay bottom", At(c._overlayBottomImage, c._overlayBottomPos)},
        {"overlay right", At(c._overlayRightImage, c._overlayRightPos)},
        {"logo", At(c._logoImage, c._logoPos)},
        {"lives icon", At(c._livesImage, c._livesPos)},
        {"lives count", At(c._livesDigitsImage, c._livesNumsPos)},
        {"score label", Box{c._scoreLabelPos.x, c._scoreLabelPos.y, c._scoreLabelWidth, scoreH}},
        {"score", Box{c._scorePos.x, c._scorePos.y, c._scoreWidth, scoreH}},
        {"level label", Box{c._levelLabelPos.x, c._levelLabelPos.y, c._scoreFont->TextDim(c._textLevel + " 5-10").w, scoreH}},
    };
}

// The image arrays are read from index 1 up to and including MaxLevels. Each level adds its gauge,
// then its button, so level n starts at index 2 x (n - 1).
std::vector<Placed> LevelHudBoxes(OrvanConfigFile& c)
{
    std::vector<Placed> out;
    for (int level = 1; level <= OrvanConfigFile::MaxLevels; ++level) {
        out.push_back({"time gauge " + std::to_string(level), At(c._timerImages[level], c._timerPos)});
        out.push_back({"menu button " + std::to_string(level), At(c._menuButtonImages[level], c._menuButtonPos)});
    }
    return out;
}

ShippedStage::ShippedStage() = default;
ShippedStage::~ShippedStage() = default;

void ShippedStage::SetUp()
{
    CopyDataSetHere();
    // The fake clock comes before the stage, so the stage runs on injected time from its first
    // frame.
    _ticks = std::make_unique<testing_support::FakeTicks>(10000);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr);
    _stage = std::make_unique<AnimationManager>(nullptr, screen, false);
    // A yield that does nothing, so a frame hands control to nobody.
    _stage->SetFrameYield([] {});
    _stage->DoIt();
}

void ShippedStage::TearDown()
{
    if (_stage) {
        // The members go while the stage that holds their cast still exists. The stage is null
        // when SetUp stopped before making it.
        _stage->GetCast()->DestroyCastMembers();
    }
    _stage.reset();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _ticks.reset();
}

ShippedGameStage::ShippedGameStage(bool screenFormat) : _screenFormat(screenFormat) {}
ShippedGameStage::~ShippedGameStage() = default;

void ShippedGameStage::SetUp()
{
    ShippedStage::SetUp();
    // A failed assertion in the base SetUp returns only from that method, so this one has to look
    // for it before it relies on the screen.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(Audio::Open(1024, 22050, AUDIO_S16SYS, 2));
    ASSERT_TRUE(Channel::Allocate(10));
    // Must come before the configuration is read, so that its pictures are made in the screen's
    // format.
    if (_screenFormat) {
        Canvas::SetDefaultPixelFormat(SDL_GetVideoSurface()->format);
    }
    _config = std::make_unique<OrvanConfigFile>("cfg/orvan.cfg", false);
}

void ShippedGameStage::TearDown()
{
    if (_stage) {
        // The base TearDown clears the cast too, but only after the configuration would be gone,
        // and the members show its pictures.
        _stage->GetCast()->DestroyCastMembers();
    }
    Channel::StopAll();
    Channel::Allocate(0);
    // The configuration closes the sound device as it goes.
    _config.reset();
    Audio::Close();
    if (_screenFormat) {
        Canvas::SetDefaultPixelFormat(nullptr);
    }
    ShippedStage::TearDown();
}

// The clock moves before each frame is drawn, so Frames(5) gives five frames 20 ms apart, 100 ms
// in total.
void ShippedGameStage::Frames(int count, unsigned int ms)
{
    for (int i = 0; i < count; ++i) {
        _ticks->Advance(ms);
        _stage->DoIt();
    }
}

} // namespace data_testing
