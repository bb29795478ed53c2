// The table of installed fonts: a display name for every installed face
// ("DejaVu Sans Bold (TrueType)", "Inter Medium (OpenType)") with the path of
// its file. System fonts come first, then the user's own, so that a user font
// of the same name replaces the system's when the table is read in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zevo::platform {

// Built afresh on every call; empty when the font configuration cannot be read.
std::vector<std::pair<std::string, std::string>> installed_fonts();

} // namespace zevo::platform
