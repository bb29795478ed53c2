/*
 * Turns Amf0Value trees into big-endian bytes and back. Encoding appends to a buffer the caller
 * owns; encode_value and put_properties call each other for nested objects. Decoding passes one
 * Reader through every call, and take alone moves its position, so after a success the reader
 * stands just behind what was read. decode_value and decode_properties recurse in the same way,
 * carrying a depth that limits nesting. The first error ends the whole decode and is passed up
 * unchanged.
 */
#include "zevo-app/stream/amf.hpp"

#include <bit>
#include <cstring>

#include <fmt/format.h>

namespace zevo::amf {
namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length prefix has 16 bits, so longer text is cut to its first 65,535 bytes; uncut, the
// prefix would wrap and no longer match the bytes behind it.
void put_short_string(std::vector<std::uint8_t>& out, std::string_view text) {
    if (text.size() > 0xFFFF)
        text = text.substr(0, 0xFFFF);
    put_u16(out, static_cast<std::uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void put_properties(std::vector<std::uint8_t>& out, const Amf0Object& props) {
    for (const auto& [name, value] : props) {
        put_short_string(out, name);
        encode_value(out, value);
    }
    // An empty name (length 0) followed by marker 0x09 closes the list; decode_properties looks
    // for these same three bytes.
    out.insert(out.end(), {0x00, 0x00, 0x09});
}

IoError malformed(std::string_view reason) {
    return IoError{IoErrorKind::InvalidData, fmt::format("malformed AMF0: {}", reason)};
}

std::unexpected<IoError> truncated() {
    return std::unexpected(malformed("truncated"));
}

// Hands out the next n bytes as a view into the payload, which must outlive it. On failure the
// position stays where it was. With pos at or before the end the subtraction cannot wrap, whereas
// pos + n could for a very large n.
std::expected<std::span<const std::uint8_t>, IoError> take(Reader& r, std::size_t n) {
    if (r.data.size() - r.pos < n)
        return truncated();
    auto piece = r.data.subspan(r.pos, n);
    r.pos += n;
    return piece;
}

// The first byte ends up highest: 01 02 gives 0x0102. More than eight bytes would push the first
// ones out.
std::uint64_t be(std::span<const std::uint8_t> bytes) {
    std::uint64_t v = 0;
    for (auto b : bytes)
        v = (v << 8) | b;
    return v;
}

// Decodes UTF-8, replacing every invalid sequence with U+FFFD.
std::string sanitize_utf8(std::span<const std::uint8_t> in) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        std::uint8_t c = in[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t min = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0)
            len = 2, min = 0x80, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, min = 0x800, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, min = 0x10000, cp = c & 0x07;
        std::size_t got = 1;
        if (len != 0) {
            // Stops before the first byte that is no continuation, so that byte is decoded afresh:
            // E2 82 41 ends with got = 2 and gives one replacement, then "A".
            while (got < len && i + got < in.size() && (in[i + got] & 0xC0) == 0x80) {
                cp = (cp << 6) | (in[i + got] & 0x3F);
                ++got;
            }
        }
        // The minimum refuses overlong forms: C0 80 gives cp = 0, below 0x80, and both bytes
        // become one replacement.
        if (len != 0 && got == len && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            out.append(reinterpret_cast<const char*>(&in[i]), len);
            i += len;
        } else {
            out += replacement;
            i += got;
        }
    }
    return out;
}

std::expected<Amf0Object, IoError> decode_properties(Reader& r, int depth) {
    Amf0Object props;
    for (;;) {
        auto name = decode_string(r);
        if (!name)
            return std::unexpected(name.error());
        // An empty name is never stored as a property: it announces the end, and any byte but 0x09
        // after it is an error.
        if (name->empty()) {
            auto end = take(r, 1);
            if (!end)
                return std::unexpected(end.error());
            if ((*end)[0] != 0x09)
                return std::unexpected(malformed("missing object end"));
            return props;
        }
        auto value = decode_value(r, depth + 1);
        if (!value)
            return std::unexpected(value.error());
        props.emplace_back(std::move(*name), std::move(*value));
    }
}

} // namespace

Amf0Value string_value(std::string_view text) {
    return Amf0Value{std::string(text)};
}

void encode_value(std::vector<std::uint8_t>& out, const Amf0Value& value) {
    if (auto n = value.number()) {
        out.push_back(0x00);
        std::uint64_t bits = std::bit_cast<std::uint64_t>(*n);
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(bits >> shift));
    } else if (auto b = value.boolean()) {
        out.push_back(0x01);
        out.push_back(*b ? 1 : 0);
    } else if (auto s = value.string()) {
        out.push_back(0x02);
        put_short_string(out, *s);
    } else if (auto o = value.object()) {
        out.push_back(0x03);
        put_properties(out, *o);
    } else {
        out.push_back(0x05);
    }
}

std::vector<std::uint8_t> encode_command(const std::vector<Amf0Value>& values) {
    std::vector<std::uint8_t> out;
    for (const auto& v : values)
        encode_value(out, v);
    return out;
}

// Behind the count the layout is that of a plain object, end marker included.
void encode_ecma_array(std::vector<std::uint8_t>& out, const Amf0Object& properties) {
    out.push_back(0x08);
    put_u32(out, static_cast<std::uint32_t>(properties.size()));
    put_properties(out, properties);
}

std::expected<std::string, IoError> decode_string(Reader& r) {
    auto len = take(r, 2);
    if (!len)
        return std::unexpected(len.error());
    auto bytes = take(r, be(*len));
    if (!bytes)
        return std::unexpected(bytes.error());
    return sanitize_utf8(*bytes);
}

std::expected<Amf0Object, IoError> decode_object(Reader& r, int depth) {
    return decode_properties(r, depth);
}

std::expected<Amf0Value, IoError> decode_value(Reader& r, int depth) {
    // The outermost value has depth 0, so depths up to 64 pass and 65 fails before its marker is
    // read.
    if (depth > max_depth)
        return std::unexpected(malformed("nesting too deep"));
    auto marker = take(r, 1);
    if (!marker)
        return std::unexpected(marker.error());
    switch ((*marker)[0]) {
    case 0x00: {
        auto bytes = take(r, 8);
        if (!bytes)
            return std::unexpected(bytes.error());
        return number(std::bit_cast<double>(be(*bytes)));
    }
    case 0x01: {
        auto byte = take(r, 1);
        if (!byte)
            return std::unexpected(byte.error());
        return boolean((*byte)[0] != 0);
    }
    case 0x02: {
        auto s = decode_string(r);
        if (!s)
            return std::unexpected(s.error());
        return Amf0Value{std::move(*s)};
    }
    case 0x03:
    case 0x08: {
        // The count is only stepped over; the end marker decides where the list stops, so a wrong
        // count does no harm.
        if ((*marker)[0] == 0x08) {
            auto count = take(r, 4);
            if (!count)
                return std::unexpected(count.error());
        }
        auto props = decode_properties(r, depth);
        if (!props)
            return std::unexpected(props.error());
        return object(std::move(*props));
    }
    case 0x05:
    case 0x06:
        return null();
    case 0x0A: {
        auto count = take(r, 4);
        if (!count)
            return std::unexpected(count.error());
        // Elements are decoded only to move the reader past them, and the array becomes null. A
        // huge count cannot outrun the payload, since each element takes at least its marker byte.
        for (std::uint64_t i = 0, n = be(*count); i < n; ++i) {
            auto element = decode_value(r, depth + 1);
            if (!element)
                return std::unexpected(element.error());
        }
        return null();
    }
    default:
        return std::unexpected(malformed(fmt::format("unknown type 0x{:x}", (*marker)[0])));
    }
}

// Reads values until the payload is used up; an empty payload gives an empty list. One bad value
// discards those decoded before it.
std::expected<std::vector<Amf0Value>, IoError> decode_command(std::span<const std::uint8_t> payload) {
    Reader r{payload, 0};
    std::vector<Amf0Value> values;
    while (r.pos < r.data.size()) {
        auto v = decode_value(r);
        if (!v)
            return std::unexpected(v.error());
        values.push_back(std::move(*v));
    }
    return values;
}

// With duplicate names the first one wins. The pointer leads into `object` and is good only while
// that stays unchanged.
const Amf0Value* find(const Amf0Object& object, std::string_view name) {
    for (const auto& [key, value] : object)
        if (key == name)
            return &value;
    return nullptr;
}

} // namespace zevo::amf
