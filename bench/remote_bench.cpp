// The remote server under many phones: 200 clients, each on a loopback
// address of its own (127.0.0.2 to 127.0.0.201), ask for the state and the
// live picture in turn, each the next as soon as it has its answer, for 60
// seconds (ZEVO_BENCH_SECONDS sets another length), while the render side
// publishes a new 1920x1080 picture 30 times a second. Reports requests a
// second, failed requests, and the 50th and 99th percentile of each route.
#include <benchmark/benchmark.h>

#include "bench/loopback_peer.hpp"
#include "zevo-app/remote/server.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace zevo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each client's address ends in 2 + c, so at most 254 clients fit in the last octet.
constexpr int clients = 200;

// Falls back to 60 when the variable is unset, zero, negative or doesn't start with a number, as
// atoi then gives 0; "15s" counts as 15.
std::chrono::seconds run_length() {
    const char* set = std::getenv("ZEVO_BENCH_SECONDS");
    const int seconds = set ? std::atoi(set) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 60);
}

// A picture with some detail, so that its JPEG has a realistic size.
std::shared_ptr<const RgbaImage> picture(int shift) {
    RgbaImage p = RgbaImage::make(1920, 1080);
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x) {
            std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
            px[0] = static_cast<std::uint8_t>(x / 8 + shift);
            px[1] = static_cast<std::uint8_t>(y / 4);
            // The ramps in red and green alone would compress to very little; the xor gives blue a
            // fine pattern. At x = 100, y = 7 and shift 40 it is 140 ^ 7 = 139, and the mask keeps
            // 11. The shift moves red and blue, so two shifts give different pictures.
            px[2] = static_cast<std::uint8_t>(((x + shift) ^ y) & 0x3F);
            px[3] = 255;
        }
    return std::make_shared<const RgbaImage>(std::move(p));
}

// Takes the value at index q * n of the sorted times, rounded down: of 150 times, q = 0.99 gives
// 148.5 and so index 148, the second slowest. The min keeps q = 1 inside the vector. Sorts the
// caller's vector in place, and the caller relies on that for the maximum.
double percentile_ms(std::vector<double>& ms, double q) {
    if (ms.empty())
        return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
}

// One for each client, written by that client's thread alone and read after the threads are
// joined, so it needs no lock. Failed requests leave their time here too, and so count in the
// rates and percentiles.
struct ClientResult {
    std::vector<double> state_ms, frame_ms;
    int state_errors = 0, frame_errors = 0;
};

void BM_RemoteServerUnderLoad(benchmark::State& state) {
    const auto settings =
        std::filesystem::temp_directory_path() / ("zevo-remote-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(settings);
    ::setenv("APPDATA", settings.c_str(), 1); // remote.json goes there, not into the user's settings
    auto preview = std::make_shared<Latest<RgbaImage>>();
    // Both pictures are made up front, so the publisher only swaps pointers during the run and
    // takes no drawing time from the server.
    const std::shared_ptr<const RgbaImage> pictures[] = {picture(0), picture(40)};
    preview->publish(pictures[0]);
    remote::ServerLimits limits;
    limits.loopback_only = true;
    auto started = remote::start_server(0, preview, "", limits);
    if (!started) {
        state.SkipWithError(started.error().c_str());
        return;
    }
    auto& server = **started;
    RemoteSnapshot snapshot;
    snapshot.scenes = {{"Camera", "F1", true}, {"Slides", "F2", false}};
    server.publish_state(snapshot);
    const std::string state_request = "GET /api/state?t=" + server.token() + " HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string frame_request = "GET /frame.jpg?t=" + server.token() + " HTTP/1.1\r\nHost: x\r\n\r\n";

    for (auto _ : state) {
        // The publisher's loop watches this flag and not the jthread's stop token, so it must be
        // cleared before the publisher goes out of scope, or the join there would never end.
        std::atomic<bool> running = true;
        std::jthread publisher([&] {
            for (int n = 1; running; ++n) {
                preview->publish(pictures[n % 2]);
                std::this_thread::sleep_for(33ms);
            }
        });
        std::vector<ClientResult> results(clients);
        const auto began = Clock::now();
        const auto end = began + run_length();
        {
            // Leaving this block joins every client; only then may the results be read.
            std::vector<std::jthread> threads;
            for (int c = 0; c < clients; ++c)
                threads.emplace_back([&, c] {
                    const std::string from = "127.0.0." + std::to_string(2 + c);
                    ClientResult& r = results[static_cast<std::size_t>(c)];
                    for (int n = 0; Clock::now() < end; ++n) {
                        // Odd and even clients start on different routes and then alternate, so
                        // both routes are under load at once from the first request on.
                        const bool frame = (n + c) % 2 == 1;
                        const auto t0 = Clock::now();
                        const std::string a = bench::exchange(
                            from, server.port(), frame ? frame_request : state_request, false, 5s);
                        const double ms =
                            std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                        (frame ? r.frame_ms : r.state_ms).push_back(ms);
                        (frame ? r.frame_errors : r.state_errors) += !bench::complete_answer(a, "200");
                    }
                });
        }
        // Measured after the join and not taken as run_length(): a request begun just before the
        // end still runs to its answer or timeout, and it is counted in the totals.
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        running = false;
        std::vector<double> state_ms, frame_ms;
        int state_errors = 0, frame_errors = 0;
        for (ClientResult& r : results) {
            state_ms.insert(state_ms.end(), r.state_ms.begin(), r.state_ms.end());
            frame_ms.insert(frame_ms.end(), r.frame_ms.begin(), r.frame_ms.end());
            state_errors += r.state_errors;
            frame_errors += r.frame_errors;
        }
        state.counters["requests_per_s"] = static_cast<double>(state_ms.size() + frame_ms.size()) / seconds;
        state.counters["state_per_s"] = static_cast<double>(state_ms.size()) / seconds;
        state.counters["frame_per_s"] = static_cast<double>(frame_ms.size()) / seconds;
        state.counters["state_errors"] = state_errors;
        state.counters["frame_errors"] = frame_errors;
        state.counters["state_p50_ms"] = percentile_ms(state_ms, 0.50);
        state.counters["state_p99_ms"] = percentile_ms(state_ms, 0.99);
        state.counters["frame_p50_ms"] = percentile_ms(frame_ms, 0.50);
        state.counters["frame_p99_ms"] = percentile_ms(frame_ms, 0.99);
        // The last element is the slowest only because percentile_ms has already sorted frame_ms.
        state.counters["frame_max_ms"] = frame_ms.empty() ? 0.0 : frame_ms.back();
    }
    server.stop();
    std::filesystem::remove_all(settings);
}
// One iteration is the whole timed run, and the counters are set anew in each, so more iterations
// would report the last alone. Real time, since this thread mostly waits for the clients.
BENCHMARK(BM_RemoteServerUnderLoad)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
