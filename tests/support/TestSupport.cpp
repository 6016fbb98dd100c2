#include "tests/support/TestSupport.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/runtime/Debug.h"

namespace testing_support {

std::string TestDir()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string ReadDebugLog()
{
    Debug::FlushLog();
    return ReadFile("debug.txt");
}

std::vector<std::string> DebugLogLines(bool stripStamps)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadDebugLog());
    std::string line;
    while (std::getline(in, line)) {
        if (stripStamps) {
            // "%10d: " stamps, also right after an error marker.
            std::string::size_type at = line.rfind("***ERROR***", 0) == 0 && line.size() > 11 ? 11 : 0;
            if (line.size() >= at + 12 && line.compare(at + 10, 2, ": ") == 0) {
                line = line.substr(0, at) + line.substr(at + 12);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool DebugLogContains(const std::string& text)
{
    return ReadDebugLog().find(text) != std::string::npos;
}

FakeTicks::FakeTicks(unsigned int start) : _now(start)
{
    Ticks::SetSource([this] { return _now; });
}

FakeTicks::~FakeTicks()
{
    Ticks::ResetSource();
}

} // namespace testing_support
