// Counts the process's threads, so that a test can see that an owner left
// none behind when it went.
#pragma once

#include <cstddef>

namespace zevo::testing {

// The number of threads of this process now (the entries of /proc/self/task).
std::size_t thread_count();

// The count once it has held still for 20 ms (waiting at most two seconds):
// the count a test compares with later. Tests share a process a few at a
// time, and threads an earlier test let go may still be leaving.
std::size_t settled_thread_count();

// Waits up to half a second for the count to come back to `count` (a joined
// thread may stay listed for a moment while the system lets it go).
bool thread_count_returns_to(std::size_t count);

} // namespace zevo::testing
