// UTF-8 checks shared by the readers of outside text.
#pragma once

#include <string_view>

namespace zevo::utf8 {

// True when the bytes are well-formed UTF-8: shortest forms only, no
// surrogate code points, nothing above U+10FFFF.
bool is_valid(std::string_view bytes);

} // namespace zevo::utf8
