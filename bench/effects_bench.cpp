// Speed of the full-frame effects of the render thread at 1920x1080: one
// step of the heavy transitions on one thread and on all of them, one
// border draw and one name-card frame.
#include "zevo-core/lower_third/render_card.hpp"
#include "zevo-core/overlay/border_draw.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/transition/render.hpp"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using zevo::RgbaImage;
using zevo::Transition;
using zevo::TransitionKind;

RgbaImage gradient(std::uint32_t w, std::uint32_t h, std::uint8_t shift) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x + shift);
            p[1] = static_cast<std::uint8_t>(y + shift);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    }
    return img;
}

// Arguments: the kind, the processors (0: all of this machine's) and, for
// Zoom, 1 to zoom out.
void BM_TransitionStep(benchmark::State& state) {
    Transition t;
    t.kind = static_cast<TransitionKind>(state.range(0));
    t.zoom_mode = state.range(2) != 0 ? zevo::ZoomMode::Out : zevo::ZoomMode::In;
    const unsigned processors =
        state.range(1) == 0 ? std::thread::hardware_concurrency() : static_cast<unsigned>(state.range(1));
    const RgbaImage from = gradient(1920, 1080, 0);
    const RgbaImage to = gradient(1920, 1080, 99);
    RgbaImage out = RgbaImage::make(1920, 1080);
    for (auto _ : state) {
        zevo::transition::render(t, from, to, 0.43f, nullptr, out, processors);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.SetLabel(std::to_string(processors) + " processors");
}
BENCHMARK(BM_TransitionStep)
    ->ArgNames({"kind", "threads", "out"})
    ->Args({static_cast<int>(TransitionKind::Fade), 1, 0})
    ->Args({static_cast<int>(TransitionKind::Fade), 0, 0})
    ->Args({static_cast<int>(TransitionKind::Wipe), 1, 0})
    ->Args({static_cast<int>(TransitionKind::Wipe), 0, 0})
    ->Args({static_cast<int>(TransitionKind::Zoom), 1, 0})
    ->Args({static_cast<int>(TransitionKind::Zoom), 0, 0})
    ->Args({static_cast<int>(TransitionKind::Zoom), 1, 1})
    ->Args({static_cast<int>(TransitionKind::Blinds), 1, 0})
    ->Args({static_cast<int>(TransitionKind::Bars), 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The new-scene border, scaled to 1080 lines, with rounded corners.
void BM_Border1080p(benchmark::State& state) {
    RgbaImage canvas = gradient(1920, 1080, 0);
    zevo::BorderSettings b;
    b.enabled = true;
    b.thickness = 18;
    b.corner_radius = 36;
    for (auto _ : state) {
        zevo::border::draw_border(canvas, b, nullptr);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_Border1080p)->Unit(benchmark::kMillisecond);

// One frame of the default card fully in place.
void BM_NameCard1080p(benchmark::State& state) {
    zevo::overlay::FontHandle font = zevo::overlay::system_font(std::nullopt);
    if (!font) {
        state.SkipWithError("no font of the fallback chain is installed");
        return;
    }
    RgbaImage canvas = gradient(1920, 1080, 0);
    const zevo::LowerThird card;
    for (auto _ : state) {
        zevo::lower_third::render_card(canvas, card, 1.0f, *font, *font);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_NameCard1080p)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
