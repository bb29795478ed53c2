// Whole-file reads and writes of user files (presets, scene exports): the
// operating system's error text comes back unchanged.
#pragma once

#include "zevo-base/result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace zevo::config {

// The whole file as text; fails when it cannot be read or is not UTF-8.
Result<std::string> read_text_file(const std::filesystem::path& path);

// Creates or replaces the file with exactly these bytes (mode as the
// user's umask allows); the parent folder must exist.
Result<void> write_text_file(const std::filesystem::path& path, std::string_view bytes);

} // namespace zevo::config
