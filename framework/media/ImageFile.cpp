#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "framework/runtime/ScrambleKeys.h"
#include "framework/media/Canvas.h"

// Image files and their scrambled twins: the twin of "images/gem.gif" is "images/gem.gife",
// every byte combined by exclusive or with the one image key. The loader prefers the twin
// and writes it from the plain file on the first load.

namespace {

// Far beyond any picture of an 800 x 600 game.
constexpr long MaxImageFileBytes = 256L * 1024 * 1024;

enum class ReadResult { Missing, Empty, TooSmall, Failed, Ok };

// The whole file in one buffer; TooSmall when it grew while it was read.
ReadResult ReadWhole(const std::string& path, std::vector<Uint8>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return ReadResult::Missing;
    }
    ReadResult result = ReadResult::Ok;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        length = std::ftell(f);
    }
    if (length < 0 || length > MaxImageFileBytes || std::fseek(f, 0, SEEK_SET) != 0) {
        // Also what a folder in the file's place reports.
        result = ReadResult::Failed;
    } else if (length == 0) {
        result = ReadResult::Empty;
    } else {
        bytes.resize(static_cast<size_t>(length));
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::ferror(f)) {
            result = ReadResult::Failed;
        } else if (std::fgetc(f) != EOF) {
            result = ReadResult::TooSmall;
        }
    }
    std::fclose(f);
    if (result != ReadResult::Ok) {
        bytes.clear();
    }
    return result;
}

void Scramble(std::vector<Uint8>& bytes)
{
    const Uint8 key = ScrambleKeys::ImageTwinKey;
    const Uint64 wideKey = 0x0101010101010101ULL * key;
    Uint8* data = bytes.data();
    const size_t n = bytes.size();
    size_t i = 0;
    for (; i + sizeof(Uint64) <= n; i += sizeof(Uint64)) {
        Uint64 word;
        std::memcpy(&word, data + i, sizeof word);
        word ^= wideKey;
        std::memcpy(data + i, &word, sizeof word);
    }
    for (; i < n; ++i) {
        data[i] ^= key;
    }
}

// The image library's GIF decoder keeps its state in static variables, so two threads must
// never decode at once.
std::mutex& DecodeLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Far beyond any picture of an 800 x 600 game, and within what the decoders survive: a damaged
// header must not make them allocate or walk gigabytes.
constexpr long long MaxImageSide = 8192;
constexpr long long MaxImagePixels = 64LL * 1024 * 1024;

enum class ImageFormat { Unknown, Gif, Png, Jpeg, Bmp };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    bool readable = false;
    long long width = 0;
    long long height = 0;
};

class HeaderBytes {
public:
    explicit HeaderBytes(const std::vector<Uint8>& bytes) : _data(bytes.data()), _size(bytes.size()) {}
    bool Has(size_t at, size_t n) const { return at <= _size && n <= _size - at; }
    size_t Size() const { return _size; }
    Uint8 At(size_t at) const { return _data[at]; }
    bool Matches(size_t at, const char* text, size_t n) const
    {
        return Has(at, n) && std::memcmp(_data + at, text, n) == 0;
    }
    unsigned Le16(size_t at) const { return _data[at] | static_cast<unsigned>(_data[at + 1]) << 8; }
    unsigned Be16(size_t at) const { return static_cast<unsigned>(_data[at]) << 8 | _data[at + 1]; }
    Uint32 Le32(size_t at) const { return Le16(at) | static_cast<Uint32>(Le16(at + 2)) << 16; }
    Uint32 Be32(size_t at) const { return static_cast<Uint32>(Be16(at)) << 16 | Be16(at + 2); }

private:
    const Uint8* _data;
    size_t _size;
};

size_t GifColourTableBytes(Uint8 flags)
{
    return (flags & 0x80) ? 3u << ((flags & 0x07) + 1) : 0;
}

// The logical screen and the first frame, which is the one the decoder makes a surface of.
// Blocks are walked as the decoder walks them: stray bytes between blocks are passed over.
void ReadGif(const HeaderBytes& b, ImageHeader& h)
{
    if (!b.Has(0, 13)) {
        return;
    }
    long long screenW = b.Le16(6);
    long long screenH = b.Le16(8);
    size_t at = 13 + GifColourTableBytes(b.At(10));
    while (b.Has(at, 1)) {
        Uint8 block = b.At(at++);
        if (block == ';') {
            return;
        }
        if (block == '!') {
            ++at;
            while (true) {
                if (!b.Has(at, 1)) {
                    return;
                }
                Uint8 n = b.At(at++);
                if (n == 0) {
                    break;
                }
                at += n;
            }
            continue;
        }
        if (block != ',') {
            continue;
        }
        if (!b.Has(at, 9)) {
            return;
        }
        long long frameW = b.Le16(at + 4);
        long long frameH = b.Le16(at + 6);
        at += 9 + GifColourTableBytes(b.At(at + 8));
        if (!b.Has(at, 1)) {
            return;
        }
        // The decoder's tables hold codes of at most 12 bits.
        Uint8 codeSize = b.At(at);
        h.readable = frameW > 0 && frameH > 0 && codeSize >= 1 && codeSize <= 8;
        h.width = std::max(screenW, frameW);
        h.height = std::max(screenH, frameH);
        return;
    }
}

void ReadPng(const HeaderBytes& b, ImageHeader& h)
{
    if (!b.Has(0, 24) || !b.Matches(12, "IHDR", 4)) {
        return;
    }
    h.width = b.Be32(16);
    h.height = b.Be32(20);
    h.readable = h.width > 0 && h.height > 0;
}

bool IsJpegFrameMarker(Uint8 m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The first frame header; markers are found as the decoder finds them, past stray bytes and
// fill bytes.
void ReadJpeg(const HeaderBytes& b, ImageHeader& h)
{
    size_t at = 2;
    while (true) {
        while (b.Has(at, 1) && b.At(at) != 0xFF) {
            ++at;
        }
        while (b.Has(at, 1) && b.At(at) == 0xFF) {
            ++at;
        }
        if (!b.Has(at, 1)) {
            return;
        }
        Uint8 marker = b.At(at++);
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return;
        }
        if (!b.Has(at, 2)) {
            return;
        }
        if (IsJpegFrameMarker(marker)) {
            if (!b.Has(at, 7)) {
                return;
            }
            h.height = b.Be16(at + 3);
            h.width = b.Be16(at + 5);
            h.readable = h.width > 0 && h.height > 0;
            return;
        }
        unsigned length = b.Be16(at);
        if (length < 2) {
            return;
        }
        at += length;
    }
}

void ReadBmp(const HeaderBytes& b, ImageHeader& h)
{
    if (!b.Has(0, 26)) {
        return;
    }
    if (b.Le32(14) == 12) {
        h.width = b.Le16(18);
        h.height = b.Le16(20);
    } else {
        // A negative height stores the rows top down.
        h.width = static_cast<Sint32>(b.Le32(18));
        h.height = static_cast<Sint32>(b.Le32(22));
        if (h.height < 0) {
            h.height = -h.height;
        }
    }
    h.readable = h.width > 0 && h.height > 0;
}

ImageHeader ReadHeader(const std::vector<Uint8>& bytes)
{
    HeaderBytes b(bytes);
    ImageHeader h;
    if (b.Matches(0, "GIF87a", 6) || b.Matches(0, "GIF89a", 6)) {
        h.format = ImageFormat::Gif;
        ReadGif(b, h);
    } else if (b.Matches(0, "\x89PNG\r\n\x1a\n", 8)) {
        h.format = ImageFormat::Png;
        ReadPng(b, h);
    } else if (b.Matches(0, "\xFF\xD8", 2)) {
        h.format = ImageFormat::Jpeg;
        ReadJpeg(b, h);
    } else if (b.Matches(0, "BM", 2)) {
        h.format = ImageFormat::Bmp;
        ReadBmp(b, h);
    }
    return h;
}

// Only formats whose header was read reach a decoder; name is the file the bytes came from.
bool Acceptable(const std::vector<Uint8>& bytes, const std::string& name, ImageFormat& format)
{
    ImageHeader h = ReadHeader(bytes);
    format = h.format;
    Debug log("Canvas");
    if (h.format == ImageFormat::Unknown) {
        log.DebugVar(-1, "ERROR: Image %s is in no format the loader reads", name.c_str());
        return false;
    }
    if (!h.readable) {
        log.DebugVar(-1, "ERROR: Image %s has a damaged header", name.c_str());
        return false;
    }
    if (h.width > MaxImageSide || h.height > MaxImageSide || h.width * h.height > MaxImagePixels) {
        log.DebugVar(-1, "ERROR: Image %s declares %lld x %lld pixels, more than an image may have",
                     name.c_str(), h.width, h.height);
        return false;
    }
    return true;
}

SDL_Surface* Decode(const std::vector<Uint8>& bytes, ImageFormat format)
{
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    {
        std::lock_guard<std::mutex> guard(DecodeLock());
        switch (format) {
        case ImageFormat::Gif:
            s = IMG_LoadGIF_RW(stream);
            break;
        case ImageFormat::Png:
            s = IMG_LoadPNG_RW(stream);
            break;
        case ImageFormat::Jpeg:
            s = IMG_LoadJPG_RW(stream);
            break;
        case ImageFormat::Bmp:
            s = IMG_LoadBMP_RW(stream);
            break;
        case ImageFormat::Unknown:
            break;
        }
    }
    SDL_RWclose(stream);
    return s;
}

// The loading thread and the main thread may both write the same twin: each writes its own
// temporary file and renames it over the twin, so a reader never sees half a twin.
bool WriteTwin(const std::string& twin, const std::vector<Uint8>& plain)
{
    static std::atomic<unsigned> counter{0};
    std::FILE* f = nullptr;
    std::string temp;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        temp = twin + ".tmp" + std::to_string(SDL_ThreadID()) + "-" + std::to_string(counter++);
        errno = 0;
        f = std::fopen(temp.c_str(), "wbx");
        if (!f && errno != EEXIST) {
            break;
        }
    }
    if (!f) {
        return false;
    }
    std::vector<Uint8> scrambled(plain);
    Scramble(scrambled);
    bool ok = std::fwrite(scrambled.data(), 1, scrambled.size(), f) == scrambled.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        ok = std::rename(temp.c_str(), twin.c_str()) == 0;
    }
    if (!ok) {
        std::remove(temp.c_str());
    }
    return ok;
}

} // namespace

SDL_Surface* Canvas::LoadImgToSurface(const std::string& file)
{
    const std::string twin = file + "e";
    std::vector<Uint8> bytes;
    ReadResult twinRead = ReadWhole(twin, bytes);
    if (twinRead == ReadResult::TooSmall) {
        Debug log("Canvas");
        log.DebugVar(-1, "Memory buffer too small %s", file.c_str());
        return nullptr;
    }
    if (twinRead == ReadResult::Ok) {
        Scramble(bytes);
        ImageFormat format;
        if (Acceptable(bytes, twin, format)) {
            if (SDL_Surface* s = Decode(bytes, format)) {
                return s;
            }
        }
    }
    std::vector<Uint8> plain;
    ReadResult plainRead = ReadWhole(file, plain);
    if (twinRead != ReadResult::Missing) {
        // A twin that cannot serve must not shadow a good plain file for ever.
        if (plainRead == ReadResult::Missing) {
            return nullptr;
        }
        Debug log("Canvas");
        log.DebugVar(-1, "WARNING: Unusable encrypted image file %s, loading the real one", file.c_str());
    }
    if (plainRead == ReadResult::Missing) {
        Debug log("Canvas");
        log.DebugVar(-1, "Can't open real image file %s", file.c_str());
        log.DebugFlush();
        return nullptr;
    }
    if (plainRead != ReadResult::Ok) {
        return nullptr;
    }
    // A refused image gets no twin: it would only be refused again on every load.
    ImageFormat format;
    if (!Acceptable(plain, file, format)) {
        return nullptr;
    }
    if (!WriteTwin(twin, plain)) {
        // The image still loads; only the twin is missing until a later load writes it.
        Debug log("Canvas");
        log.DebugVar(-1, "Can't open encrypted image file %s", file.c_str());
    }
    return Decode(plain, format);
}

SDL_Surface* Canvas::LoadImgCompatibleToSurface(const std::string& file, SDL_PixelFormat* fmt)
{
    SDL_Surface* s = LoadImgToSurface(file);
    if (!s) {
        Debug log("Canvas");
        log.DebugVar(-1, "Surface is null!! %s", file.c_str());
        return nullptr;
    }
    if (!fmt || fmt == KeepFileFormat()) {
        return s;
    }
    SDL_Surface* d = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, fmt->BitsPerPixel, fmt->Rmask,
                                          fmt->Gmask, fmt->Bmask, fmt->Amask);
    if (!d) {
        Debug log("Canvas");
        log.DebugVar(-1, "ERROR: No surface to convert %s into", file.c_str());
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_UpperBlit(s, nullptr, d, nullptr);
    SDL_FreeSurface(s);
    return d;
}

Canvas* Canvas::LoadImg(const std::string& file)
{
    std::vector<Uint8> bytes;
    if (ReadWhole(file, bytes) != ReadResult::Ok) {
        return nullptr;
    }
    ImageFormat format;
    if (!Acceptable(bytes, file, format)) {
        return nullptr;
    }
    SDL_Surface* s = Decode(bytes, format);
    return s ? new Canvas(s) : nullptr;
}

Canvas* Canvas::LoadImgCompatible(const std::string& file, SDL_PixelFormat* fmt)
{
    SDL_Surface* s = LoadImgCompatibleToSurface(file, fmt);
    return s ? new Canvas(s) : nullptr;
}
