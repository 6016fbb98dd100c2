/*
 * Screens a web address and passes it to whatever opens it. Open runs Check first, so a refused
 * text ends there with the words of Describe, while an accepted one goes to the function installed
 * by SetLauncher or, without one, to Spawn. The installed function is shared state, read and
 * replaced under one mutex. Spawn starts a child process and leaves a detached thread to collect
 * its exit status.
 */
#include "framework/platform/UrlLauncher.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::mutex& LauncherLock()
{
    static std::mutex lock;
    return lock;
}

UrlLauncher::Launcher& CurrentLauncher()
{
    static UrlLauncher::Launcher launcher;
    return launcher;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

UrlLauncher::Verdict UrlLauncher::Check(const std::string& address)
{
    if (address.empty() || address == "0") {
        return NoLink;
    }
    if (address.size() > MaxBytes) {
        return TooLong;
    }
    // Bytes from 128 up must count as large numbers; as a signed char they would be negative and
    // be refused as control characters.
    for (unsigned char c : address) {
        if (c <= ' ' || c == 127) {
            return BadCharacter;
        }
    }
    std::size_t scheme = StartsWithNoCase(address, "https://") ? 8 : (StartsWithNoCase(address, "http://") ? 7 : 0);
    if (scheme == 0 || address.size() == scheme) {
        return NotWeb;
    }
    return Openable;
}

const char* UrlLauncher::Describe(Verdict verdict)
{
    switch (verdict) {
    case Openable:
        return "an http or https address";
    case NoLink:
        return "no link given";
    case NotWeb:
        return "not an http or https address";
    case TooLong:
        return "longer than 2048 bytes";
    case BadCharacter:
        return "has blanks or control characters";
    }
    return "unknown";
}

void UrlLauncher::SetLauncher(Launcher launcher)
{
    std::lock_guard<std::mutex> guard(LauncherLock());
    CurrentLauncher() = std::move(launcher);
}

bool UrlLauncher::Open(const std::string& address, std::string* problem)
{
    Verdict verdict = Check(address);
    if (verdict != Openable) {
        if (problem) {
            *problem = Describe(verdict);
        }
        return false;
    }
    // The copy is called after the lock is released, so a launcher may call SetLauncher without a
    // deadlock.
    Launcher launcher;
    {
        std::lock_guard<std::mutex> guard(LauncherLock());
        launcher = CurrentLauncher();
    }
    if (launcher) {
        bool launched = launcher(address);
        if (!launched && problem) {
            *problem = "the launcher failed";
        }
        return launched;
    }
    return Spawn(address, nullptr, problem);
}

bool UrlLauncher::Spawn(const std::string& address, pid_t* pid, std::string* problem)
{
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so strerror gets that value and not errno.
    int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        if (problem) {
            *problem = std::string("xdg-open could not be started: ") + std::strerror(error);
        }
        return false;
    }
    if (pid) {
        *pid = child;
    }
    // The opener may live as long as the browser it hands over to; nobody waits for it here.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait; giving up then would leave the ended child as a zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
