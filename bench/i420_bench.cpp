// RGBA to I420 at 1920x1080: our conversion against libyuv and libswscale
// (speed references only; neither is linked into a deliverable).
#include "zevo-core/watermark/i420.hpp"

#include <random>

#include <benchmark/benchmark.h>
#include <libyuv/convert.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace {

// Both sides are even, so each chroma plane is exactly 960x540, and the three planes take
// 2,073,600 + 2 * 518,400 = 3,110,400 bytes.
constexpr std::uint32_t width = 1920;
constexpr std::uint32_t height = 1080;

// Built on the first call and kept, so all three converters read the very same pixels.
const zevo::RgbaImage& frame() {
    static const zevo::RgbaImage picture = [] {
        zevo::RgbaImage img = zevo::RgbaImage::make(width, height);
        // The fixed seed gives the same bytes on every run, which keeps results comparable between
        // runs.
        std::mt19937 rng(1);
        for (auto& b : img.pixels)
            b = static_cast<std::uint8_t>(rng());
        return img;
    }();
    return picture;
}

void BM_Ours(benchmark::State& state) {
    for (auto _ : state) {
        auto out = zevo::watermark::rgba_to_i420(frame());
        benchmark::DoNotOptimize(out.data());
    }
}

// Memory order R, G, B, A is libyuv's "ABGR" (named by the little-endian word).
void BM_Libyuv(benchmark::State& state) {
    for (auto _ : state) {
        // Allocated and zeroed inside the timed loop, so that cost is part of the figure;
        // BM_Swscale does the same.
        std::vector<std::uint8_t> out(zevo::watermark::i420_size(width, height));
        std::uint8_t* y = out.data();
        // The planes lie end to end: U starts at byte 2,073,600 and V at 2,592,000.
        std::uint8_t* u = y + width * height;
        std::uint8_t* v = u + (width / 2) * (height / 2);
        libyuv::ABGRToI420(frame().pixels.data(), width * 4, y, width, u, width / 2, v, width / 2, width,
                           height);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Swscale(benchmark::State& state) {
    // Made once, before timing starts. Input and output have the same size, so the work is the
    // format conversion and the chroma reduction, not a resize.
    SwsContext* context = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                                         SWS_POINT, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        std::vector<std::uint8_t> out(zevo::watermark::i420_size(width, height));
        std::uint8_t* planes[3] = {out.data(), out.data() + width * height,
                                   out.data() + width * height + (width / 2) * (height / 2)};
        const int strides[3] = {static_cast<int>(width), static_cast<int>(width / 2),
                                static_cast<int>(width / 2)};
        const std::uint8_t* src[1] = {frame().pixels.data()};
        const int src_stride[1] = {static_cast<int>(width * 4)};
        // Hands over the whole picture as a single slice, from row 0 through all 1080 rows.
        sws_scale(context, src, src_stride, 0, height, planes, strides);
        benchmark::DoNotOptimize(out.data());
    }
    // The context belongs to this function and is freed only after the last pass has used it.
    sws_freeContext(context);
}

BENCHMARK(BM_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libyuv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Swscale)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
