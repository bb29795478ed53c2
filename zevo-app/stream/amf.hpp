// AMF0 values as RTMP commands and stream metadata carry them: numbers,
// booleans, strings, objects and null. Decoding also folds ECMA arrays,
// strict arrays and undefined into those kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zevo-app/stream/io_error.hpp"

namespace zevo {

struct Amf0Value;
using Amf0Property = std::pair<std::string, Amf0Value>;
using Amf0Object = std::vector<Amf0Property>;
struct Amf0Null {
    bool operator==(const Amf0Null&) const = default;
};

struct Amf0Value {
    std::variant<double, bool, std::string, Amf0Object, Amf0Null> v;

    bool operator==(const Amf0Value&) const = default;
    const double* number() const { return std::get_if<double>(&v); }
    const bool* boolean() const { return std::get_if<bool>(&v); }
    const std::string* string() const { return std::get_if<std::string>(&v); }
    const Amf0Object* object() const { return std::get_if<Amf0Object>(&v); }
    bool is_null() const { return std::holds_alternative<Amf0Null>(v); }
};

namespace amf {

// Replies nest objects; a hostile server must not drive the decoder into
// unbounded recursion.
inline constexpr int max_depth = 64;

inline Amf0Value number(double n) {
    return Amf0Value{n};
}
inline Amf0Value boolean(bool b) {
    return Amf0Value{b};
}
inline Amf0Value null() {
    return Amf0Value{Amf0Null{}};
}
Amf0Value string_value(std::string_view text);
inline Amf0Value object(Amf0Object props) {
    return Amf0Value{std::move(props)};
}

void encode_value(std::vector<std::uint8_t>& out, const Amf0Value& value);
std::vector<std::uint8_t> encode_command(const std::vector<Amf0Value>& values);
void encode_ecma_array(std::vector<std::uint8_t>& out, const Amf0Object& properties);

// A payload and a read position.
struct Reader {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

std::expected<std::vector<Amf0Value>, IoError> decode_command(std::span<const std::uint8_t> payload);
std::expected<Amf0Value, IoError> decode_value(Reader& reader, int depth = 0);
std::expected<Amf0Object, IoError> decode_object(Reader& reader, int depth = 0);
std::expected<std::string, IoError> decode_string(Reader& reader);

// The first property called `name`, or nullptr.
const Amf0Value* find(const Amf0Object& object, std::string_view name);

} // namespace amf
} // namespace zevo
