#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "game/flow/StoredNotice.h"

namespace fs = std::filesystem;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: orvandel-notice read MENU.cfg | orvandel-notice store MENU.cfg NOTICE\n");
    return 2;
}

} // namespace

// The update notice of a game directory's menu configuration, for the play command: "read"
// prints it (nothing when there is none), "store" puts it into a fresh menu configuration.
int main(int argc, char* argv[])
{
    if (argc < 3) {
        return Usage();
    }
    const std::string command = argv[1];
    std::error_code error;
    const std::string menu = fs::absolute(argv[2], error).string();
    // The engine's log goes to the working directory; the game directory's own log and the source
    // tree must not get one, so this runs in a scratch folder.
    std::string scratch = (fs::temp_directory_path(error) / "orvandel-notice-XXXXXX").string();
    if (!mkdtemp(scratch.data()) || chdir(scratch.c_str()) != 0) {
        std::fprintf(stderr, "orvandel-notice: no scratch folder for the log\n");
        return 1;
    }
    int status = 0;
    if (command == "read" && argc == 3) {
        std::string notice;
        switch (StoredNotice::Read(menu, notice)) {
        case StoredNotice::Found:
            std::printf("%s\n", notice.c_str());
            break;
        case StoredNotice::NoNotice:
            break;
        case StoredNotice::Unreadable:
            std::fprintf(stderr, "orvandel-notice: %s or its scrambled twin cannot be read\n", menu.c_str());
            status = 1;
            break;
        }
    } else if (command == "store" && argc == 4) {
        if (!StoredNotice::Store(menu, argv[3])) {
            std::fprintf(stderr, "orvandel-notice: the notice was not stored in %s\n", menu.c_str());
            status = 1;
        }
    } else {
        status = Usage();
    }
    fs::remove_all(scratch, error);
    return status;
}
