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
#include "framework/stage/Canvas.h"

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

// The text after the last '.' of the file's own name; "" when it has none.
std::string TypeOf(const std::string& file)
{
    std::string::size_type slash = file.find_last_of("/\\");
    std::string::size_type dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    return file.substr(dot + 1);
}

// The image library's GIF decoder keeps its state in static variables, so two threads must
// never decode at once.
std::mutex& DecodeLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

SDL_Surface* Decode(const std::vector<Uint8>& bytes, const std::string& type)
{
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(DecodeLock());
    return IMG_LoadTyped_RW(stream, 1, type.empty() ? nullptr : const_cast<char*>(type.c_str()));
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
    const std::string type = TypeOf(file);
    std::vector<Uint8> bytes;
    ReadResult twinRead = ReadWhole(twin, bytes);
    if (twinRead == ReadResult::TooSmall) {
        Debug log("Canvas");
        log.DebugVar(-1, "Memory buffer too small %s", file.c_str());
        return nullptr;
    }
    if (twinRead == ReadResult::Ok) {
        Scramble(bytes);
        if (SDL_Surface* s = Decode(bytes, type)) {
            return s;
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
    if (!WriteTwin(twin, plain)) {
        // The image still loads; only the twin is missing until a later load writes it.
        Debug log("Canvas");
        log.DebugVar(-1, "Can't open encrypted image file %s", file.c_str());
    }
    return Decode(plain, type);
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
    SDL_Surface* s = nullptr;
    {
        std::lock_guard<std::mutex> guard(DecodeLock());
        s = IMG_Load(file.c_str());
    }
    return s ? new Canvas(s) : nullptr;
}

Canvas* Canvas::LoadImgCompatible(const std::string& file, SDL_PixelFormat* fmt)
{
    SDL_Surface* s = LoadImgCompatibleToSurface(file, fmt);
    return s ? new Canvas(s) : nullptr;
}
