/*
 * Composes the messages of failed JSON reads in two steps: the describe functions turn a found
 * value into a phrase, and the message builders join such a phrase with what was expected. The
 * builders leave line and column at 0, and from_str passes errors through its reader to place
 * them, while those of from_value stay without a position. Quoted strings are decoded character by
 * character so that control characters come out escaped.
 */
#include "zevo-base/json/error.hpp"

#include "zevo-base/json/float_text.hpp"

#include <charconv>

namespace zevo::json {

std::string JsonError::to_string() const {
    if (line == 0)
        return message;
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string describe_bool(bool v) {
    return v ? "boolean `true`" : "boolean `false`";
}
std::string describe_u64(std::uint64_t v) {
    return "integer `" + std::to_string(v) + "`";
}
std::string describe_i64(std::int64_t v) {
    return "integer `" + std::to_string(v) + "`";
}
std::string describe_f64(double v) {
    return "floating point `" + describe_float_text(v) + "`";
}

namespace {

// Decodes one UTF-8 character; invalid bytes come back one at a time.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xC3 is 110xxxxx, so 2. A stray continuation
    // byte, or 0xF8 and above, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text also ends here, which keeps s[i + k] below in
    // range.
    if (len <= 1 || i + len > s.size()) {
        ++i;
        return b;
    }
    // The mask keeps the lead byte's own bits: for 0xC3 0xA9, 0xC3 & 0x1F is 3, and the loop then
    // makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb >> 6) != 2) {
            // Only the lead byte is consumed, so the byte that broke the sequence is looked at
            // again as a possible start.
            ++i;
            return b;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    i += len;
    return c;
}

} // namespace

std::string describe_string(std::string_view v) {
    std::string out = "string \"";
    std::size_t i = 0;
    while (i < v.size()) {
        // Kept so that a printable character can be copied as its original bytes instead of being
        // encoded again.
        std::size_t start = i;
        char32_t c = next_code_point(v, i);
        switch (c) {
        case '"':
            out += "\\\"";
            // Goes on with the while loop, past the general output after the switch.
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case 0:
            out += "\\0";
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            char hex[16];
            auto r = std::to_chars(hex, hex + sizeof hex, static_cast<unsigned>(c), 16);
            out.append("\\u{", 3);
            out.append(hex, static_cast<std::size_t>(r.ptr - hex));
            out.push_back('}');
        } else {
            out.append(v.substr(start, i - start));
        }
    }
    out += "\"";
    return out;
}

JsonError invalid_type(std::string_view found, std::string_view expected) {
    std::string m = "invalid type: ";
    m += found;
    m += ", expected ";
    m += expected;
    return {std::move(m), 0, 0};
}

JsonError invalid_value(std::string_view found, std::string_view expected) {
    std::string m = "invalid value: ";
    m += found;
    m += ", expected ";
    m += expected;
    return {std::move(m), 0, 0};
}

// For records n is the index of the first element that is lacking: a Swatch array of two gives
// "invalid length 2, expected struct Swatch with 3 elements".
JsonError invalid_length(std::size_t n, std::string_view expected) {
    std::string m = "invalid length " + std::to_string(n) + ", expected ";
    m += expected;
    return {std::move(m), 0, 0};
}

JsonError missing_field(std::string_view key) {
    std::string m = "missing field `";
    m += key;
    m += "`";
    return {std::move(m), 0, 0};
}

JsonError duplicate_field(std::string_view key) {
    std::string m = "duplicate field `";
    m += key;
    m += "`";
    return {std::move(m), 0, 0};
}

std::string variant_list(std::span<const std::string_view> names) {
    std::string out;
    auto quoted = [&](std::string_view n) {
        out += '`';
        out += n;
        out += '`';
    };
    if (names.empty())
        return "there are no variants";
    if (names.size() == 1) {
        quoted(names[0]);
    } else if (names.size() == 2) {
        quoted(names[0]);
        out += " or ";
        quoted(names[1]);
    } else {
        out += "one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i)
                out += ", ";
            quoted(names[i]);
        }
    }
    return out;
}

JsonError unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string m = "unknown variant `";
    m += name;
    m += "`, expected ";
    m += variant_list(names);
    return {std::move(m), 0, 0};
}

std::string elements_in_sequence(std::size_t n) {
    return n == 1 ? "1 element in sequence" : std::to_string(n) + " elements in sequence";
}

} // namespace zevo::json
