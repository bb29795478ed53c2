// One headless frame of the settings window on each category over an App
// with 50 scenes (a library of 20 sources, layers, split screens), in
// Expert mode, the cards closed as after a start. Textures go to a fake
// that keeps only sizes.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/settings/settings_window.hpp"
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

// Builds an app from a made-up configuration and times how long the settings window takes to draw
// one frame, once for each category. The configuration builder is passed to the headless app base,
// which the fixture extends with an opened settings panel and a frame call. A run first picks the
// category's first page, then draws two frames untimed, then times the rest.
AppConfig fifty_scenes() {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    config.ui.mode = "expert";
    config.ui.tour_done = true;
    // Cleared so that the scenes are exactly the 50 added below.
    config.profiles.clear();
    for (int i = 0; i < 20; ++i)
        config.sources.add(Source{Rgb{static_cast<std::uint8_t>(i * 10), 80, 160}},
                           "Source " + std::to_string(i + 1));
    for (int i = 0; i < 50; ++i) {
        Profile scene = Profile::make("Scene " + std::to_string(i + 1));
        // The index wraps after 19, so scenes 0, 20 and 40 share one source; the sources must be
        // added before this loop.
        scene.source_id = config.sources.sources[static_cast<std::size_t>(i % 20)].id;
        // True for i = 1, 5, up to 49, which gives 13 split scenes among the 50.
        if (i % 4 == 1)
            scene.dual = SplitScreen::from_arrangement(0);
        for (int k = 0; k < 3; ++k)
            scene.layers.push_back(Layer::make_of_kind(NewLayerKind::Text, scene.next_layer_id()));
        scene.halo.enabled = i % 2 == 0;
        config.profiles.push_back(scene);
    }
    return config;
}

struct Bench : bench::HeadlessApp {
    Bench() : HeadlessApp("settings-pages-bench", fifty_scenes) { app->panels().settings_open = true; }

    void frame() {
        h.frame([this](ui::Ui& ui) { settings::show(*app, ui.ctx()); });
    }
};

void BM_SettingsPageFrame(benchmark::State& state) {
    Bench bench;
    const auto category = static_cast<settings::SettingsCategory>(state.range(0));
    bench.app->panels().settings_page = settings::first_page_of(category);
    // Two frames outside the timing, so that work done only when the page first appears is not
    // measured.
    bench.frame();
    bench.frame();
    for (auto _ : state)
        bench.frame();
    state.SetLabel(std::string(settings::category_name(category)));
    state.counters["scenes"] = static_cast<double>(bench.app->config().profiles.size());
}
// DenseRange includes its upper end, hence the minus one: the last argument is the last valid
// category.
BENCHMARK(BM_SettingsPageFrame)
    ->DenseRange(0, static_cast<int>(settings::CATEGORY_COUNT) - 1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
