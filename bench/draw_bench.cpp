// Speed of the drawing that every composed 1080p frame goes through: a
// full-frame picture blend and a three-line text block.
#include "bench/pictures.hpp"
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/overlay/text.hpp"

#include <benchmark/benchmark.h>

namespace {

using zevo::RgbaImage;
namespace ov = zevo::overlay;

using zevo::bench::gradient;

void BM_BlendImage1080p(benchmark::State& state) {
    RgbaImage canvas = gradient(1920, 1080, 255);
    const RgbaImage picture = gradient(1920, 1080, static_cast<std::uint8_t>(state.range(0)));
    for (auto _ : state) {
        ov::blend_image(canvas, picture, 0, 0, 0.8f);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.pixels.size()));
}
BENCHMARK(BM_BlendImage1080p)->Arg(255)->Arg(128)->Unit(benchmark::kMillisecond);

// A clock-sized caption block as the render thread draws it: a 720-line style
// of 32 px scaled by 1.5 for 1080 lines, background box, three lines.
void BM_TextBlock1080p(benchmark::State& state) {
    ov::FontHandle font = ov::system_font(std::nullopt);
    if (!font) {
        state.SkipWithError("no font of the fallback chain is installed");
        return;
    }
    RgbaImage canvas = gradient(1920, 1080, 255);
    zevo::TextStyle style = zevo::TextStyle{}.scaled(1.5f);
    style.align = zevo::TextAlign::Centre;
    const std::string text = "Zevo Studio live\nNext: questions and answers\n12:34:56";
    for (auto _ : state) {
        ov::draw_text_raw(canvas, text, *font, style, zevo::Anchor::BottomLeft, 0.0f, 0.0f, false, false);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_TextBlock1080p)->Unit(benchmark::kMillisecond);

// The same block once rasterised: what a text layer whose text and style
// did not change costs a tick.
void BM_KeptTextBlock1080p(benchmark::State& state) {
    ov::FontHandle font = ov::system_font(std::nullopt);
    if (!font) {
        state.SkipWithError("no font of the fallback chain is installed");
        return;
    }
    RgbaImage canvas = gradient(1920, 1080, 255);
    zevo::TextStyle style = zevo::TextStyle{}.scaled(1.5f);
    style.align = zevo::TextAlign::Centre;
    const auto block =
        ov::render_text_block("Zevo Studio live\nNext: questions and answers\n12:34:56", *font, style);
    for (auto _ : state) {
        ov::draw_text_block(canvas, *block, zevo::Anchor::BottomLeft, 0.0f, 0.0f, false, false);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_KeptTextBlock1080p)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
