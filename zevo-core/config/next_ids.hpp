// The repair of a library's next_id after a library arrives from elsewhere
// (a file, a parked set, a preset): it never hands out an id in use, nor 0.
#pragma once

#include "zevo-core/config/source_library.hpp"
#include "zevo-core/lower_third/library.hpp"

namespace zevo::config {

// next_id becomes the largest of its value, one more than the largest entry
// id (1 for an empty library) and 1.
void repair_next_id(SourceLibrary& library);
void repair_next_id(LowerThirdLibrary& library);

} // namespace zevo::config
