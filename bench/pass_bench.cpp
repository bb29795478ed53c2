// One idle pass of the main window over an App on default settings (no
// update check, no drawing-room link), headless at 1600 x 1000: the whole
// per-frame pass with the title bar, the strip, the rail, the canvas and
// the window fitting, nothing open and nothing changing.
#include "zevo-app/window/pass.hpp"

#include "bench/headless_app.hpp"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace zevo;

AppConfig default_settings() {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    return config;
}

struct Bench : bench::HeadlessApp {
    Bench() : HeadlessApp("pass-bench", default_settings) { h.window_state().inner_size = {1600, 1000}; }

    void pass() {
        h.frame([this](ui::Ui& ui) { window::update(*app, ui.ctx()); });
    }
};

void BM_IdlePass(benchmark::State& state) {
    Bench bench;
    // Past the start's toast and layouts: the steady idle state.
    for (int i = 0; i < 10; ++i)
        bench.pass();
    for (auto _ : state)
        bench.pass();
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_IdlePass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
