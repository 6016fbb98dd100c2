#include "game/flow/StoredNotice.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/runtime/ConfigFile.h"
#include "framework/shell/UpdateNotice.h"

namespace {

bool Present(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

bool Readable(const std::string& path)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

// Scrambling switched for one reader or writer, as the game has it, and back after.
class Scrambling {
public:
    explicit Scrambling(bool on) : _was(ConfigFile::EncryptionOn()) { ConfigFile::TurnEncryption(on); }
    ~Scrambling() { ConfigFile::TurnEncryption(_was); }

private:
    bool _was;
};

} // namespace

StoredNotice::ReadResult StoredNotice::Read(const std::string& menuPath, std::string& notice)
{
    notice.clear();
    const std::string twin = menuPath + "e";
    const bool haveTwin = Present(twin);
    if (!haveTwin && !Present(menuPath)) {
        return NoNotice;
    }
    // A twin that does not read must not send the reader back to the plain file: that one holds
    // the data set's notice, not the player's.
    if (!Readable(haveTwin ? twin : menuPath)) {
        return Unreadable;
    }
    std::string stored;
    {
        // Without a twin the file is read plain: a scrambling reader would make a twin of it,
        // which the update would have to remove again.
        Scrambling scrambling(haveTwin);
        ConfigFile menu(menuPath, false, !haveTwin);
        stored = menu.Value(Section, Key, "0").Text();
    }
    notice = UpdateNotice::Clean(stored);
    if (!UpdateNotice::IsNotice(notice)) {
        notice.clear();
        return NoNotice;
    }
    return Found;
}

bool StoredNotice::Store(const std::string& menuPath, const std::string& notice)
{
    const std::string cleaned = UpdateNotice::Clean(notice);
    if (!UpdateNotice::IsNotice(cleaned) || !Readable(menuPath)) {
        return false;
    }
    Scrambling scrambling(true);
    ConfigFile menu(menuPath);
    return menu.Write(Section, Key, cleaned) && menu.Flush();
}
