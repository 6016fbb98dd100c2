#pragma once

#include <string>

// Configured texts shared by the shell's script and its loading.
namespace app_script_text {

// A configured text of "0" means that no value was given.
inline bool Given(const std::string& text) { return !text.empty() && text != "0"; }

} // namespace app_script_text
