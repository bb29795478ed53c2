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

std::size_t settled_thread_count() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    std::size_t count = thread_count();
    auto still_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
        const std::size_t now = thread_count();
        if (now != count) {
            count = now;
            still_since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - still_since >= 20ms) {
            break;
        }
    }
    return count;
}

bool thread_count_returns_to(std::size_t count) {
    for (int i = 0; i < 100 && thread_count() > count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return thread_count() == count;
}

} // namespace zevo::testing
