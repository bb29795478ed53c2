// Files that only their owner can read, written in one step.
#pragma once

#include "zevo-base/result.hpp"

#include <filesystem>
#include <string_view>

namespace zevo {

// Writes `text` to `path`, readable and writable by this user only. The text
// goes into a fresh file created beside `path` (exclusively, mode 0600) and
// that file is then renamed onto the name. So in a folder that others can
// write to (the temporary folder), a link planted under the name is replaced
// rather than followed, a file of the same name is replaced whole, and a
// reader never sees half a file. On failure nothing is left behind and an
// existing file keeps its content.
Result<void> write_private_file(const std::filesystem::path& path, std::string_view text);

} // namespace zevo
