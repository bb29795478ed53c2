/*
 * Reads /proc/self/task, where each thread of the process has a folder, to count the threads or to
 * look into those of one name. The two waiting functions poll thread_count(), and the two that go
 * by name share each_thread_named, which hands over the folder of each match.
 */
#include "testing/threads.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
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
    // A real count is at least 1, as the calling thread is listed too, so 0 marks a failed read.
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
        // A change in either direction restarts the 20 ms: a count that drops from 5 to 4 after 12
        // ms is returned after about 32 ms at the earliest.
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
    // Only a count above the target is waited for. One below it ends the loop at once and gives
    // false.
    for (int i = 0; i < 100 && thread_count() > count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return thread_count() == count;
}

namespace {

template <typename Each> void each_thread_named(std::string_view name, const Each& each) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        // A thread can end between the listing and this read; its name then cannot be read and it
        // is passed over.
        if (std::getline(comm, line) && line == name)
            each(task.path());
    }
}

} // namespace

std::size_t threads_named(std::string_view name) {
    std::size_t count = 0;
    each_thread_named(name, [&](const std::filesystem::path&) { ++count; });
    return count;
}

std::uint64_t switches_of(std::string_view name) {
    std::uint64_t total = 0;
    each_thread_named(name, [&](const std::filesystem::path& task) {
        std::ifstream status(task / "status");
        std::string line;
        while (std::getline(status, line)) {
            // The key must start the line: "voluntary_ctxt_switches:" is also part of the
            // nonvoluntary line, so a search anywhere in it would match both keys there.
            for (const std::string_view key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
                if (line.starts_with(key))
                    total += std::stoull(line.substr(key.size()));
        }
    });
    return total;
}

} // namespace zevo::testing
