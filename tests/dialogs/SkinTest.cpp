#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "framework/dialogs/Skin.h"
#include "framework/dialogs/SkinFactory.h"
#include "framework/dialogs/SkinTiled.h"
#include "framework/runtime/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using namespace dialog_support;
using namespace testing_support;

namespace {

// Nine distinct piece colours, by letter: the grid reads A B C / D E F / G H I.
const std::map<char, Color> Pieces{
    {'A', Color(200, 0, 0, 255)},   {'B', Color(0, 200, 0, 255)},   {'C', Color(0, 0, 200, 255)},
    {'D', Color(200, 200, 0, 255)}, {'E', Color(0, 200, 200, 255)}, {'F', Color(200, 0, 200, 255)},
    {'G', Color(100, 50, 0, 255)},  {'H', Color(50, 100, 150, 255)}, {'I', Color(250, 150, 50, 255)},
    {'k', Color(10, 10, 10, 255)},  {'g', Color(200, 200, 200, 255)}};

// Each character of the pattern becomes a block of w x h pixels.
std::vector<std::string> Blocks(const std::vector<std::string>& rows, int w, int h)
{
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::string line;
        for (char c : row) {
            line.append(w, c);
        }
        for (int i = 0; i < h; ++i) {
            out.push_back(line);
        }
    }
    return out;
}

// A grid image of columns x rows pieces of w x h, lettered from 'A' along the rows.
std::string WriteGrid(const std::string& name, int columns, int rows, int w, int h)
{
    std::vector<std::string> pattern;
    char letter = 'A';
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            row += letter++;
        }
        pattern.push_back(row);
    }
    SurfacePtr s(SurfaceFromPattern(Blocks(pattern, w, h), Pieces));
    std::string file = name + ".bmp";
    SDL_SaveBMP(s.get(), file.c_str());
    return file;
}

class SkinTest : public DialogTest {
protected:
    std::unique_ptr<SkinTiled> TiledFrom(const std::string& background)
    {
        WriteFile("skin-test.cfg", "[background]\r\n" + background);
        ConfigFile file("skin-test.cfg", false, true, false);
        return std::make_unique<SkinTiled>(&file);
    }

    // The canvas after the three passes, in the order a resizable dialog runs them, over a
    // near-black canvas so that unpainted pixels show.
    Canvas* Paint(Skin& skin, int w, int h, int top)
    {
        _canvas = std::make_unique<Canvas>(w, h + top, nullptr);
        _canvas->FillRect(Rectangle(0, 0, w, h + top), Pieces.at('k'));
        skin.PaintBackground(_canvas.get(), w, h, top);
        skin.PaintEdges(_canvas.get(), w, h, top);
        skin.PaintCorners(_canvas.get(), w, h, top);
        return _canvas.get();
    }

    ::testing::AssertionResult Shows(const std::vector<std::string>& expected, const std::string& name)
    {
        SurfacePtr want(SurfaceFromPattern(expected, Pieces));
        return SurfacesMatch(want.get(), _canvas->GetSurface(), 2, name);
    }

    std::unique_ptr<Canvas> _canvas;
};

// Whole multiples of the piece and a body that is not: the fill may run into the border band
// and the edges and corners cover it.
TEST_F(SkinTest, ThreeByThreePiecesFrameBodiesOfSeveralSizes)
{
    WriteGrid("grid", 3, 3, 16, 16);
    auto skin = TiledFrom("tileimage=grid.bmp\r\ntilecols=3\r\ntilerows=3\r\n");
    ASSERT_TRUE(skin->HasTiles());
    EXPECT_EQ(skin->GetTrimWidth(), 16);
    EXPECT_EQ(skin->GetTrimHeight(), 16);
    EXPECT_EQ(skin->GetHeaderHeight(), 0);

    Paint(*skin, 64, 48, 0);
    EXPECT_TRUE(Shows(Blocks({"ABBC", "DEEF", "GHHI"}, 16, 16), "skin-64x48"));
    Paint(*skin, 80, 64, 0);
    EXPECT_TRUE(Shows(Blocks({"ABBBC", "DEEEF", "DEEEF", "GHHHI"}, 16, 16), "skin-80x64"));
    Paint(*skin, 56, 40, 0);
    EXPECT_TRUE(Shows(Blocks({"AABBBCC", "AABBBCC", "DDEEEFF", "GGHHHII", "GGHHHII"}, 8, 8), "skin-56x40"));
    Paint(*skin, 32, 32, 0);
    EXPECT_TRUE(Shows(Blocks({"AC", "GI"}, 16, 16), "skin-32x32"));
}

// Pieces of 8 x 16 under a header band of 16: the band stays as it was, and the right edge
// lies on exactly the rows of the left edge.
TEST_F(SkinTest, NonSquarePiecesUnderAHeaderKeepBothSideEdgesOnTheSameRows)
{
    WriteGrid("tall", 3, 3, 8, 16);
    auto skin = TiledFrom("tileimage=tall.bmp\r\ntilecols=3\r\ntilerows=3\r\nheaderheight=16\r\n");
    EXPECT_EQ(skin->GetTrimWidth(), 8);
    EXPECT_EQ(skin->GetTrimHeight(), 16);
    EXPECT_EQ(skin->GetHeaderHeight(), 16);
    Paint(*skin, 32, 64, skin->GetHeaderHeight());
    EXPECT_TRUE(Shows(Blocks({"kkkk", "ABBC", "DEEF", "DEEF", "GHHI"}, 8, 16), "skin-tall"));
}

// Without columns and rows every piece is the one tile, so fill, edges and corners all show it.
TEST_F(SkinTest, TheDefaultGridIsOneTileThatCoversTheWholeBody)
{
    WriteGrid("one", 1, 1, 10, 10);
    auto skin = TiledFrom("tileimage=one.bmp\r\n");
    EXPECT_EQ(skin->GetTileColumns(), 1);
    EXPECT_EQ(skin->GetTileRows(), 1);
    EXPECT_EQ(skin->GetTrimWidth(), 10);
    Paint(*skin, 25, 25, 0);
    EXPECT_TRUE(Shows(Blocks({"A"}, 25, 25), "skin-one"));
}

// A single column of three pieces is a grid too, not one tall piece.
TEST_F(SkinTest, OneColumnOfPiecesIsCutByRows)
{
    WriteGrid("column", 1, 3, 16, 16);
    auto skin = TiledFrom("tileimage=column.bmp\r\ntilerows=3\r\n");
    EXPECT_EQ(skin->GetTrimHeight(), 16);
    Paint(*skin, 48, 48, 0);
    EXPECT_TRUE(Shows(Blocks({"AAA", "BBB", "CCC"}, 16, 16), "skin-column"));
}

// Pieces of no width or height would never end a tiling loop: such a skin says why, sizes in
// the plain skin's units and paints the plain fill.
TEST_F(SkinTest, ASkinWithoutUsablePiecesWarnsAndPaintsAsThePlainSkin)
{
    WriteGrid("tiny", 2, 2, 1, 1);
    struct Case {
        const char* background;
        const char* why;
    };
    for (const Case& c : std::vector<Case>{{"tilecols=3\r\n", "names no tileimage"},
                                            {"tileimage=nothere.bmp\r\n", "gives no 1 x 1 pieces"},
                                            {"tileimage=tiny.bmp\r\ntilecols=3\r\n", "gives no 3 x 1 pieces"},
                                            {"tileimage=tiny.bmp\r\ntilerows=4\r\n", "gives no 1 x 4 pieces"},
                                            {"tileimage=tiny.bmp\r\ntilecols=0\r\n", "tile grid of 0 x 1"},
                                            {"tileimage=tiny.bmp\r\ntilerows=-2\r\n", "tile grid of 1 x -2"}}) {
        SCOPED_TRACE(c.background);
        auto skin = TiledFrom(c.background);
        EXPECT_FALSE(skin->HasTiles());
        EXPECT_EQ(skin->GetTrimWidth(), 12);
        EXPECT_EQ(skin->GetTrimHeight(), 12);
        Paint(*skin, 40, 30, 0);
        EXPECT_TRUE(Shows(Blocks({"g"}, 40, 30), "skin-none"));
        EXPECT_TRUE(DebugLogContains(c.why));
    }
}

TEST_F(SkinTest, ANegativeHeaderIsRefusedAndANullFileLeavesTheDefaults)
{
    auto skin = TiledFrom("headerheight=-5\r\n");
    EXPECT_EQ(skin->GetHeaderHeight(), 0);
    EXPECT_TRUE(DebugLogContains("headerheight -5 is below 0"));

    SkinTiled bare(nullptr);
    EXPECT_FALSE(bare.HasTiles());
    EXPECT_EQ(bare.GetTrimWidth(), 12);
    EXPECT_EQ(bare.GetHeaderHeight(), 0);
}

// The plain skin ignores the header: it fills from the canvas top.
TEST_F(SkinTest, ThePlainSkinFillsGreyInTwelvesAndEverySkinAnswersTheSharedConfiguration)
{
    Skin plain;
    EXPECT_EQ(plain.GetTrimWidth(), 12);
    EXPECT_EQ(plain.GetTrimHeight(), 12);
    EXPECT_EQ(plain.GetHeaderHeight(), 0);
    Paint(plain, 24, 12, 0);
    EXPECT_TRUE(Shows(Blocks({"g"}, 24, 12), "skin-plain"));

    auto tiled = TiledFrom("");
    ASSERT_NE(plain.GetConfigFile(), nullptr);
    EXPECT_EQ(tiled->GetConfigFile(), plain.GetConfigFile());
}

TEST(SkinConfigTest, TwoThreadsAtTheFirstUseGetTheOneConfiguration)
{
    ConfigFile* seen[2] = {nullptr, nullptr};
    std::thread other([&] { seen[0] = Skin().GetConfigFile(); });
    seen[1] = Skin().GetConfigFile();
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
}

class RedSkin : public Skin {
public:
    int GetHeaderHeight() override { return 5; }
};

class TestFactory : public SkinFactory {
public:
    Skin* CreateSkin(int id, ConfigFile* file) override
    {
        ids.push_back(id);
        files.push_back(file);
        return giveNone ? nullptr : new RedSkin();
    }
    bool giveNone = false;
    std::vector<int> ids;
    std::vector<ConfigFile*> files;
};

TEST(SkinFactoryTest, SkinsComeFromTheRegisteredFactoryAndArePlainWithoutOne)
{
    ASSERT_EQ(SkinFactory::Current(), nullptr);
    std::unique_ptr<Skin> plain(SkinFactory::NewSkin(0, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetHeaderHeight(), 0);

    ConfigFile* marker = reinterpret_cast<ConfigFile*>(0x10);
    {
        TestFactory factory;
        SkinFactory::Register(&factory);
        std::unique_ptr<Skin> made(SkinFactory::NewSkin(3, marker));
        EXPECT_EQ(made->GetHeaderHeight(), 5);
        EXPECT_EQ(factory.ids, std::vector<int>{3});
        EXPECT_EQ(factory.files, std::vector<ConfigFile*>{marker});

        factory.giveNone = true;
        std::unique_ptr<Skin> fallback(SkinFactory::NewSkin(0, nullptr));
        EXPECT_EQ(fallback->GetHeaderHeight(), 0);

        TestFactory stranger;
        SkinFactory::Unregister(&stranger);
        EXPECT_EQ(SkinFactory::Current(), &factory);
    }
    // A factory that goes away takes its registration with it.
    EXPECT_EQ(SkinFactory::Current(), nullptr);
}

} // namespace
