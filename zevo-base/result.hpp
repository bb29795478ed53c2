// The return type of every fallible operation: the value, or the English
// sentence that tells the user what went wrong. A result that nobody looks
// at is a failure nobody hears of, so dropping one does not compile quietly.
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace zevo {

template <typename T> class [[nodiscard]] Result : public std::expected<T, std::string> {
    using Base = std::expected<T, std::string>;

public:
    using Base::Base;
    Result(Base other) : Base(std::move(other)) {}
};

inline std::unexpected<std::string> fail(std::string message) {
    return std::unexpected(std::move(message));
}

} // namespace zevo
