#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <sys/types.h>

#include "framework/Export.h"

// Opens a web address in the user's browser. Only plain http and https addresses are handed
// on: a configured or downloaded address must never become a file, a program or an option of
// the opener. Tests replace the launch with a recorder; the check runs before it either way.
class FRAMEWORK_API UrlLauncher {
public:
    static constexpr std::size_t MaxBytes = 2048;

    enum Verdict {
        Openable = 0,
        // "" or "0": the configuration gives no link.
        NoLink,
        NotWeb,
        TooLong,
        // Control characters and blanks: an address has none.
        BadCharacter,
    };

    static Verdict Check(const std::string& address);
    static const char* Describe(Verdict verdict);

    // Checks the address and launches it; true only when the opener was started. A refused
    // address never reaches the launcher. On false, problem (when given) says why; the caller
    // logs it.
    static bool Open(const std::string& address, std::string* problem = nullptr);

    // Receives addresses that passed the check; answers whether the launch succeeded. An empty
    // function restores the real launcher.
    using Launcher = std::function<bool(const std::string& address)>;
    static void SetLauncher(Launcher launcher);

    // The real launcher: "xdg-open <address>" found on PATH and started without a shell. It does
    // not wait for the opener; a thread of its own reaps it when it ends. pid, when given,
    // receives the opener's process id.
    static bool Spawn(const std::string& address, pid_t* pid = nullptr, std::string* problem = nullptr);
};
