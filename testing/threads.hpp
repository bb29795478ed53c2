// Counts the process's threads, so that a test can see that an owner left
// none behind when it went, and looks at them by their names: whether a
// worker runs at all, and how often it woke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The threads of this process whose system name is `name` now.
std::size_t threads_named(std::string_view name);

// How often the threads of that name have been switched out so far (the
// system's voluntary and involuntary context switches): a thread asleep on
// a condition does not add to it, one that polls adds at every poll.
std::uint64_t switches_of(std::string_view name);

} // namespace zevo::testing
