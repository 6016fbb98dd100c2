/*
 * Checks the shipped board and dialog images against what frame cutting and colour keying need.
 * Strips() turns configuration keys and a fixed set of dialog files into a list, and three of the
 * tests walk it, choosing by its keyed and frameW fields. Images that key on a colour go through
 * ExpectKeyedOnTopLeft, which scans them pixel by pixel; the others are tested for alpha instead.
 * Images are loaded afresh in each test, so no state is shared between them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DataSetSupport.h"

using data_testing::ConfigText;
using data_testing::LoadedImage;
using data_testing::ReadConfig;

namespace {

struct Strip {
    std::string file;
    int frames;
    int frameW;  // 0: any width, as long as the frames are whole
    int frameH;
    bool keyed;  // colour-keyed on its top-left pixel
};

const SDL_Color kMagenta{255, 0, 255, 255};

// Every strip of the board and of the stock dialogs, with the frames its reader cuts.
std::vector<Strip> Strips()
{
    const ConfigText orvan = ReadConfig("cfg/orvan.cfg");
    std::vector<Strip> out;
    // The file name comes from the configuration. A key that yields an empty name is not caught
    // here but by the first test.
    auto board = [&](const std::string& key, int frames, bool keyed) {
        out.push_back({orvan.Get("spacesitems", key), frames, 40, 40, keyed});
    };
    for (const char* key : {"normalspaceimg", "silverspaceimg", "goldspaceimg", "silverspaceimg2", "goldspaceimg2", "marker"}) {
        board(key, 4, true);
    }
    char key[32];
    for (int k = 1; k <= 10; ++k) {
        std::snprintf(key, sizeof key, "item%d", k);
        board(key, 4, false);
        std::snprintf(key, sizeof key, "item%dm", k);
        board(key, 4, false);
        // Each kind adds two item strips and five buried ones, so ten kinds give the 70 strips
        // counted in the first test.
        for (int level = 1; level <= 5; ++level) {
            std::snprintf(key, sizeof key, "buried%d-%d", level, k);
            board(key, 4, false);
        }
    }
    for (int v = 1; v <= 3; ++v) {
        std::snprintf(key, sizeof key, "item10m%d", v);
        board(key, 20, true);
    }
    for (const char* button : {"images/dok.gif", "images/dyes.gif", "images/dno.gif", "images/dcancel.jpg"}) {
        out.push_back({button, 4, 0, 0, true});
    }
    out.push_back({"images/dradio.gif", 4, 0, 0, true});
    out.push_back({"images/dcheck.gif", 4, 0, 0, true});
    out.push_back({"images/dicon.gif", 3, 0, 0, true});
    return out;
}

bool NearMagenta(const SDL_Color& c)
{
    // The channels are summed as ints, so the differences cannot wrap. 230, 30, 230 gives 25 + 30
    // + 25 = 80 and is near; 225, 30, 225 gives 90 and is not. Magenta itself gives 0, so the
    // caller has to sort out the exact key first.
    return std::abs(c.r - 255) + c.g + std::abs(c.b - 255) < 90;
}

} // namespace

TEST(DataSet, EveryStripCutsIntoWholeFrames)
{
    const std::vector<Strip> strips = Strips();
    // The sum follows the groups in Strips(), so a strip added there changes it here. Without it a
    // shortened list would pass unnoticed.
    ASSERT_EQ(strips.size(), 6u + 70u + 3u + 7u);
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.file);
        ASSERT_FALSE(s.file.empty());
        LoadedImage image(s.file);
        ASSERT_TRUE(image);
        const int w = image.surface()->w;
        const int h = image.surface()->h;
        EXPECT_EQ(w % s.frames, 0) << w << " wide, " << s.frames << " frames";
        // Board strips have a fixed cell: 4 frames must be exactly 160 by 40, and 20 frames 800 by
        // 40. With frameW 0 only the remainder above counts and frameH is not read.
        if (s.frameW) {
            EXPECT_EQ(w, s.frames * s.frameW);
            EXPECT_EQ(h, s.frameH);
        }
    }
}

namespace {

// The engine keys on the top-left pixel; a key declared in the file would turn into black.
void ExpectKeyedOnTopLeft(const std::string& file)
{
    SCOPED_TRACE(file);
    LoadedImage image(file);
    ASSERT_TRUE(image);
    SDL_Surface* surface = image.surface();
    EXPECT_FALSE(surface->flags & SDL_SRCCOLORKEY);
    EXPECT_FALSE(image.HasAlphaChannel());
    const SDL_Color key = image.Pixel(0, 0);
    int keyed = 0;
    int keyedPastCorner = 0;
    int fringe = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const SDL_Color c = image.Pixel(x, y);
            // The exact key goes first, because magenta is also near magenta and would otherwise
            // be counted as fringe.
            if (data_testing::SameColour(c, key)) {
                ++keyed;
                // Adds 1 for a key pixel outside the top-left 8 by 8 block: (7, 7) is not counted,
                // (8, 0) is.
                keyedPastCorner += x >= 8 || y >= 8;
            } else if (NearMagenta(c)) {
                ++fringe;
            }
        }
    }
    if (file.size() > 4 && file.substr(file.size() - 4) == ".jpg") {
        // A JPEG button is a full rectangle: its corner colour must not eat holes into the face,
        // and its noise may hit that colour anywhere.
        EXPECT_EQ(keyedPastCorner, 0) << "pixels of the key colour past the corner";
    } else {
        EXPECT_TRUE(data_testing::SameColour(key, kMagenta));
        EXPECT_EQ(fringe, 0) << "pixels close to the key colour but not it";
        EXPECT_GT(keyed, 0);
    }
}

} // namespace

TEST(DataSet, KeyedImagesKeyOnTheirTopLeftColourAlone)
{
    for (const Strip& s : Strips()) {
        if (s.keyed) {
            // An ASSERT in the helper leaves only the helper, so one image that fails to load does
            // not stop the rest.
            ExpectKeyedOnTopLeft(s.file);
        }
    }
}

TEST(DataSet, ScreenImagesKeyOnMagentaOrCarryTheirOwnAlpha)
{
    // The round screen's and the dialogs' GIFs are keyed; their PNGs have their own alpha.
    // The hint texts are the one exception: they are laid over the balloon in its own colour.
    const ConfigText orvan = ReadConfig("cfg/orvan.cfg");
    const ConfigText splash = ReadConfig("cfg/splash.cfg");
    std::vector<std::string> gifs;
    std::vector<std::string> pngs;
    auto collect = [&](const ConfigText& cfg, const std::string& section) {
        auto it = cfg.sections.find(section);
        ASSERT_NE(it, cfg.sections.end()) << section;
        for (const auto& [key, value] : it->second) {
            // rfind from position 0 is a prefix test. The key hintpos shares the prefix but is no
            // hint text, so it goes on to the extension test.
            if (section == "hints" && key.rfind("hint", 0) == 0 && key != "hintpos") {
                continue;
            }
            if (value.size() > 4 && value.substr(value.size() - 4) == ".gif") {
                gifs.push_back(value);
            } else if (value.size() > 4 && value.substr(value.size() - 4) == ".png") {
                pngs.push_back(value);
            }
        }
    };
    for (const char* section : {"bigtext", "overlays", "timer", "menubutton", "lives", "levelsdialog", "replay", "endround",
                                "highscores", "instruct", "hints"}) {
        collect(orvan, section);
    }
    for (const char* section : {"arrowcursor", "handcursor", "waitcursor"}) {
        collect(splash, section);
    }
    // Lower bounds keep the loops below from passing idly when the sections name few or no images.
    EXPECT_GT(gifs.size(), 60u);
    EXPECT_GE(pngs.size(), 6u);
    // The set drops names used by several keys, so each GIF is scanned once.
    for (const std::string& file : std::set<std::string>(gifs.begin(), gifs.end())) {
        ExpectKeyedOnTopLeft(file);
    }
    for (const std::string& file : pngs) {
        SCOPED_TRACE(file);
        LoadedImage image(file);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image.HasAlphaChannel());
        EXPECT_EQ(image.Pixel(0, 0).unused, 0) << "top-left pixel should be clear";
    }
}

TEST(DataSet, GemImagesHaveTheirOwnAlphaAndVisibleFrames)
{
    for (const Strip& s : Strips()) {
        // Leaves the item and buried strips, which are unkeyed and 40 wide.
        if (s.keyed || s.frameW != 40) {
            continue;
        }
        SCOPED_TRACE(s.file);
        LoadedImage image(s.file);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image.HasAlphaChannel());
        EXPECT_EQ(image.Pixel(0, 0).unused, 0) << "top-left pixel should be clear";
        for (int f = 0; f < s.frames; ++f) {
            int opaque = 0;
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    // Frame f starts at column f * 40, so frame 3 covers columns 120 to 159. The
                    // fourth byte of the colour is read as alpha.
                    opaque += image.Pixel(f * 40 + x, y).unused > 200;
                }
            }
            EXPECT_GT(opaque, 8) << "frame " << f << " shows nothing";
        }
    }
}

TEST(DataSet, RestingGemsDifferInShapeNotOnlyInColour)
{
    // Masks of the nine gems and the curse gem at rest must differ pairwise, so that a player who
    // cannot tell colours apart still tells the kinds apart.
    const ConfigText orvan = ReadConfig("cfg/orvan.cfg");
    std::vector<std::vector<bool>> masks;
    for (int k = 1; k <= 10; ++k) {
        LoadedImage image(orvan.Get("spacesitems", "item" + std::to_string(k)));
        ASSERT_TRUE(image) << k;
        std::vector<bool> mask(40 * 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Only columns 0 to 39 are read, which is the first frame. The mask is stored row
                // by row and ignores colour.
                mask[y * 40 + x] = image.Pixel(x, y).unused > 160;
            }
        }
        masks.push_back(mask);
    }
    // Starting b after a compares each pair once, 45 pairs for ten masks. A pair passes when more
    // than 60 of its 1600 pixels differ.
    for (size_t a = 0; a < masks.size(); ++a) {
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                differ += masks[a][i] != masks[b][i];
            }
            EXPECT_GT(differ, 60) << "gems " << a + 1 << " and " << b + 1 << " have nearly the same outline";
        }
    }
}
