// Test support for tests that start a real headless browser through a web
// worker: a profile folder of the test's own, polling with a time limit, and
// waiting for the picture the test needs.
#pragma once

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/capture/web.hpp"
#include "zevo-core/image.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace zevo::testing {

// Asks `predicate` every 20 ms until it holds or `timeout` has passed; its
// last answer.
template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::steady_clock::duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return predicate();
}

// While it lives, browsers keep their profile folders in a folder of the
// test's own (the runtime folder), removed with everything in it at the end.
class BrowserRuntime {
public:
    BrowserRuntime() { env_.set("PROGRAMDATA", dir_.path().string()); }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    ScopedEnv env_;
};

// The worker's latest picture once it is `width` x `height` and `accept`s it,
// waiting up to `timeout`; null when none did. The browser's very first
// pictures can come before the page is sized or drawn.
template <typename Accept>
SharedImage picture_where(const cdp::WebWorker& worker, std::uint32_t width, std::uint32_t height,
                          Accept accept, std::chrono::steady_clock::duration timeout) {
    SharedImage found;
    eventually(
        [&] {
            auto p = worker.latest();
            if (p && p->width == width && p->height == height && accept(*p))
                found = std::move(p);
            return found != nullptr;
        },
        timeout);
    return found;
}

} // namespace zevo::testing
