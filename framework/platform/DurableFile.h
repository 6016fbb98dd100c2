#pragma once

#include <functional>
#include <string>

#include "framework/Export.h"

// Replacing a file so that a crash or a power loss at any moment leaves either the old file or
// the new one, whole: the bytes go to a temporary file beside the target, which is synced to the
// disk, renamed over the target, and then the folder is synced so that the rename lasts too.
class FRAMEWORK_API DurableFile {
public:
    // False, with the target untouched and the temporary file gone, when the bytes could not be
    // written and synced or the rename failed. A folder that cannot be synced after the rename
    // is not a failure: the new file is in place, only the rename may not outlive a power loss.
    static bool Replace(const std::string& path, const std::string& bytes);
    // The temporary file Replace writes for a target.
    static std::string TemporaryPath(const std::string& path);

    // Tests replace the syncs: the function gets the path synced (the temporary file, or the
    // folder) and answers whether the sync succeeded.
    static void ScriptSync(std::function<bool(const std::string& path)> sync);
    static void ResetScripts();
};
