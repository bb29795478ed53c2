#include "testing/threads.hpp"

#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

namespace zevo::testing {

std::size_t thread_count() {
    // A runtime may start a helper of its own with the process's first thread
    // (the thread sanitizer does): one thread started and joined before the
    // first count keeps that helper out of any before/after difference.
    static std::once_flag warmed_up;
    std::call_once(warmed_up, [] { std::jthread([] {}).join(); });
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error)
        return 0;
    return static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator{}));
}

bool thread_count_returns_to(std::size_t count) {
    for (int i = 0; i < 100 && thread_count() > count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return thread_count() == count;
}

} // namespace zevo::testing
