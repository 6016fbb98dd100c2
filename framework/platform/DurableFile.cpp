/*
 * Writes a complete temporary file, syncs it, and renames it over the target. Both syncs go
 * through SyncDescriptor, where a test's function can answer instead of fsync.
 */
#include "framework/platform/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

std::function<bool(const std::string&)>& ScriptedSync()
{
    static auto* sync = new std::function<bool(const std::string&)>;
    return *sync;
}

bool SyncDescriptor(int fd, const std::string& path)
{
    if (const auto& scripted = ScriptedSync()) {
        return scripted(path);
    }
    int result;
    do {
        // A signal can interrupt fsync, which is then simply repeated.
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// The folder of "a/b.cfg" is "a", of "/b.cfg" it is "/", and of a bare "b.cfg" it is the current
// one.
std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = SyncDescriptor(fd, folder);
    ::close(fd);
    return ok;
}

} // namespace

std::string DurableFile::TemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

bool DurableFile::Replace(const std::string& path, const std::string& bytes)
{
    const std::string temp = TemporaryPath(path);
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Each call stands before "&& ok" so that it runs even after an earlier failure; above all the
    // file must be closed.
    ok = std::fflush(out) == 0 && ok;
    ok = std::ferror(out) == 0 && ok;
    // This comes after the flush because fsync covers only what has left the stdio buffer.
    ok = ok && SyncDescriptor(fileno(out), temp);
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

void DurableFile::ScriptSync(std::function<bool(const std::string& path)> sync)
{
    ScriptedSync() = std::move(sync);
}

void DurableFile::ResetScripts()
{
    ScriptedSync() = nullptr;
}
