/*
 * Checks how Canvas loads picture files through a twin: a second file named after the plain one
 * with an e added, holding the same bytes XORed with one key. The tests write fixtures below the
 * current folder, from letter patterns saved as BMP or from byte arrays, load them and compare
 * pixels, files on disk and log lines. They cover the twin's creation, reuse, damage, blocked
 * writing and parallel loading, and the conversion to other pixel formats. The last ones patch
 * header fields to probe which pictures are refused and which still load.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "framework/runtime/ScrambleKeys.h"
#include "framework/media/Canvas.h"
#include "tests/support/SurfaceCompare.h"
#include "tests/support/TestSupport.h"

using testing_support::DebugLogContains;
using testing_support::Exists;
using testing_support::PixelAt;
using testing_support::ReadFile;
using testing_support::SurfaceFromPattern;
using testing_support::SurfacesMatch;
using testing_support::WriteFile;

using testing_support::SurfacePtr;

namespace {

// The dot is plain black, so a pattern can also describe keyed pixels that a conversion has set to
// zero.
const std::map<char, Color> Palette = {
    {'.', Color(0, 0, 0)}, {'r', Color(255, 0, 0)}, {'g', Color(0, 255, 0)},
    {'b', Color(0, 0, 255)}, {'w', Color(255, 255, 255)}, {'k', Color(255, 0, 255)},
};

// 4 x 3, while the GIF below is 4 x 2, so the thread test can tell them apart by height. The rows
// differ from top to bottom, which lets the top-down test see a flip.
const std::vector<std::string> First = {"rgbw", "wbgr", "...r"};
// Same size as First with other colours, so reading this file instead of the twin of First would
// show up as a pixel mismatch.
const std::vector<std::string> Second = {"gggg", "bbbb", "rrrr"};

// 4 x 2, palette red, green, blue, magenta; index 3 (magenta) is transparent:
// row 0 red red clear clear, row 1 clear clear green blue.
const unsigned char KeyedGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x02, 0x00, 0xF1, 0x00, 0x00, 0xFF, 0x00,
    0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00,
    0x00, 0x03, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x02, 0x04,
    0x04, 0x86, 0x13, 0x52, 0x00, 0x3B};

// 8 x 8 of (200, 40, 40).
const unsigned char RedJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02,
    0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04,
    0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06,
    0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0B, 0x08, 0x09, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x06, 0x08,
    0x0B, 0x0C, 0x0B, 0x0A, 0x0C, 0x09, 0x0A, 0x0A, 0x0A, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x02, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0A, 0x07, 0x06, 0x07, 0x0A, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0xFF, 0xC0,
    0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xC4, 0x00,
    0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x07, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01,
    0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0x2F, 0x84, 0xD5, 0x01, 0xFF, 0xD9};

// 2 x 1 RGBA: opaque red, then blue at alpha 128.
const unsigned char TwoPixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF4, 0x22, 0x7F,
    0x8A, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
    0x42, 0x0D, 0x00, 0x0F, 0x7A, 0x03, 0x7E, 0x6A, 0x81, 0x31, 0xE1, 0x00, 0x00, 0x00, 0x00, 0x49,
    0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The returned pointer owns the new surface; callers keep it in a variable for as long as they use
// the raw pointer.
SurfacePtr Pattern(const std::vector<std::string>& rows)
{
    return SurfacePtr(SurfaceFromPattern(rows, Palette));
}

void WriteBmp(const std::string& path, const std::vector<std::string>& rows)
{
    SurfacePtr s = Pattern(rows);
    // ASSERT_EQ returns from the function it stands in, which is why WriteBmp is void. A failure
    // here is recorded, but the calling test runs on unless it checks for it.
    ASSERT_EQ(SDL_SaveBMP(s.get(), path.c_str()), 0) << SDL_GetError();
}

// Overwrites bytes in a copy, starting at offset at; the caller's string stays as it was. The
// length cannot change: at() throws std::out_of_range for an offset past the end. Patched(gif, 6,
// {0x01, 0x20}) sets bytes 6 and 7, the little-endian screen width, to 0x2001, which is 8193.
std::string Patched(std::string bytes, size_t at, std::initializer_list<unsigned char> values)
{
    for (unsigned char v : values) {
        bytes.at(at++) = static_cast<char>(v);
    }
    return bytes;
}

// The file's bytes once it is written.
std::string BmpBytes(const std::vector<std::string>& rows)
{
    WriteBmp("model.bmp", rows);
    std::string bytes = ReadFile("model.bmp");
    // The file served only to get the encoder's bytes; removing it keeps it out of the folder the
    // test goes on to use.
    std::filesystem::remove("model.bmp");
    return bytes;
}

// Gives the contents a twin must have for these plain bytes. XOR with one key byte keeps the
// length and undoes itself, so the same function would also turn a twin back into the plain file.
std::string Scrambled(const std::string& bytes)
{
    std::string out(bytes);
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ ScrambleKeys::ImageTwinKey);
    }
    return out;
}

std::string Bytes(const unsigned char* data, size_t size)
{
    // The size has to be passed because the arrays contain zero bytes; a string built from the
    // pointer alone would end at the first of them.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Leftover temporary twins would pile up in the player's image folder.
int FilesIn(const std::string& folder)
{
    // Counts the direct entries of the folder, subfolders included as one each. A folder that does
    // not exist makes the iterator throw.
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

// Counts entries with .tmp anywhere in the name, not just at its end, so a temporary file with
// further characters after that part is found too.
int TemporariesIn(const std::string& folder)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos) {
            ++n;
        }
    }
    return n;
}

TEST(ImageFile, FirstLoadWritesTheTwinAndLaterLoadsReadOnlyIt)
{
    // SDL_SaveBMP creates files but no folders, so the folder must be there before the fixture is
    // written.
    std::filesystem::create_directory("images");
    WriteBmp("images/a.bmp", First);
    SurfacePtr loaded(Canvas::LoadImgToSurface("images/a.bmp"));
    auto expected = Pattern(First);
    EXPECT_TRUE(SurfacesMatch(expected.get(), loaded.get(), 0, "first"));

    std::string plain = ReadFile("images/a.bmp");
    ASSERT_TRUE(Exists("images/a.bmpe"));
    std::string twin = ReadFile("images/a.bmpe");
    ASSERT_EQ(twin.size(), plain.size());
    // The twin is the plain file byte for byte under the XOR, not a re-encoded picture, so the
    // expected contents can be computed from the plain file.
    EXPECT_EQ(twin, Scrambled(plain));
    // The two are a.bmp and a.bmpe; a third entry would be a temporary file left over from writing
    // the twin.
    EXPECT_EQ(FilesIn("images"), 2);

    // The plain file is never read again: a different picture under its name does not show,
    // and neither does its absence.
    WriteBmp("images/a.bmp", Second);
    SurfacePtr again(Canvas::LoadImgToSurface("images/a.bmp"));
    EXPECT_TRUE(SurfacesMatch(expected.get(), again.get(), 0, "twin"));
    std::filesystem::remove("images/a.bmp");
    SurfacePtr twinOnly(Canvas::LoadImgToSurface("images/a.bmp"));
    EXPECT_TRUE(SurfacesMatch(expected.get(), twinOnly.get(), 0, "twin-only"));
    // Two more loads, one beside a changed plain file and one without any, must leave the twin's
    // bytes as the first load wrote them.
    EXPECT_EQ(ReadFile("images/a.bmpe"), twin);
}

TEST(ImageFile, MissingImageIsAnErrorNamingThePlainFile)
{
    EXPECT_EQ(Canvas::LoadImgToSurface("images/none.gif"), nullptr);
    EXPECT_TRUE(DebugLogContains("***ERROR***"));
    EXPECT_TRUE(DebugLogContains("Can't open real image file images/none.gif"));
    // A failed load must not leave a twin behind, since a later load would try that one first.
    EXPECT_FALSE(Exists("images/none.gife"));
    // The converting loader passes the failure on as null and names the plain file in the log as
    // well.
    EXPECT_EQ(Canvas::LoadImgCompatibleToSurface("images/none.gif", nullptr), nullptr);
    EXPECT_TRUE(DebugLogContains("Surface is null!! images/none.gif"));
}

TEST(ImageFile, EmptyOrCorruptTwinGivesWayToThePlainFile)
{
    struct Case {
        const char* name;
        std::string twin;
    };
    const Case cases[] = {{"empty", ""}, {"garbage", "not an image at all"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so the log line looked for below belongs to
        // empty.bmp or garbage.bmp and not to the case before.
        std::string plainName = std::string(c.name) + ".bmp";
        WriteBmp(plainName, First);
        WriteFile(plainName + "e", c.twin);
        SurfacePtr loaded(Canvas::LoadImgToSurface(plainName));
        auto expected = Pattern(First);
        EXPECT_TRUE(SurfacesMatch(expected.get(), loaded.get(), 0, c.name));
        // The load has replaced the bad twin with a proper one made from the plain file, so the
        // next load can use it.
        EXPECT_EQ(ReadFile(plainName + "e"), Scrambled(ReadFile(plainName)));
        EXPECT_TRUE(DebugLogContains("WARNING: Unusable encrypted image file " + plainName));

        // Without the plain file such a twin gives nothing, and is left alone.
        std::filesystem::remove(plainName);
        // The bad twin has to be put back, because the load above repaired it. With the repaired
        // one still there, the next load would succeed without the plain file.
        WriteFile(plainName + "e", c.twin);
        EXPECT_EQ(Canvas::LoadImgToSurface(plainName), nullptr);
        EXPECT_EQ(ReadFile(plainName + "e"), c.twin);
    }
}

TEST(ImageFile, TwinThatCannotBeWrittenStillLoadsThePlainImage)
{
    WriteBmp("b.bmp", First);
    // A folder in the twin's place: it can be neither read as a twin nor replaced.
    std::filesystem::create_directory("b.bmpe");
    SurfacePtr loaded(Canvas::LoadImgToSurface("b.bmp"));
    auto expected = Pattern(First);
    EXPECT_TRUE(SurfacesMatch(expected.get(), loaded.get(), 0, "blocked"));
    EXPECT_TRUE(DebugLogContains("Can't open encrypted image file b.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory("b.bmpe"));
    // The picture may be written under a temporary name before the blocked step; whatever was
    // begun must be gone again afterwards.
    EXPECT_EQ(TemporariesIn("."), 0);
}

TEST(ImageFile, ReadOnlyFolderStillLoadsThePlainImage)
{
    std::filesystem::create_directory("locked");
    WriteBmp("locked/c.bmp", First);
    // Read and search permission let the plain file be found and opened, while the lack of write
    // permission stops new files from being made in the folder.
    std::filesystem::permissions("locked", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_exec);
    // Permission bits do not hold back a privileged user such as root, so a trial file shows
    // whether the folder is really closed to this process.
    bool writable = false;
    if (std::FILE* probe = std::fopen("locked/probe", "wb")) {
        std::fclose(probe);
        std::filesystem::remove("locked/probe");
        writable = true;
    }
    SurfacePtr loaded;
    // Loading in a folder that is still writable would create the twin and prove nothing, so the
    // load is left out and the test is skipped further down.
    if (!writable) {
        loaded.reset(Canvas::LoadImgToSurface("locked/c.bmp"));
    }
    // Write access comes back before the skip and the checks, so no way out of the test below this
    // point leaves a locked folder that is hard to clean up.
    std::filesystem::permissions("locked", std::filesystem::perms::owner_all);
    if (writable) {
        GTEST_SKIP() << "permissions do not bind this user; the blocked-twin test covers it";
    }
    auto expected = Pattern(First);
    EXPECT_TRUE(SurfacesMatch(expected.get(), loaded.get(), 0, "read-only"));
    EXPECT_TRUE(DebugLogContains("Can't open encrypted image file locked/c.bmp"));
    EXPECT_FALSE(Exists("locked/c.bmpe"));
}

TEST(ImageFile, NameWithoutExtensionDecodesWithoutATypeHint)
{
    WriteBmp("plainname", First);
    SurfacePtr loaded(Canvas::LoadImgToSurface("plainname"));
    auto expected = Pattern(First);
    EXPECT_TRUE(SurfacesMatch(expected.get(), loaded.get(), 0, "noext"));
    // The e is added to the whole name, so a file without an extension gets a twin too: plainname
    // becomes plainnamee.
    EXPECT_TRUE(Exists("plainnamee"));

    // The only dot is in the folder name. Taking the text after the last dot of the whole path as
    // the extension would give v2/pic, so this load covers that case.
    std::filesystem::create_directory("dir.v2");
    WriteBmp("dir.v2/pic", First);
    SurfacePtr inDottedFolder(Canvas::LoadImgToSurface("dir.v2/pic"));
    EXPECT_TRUE(SurfacesMatch(expected.get(), inDottedFolder.get(), 0, "dotted"));
}

TEST(ImageFile, LoadImgReadsOnlyThePlainFile)
{
    WriteBmp("d.bmp", First);
    std::unique_ptr<Canvas> canvas(Canvas::LoadImg("d.bmp"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsLoaded());
    EXPECT_EQ(canvas->GetName(), "Canvas");
    // LoadImg works on the plain file alone: it neither makes a twin here nor, as the next lines
    // show, accepts one in place of a missing plain file.
    EXPECT_FALSE(Exists("d.bmpe"));

    // Only the twin of e.bmp exists, made by hand from the bytes of d.bmp. LoadImg finds nothing
    // to read, while LoadImgCompatible goes through the twin and succeeds.
    WriteFile("e.bmpe", Scrambled(ReadFile("d.bmp")));
    EXPECT_EQ(Canvas::LoadImg("e.bmp"), nullptr);
    std::unique_ptr<Canvas> viaTwin(Canvas::LoadImgCompatible("e.bmp", nullptr));
    ASSERT_NE(viaTwin, nullptr);
    EXPECT_TRUE(viaTwin->IsLoaded());
}

TEST(ImageFile, KeyedGifConvertsWithKeyedPixelsZeroAndNoKey)
{
    WriteFile("k.gif", Bytes(KeyedGif, sizeof KeyedGif));
    SurfacePtr raw(Canvas::LoadImgToSurface("k.gif"));
    ASSERT_NE(raw, nullptr);
    // The unconverted surface still carries the GIF's transparent index as a colour key; the
    // conversion below replaces that key with zero pixels.
    EXPECT_TRUE(raw->flags & SDL_SRCCOLORKEY);

    // A 1 x 1 surface is made just for its 32-bit pixel format, and stays alive until the
    // conversion that reads it is done.
    SurfacePtr model(testing_support::NewSurface32(1, 1));
    SurfacePtr converted(Canvas::LoadImgCompatibleToSurface("k.gif", model->format));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->format->BitsPerPixel, 32);
    EXPECT_FALSE(converted->flags & SDL_SRCCOLORKEY);
    auto expected = Pattern({"rr..", "..gb"});
    EXPECT_TRUE(SurfacesMatch(expected.get(), converted.get(), 0, "keyed-gif"));
    // Index 2 is the third pixel of row 0, the first transparent one. The whole 32-bit value is
    // checked because magenta left in place, or an alpha bit set, would not be zero.
    EXPECT_EQ(static_cast<Uint32*>(converted->pixels)[2], 0u);
}

TEST(ImageFile, APictureWithAlphaKeptFromItsFileTakesTheDrawFormatWithItsOwnColours)
{
    WriteFile("two.png", Bytes(TwoPixelPng, sizeof TwoPixelPng));
    struct Case {
        const char* name;
        Uint32 rmask, gmask, bmask;
        bool defaultFormat;
    };
    // Without a screen yet, and under screens of either colour order.
    const Case cases[] = {{"no screen", 0x00FF0000, 0x0000FF00, 0x000000FF, false},
                          {"xrgb screen", 0x00FF0000, 0x0000FF00, 0x000000FF, true},
                          {"xbgr screen", 0x000000FF, 0x0000FF00, 0x00FF0000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.defaultFormat) {
            // This surface is freed at the end of the block, before the canvas is made, so the
            // test depends on the default format staying usable without it.
            SurfacePtr screen(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, c.rmask, c.gmask, c.bmask, 0));
            Canvas::SetDefaultPixelFormat(screen->format);
        }
        Canvas kept("two.png", Canvas::KeepFileFormat());
        // The default format is shared by all canvases. It is cleared before the first ASSERT,
        // which could leave the test early and pass the format on to other tests.
        Canvas::SetDefaultPixelFormat(nullptr);
        ASSERT_TRUE(kept.IsLoaded());
        const SDL_PixelFormat* f = kept.GetSurface()->format;
        EXPECT_EQ(f->Rmask, c.rmask);
        EXPECT_EQ(f->Gmask, c.gmask);
        EXPECT_EQ(f->Bmask, c.bmask);
        // The screens have no alpha mask, yet the canvas must get one in the top byte, or the
        // alpha of 128 in the second pixel would be lost.
        EXPECT_EQ(f->Amask, 0xFF000000u);
        EXPECT_TRUE(kept.GetSurface()->flags & SDL_SRCALPHA);
        EXPECT_EQ(kept.GetPixel(0, 0), Color(255, 0, 0, 255));
        EXPECT_EQ(kept.GetPixel(1, 0), Color(0, 0, 255, 128));
        // A key set afterwards names the colour in the converted order.
        EXPECT_TRUE(kept.UseTransparency(true, false));
        EXPECT_EQ(kept.GetColorKey(), Color(255, 0, 0, 255));
        // Pure red fills exactly the red mask. Under the xbgr screen the key must therefore be
        // 0x000000FF, and 0x00FF0000 in the other two cases; alpha bits are left out of the
        // comparison.
        EXPECT_EQ(f->colorkey & ~f->Amask, c.rmask);
    }
}

TEST(ImageFile, CanvasFromAFileConvertsAsAsked)
{
    WriteFile("k.gif", Bytes(KeyedGif, sizeof KeyedGif));
    WriteBmp("f.bmp", First);

    // Kept as stored: a file of fewer than 32 bits still becomes 32-bit, its key an alpha of 0.
    Canvas kept("k.gif", Canvas::KeepFileFormat());
    ASSERT_TRUE(kept.IsLoaded());
    EXPECT_EQ(kept.GetSurface()->format->BitsPerPixel, 32);
    EXPECT_EQ(kept.GetSurface()->format->Amask, 0xFF000000u);
    EXPECT_EQ(kept.GetPixel(0, 0), Color(255, 0, 0, 255));
    EXPECT_EQ(kept.GetPixel(2, 0).a, 0);
    EXPECT_EQ(kept.GetPixel(3, 1), Color(0, 0, 255, 255));

    // Without a default format nothing is converted.
    Canvas asStored("f.bmp", nullptr);
    // SDL_SaveBMP writes 24 bits per pixel here, so an unconverted canvas shows that same depth.
    EXPECT_EQ(asStored.GetSurface()->format->BitsPerPixel, 24);

    // A 16-bit format with 5, 6 and 5 bits for red, green and blue. It differs from the 24 bits of
    // the file, so the depth alone proves that a conversion took place.
    SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    Canvas::SetDefaultPixelFormat(model->format);
    SDL_FreeSurface(model);
    Canvas toDefault("f.bmp", nullptr);
    Canvas::SetDefaultPixelFormat(nullptr);
    ASSERT_TRUE(toDefault.IsLoaded());
    EXPECT_EQ(toDefault.GetSurface()->format->BitsPerPixel, 16);
    auto expected = Pattern(First);
    // Five bits hold 255 as 31, which may read back as 31 * 8 = 248. That is 7 off, within the
    // tolerance of 8.
    EXPECT_TRUE(SurfacesMatch(expected.get(), toDefault.GetSurface(), 8, "default"));

    // A format given in the call is used even though no default is set, and its alpha mask reaches
    // the canvas.
    SurfacePtr alphaModel(testing_support::NewSurface32(1, 1, true));
    Canvas toGiven("f.bmp", alphaModel->format);
    EXPECT_EQ(toGiven.GetSurface()->format->Amask, 0xFF000000u);

    // Neither an empty name nor a missing file throws; the canvas is simply not loaded, and its
    // width can still be asked for and is 0.
    Canvas noFile("", nullptr);
    EXPECT_FALSE(noFile.IsLoaded());
    Canvas missing("missing.bmp", nullptr);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.GetW(), 0);
}

TEST(ImageFile, JpegLoadsThroughItsTwin)
{
    WriteFile("j.jpg", Bytes(RedJpeg, sizeof RedJpeg));
    SurfacePtr first(Canvas::LoadImgToSurface("j.jpg"));
    ASSERT_NE(first, nullptr);
    // With the plain file gone, the second load can only come from the twin.
    std::filesystem::remove("j.jpg");
    SurfacePtr second(Canvas::LoadImgToSurface("j.jpg"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->w, 8);
    // JPEG loses detail, so the colour below gets a margin of 6. Two decodings of the same bytes
    // must agree exactly, hence the tolerance of 0 here.
    EXPECT_TRUE(SurfacesMatch(first.get(), second.get(), 0, "jpeg"));
    Color c = PixelAt(second.get(), 4, 4);
    EXPECT_NEAR(c.r, 200, 6);
    EXPECT_NEAR(c.g, 40, 6);
}

TEST(ImageFile, ThreadsLoadingTheSameNewImageAllSucceed)
{
    const int threadCount = 6;
    const int imageCount = 8;
    // Half of them GIFs, whose decoder must not run twice at once.
    auto nameOf = [](int i) { return "t" + std::to_string(i) + (i % 2 ? ".gif" : ".bmp"); };
    for (int i = 0; i < imageCount; ++i) {
        if (i % 2) {
            WriteFile(nameOf(i), Bytes(KeyedGif, sizeof KeyedGif));
        } else {
            WriteBmp(nameOf(i), First);
        }
    }
    // The threads only count their successes and the checks run after the join, so a single atomic
    // counter carries the result.
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // Both captures are references to locals of the test, which is sound only because the
        // threads are joined before those go out of scope.
        threads.emplace_back([&loaded, &nameOf] {
            for (int i = 0; i < imageCount; ++i) {
                SDL_Surface* s = Canvas::LoadImgToSurface(nameOf(i));
                // GIFs are 2 rows high and BMPs 3, so a thread that received another thread's
                // picture of the other kind is not counted.
                if (s && s->w == 4 && s->h == (i % 2 ? 2 : 3)) {
                    ++loaded;
                }
                // Each call hands out a surface of its own to free; SDL_FreeSurface ignores null,
                // so a failed load needs no branch.
                SDL_FreeSurface(s);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(loaded.load(), threadCount * imageCount);
    for (int i = 0; i < imageCount; ++i) {
        // Whichever thread wrote last, the twin must be complete: a half-written file or two mixed
        // writes would differ from the scrambled plain file.
        EXPECT_EQ(ReadFile(nameOf(i) + "e"), Scrambled(ReadFile(nameOf(i)))) << nameOf(i);
    }
    EXPECT_EQ(TemporariesIn("."), 0);
}

TEST(ImageFile, ImagesDeclaringTooManyPixelsAreRefusedBeforeDecoding)
{
    const std::string gif = Bytes(KeyedGif, sizeof KeyedGif);
    const std::string jpeg = Bytes(RedJpeg, sizeof RedJpeg);
    // Finds the frame header marker FF C0. From there the height is at offset 5 and the width at
    // offset 7, both two bytes with the high byte first.
    const size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    const std::string png = Bytes(TwoPixelPng, sizeof TwoPixelPng);
    const std::string bmp = BmpBytes(First);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // GIF and BMP store the low byte first, PNG and JPEG the high byte. The GIFs declare a screen
    // 8193 wide and a frame 9000 high, the PNGs 8193 and 2147483647, the JPEGs 8193 and 65535. The
    // BMPs declare 10000 x 10000, then heights of -9000 and -2147483648. The minus sign means rows
    // stored top-down, and the last value has no positive counterpart in 32 bits, so a plain
    // negation would overflow.
    const Case cases[] = {
        {"wide-screen.gif", Patched(gif, 6, {0x01, 0x20})},
        {"tall-frame.gif", Patched(gif, 40, {0x28, 0x23})},
        {"wide.png", Patched(png, 16, {0x00, 0x00, 0x20, 0x01})},
        {"tall.png", Patched(png, 20, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"wide.jpg", Patched(jpeg, sof + 7, {0x20, 0x01})},
        {"tall.jpg", Patched(jpeg, sof + 5, {0xFF, 0xFF})},
        {"huge.bmp", Patched(bmp, 18, {0x10, 0x27, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00})},
        {"deep-top-down.bmp", Patched(bmp, 22, {0xD8, 0xDC, 0xFF, 0xFF})},
        {"lowest-top-down.bmp", Patched(bmp, 22, {0x00, 0x00, 0x00, 0x80})},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        WriteFile(name, c.bytes);
        EXPECT_EQ(Canvas::LoadImgToSurface(name), nullptr);
        // This message separates a refusal by declared size from a decoder's failure. The patched
        // PNGs would fail decoding anyway, because their header checksum no longer fits.
        EXPECT_TRUE(DebugLogContains("ERROR: Image " + name + " declares "));
        EXPECT_FALSE(Exists(name + "e"));
        EXPECT_EQ(Canvas::LoadImg(name), nullptr);
        Canvas canvas(name, nullptr);
        EXPECT_FALSE(canvas.IsLoaded());

        // As a twin it gives way to the plain file, which replaces it.
        const std::string plain = "plain" + std::to_string(n++) + ".bmp";
        WriteBmp(plain, First);
        WriteFile(plain + "e", Scrambled(c.bytes));
        SurfacePtr loaded(Canvas::LoadImgToSurface(plain));
        auto expected = Pattern(First);
        EXPECT_TRUE(SurfacesMatch(expected.get(), loaded.get(), 0, "plain"));
        // The size message names the twin, with its added e, while the warning after it names the
        // plain file.
        EXPECT_TRUE(DebugLogContains("ERROR: Image " + plain + "e declares "));
        EXPECT_TRUE(DebugLogContains("WARNING: Unusable encrypted image file " + plain));
        EXPECT_EQ(ReadFile(plain + "e"), Scrambled(ReadFile(plain)));
    }
}

TEST(ImageFile, ImagesWithDamagedHeadersOrUnreadFormatsAreRefused)
{
    const std::string gif = Bytes(KeyedGif, sizeof KeyedGif);
    const std::string png = Bytes(TwoPixelPng, sizeof TwoPixelPng);
    const std::string bmp = BmpBytes(First);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The GIFs end inside the screen header, end inside an extension, hold no frame, have a code
    // size of 12 instead of 2, or a frame 0 wide. The PNG's first chunk is renamed, and the JPEG
    // is just its start and end markers. One BMP ends inside its width field at offset 18, the
    // other has a width of -4. The TGA is a complete 4 x 3 picture of 24 bits, 18 + 36 bytes, so
    // only its format can be the reason.
    const Case cases[] = {
        {"cut-short.gif", gif.substr(0, 9)},
        {"cut-in-extension.gif", gif.substr(0, 29)},
        {"no-frame.gif", gif.substr(0, 25) + ";"},
        {"code-size.gif", Patched(gif, 43, {0x0C})},
        {"no-pixels.gif", Patched(gif, 38, {0x00, 0x00})},
        {"no-header-chunk.png", Patched(png, 12, {'I', 'D', 'A', 'T'})},
        {"no-frame.jpg", std::string("\xFF\xD8\xFF\xD9", 4)},
        {"cut-short.bmp", bmp.substr(0, 20)},
        {"negative-width.bmp", Patched(bmp, 18, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"image.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\3\0\x18\0", 18) + std::string(36, '\x7F')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        WriteFile(name, c.bytes);
        EXPECT_EQ(Canvas::LoadImgToSurface(name), nullptr);
        // The space after the name keeps the match to this file; the rest of the message is left
        // open because the reasons differ between the cases.
        EXPECT_TRUE(DebugLogContains("ERROR: Image " + name + " "));
        EXPECT_FALSE(Exists(name + "e"));
        EXPECT_EQ(Canvas::LoadImg(name), nullptr);
    }
}

TEST(ImageFile, ImagesUpToTheLimitLoadInEveryFormat)
{
    // 8192 is the largest side that loads; the test above has 8193 refused. One row keeps the
    // picture small while its width sits on the limit.
    SurfacePtr wide(testing_support::NewSurface32(8192, 1));
    SDL_FillRect(wide.get(), nullptr, SDL_MapRGB(wide->format, 0, 0, 255));
    ASSERT_EQ(SDL_SaveBMP(wide.get(), "wide.bmp"), 0);
    SurfacePtr loaded(Canvas::LoadImgToSurface("wide.bmp"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 8192);
    // Reads the last column, so a row that was cut short or not fully decoded would be noticed.
    EXPECT_EQ(PixelAt(loaded.get(), 8191, 0), Color(0, 0, 255));

    // Top-down rows are as good as bottom-up ones.
    std::string bmp = BmpBytes(First);
    // The four bytes are -3 in little-endian order. SDL_SaveBMP stored the bottom row first, so
    // reading the same rows top-down turns the picture over and puts the row "...r" on top.
    WriteFile("top-down.bmp", Patched(bmp, 22, {0xFD, 0xFF, 0xFF, 0xFF}));
    SurfacePtr topDown(Canvas::LoadImgToSurface("top-down.bmp"));
    ASSERT_NE(topDown, nullptr);
    auto flipped = Pattern({"...r", "wbgr", "rgbw"});
    EXPECT_TRUE(SurfacesMatch(flipped.get(), topDown.get(), 0, "top-down"));

    WriteFile("two.png", Bytes(TwoPixelPng, sizeof TwoPixelPng));
    SurfacePtr png(Canvas::LoadImgToSurface("two.png"));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(PixelAt(png.get(), 0, 0), Color(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(png.get(), 1, 0), Color(0, 0, 255, 128));
    // Removing the plain file makes the next load prove that a PNG comes back from its twin as
    // well.
    std::filesystem::remove("two.png");
    SurfacePtr pngTwin(Canvas::LoadImgToSurface("two.png"));
    EXPECT_NE(pngTwin, nullptr);

    // The format is read from the bytes, whatever the name says.
    WriteFile("gif-named.jpg", Bytes(KeyedGif, sizeof KeyedGif));
    SurfacePtr misnamed(Canvas::LoadImgToSurface("gif-named.jpg"));
    ASSERT_NE(misnamed, nullptr);
    EXPECT_EQ(misnamed->w, 4);
}

} // namespace
