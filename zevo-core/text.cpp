/*
 * Trims, splits, fills and escapes UTF-8 text. Trimming and splitting decode one character at a
 * time and ask the same white space test, so they agree on where a word ends. They return views,
 * so the caller's text must outlive the results; filling and escaping return new strings.
 */
#include "zevo-core/text.hpp"

#include "zevo-core/utf8.hpp"

#include <cstdint>

namespace zevo::text {
using utf8::decode_at;

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_start(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto d = decode_at(s, pos);
        if (!d || !is_white_space(d->c))
            break;
        pos += d->size;
    }
    return s.substr(pos);
}

std::string_view trim_end(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        // Step back over continuation bytes to the start of the last character.
        std::size_t start = end - 1;
        // A UTF-8 character has at most four bytes, which bounds the step back in a run of stray
        // continuation bytes.
        while (start > 0 && end - start < 4 && (static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80)
            --start;
        const auto d = decode_at(s, start);
        // The character must end exactly at `end`: for a space followed by a stray 0x80, the space
        // decodes with size 1, one short of `end`, so both bytes stay.
        if (!d || start + d->size != end || !is_white_space(d->c))
            break;
        end = start;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) {
    return trim_end(trim_start(s));
}

std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t word_start = std::string_view::npos;
    while (pos < s.size()) {
        const auto d = decode_at(s, pos);
        // An undecodable byte advances by one, so the loop always moves on.
        const std::size_t size = d ? d->size : 1;
        const bool white = d && is_white_space(d->c);
        if (white && word_start != std::string_view::npos) {
            words.push_back(s.substr(word_start, pos - word_start));
            word_start = std::string_view::npos;
        } else if (!white && word_start == std::string_view::npos) {
            word_start = pos;
        }
        pos += size;
    }
    // A word that runs to the end has no white space after it to close it.
    if (word_start != std::string_view::npos)
        words.push_back(s.substr(word_start));
    return words;
}

std::string replace_first(std::string text, std::string_view mark, std::string_view with) {
    // An empty mark is found at 0, so `with` is then inserted at the front.
    if (const std::size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), with);
    return text;
}

std::string escape_markup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the & of a reference just written is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace zevo::text
