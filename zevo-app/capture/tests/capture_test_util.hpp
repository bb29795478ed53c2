// Waiting helpers for the capture tests: workers publish on their own threads.
#pragma once

#include <chrono>
#include <thread>

namespace zevo::test {

template <typename Predicate>
bool wait_until(Predicate&& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

} // namespace zevo::test
