// Unicode lower-casing of whole texts, for comparing words without regard
// to letter case.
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

} // namespace zevo::text
