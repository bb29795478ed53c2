// UTF-8 decoding shared by the readers of outside text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::utf8 {

struct Decoded {
    char32_t c = 0;
    std::size_t size = 0; // bytes taken
};

// The character that starts at byte `pos` (below s.size()); none when the
// bytes there are not a well-formed character: shortest forms only, no
// surrogate code points, nothing above U+10FFFF.
std::optional<Decoded> decode_at(std::string_view s, std::size_t pos);

// True when every byte belongs to a well-formed character.
bool is_valid(std::string_view s);

// The bytes as text: each ill-formed sequence (its longest start that could
// still have become a character, else one byte) becomes U+FFFD.
std::string to_valid_lossy(std::string_view s);

// The first `count` characters of the text (all of it when it has fewer);
// an ill-formed byte counts as one character.
std::string_view first_chars(std::string_view s, std::size_t count);

} // namespace zevo::utf8
