// One pass of the window host with the main window and three pop-outs,
// each drawing the live "preview" picture (960 x 540, new pixels every
// pass) over its whole window: the main frame uploads it, the pop-outs draw
// the same GL texture. Needs a display (xvfb-run) and OpenGL 3.3 (llvmpipe
// serves); the pass includes every window's frame, render and swap.
#include "zevo-app/ui/gl_textures.hpp"
#include "zevo-app/ui/host.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/viewport.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <thread>

namespace {

using namespace zevo::ui;

void draw_preview(Ctx& ctx, TextureId preview) {
    const Rect whole = Rect::from_min_size({0, 0}, ctx.window().inner_size());
    central_panel(ctx, "preview", PanelStyle{}, [&](Ui& ui) { ui.painter().image(preview, whole); });
}

void BM_HostPassWithThreePopOuts(benchmark::State& state) {
    MainWindowSetup setup;
    setup.title = "host bench";
    setup.inner_size = {1280, 800};
    auto host = Host::open(setup);
    if (!host) {
        state.SkipWithError(host.error().c_str());
        return;
    }
    zevo::RgbaImage picture = zevo::RgbaImage::make(960, 540);
    std::uint8_t shade = 0;
    const Host::Frame frame = [&](Ctx& ctx) {
        // A new picture every pass, as the live preview has.
        ++shade;
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            picture.pixels[i] = shade;
            picture.pixels[i + 1] = 80;
            picture.pixels[i + 2] = 160;
            picture.pixels[i + 3] = 255;
        }
        const TextureId preview = ctx.textures()->upload("preview", picture);
        draw_preview(ctx, preview);
        for (const char* id : {"bench-switcher", "bench-monitor", "bench-preview"})
            show_viewport(ctx, id, ViewportSetup{id, Vec2{480, 270}}, [&](Ctx& popout, bool) {
                draw_preview(popout, popout.textures()->upload("preview", picture));
            });
    };
    (*host)->pass(frame);
    const std::uint64_t transfers = (*host)->textures().transfers();
    for (auto _ : state)
        (*host)->pass(frame);
    state.counters["uploads_per_pass"] =
        benchmark::Counter(static_cast<double>((*host)->textures().transfers() - transfers) /
                           static_cast<double>(state.iterations()));
    state.counters["windows"] = static_cast<double>((*host)->viewport_ids().size() + 1);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_HostPassWithThreePopOuts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
