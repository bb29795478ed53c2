// The scene strip, headless: one frame of the strip over an App with 40
// scenes (cards, thumbnails of ten of them), one frame of the items' row
// alone with 50 cards, and one refresh of the active scene's thumbnail (a
// 1920 x 1080 picture scaled to 228 x 128 and uploaded in place). Textures
// go to a fake that keeps only sizes.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/scenes/strip.hpp"
#include "zevo-app/scenes/strip_items.hpp"
#include "zevo-app/scenes/strip_requests.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include "bench/app_bench.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace zevo;
using namespace std::chrono_literals;

constexpr float strip_height = 104;

using bench::settings_folder;
using bench::SizesOnly;

// Index i counts from 0 while the names count from 1. Ten scenes get a split screen (i = 1, 5, ...
// 37) and eight a tab colour (i = 2, 7, ... 37). The two sets meet at i = 17 and i = 37, so "Scene
// 18" and "Scene 38" carry both.
AppConfig forty_scenes() {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    for (int i = 0; i < 40; ++i) {
        Profile scene = Profile::make("Scene " + std::to_string(i + 1));
        if (i % 4 == 1)
            scene.dual = SplitScreen::from_arrangement(0);
        if (i % 5 == 2)
            scene.tab_color = Rgb{37, 99, 235};
        config.profiles.push_back(scene);
    }
    return config;
}

// The casts keep the low eight bits, so the ramps repeat every 256 pixels: x = 300 gives red 44.
// Alpha is 255 throughout.
RgbaImage gradient(std::uint32_t width, std::uint32_t height) {
    RgbaImage image = RgbaImage::make(width, height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 160;
            p[3] = 255;
        }
    return image;
}

// The app's time source holds a pointer to this object, so a Bench must stay where it was built.
// The unique_ptr member rules out copies, and the declared destructor keeps an implicit move from
// appearing.
struct Bench {
    std::filesystem::path folder = settings_folder("strip-bench");
    App::Clock::time_point clock = App::Clock::now();
    std::unique_ptr<App> app;
    ui::testing::Harness h{{1920, 200}};
    SizesOnly textures;
    RgbaImage picture = gradient(1920, 1080);

    Bench() {
        // The config goes to save() alone and is not passed to App::make, so it has to be written
        // before the app is made.
        AppConfig config = forty_scenes();
        (void)config.save();
        AppParts parts = testing::fake_parts(folder / "videos");
        // The app reads the clock member instead of real time, which lets the benchmarks step time
        // forward without waiting.
        parts.now = [this] { return clock; };
        parts.hotkey_bindings = [](std::vector<HotkeyBinding>) {};
        app = App::make(std::move(parts));
        h.ctx().set_textures(&textures);
        h.ctx().set_collect_tree(false);
        h.ctx().set_record_paint(false);
        // Ten scenes have been on air once.
        for (std::size_t i = 0; i < 10; ++i) {
            // The scene is made active first, because the two strip calls take no scene index.
            // Each refresh then happens one second after the one before.
            app->config_mut().active_profile = i;
            strip::fit_thumbnails(*app, &textures);
            clock += 1s;
            strip::refresh_thumbnail(*app, &textures, &picture);
        }
        // Back to the first scene, which already has its thumbnail, so BM_ThumbnailRefresh repeats
        // a refresh instead of timing a first one.
        app->config_mut().active_profile = 0;
    }
    // The destructor body runs before any member is destroyed, so the app closes while the clock
    // and textures it was given still exist.
    ~Bench() { bench::close_app(app, folder); }

    void frame() {
        h.frame([this](ui::Ui& ui) {
            ui.child_at(
                ui::Rect{{16, 0}, {1904, strip_height}}, ui::Layout::top_down(),
                [this](ui::Ui& region) { strip::strip_panel(theme::active(), *app, strip_height, region); });
        });
    }
};

void BM_StripFrame(benchmark::State& state) {
    Bench bench;
    // Over the third card, so that it and its options button are hovered.
    bench.h.move_to({16 + 2.5f * (strip::thumbnail_width(64) + 12), 40});
    // Two untimed frames keep first-frame work and the arrival of the hover out of the
    // measurement.
    bench.frame();
    bench.frame();
    for (auto _ : state)
        bench.frame();
    state.counters["scenes"] = static_cast<double>(bench.app->config().profiles.size());
}
BENCHMARK(BM_StripFrame)->Unit(benchmark::kMicrosecond);

void BM_StripItemsRow(benchmark::State& state) {
    ui::testing::Harness h{{1920, 200}};
    SizesOnly textures;
    h.ctx().set_textures(&textures);
    h.ctx().set_collect_tree(false);
    h.ctx().set_record_paint(false);
    strip::StripValues values;
    for (int i = 0; i < 50; ++i)
        values.scenes.push_back(strip::SceneItem{.name = "Scene " + std::to_string(i + 1)});
    values.thumb_height = 64;
    values.thumb_width = strip::thumbnail_width(64);
    const auto frame = [&] {
        h.frame([&](ui::Ui& ui) {
            // Requests start empty in each frame, so nothing piles up over the iterations.
            strip::StripRequests requests;
            ui.child_at(ui::Rect{{16, 7}, {1904, 96}}, ui::Layout::top_down(),
                        [&](ui::Ui& row) { strip::scene_cards(values, requests, row); });
            benchmark::DoNotOptimize(requests);
        });
    };
    frame();
    for (auto _ : state)
        frame();
}
BENCHMARK(BM_StripItemsRow)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailRefresh(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        // Without this step every refresh would happen at the same instant of the app's clock.
        bench.clock += 1s;
        strip::refresh_thumbnail(*bench.app, &bench.textures, &bench.picture);
    }
    state.counters["textures"] = static_cast<double>(bench.app->panels().scene_thumbnails[0] ? 1 : 0);
}
BENCHMARK(BM_ThumbnailRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
