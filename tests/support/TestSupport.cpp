/*
 * Gives tests their files, their view of the debug log and control over process-wide state.
 * Relative paths land in the current working directory, where debug.txt is read too. The log
 * readers build on each other: ReadDebugLog flushes and reads, DebugLogLines splits and strips,
 * DebugLogLinesWith filters. NoFreeDescriptors, FakeTicks and RecordedLaunches take hold in their
 * constructors and let go in their destructors, so their effect lasts for a scope.
 */
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/platform/UrlLauncher.h"
#include "framework/runtime/Debug.h"

namespace testing_support {

std::string TestDir()
{
    char buffer[4096];
    // An empty string means getcwd failed, as it does for a path too long for the buffer.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps \r\n as it is. A missing file and an empty one both give "".
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The folder must already exist, since an ofstream creates none.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Exists(const std::string& path)
{
    struct stat st;
    // True for directories as well, and false for a link whose target is gone.
    return stat(path.c_str(), &st) == 0;
}

void WriteWav(const std::string& path, int milliseconds, int frequency)
{
    // 100 ms at 22050 Hz gives 2205 samples, or 4410 bytes. The product is taken in int, so it
    // must stay below 2^31.
    const int samples = frequency * milliseconds / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::string bytes;
    // WAV numbers are little-endian; shifting writes the low byte first on whatever machine runs
    // the test.
    auto put32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header, then the samples. 4410 data bytes give 4446.
    put32(36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(frequency);
    put32(frequency * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(dataBytes);
    for (int i = 0; i < samples; ++i) {
        // The sign flips every 25 samples, so a full wave takes 50: 441 Hz at a rate of 22050.
        put16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
    }
    WriteFile(path, bytes);
}

std::string ReadDebugLog()
{
    Debug::FlushLog();
    return ReadFile("debug.txt");
}

namespace {

// Drops a "%10d: " stamp, also one right after an error marker. Before SDL starts its clock
// the tick count is wider than ten characters and may print negative.
std::string WithoutStamp(const std::string& line)
{
    // The marker stays in the result and only the stamp behind it goes: "***ERROR***      1000:
    // lost" becomes "***ERROR***lost".
    const std::string marker = "***ERROR***";
    std::string::size_type at = line.compare(0, marker.size(), marker) == 0 ? marker.size() : 0;
    std::string::size_type i = at;
    while (i < line.size() && line[i] == ' ') {
        ++i;
    }
    if (i < line.size() && line[i] == '-') {
        ++i;
    }
    std::string::size_type digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        ++i;
    }
    // Without a digit followed by ": " the line had no stamp and is returned whole, leading spaces
    // included.
    if (i == digits || line.compare(i, 2, ": ") != 0) {
        return line;
    }
    return line.substr(0, at) + line.substr(i + 2);
}

} // namespace

std::vector<std::string> DebugLogLines(bool stripStamps)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadDebugLog());
    std::string line;
    while (std::getline(in, line)) {
        if (stripStamps) {
            line = WithoutStamp(line);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DebugLogLinesWith(const std::vector<std::string>& marks)
{
    std::vector<std::string> out;
    for (const std::string& line : DebugLogLines()) {
        for (const std::string& mark : marks) {
            if (line.find(mark) != std::string::npos) {
                out.push_back(line);
                // A line holding several of the marks is listed once.
                break;
            }
        }
    }
    return out;
}

bool DebugLogContains(const std::string& text)
{
    // Searches the raw text, stamps included, so a text running over a line break has to contain
    // the next line's stamp.
    return ReadDebugLog().find(text) != std::string::npos;
}

NoFreeDescriptors::NoFreeDescriptors()
{
    struct rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    _savedLimit = limit.rlim_cur;
    // A new descriptor takes the lowest free number, so everything below the probe's is in use. If
    // 0 to 4 are open the probe gets 5, and a limit of 5 leaves nothing to hand out. Descriptors
    // already open keep working, but closing one frees its number again.
    std::FILE* probe = std::fopen("/dev/null", "rb");
    if (probe) {
        limit.rlim_cur = static_cast<rlim_t>(fileno(probe));
        std::fclose(probe);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

NoFreeDescriptors::~NoFreeDescriptors()
{
    struct rlimit limit;
    // Read afresh so that only the soft limit changes and the hard one stays as it is.
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(_savedLimit);
    setrlimit(RLIMIT_NOFILE, &limit);
}

FakeTicks::FakeTicks(unsigned int start) : _now(start)
{
    // The source reads _now through this at each call, so Advance and Set show at once. The object
    // must stay where it is while installed.
    Ticks::SetSource([this] { return _now; });
}

FakeTicks::~FakeTicks()
{
    Ticks::ResetSource();
}

void CopyFromData(const std::string& relative)
{
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(relative).parent_path());
    // Throws when the data set lacks the file; an existing copy is replaced.
    fs::copy_file(fs::path(ORVANDEL_DATA_DIR) / relative, relative, fs::copy_options::overwrite_existing);
}

void CopyWithMedia(const std::string& cfg)
{
    CopyFromData(cfg);
    const std::string text = ReadFile(cfg);
    for (const char* folder : {"=images/", "=fonts/", "=sounds/"}) {
        for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
            // In "img=images/mplay.gif\r\n" the match is at '=', and the name runs from the next
            // character up to the \r. A comma ends it too. On a last line without a line break end
            // is npos, and substr stops at the end of the text.
            const size_t end = text.find_first_of("\r\n,", at);
            const std::string name = text.substr(at + 1, end - at - 1);
            // Names the data set lacks are skipped, as CopyFromData would throw on them.
            if (std::filesystem::exists(std::filesystem::path(ORVANDEL_DATA_DIR) / name)) {
                CopyFromData(name);
            }
        }
    }
}

RecordedLaunches::RecordedLaunches()
{
    UrlLauncher::SetLauncher([this](const std::string& address) {
        addresses.push_back(address);
        // Read at each launch, so a test can change the answer midway.
        return answer;
    });
}

RecordedLaunches::~RecordedLaunches() { UrlLauncher::SetLauncher(nullptr); }

void CopyStartupMedia()
{
    CopyFromData("fonts/arial.ttf");
    for (const char* image :
         {"dback.gif", "dok.gif", "dcancel.jpg", "dyes.gif", "dno.gif", "dradio.gif", "dcheck.gif", "dicon.gif"}) {
        CopyFromData(std::string("images/") + image);
    }
}

// A complete section, ready to follow a test's own text. The picture it names has to be copied
// separately, as WriteUsableMenu does.
const char* const UsableStartButton = "[startbutton1]\r\nimg=images/mplay.gif\r\npos=10,10\r\n";

void WriteUsableMenu()
{
    CopyFromData("images/mplay.gif");
    // Must come before the writes, because WriteFile makes no folders.
    std::filesystem::create_directories("cfg");
    WriteFile("cfg/menu.cfg", std::string("[background]\r\nnumstartbuttons=1\r\n") + UsableStartButton);
    // Both dialogs name images/dok.gif and fonts/arial.ttf, which are not copied here;
    // CopyStartupMedia brings them.
    WriteFile("cfg/dentername.cfg", "[okbutton]\r\nimg=images/dok.gif\r\n"
                                    "[textinput]\r\ndim=200,30\r\nfont=fonts/arial.ttf\r\n");
    WriteFile("cfg/dplayas.cfg", "[okbutton]\r\nimg=images/dok.gif\r\n"
                                 "[playerlist]\r\ndim=200,200\r\nfont=fonts/arial.ttf\r\n");
}

} // namespace testing_support
