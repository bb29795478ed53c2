// The return type of every fallible operation: the value, or the English
// sentence that tells the user what went wrong.
#pragma once

#include <expected>
#include <string>

namespace zevo {
template <typename T> using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string message) {
    return std::unexpected(std::move(message));
}
} // namespace zevo
