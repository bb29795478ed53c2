// Test helper: a program that owns one web page. It prints the page's status
// once the page is live and then waits to be killed.
#include "zevo-app/capture/web.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    auto worker = zevo::cdp::spawn_webview({argv[1], 320, 240, false});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (worker->state().frames > 0) {
            std::printf("live\n");
            std::fflush(stdout);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Killed here by the test; never returns by itself.
    while (true)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
