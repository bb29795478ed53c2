// Repair of degree signs that were once decoded as single-byte characters
// and encoded again: C3 82 C2 B0 ("Â°") instead of C2 B0 ("°").
#pragma once

#include <string>
#include <string_view>

namespace zevo::config {

// Whether the four bytes C3 82 C2 B0 occur anywhere in the text.
bool find_mojibake_degree(std::string_view text);

// One pass from the start: every non-overlapping C3 82 C2 B0 becomes C2 B0;
// the replacement is not scanned again, so C3 82 C3 82 C2 B0 becomes
// C3 82 C2 B0 (the next load repairs that too).
std::string repair_mojibake(std::string_view text);

} // namespace zevo::config
