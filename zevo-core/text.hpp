// Text rules every part of the system shares: what counts as white space and
// how names are trimmed. White space is the Unicode White_Space set (tab to
// carriage return, space, U+0085, no-break space, U+1680, U+2000..U+200A,
// line and paragraph separators, U+202F, U+205F and U+3000).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zevo::text {

bool is_white_space(char32_t c);

// Views into the argument without white space at the start, the end or both.
// Bytes that are not valid UTF-8 are never white space and are kept.
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
std::string_view trim(std::string_view s);

// The runs of characters between runs of white space, in order, as views
// into the argument; none for a text of white space only. Bytes that are
// not valid UTF-8 are never white space and stay inside their word.
std::vector<std::string_view> split_words(std::string_view s);

// The text with its first `mark` replaced by `with` (unchanged without one):
// for filling named places such as "{tab}" in a translated sentence.
std::string replace_first(std::string text, std::string_view mark, std::string_view with);

// The text with &, <, > and " replaced by their character references, safe
// inside HTML, SVG and XML text and double-quoted attribute values.
std::string escape_markup(std::string_view text);

} // namespace zevo::text
