// Loading the font of a text style: the preferred file first, then a fixed
// chain of fonts every installation has.
#pragma once

#include "zevo-core/overlay/font.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo::overlay {

// The fallback chain, in order: DejaVu Sans, Liberation Sans, Liberation Sans
// Narrow, DejaVu Sans Mono (Debian's fonts-dejavu-core and fonts-liberation).
const std::vector<std::string>& fallback_font_files();

// The first of the preferred path and the fallback files that reads and
// parses as a font; none when nothing does.
FontHandle system_font(const std::optional<std::string>& preferred);
FontHandle system_font(const std::optional<std::string>& preferred, std::span<const std::string> fallbacks);

} // namespace zevo::overlay
