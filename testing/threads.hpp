// Counts the process's threads, so that a test can see that an owner left
// none behind when it went.
#pragma once

#include <cstddef>

namespace zevo::testing {

// The number of threads of this process now (the entries of /proc/self/task).
std::size_t thread_count();

} // namespace zevo::testing
