// The icon set's entries, written by the build from icons/*.svg.
#pragma once

#include "zevo-app/ui/icons.hpp"

#include <cstddef>

namespace zevo::icons::detail {

extern const IconEntry entries[];
extern const std::size_t entry_count;

} // namespace zevo::icons::detail
