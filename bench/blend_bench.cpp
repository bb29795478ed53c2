// Speed of the picture blend at 1920x1080 in every mode the compositor uses,
// beside the plain per-pixel loop it replaced and pixman's OVER of the same
// picture (premultiplied, with a constant mask where an opacity applies).
#include "bench/pictures.hpp"
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/blend_kernels.hpp"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>

namespace {

using zevo::RgbaImage;
namespace ov = zevo::overlay;

// Shared by every picture in these benchmarks: 2,073,600 pixels, or 8,294,400 bytes at four bytes
// a pixel, so their times compare directly.
constexpr std::uint32_t width = 1920;
constexpr std::uint32_t height = 1080;

RgbaImage gradient(std::uint8_t alpha) {
    return zevo::bench::gradient(width, height, alpha);
}

// Arguments: picture alpha, opacity in percent.
void BM_BlendImage(benchmark::State& state) {
    // Made once, outside the timed loop. Each pass blends onto what the pass before left, so no
    // pass pays for restoring the canvas.
    RgbaImage canvas = gradient(255);
    const RgbaImage picture = gradient(static_cast<std::uint8_t>(state.range(0)));
    const float o = static_cast<float>(state.range(1)) / 100.0f;
    for (auto _ : state) {
        ov::blend_image(canvas, picture, 0, 0, o);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
// An opaque and a half-transparent picture, each with and without an opacity. Alpha 128 at 80
// percent gives a weight of about 128 / 255 * 0.8 = 0.40.
BENCHMARK(BM_BlendImage)
    ->ArgNames({"alpha", "opacity"})
    ->Args({255, 100})
    ->Args({255, 80})
    ->Args({128, 100})
    ->Args({128, 80})
    ->Unit(benchmark::kMillisecond);

// The loop every row went through before, kept as the kernel's reference.
void BM_BlendPlainLoop(benchmark::State& state) {
    RgbaImage canvas = gradient(255);
    const RgbaImage picture = gradient(static_cast<std::uint8_t>(state.range(0)));
    const float o = static_cast<float>(state.range(1)) / 100.0f;
    for (auto _ : state) {
        // Passes the whole picture as one row of 2,073,600 pixels, which works because both
        // pictures have the same width and their rows follow each other without gaps.
        ov::kernels::blend_row_plain(canvas.pixels.data(), picture.pixels.data(),
                                     static_cast<std::size_t>(width) * height, o);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_BlendPlainLoop)
    ->ArgNames({"alpha", "opacity"})
    ->Args({255, 100})
    ->Args({255, 80})
    ->Unit(benchmark::kMillisecond);

void BM_BlendMaxColumns(benchmark::State& state) {
    RgbaImage canvas = gradient(255);
    const RgbaImage picture = gradient(255);
    for (auto _ : state) {
        // The last argument comes to 1280: 1920 * 2 = 3840 first, then divided by 3.
        ov::blend_image(canvas, picture, 0, 0, 0.8f, width * 2 / 3);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_BlendMaxColumns)->Unit(benchmark::kMillisecond);

// Uses the same opaque pair and opacity as the 255/80 case of BM_BlendImage, so the difference in
// time is what the circle costs.
void BM_BlendCircle(benchmark::State& state) {
    RgbaImage canvas = gradient(255);
    const RgbaImage picture = gradient(255);
    for (auto _ : state) {
        ov::blend_image_circle(canvas, picture, 0, 0, 0.8f);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_BlendCircle)->Unit(benchmark::kMillisecond);

void BM_BlendSquircle(benchmark::State& state) {
    RgbaImage canvas = gradient(255);
    const RgbaImage picture = gradient(255);
    for (auto _ : state) {
        ov::blend_image_squircle(canvas, picture, 0, 0, 0.8f);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_BlendSquircle)->Unit(benchmark::kMillisecond);

// Drops the reference that the pixman create call returned. unique_ptr skips its deleter when
// empty, so a mask that was never set needs no special case.
struct PixmanImage {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanPtr = std::unique_ptr<pixman_image_t, PixmanImage>;

// The same picture premultiplied, as pixman wants it.
std::vector<std::uint32_t> premultiplied(const RgbaImage& img) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(img.width) * img.height);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = &img.pixels[i * 4];
        // Adding 127 before the division rounds to the nearest value: 201 at alpha 128 gives 25855
        // / 255 = 101, where plain truncation would give 100. At alpha 255 the colour stays as it
        // is.
        auto pre = [&](int c) { return static_cast<std::uint32_t>((p[c] * p[3] + 127) / 255); };
        // Packs R, G, B, A bytes into one word with alpha on top, the layout of PIXMAN_a8r8g8b8.
        out[i] = static_cast<std::uint32_t>(p[3]) << 24 | pre(0) << 16 | pre(1) << 8 | pre(2);
    }
    return out;
}

// Arguments: picture alpha, opacity in percent (100: no mask).
void BM_PixmanOver(benchmark::State& state) {
    // Pixman draws on these buffers in place, so they are declared before the images and outlive
    // them.
    std::vector<std::uint32_t> canvas = premultiplied(gradient(255));
    std::vector<std::uint32_t> picture = premultiplied(gradient(static_cast<std::uint8_t>(state.range(0))));
    const int stride = static_cast<int>(width * 4);
    const PixmanPtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, canvas.data(), stride));
    const PixmanPtr src(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, picture.data(), stride));
    PixmanPtr mask;
    if (state.range(1) < 100) {
        // Scales percent to pixman's 16-bit channels: 80 gives 5242800 / 100 = 52428. At 100 the
        // mask stays null and pixman skips that multiplication.
        const auto a = static_cast<std::uint16_t>(state.range(1) * 65535 / 100);
        const pixman_color_t colour{0, 0, 0, a};
        mask.reset(pixman_image_create_solid_fill(&colour));
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.get(), mask.get(), dst.get(), 0, 0, 0, 0, 0, 0, width,
                                 height);
        benchmark::DoNotOptimize(canvas.data());
    }
}
// The same four pairs as BM_BlendImage, so the rows can be read side by side.
BENCHMARK(BM_PixmanOver)
    ->ArgNames({"alpha", "opacity"})
    ->Args({255, 100})
    ->Args({255, 80})
    ->Args({128, 100})
    ->Args({128, 80})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
