// Unicode lower-casing of whole texts, for comparing words without regard
// to letter case, and upper-casing for captions.
#pragma once

#include <string>
#include <string_view>

namespace zevo::text {

// The full lower-case form: every character by its Unicode mapping, U+0130
// as "i" and a combining dot above, and a capital sigma at the end of a word
// as the final form. Bytes that are not valid UTF-8 are kept as they are.
std::string to_lower(std::string_view s);

// The lower-case mapping of one character (the first character of the full
// mapping where it has more than one).
char32_t lower_char(char32_t c);

// The full upper-case form: every character by its Unicode mapping, those
// with a longer form by all of it (U+00DF as "SS"). Bytes that are not
// valid UTF-8 are kept as they are.
std::string to_upper(std::string_view s);

// The simple upper-case mapping of one character (itself where it has none
// of one character).
char32_t upper_char(char32_t c);

} // namespace zevo::text
