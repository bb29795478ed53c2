// The failure of every JSON read, and the texts that describe what was found
// where something else was expected. These texts reach users unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace zevo::json {

struct JsonError {
    std::string message;
    std::size_t line = 0;   // 1-based; 0 while no position is attached
    std::size_t column = 0; // bytes from the start of the line up to the error's point

    bool has_position() const { return line != 0; }
    // "MESSAGE at line L column C", or the message alone without a position.
    std::string to_string() const;
    bool operator==(const JsonError&) const = default;
};

template <typename T> using Expected = std::expected<T, JsonError>;

inline std::unexpected<JsonError> error(std::string message) {
    return std::unexpected(JsonError{std::move(message), 0, 0});
}

// Descriptions of a found value ("null", "integer `5`", "string \"x\"", ...).
std::string describe_bool(bool v);
std::string describe_u64(std::uint64_t v);
std::string describe_i64(std::int64_t v);
std::string describe_f64(double v);
std::string describe_string(std::string_view v);

// The shared message templates.
JsonError invalid_type(std::string_view found, std::string_view expected);
JsonError invalid_value(std::string_view found, std::string_view expected);
JsonError invalid_length(std::size_t n, std::string_view expected);
JsonError missing_field(std::string_view key);
JsonError duplicate_field(std::string_view key);
JsonError unknown_variant(std::string_view name, std::span<const std::string_view> names);
// "`A`", "`A` or `B`", "one of `A`, `B`, `C`".
std::string variant_list(std::span<const std::string_view> names);
// "1 element in sequence", "3 elements in sequence".
std::string elements_in_sequence(std::size_t n);

} // namespace zevo::json
