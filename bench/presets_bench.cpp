// The presets card, headless: one frame of the card over a presets folder of
// 20 presets of about 200 kB each, warm (the folder's listing cached, only
// the entries looked at) and cold (as on the first frame: what the UI
// thread reads itself, the rest handed to the background; and until every
// preset shows), beside the plain read of the whole folder that a frame
// without the cache would pay. CPU times are the UI thread's.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/scenes/presets_ui.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/preset.hpp"
#include "zevo-core/config/presets.hpp"

#include "bench/app_bench.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace zevo;

constexpr std::size_t preset_count = 20;
constexpr std::size_t preset_bytes = 200 * 1024;

// A preset of split-screen scenes over a few sources, grown to the size.
Preset big_preset(std::size_t n) {
    Preset p;
    p.name = "Client " + std::to_string(n + 1);
    p.saved_at = 1'700'000'000 + n * 3600;
    const std::uint64_t camera = p.sources.find_or_add(CameraSource{}, "Camera");
    const std::uint64_t screen = p.sources.find_or_add(ScreenTarget{}, "Screen");
    p.lower_thirds.add(LowerThird{}, "Host");
    while (p.serialize().size() < preset_bytes)
        for (int i = 0; i < 10; ++i) {
            Profile scene = Profile::make("Scene " + std::to_string(p.scenes.size() + 1));
            scene.dual = SplitScreen::from_arrangement(static_cast<SplitArrangement>(i % 7));
            for (Slot& slot : scene.dual->slots)
                slot.source_id = (i % 2 == 0) ? camera : screen;
            p.scenes.push_back(std::move(scene));
        }
    return p;
}

struct Bench {
    std::filesystem::path folder = bench::settings_folder("presets-bench");
    std::unique_ptr<App> app;
    ui::testing::Harness h{{900, 1400}};
    presets_ui::PresetCache cache;
    std::size_t bytes = 0;

    Bench() {
        AppConfig config;
        config.check_updates = false;
        config.web_annotation_control = false;
        config.profiles = {Profile::make("Morning")};
        (void)config.save();
        for (std::size_t n = 0; n < preset_count; ++n) {
            const Preset preset = big_preset(n);
            bytes += preset.serialize().size();
            (void)presets::save_preset(preset);
        }
        AppParts parts = testing::fake_parts(folder / "videos");
        parts.hotkey_bindings = [](std::vector<HotkeyBinding>) {};
        app = App::make(std::move(parts));
        h.ctx().set_collect_tree(false);
        h.ctx().set_record_paint(false);
    }
    ~Bench() { bench::close_app(app, folder); }

    void frame() {
        h.frame([this](ui::Ui& ui) { presets_ui::presets_panel(*app, ui, cache); });
    }
    void counters(benchmark::State& state) const {
        state.counters["presets"] = static_cast<double>(preset_count);
        state.counters["kB_each"] = static_cast<double>(bytes) / preset_count / 1024.0;
    }
};

void BM_PresetsPanelWarm(benchmark::State& state) {
    Bench bench;
    bench.frame();
    bench.frame();
    for (auto _ : state)
        bench.frame();
    bench.counters(state);
    state.counters["reads"] = static_cast<double>(bench.cache.reads_in_last_list());
}
BENCHMARK(BM_PresetsPanelWarm)->Unit(benchmark::kMicrosecond);

void BM_PresetsPanelCold(benchmark::State& state) {
    Bench bench;
    bench.frame();
    for (auto _ : state) {
        bench.cache = presets_ui::PresetCache{};
        bench.frame();
    }
    bench.counters(state);
    state.counters["reads"] = static_cast<double>(bench.cache.reads_in_last_list());
}
BENCHMARK(BM_PresetsPanelCold)->Unit(benchmark::kMillisecond);

// The first open until every preset shows: the frame, the background's
// reads of the rest, and the frame that takes them in (real time; the CPU
// time is the UI thread's alone).
void BM_PresetsPanelColdUntilListed(benchmark::State& state) {
    Bench bench;
    bench.frame();
    std::size_t listed = 0;
    for (auto _ : state) {
        bench.cache = presets_ui::PresetCache{};
        bench.frame();
        bench.cache.wait_for_reads();
        bench.frame();
        listed = bench.cache.list(presets::presets_dir()).size();
    }
    bench.counters(state);
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_PresetsPanelColdUntilListed)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every frame would cost reading the folder afresh.
void BM_ListPresetsUncached(benchmark::State& state) {
    Bench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(presets::list_presets());
    bench.counters(state);
}
BENCHMARK(BM_ListPresetsUncached)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
