/*
 * Builds JSON text in a string buffer as the caller walks its data, so no value tree is needed.
 * Two parallel stacks hold one entry per open container: whether nothing has been written in it
 * yet, and whether it is an array. Commas and indentation are derived from them. In an array each
 * value writes its own separator; in an object the key does, so a key must come before each value.
 * Strings and keys without escapes are copied in one step, others go through the escaping loop.
 */
#include "zevo-base/json/writer.hpp"

#include "zevo-base/json/float_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zevo::json {

namespace {

// The bytes that a JSON string cannot hold as they are.
constexpr std::array<bool, 256> needs_escape = [] {
    std::array<bool, 256> table{};
    // The same set of bytes is tested in plain_length's word loop and in write_quoted_str; the
    // three must stay in agreement.
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

// The length of the start of `text` that needs no escape: eight bytes at a
// time while none of them does (a byte below 0x20, a quote or a backslash
// sets the high bit of its place in the usual tests for such bytes), then
// byte by byte.
std::size_t plain_length(std::string_view text) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    // Nonzero exactly when some byte of v is zero. XOR with a repeated character turns matching
    // bytes into zero, so this finds that character.
    const auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // 0x1f - 0x20 wraps to 0xff and is flagged, while 0x41 gives 0x21 and is not. Masking with
        // ~word drops bytes from 0x80 up, so UTF-8 text passes unescaped.
        const std::uint64_t control = (word - ones * 0x20) & ~word & highs;
        if ((control | has_zero(word ^ (ones * '"')) | has_zero(word ^ (ones * '\\'))) != 0)
            break;
    }
    // Finds the exact byte within the word that stopped the loop above, and handles the last bytes
    // that fill no word.
    while (i < text.size() && !needs_escape[static_cast<unsigned char>(text[i])])
        ++i;
    return i;
}

// Appends `before`, `text` in quotes and `after` (each of those two a
// character or none) in one step: the common case of a text without
// escapes.
void append_quoted(std::string& out, char before, std::string_view text, char after) {
    // `text` must not point into `out`, as growing the string may move its buffer.
    const std::size_t at = out.size();
    const std::size_t size = at + text.size() + 2 + (before != 0) + (after != 0);
    out.resize_and_overwrite(size, [&](char* to, std::size_t) {
        to += at;
        if (before != 0)
            *to++ = before;
        *to++ = '"';
        std::memcpy(to, text.data(), text.size());
        to += text.size();
        *to++ = '"';
        if (after != 0)
            *to = after;
        return size;
    });
}

} // namespace

void write_quoted_str(std::string& out, std::string_view text, Escapes escapes) {
    static constexpr char hex[] = "0123456789abcdef";
    const std::size_t plain = plain_length(text);
    if (plain == text.size()) {
        append_quoted(out, 0, text, 0);
        return;
    }
    // `run` marks the start of bytes not yet copied. It begins at the start of the text, not at
    // `p`, so the first append also brings in the plain prefix: for a, newline, b, the loop
    // appends a and \n, and the append after it adds b.
    out.push_back('"');
    const char* p = text.data() + plain;
    const char* end = text.data() + text.size();
    const char* run = text.data();
    for (; p < end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\b':
        case '\f':
            if (escapes == Escapes::Short) {
                out.append(c == '\b' ? "\\b" : "\\f");
                break;
            }
            [[fallthrough]];
        default: {
            char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(run, end);
    out.push_back('"');
}

void Writer::flush() {
    // Without a sink the text simply stays in the buffer.
    if (!sink_ || out_.empty())
        return;
    sink_->take(out_);
    out_.clear(); // keeps the buffer
}

void Writer::newline_indent(std::size_t depth) {
    out_.push_back('\n');
    out_.append(depth * 2, ' ');
}

void Writer::before_value() {
    // Nothing is due at the top level, or in an object, where the key has already written the
    // comma.
    if (first_.empty() || !is_array_.back())
        return;
    if (layout_ == Layout::Pretty) {
        if (!first_.back())
            out_.push_back(',');
        newline_indent(first_.size());
    } else if (!first_.back()) {
        out_.push_back(',');
    }
    first_.back() = 0;
}

// Needs an open container, since both paths read first_.back().
void Writer::key(std::string_view k) {
    if (plain_length(k) == k.size())
        plain_key(k);
    else
        spelled_key(k);
}

void Writer::plain_key(std::string_view k) {
    // The comma, the key and the colon go into the buffer in one step.
    if (layout_ == Layout::Compact) {
        const bool comma = !first_.back();
        first_.back() = 0;
        const std::size_t at = out_.size();
        // Two quotes and a colon make the 3: key id after another entry takes 2 + 3 + 1 = 6 bytes.
        const std::size_t size = at + k.size() + 3 + (comma ? 1 : 0);
        out_.resize_and_overwrite(size, [&](char* to, std::size_t) {
            to += at;
            if (comma)
                *to++ = ',';
            *to++ = '"';
            for (const char c : k)
                *to++ = c;
            to[0] = '"';
            to[1] = ':';
            return size;
        });
        return;
    }
    spelled_key(k);
}

void Writer::spelled_key(std::string_view k) {
    if (layout_ == Layout::Pretty) {
        if (!first_.back())
            out_.push_back(',');
        newline_indent(first_.size());
    } else if (!first_.back()) {
        out_.push_back(',');
    }
    first_.back() = 0;
    write_quoted_str(out_, k, escapes_);
    if (layout_ == Layout::Pretty)
        out_.append(": ");
    else
        out_.push_back(':');
}

void Writer::open(char bracket, bool array) {
    // Must run before the push, because the separator belongs to the parent container.
    before_value();
    first_.push_back(1);
    is_array_.push_back(array ? 1 : 0);
    has_value_ = false;
    out_.push_back(bracket);
}

void Writer::close(char bracket) {
    // Popping first puts the closing bracket at the parent's depth, one step left of the elements.
    // An empty container has has_value_ still false from open, so it closes on the same line.
    first_.pop_back();
    is_array_.pop_back();
    if (layout_ == Layout::Pretty && has_value_)
        newline_indent(first_.size());
    out_.push_back(bracket);
    after_value();
}

void Writer::begin_object() {
    open('{', false);
}
void Writer::end_object() {
    close('}');
}
void Writer::begin_array() {
    open('[', true);
}
void Writer::end_array() {
    close(']');
}

void Writer::null() {
    before_value();
    out_.append("null");
    after_value();
}

void Writer::boolean(bool v) {
    before_value();
    out_.append(v ? "true" : "false");
    after_value();
}

void Writer::u64(std::uint64_t v) {
    before_value();
    // The longest 64-bit results take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code is not checked.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    after_value();
}

void Writer::i64(std::int64_t v) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    after_value();
}

template <typename Float> void Writer::floating(Float v) {
    before_value();
    // JSON has no spelling for NaN or the infinities, so they become null.
    if (std::isfinite(v))
        append_float_text(out_, v);
    else
        out_.append("null");
    after_value();
}

void Writer::f32(float v) {
    floating(v);
}
void Writer::f64(double v) {
    floating(v);
}

void Writer::string(std::string_view v) {
    before_value();
    write_quoted_str(out_, v, escapes_);
    after_value();
}

} // namespace zevo::json
