/*
 * Reads JSON from a text view with a forward cursor, pos_. Callers look at the next byte with
 * peek_ws and then choose the routine that consumes the token, so a routine such as parse_string
 * takes its first byte as already checked. The parse routines yield values and the skip routines
 * only check and advance; the map and sequence steppers track commas and closing brackets and
 * leave the contents to the caller. Unescaped strings are views into the text, while escaped ones
 * are decoded into the shared scratch_ and last only until the next escaped string.
 */
#include "zevo-base/json/text_reader.hpp"

#include "zevo-base/json/float_text.hpp"
#include "zevo-base/utf8_append.hpp"

#include <charconv>
#include <cstring>
#include <vector>

namespace zevo::json {

JsonError TextReader::positioned(std::string message, std::size_t index) const {
    std::size_t line = 1;
    std::size_t line_start = 0;
    const char* base = text_.data();
    const char* p = base;
    const char* end = base + index;
    while (true) {
        auto nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!nl)
            break;
        ++line;
        line_start = static_cast<std::size_t>(nl - base) + 1;
        p = nl + 1;
    }
    return {std::move(message), line, index - line_start};
}

// The caller has consumed the first letter and passes the rest. Nothing after the word is checked:
// for nullx the cursor stops at x, and whatever reads next has to refuse it.
Expected<void> TextReader::parse_ident(std::string_view rest) {
    for (char expected : rest) {
        if (pos_ >= text_.size())
            return std::unexpected(error_here("EOF while parsing a value"));
        char c = text_[pos_++];
        if (c != expected)
            return std::unexpected(error_here("expected ident"));
    }
    return {};
}

Expected<std::uint16_t> TextReader::hex4() {
    // One check covers all four digits, so the loop needs none. With fewer than four bytes left
    // the result is an end-of-input error, even when a closing quote is among them.
    if (pos_ + 4 > text_.size()) {
        pos_ = text_.size();
        return std::unexpected(error_here("EOF while parsing a string"));
    }
    std::uint16_t n = 0;
    for (int k = 0; k < 4; ++k) {
        char c = text_[pos_++];
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0)
            return std::unexpected(error_here("invalid escape"));
        n = static_cast<std::uint16_t>((n << 4) | v);
    }
    return n;
}

namespace {
inline bool plain_string_byte(unsigned char c) {
    // Bytes from 0x80 up count as plain, so multi-byte UTF-8 sequences are taken over byte by byte
    // without decoding.
    return c != '"' && c != '\\' && c >= 0x20;
}
} // namespace

// After the `u` of an escape.
Expected<void> TextReader::unicode_escape() {
    auto n = hex4();
    if (!n)
        return std::unexpected(n.error());
    // A pair has to begin with a unit in D800-DBFF, so one in DC00-DFFF standing first is refused.
    if (*n >= 0xDC00 && *n <= 0xDFFF)
        return std::unexpected(error_here("lone leading surrogate in hex escape"));
    if (*n < 0xD800 || *n > 0xDBFF) {
        utf8::append(scratch_, *n);
        return {};
    }
    for (char want : {'\\', 'u'}) {
        if (pos_ >= text_.size())
            return std::unexpected(error_here("EOF while parsing a string"));
        if (text_[pos_] != want) {
            ++pos_;
            return std::unexpected(error_here("unexpected end of hex escape"));
        }
        ++pos_;
    }
    auto n2 = hex4();
    if (!n2)
        return std::unexpected(n2.error());
    if (*n2 < 0xDC00 || *n2 > 0xDFFF)
        return std::unexpected(error_here("lone leading surrogate in hex escape"));
    // Each half gives ten bits: D83D and DE00 leave 0x3D and 0x200, which join to 0xF600 and
    // become U+1F600 once 0x10000 is added.
    utf8::append(scratch_, ((static_cast<char32_t>(*n - 0xD800) << 10) | (*n2 - 0xDC00)) + 0x10000);
    return {};
}

// The cursor must stand on the opening quote, which is skipped unchecked. Plain runs are scanned
// in one go, and an escape copies the run before it into scratch_; for a\nb that means a, a
// newline, then b at the closing quote.
Expected<std::string_view> TextReader::parse_string() {
    ++pos_; // opening quote
    std::size_t start = pos_;
    bool escaped = false;
    const std::size_t len = text_.size();
    while (true) {
        while (pos_ < len && plain_string_byte(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ >= len)
            return std::unexpected(error_here("EOF while parsing a string"));
        char c = text_[pos_];
        if (c == '"') {
            if (!escaped) {
                std::string_view s = text_.substr(start, pos_ - start);
                ++pos_;
                return s;
            }
            scratch_.append(text_.data() + start, pos_ - start);
            ++pos_;
            return std::string_view(scratch_);
        }
        if (c == '\\') {
            // scratch_ is cleared at the first escape only, so a string without escapes leaves an
            // earlier decoded view intact.
            if (!escaped) {
                scratch_.clear();
                escaped = true;
            }
            scratch_.append(text_.data() + start, pos_ - start);
            ++pos_;
            if (pos_ >= len)
                return std::unexpected(error_here("EOF while parsing a string"));
            char e = text_[pos_++];
            switch (e) {
            case '"':
                scratch_.push_back('"');
                break;
            case '\\':
                scratch_.push_back('\\');
                break;
            case '/':
                scratch_.push_back('/');
                break;
            case 'b':
                scratch_.push_back('\b');
                break;
            case 'f':
                scratch_.push_back('\f');
                break;
            case 'n':
                scratch_.push_back('\n');
                break;
            case 'r':
                scratch_.push_back('\r');
                break;
            case 't':
                scratch_.push_back('\t');
                break;
            case 'u':
                if (auto r = unicode_escape(); !r)
                    return std::unexpected(r.error());
                break;
            default:
                return std::unexpected(error_here("invalid escape"));
            }
            start = pos_;
            continue;
        }
        // Only a byte below 0x20 gets here. It is consumed first, so the cursor stands behind it
        // when the error is built.
        ++pos_;
        return std::unexpected(
            error_here("control character (\\u0000-\\u001F) found while parsing a string"));
    }
}

// Strings inside skipped values: escapes are checked, surrogate pairs are not.
Expected<void> TextReader::skip_string() {
    // Nothing is decoded, so scratch_ and the views into it survive a skip.
    ++pos_;
    const std::size_t len = text_.size();
    while (true) {
        while (pos_ < len && plain_string_byte(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ >= len)
            return std::unexpected(error_here("EOF while parsing a string"));
        char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            return {};
        }
        if (c != '\\')
            return std::unexpected(
                error_here("control character (\\u0000-\\u001F) found while parsing a string"));
        ++pos_;
        if (pos_ >= len)
            return std::unexpected(error_here("EOF while parsing a string"));
        char e = text_[pos_++];
        switch (e) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            break;
        case 'u':
            if (auto r = hex4(); !r)
                return std::unexpected(r.error());
            break;
        default:
            return std::unexpected(error_here("invalid escape"));
        }
    }
}

namespace {
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

// Checks the grammar of the number at the reader and leaves the reader after
// it; shared by parsing and skipping.
Expected<void> TextReader::skip_number() {
    const std::size_t len = text_.size();
    if (pos_ < len && text_[pos_] == '-')
        ++pos_;
    if (pos_ >= len)
        return std::unexpected(error_here("EOF while parsing a value"));
    char c = text_[pos_++];
    if (c == '0') {
        if (pos_ < len && is_digit(text_[pos_]))
            return std::unexpected(error_at_char("invalid number"));
    } else if (is_digit(c)) {
        while (pos_ < len && is_digit(text_[pos_]))
            ++pos_;
    } else {
        return std::unexpected(error_here("invalid number"));
    }
    if (pos_ < len && text_[pos_] == '.') {
        ++pos_;
        bool digit = false;
        while (pos_ < len && is_digit(text_[pos_])) {
            ++pos_;
            digit = true;
        }
        // A point needs a digit after it: 1. at the end of the text is an end-of-input error, 1.x
        // an invalid number.
        if (!digit)
            return std::unexpected(
                error_at_char(pos_ < len ? "invalid number" : "EOF while parsing a value"));
    }
    if (pos_ < len && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < len && (text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        if (pos_ >= len)
            return std::unexpected(error_here("EOF while parsing a value"));
        if (!is_digit(text_[pos_++]))
            return std::unexpected(error_here("invalid number"));
        while (pos_ < len && is_digit(text_[pos_]))
            ++pos_;
    }
    // What follows the number is left unread and unjudged: 12abc succeeds with the cursor on a.
    return {};
}

// The grammar is checked first, so from_chars gets only text that is wholly a number and its end
// pointer needs no test. Integers that fit 64 bits stay integers, apart from -0; the rest go to
// Double, such as 18446744073709551616, one past the unsigned maximum.
Expected<Number> TextReader::parse_number() {
    const std::size_t start = pos_;
    if (auto r = skip_number(); !r)
        return std::unexpected(r.error());
    std::string_view s = text_.substr(start, pos_ - start);
    Number n;
    const bool negative = s[0] == '-';
    const bool integer = s.find_first_of(".eE") == std::string_view::npos;
    if (integer) {
        std::string_view digits = negative ? s.substr(1) : s;
        std::uint64_t v = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (r.ec == std::errc{}) {
            if (!negative) {
                n.kind = Kind::Unsigned;
                n.u = v;
                return n;
            }
            // The limit is 2^63, so -9223372036854775808 is still Signed and one below it becomes
            // a double. Zero is left out so that -0 falls through to Double and keeps its sign.
            if (v <= static_cast<std::uint64_t>(INT64_MAX) + 1 && v != 0) {
                n.kind = Kind::Signed;
                // Negating in unsigned arithmetic avoids signed overflow for 2^63, which has no
                // positive int64_t.
                n.i = static_cast<std::int64_t>(0 - v);
                return n;
            }
        }
    }
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small becomes zero; too large is refused. Decide by the decimal
        // magnitude: digits before the point plus the exponent.
        std::size_t i = negative ? 1 : 0;
        // magnitude places the first nonzero digit: 12.5 gives 2, 0.5 gives 0 and 0.001 gives -2.
        // So 1e400 sums to 401 and is refused, while 0.001e-400 sums to -402 and becomes zero.
        long magnitude = 0;
        bool seen_nonzero = false;
        bool after_point = false;
        for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
            if (s[i] == '.') {
                after_point = true;
                continue;
            }
            if (!seen_nonzero) {
                if (s[i] != '0') {
                    seen_nonzero = true;
                    if (!after_point)
                        ++magnitude;
                } else if (after_point) {
                    --magnitude;
                }
            } else if (!after_point) {
                ++magnitude;
            }
        }
        long exp = 0;
        if (i < s.size()) {
            ++i;
            bool neg_exp = false;
            if (s[i] == '+' || s[i] == '-')
                neg_exp = s[i++] == '-';
            // Further digits are dropped once exp has reached 100000, so it stays below 1000000
            // however long the exponent is.
            for (; i < s.size(); ++i)
                exp = exp < 100000 ? exp * 10 + (s[i] - '0') : exp;
            if (neg_exp)
                exp = -exp;
        }
        if (!seen_nonzero || magnitude + exp < 0)
            d = negative ? -0.0 : 0.0;
        else
            return std::unexpected(error_here("number out of range"));
    }
    n.kind = Kind::Double;
    n.d = d;
    return n;
}

// Each round starts at a value, steps over a scalar or opens a container, closes what ends there
// and, inside an object, consumes the next key and colon. For {"a":[1]} the rounds meet {, then [,
// then 1, after which both brackets close and the call returns.
Expected<void> TextReader::skip_value() {
    // Open brackets are kept in a list instead of recursing.
    std::vector<char> frames;
    while (true) {
        auto peek = peek_ws();
        if (!peek)
            return std::unexpected(error_at_char("EOF while parsing a value"));
        bool opened = false;
        switch (*peek) {
        case 'n':
            ++pos_;
            if (auto r = parse_ident("ull"); !r)
                return r;
            break;
        case 't':
            ++pos_;
            if (auto r = parse_ident("rue"); !r)
                return r;
            break;
        case 'f':
            ++pos_;
            if (auto r = parse_ident("alse"); !r)
                return r;
            break;
        case '"':
            if (auto r = skip_string(); !r)
                return r;
            break;
        case '[':
        case '{':
            frames.push_back(static_cast<char>(*peek));
            ++pos_;
            opened = true;
            break;
        default:
            if (*peek == '-' || is_digit(static_cast<char>(*peek))) {
                if (auto r = skip_number(); !r)
                    return r;
                break;
            }
            return std::unexpected(error_at_char("expected value"));
        }
        // A comma may follow a finished value but not an opening bracket; [, therefore ends in the
        // expected value error of the next round.
        bool accept_comma = !opened;
        // A scalar outside all containers is the whole value. Past this point frames is not empty,
        // which frames.back() relies on.
        if (!opened && frames.empty())
            return {};
        // Close every container that ends here; stop after a comma or when a
        // freshly opened container has content.
        while (true) {
            char frame = frames.back();
            auto c = peek_ws();
            if (!c)
                return std::unexpected(
                    error_at_char(frame == '[' ? "EOF while parsing a list" : "EOF while parsing an object"));
            if (*c == ',' && accept_comma) {
                ++pos_;
                break;
            }
            if ((*c == ']' && frame == '[') || (*c == '}' && frame == '{')) {
                ++pos_;
                frames.pop_back();
                if (frames.empty())
                    return {};
                // The container just closed is itself a finished element of its parent, so a comma
                // may come next.
                accept_comma = true;
                continue;
            }
            if (accept_comma)
                return std::unexpected(
                    error_at_char(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`"));
            break;
        }
        if (frames.back() == '{') {
            auto c = peek_ws();
            if (!c)
                return std::unexpected(error_at_char("EOF while parsing an object"));
            if (*c != '"')
                return std::unexpected(error_at_char("key must be a string"));
            if (auto r = skip_string(); !r)
                return r;
            auto colon = peek_ws();
            if (!colon)
                return std::unexpected(error_at_char("EOF while parsing an object"));
            if (*colon != ':')
                return std::unexpected(error_at_char("expected `:`"));
            ++pos_;
        }
    }
}

// Scalars are fully read before they are described, so a malformed one yields its own syntax error
// in place of the type error: nulx gives expected ident. Brackets are named without being consumed
// or entered.
JsonError TextReader::invalid_type_here(std::string_view expected) {
    auto peek = peek_ws();
    if (!peek)
        return error_at_char("EOF while parsing a value");
    std::string found;
    switch (*peek) {
    case 'n':
        ++pos_;
        if (auto r = parse_ident("ull"); !r)
            return r.error();
        found = "null";
        break;
    case 't':
        ++pos_;
        if (auto r = parse_ident("rue"); !r)
            return r.error();
        found = describe_bool(true);
        break;
    case 'f':
        ++pos_;
        if (auto r = parse_ident("alse"); !r)
            return r.error();
        found = describe_bool(false);
        break;
    case '"': {
        auto s = parse_string();
        if (!s)
            return s.error();
        found = describe_string(*s);
        break;
    }
    case '[':
        found = "sequence";
        break;
    case '{':
        found = "map";
        break;
    default:
        if (*peek == '-' || is_digit(static_cast<char>(*peek))) {
            auto n = parse_number();
            if (!n)
                return n.error();
            found = n->kind == Kind::Unsigned ? describe_u64(n->u)
                    : n->kind == Kind::Signed ? describe_i64(n->i)
                                              : describe_f64(n->d);
            break;
        }
        return error_at_char("expected value");
    }
    return fix(invalid_type(found, expected));
}

// On true the cursor stands on the quote of the next key; on false it stands on the closing brace,
// still unread. The caller starts with first set and passes the same flag throughout the map, as
// it decides whether a comma is due.
Expected<bool> TextReader::map_next_key(bool& first) {
    auto c = peek_ws();
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing an object"));
    if (*c == '}')
        return false;
    if (first) {
        first = false;
    } else {
        if (*c != ',')
            return std::unexpected(error_at_char("expected `,` or `}`"));
        ++pos_;
        c = peek_ws();
    }
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing a value"));
    if (*c == '"')
        return true;
    // An empty map has returned false above, so a brace here follows a comma.
    if (*c == '}')
        return std::unexpected(error_at_char("trailing comma"));
    return std::unexpected(error_at_char("key must be a string"));
}

Expected<void> TextReader::object_colon() {
    auto c = peek_ws();
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing an object"));
    if (*c != ':')
        return std::unexpected(error_at_char("expected `:`"));
    ++pos_;
    return {};
}

// As in map_next_key, first must start true and the closing bracket stays unread. True does not
// promise a value: for [, the first call succeeds and the value's reader has to refuse the comma.
Expected<bool> TextReader::seq_next(bool& first) {
    auto c = peek_ws();
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing a list"));
    if (*c == ']')
        return false;
    if (first) {
        first = false;
        return true;
    }
    if (*c != ',')
        return std::unexpected(error_at_char("expected `,` or `]`"));
    ++pos_;
    c = peek_ws();
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing a value"));
    if (*c == ']')
        return std::unexpected(error_at_char("trailing comma"));
    return true;
}

// Consumes the closing brace after the caller is done with the entries. Any comma counts as
// trailing here, without a look at what follows it.
Expected<void> TextReader::end_map() {
    auto c = peek_ws();
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing an object"));
    if (*c == '}') {
        ++pos_;
        return {};
    }
    if (*c == ',')
        return std::unexpected(error_at_char("trailing comma"));
    return std::unexpected(error_at_char("trailing characters"));
}

// Right after the one entry: anything but the closing brace is refused at
// the point where it stands.
Expected<void> TextReader::end_entry_map() {
    auto c = peek_ws();
    if (!c)
        return std::unexpected(error_here("EOF while parsing an object"));
    if (*c != '}')
        return std::unexpected(error_here("expected value"));
    ++pos_;
    return {};
}

Expected<void> TextReader::end_seq() {
    auto c = peek_ws();
    if (!c)
        return std::unexpected(error_at_char("EOF while parsing a list"));
    if (*c == ']') {
        ++pos_;
        return {};
    }
    if (*c == ',') {
        // The comma is stepped over to tell two cases apart: [1,] is a trailing comma, while [1,2]
        // read as one element has trailing characters, reported with the cursor on 2.
        ++pos_;
        auto n = peek_ws();
        if (n && *n == ']')
            return std::unexpected(error_at_char("trailing comma"));
        return std::unexpected(error_at_char("trailing characters"));
    }
    return std::unexpected(error_at_char("trailing characters"));
}

// Only whitespace may remain. At the top level this is where the tail of nullx or 12abc is
// refused.
Expected<void> TextReader::end_document() {
    if (peek_ws())
        return std::unexpected(error_at_char("trailing characters"));
    return {};
}

} // namespace zevo::json
