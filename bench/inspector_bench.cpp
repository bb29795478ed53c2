// The property inspector's per-frame cost over large settings (30 scenes
// of 20 layers each, 100 sources): the copy of the whole settings that a
// frame with input takes for its undo step, the comparison with the kept
// copy that replaces it while nothing changes, and one headless inspector
// frame with a Text layer selected, in Expert mode with every section open,
// without input and with the pointer moving.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/palette/window.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include "bench/headless_app.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace zevo;

AppConfig large_settings() {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    config.ui.mode = "expert";
    config.ui.tour_done = true;
    for (const char* section : {"layer:text/more", "layer:text/pos"})
        config.ui.inspector_open[section] = true;
    config.profiles.clear();
    for (int i = 0; i < 100; ++i)
        config.sources.add(Source{Rgb{static_cast<std::uint8_t>(i), 80, 160}},
                           "Source " + std::to_string(i + 1));
    for (int i = 0; i < 30; ++i) {
        Profile scene = Profile::make("Scene " + std::to_string(i + 1));
        scene.source_id = config.sources.sources[static_cast<std::size_t>(i)].id;
        for (int k = 0; k < 20; ++k) {
            const NewLayerKind kind = k % 2 == 0 ? NewLayerKind::Text : NewLayerKind::Image;
            scene.layers.push_back(Layer::make_of_kind(kind, scene.next_layer_id()));
        }
        config.profiles.push_back(scene);
    }
    return config;
}

void BM_SettingsCopy(benchmark::State& state) {
    const AppConfig config = large_settings();
    for (auto _ : state) {
        AppConfig copy = config;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SettingsCopy)->Unit(benchmark::kMicrosecond);

// What keeping the copy costs a frame instead: comparing it with settings
// that are still the same.
void BM_SettingsCompare(benchmark::State& state) {
    const AppConfig config = large_settings();
    const AppConfig kept = config;
    for (auto _ : state)
        benchmark::DoNotOptimize(kept == config);
}
BENCHMARK(BM_SettingsCompare)->Unit(benchmark::kMicrosecond);

struct Bench : bench::HeadlessApp {
    Bench() : HeadlessApp("inspector-bench", large_settings) {
        const Layer& text = app->config().active_profile_ref().layers.front();
        app->editing().selected = {CanvasKind::Layer, text.id};
    }

    void frame() {
        h.frame([this](ui::Ui& ui) {
            app->editing().canvas_area_rect = {0, 0, 1280, 800};
            palette::show_inspector(*app, ui.ctx());
        });
    }
};

void BM_InspectorFrame(benchmark::State& state) {
    Bench bench;
    bench.frame();
    bench.frame();
    for (auto _ : state)
        bench.frame();
    state.counters["layers"] = 600;
}
BENCHMARK(BM_InspectorFrame)->Unit(benchmark::kMicrosecond);

// The same with input every frame: the pointer moves over the stage,
// away from the inspector, which changes nothing.
void BM_InspectorFrameWithInput(benchmark::State& state) {
    Bench bench;
    bench.frame();
    bench.frame();
    float x = 100;
    for (auto _ : state) {
        x = x == 100 ? 101 : 100;
        bench.h.move_to({x, 700});
        bench.frame();
    }
    state.counters["layers"] = 600;
}
BENCHMARK(BM_InspectorFrameWithInput)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
