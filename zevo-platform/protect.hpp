// Keeps a secret readable only by the current user: protect() seals bytes
// with a key that only this user's account can read, unprotect() opens what
// protect() sealed for the same user. A blob sealed for another user, or
// under a key that was replaced, does not open.
#pragma once

#include "zevo-base/result.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zevo::platform {

Result<std::vector<std::uint8_t>> protect(std::span<const std::uint8_t> plain);
Result<std::vector<std::uint8_t>> unprotect(std::span<const std::uint8_t> blob);

// Where the user's sealing key lives: a file of mode 0600 in the settings
// folder of the application-data folder, made on first use.
std::filesystem::path protect_key_path();

} // namespace zevo::platform
