// Bilinear scaling of an RGBA frame: our resizer against libyuv's ARGBScale
// and libswscale (speed references only; neither is linked into a
// deliverable). Arguments: source width, source height, target width,
// target height, and 1 for an opaque frame (as camera and video frames are)
// or 0 for random alphas. Ours also weights colours by alpha, which the
// references do not. Each is run making a new picture per call and, as
// "Kept", writing into one kept picture.
#include "zevo-core/overlay/resize.hpp"

#include <map>
#include <random>
#include <tuple>
#include <utility>

#include <benchmark/benchmark.h>
#include <libyuv/scale_argb.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace {

const zevo::RgbaImage& frame(std::uint32_t width, std::uint32_t height, bool opaque) {
    static std::map<std::tuple<std::uint32_t, std::uint32_t, bool>, zevo::RgbaImage> frames;
    auto [place, added] = frames.try_emplace({width, height, opaque});
    if (added) {
        place->second = zevo::RgbaImage::make(width, height);
        std::mt19937 rng(1);
        for (std::size_t i = 0; i < place->second.pixels.size(); ++i)
            place->second.pixels[i] = opaque && i % 4 == 3 ? 255 : static_cast<std::uint8_t>(rng());
    }
    return place->second;
}

struct Sizes {
    std::uint32_t source_width, source_height, width, height;
    bool opaque;
};

Sizes sizes_of(const benchmark::State& state) {
    return {static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)),
            static_cast<std::uint32_t>(state.range(2)), static_cast<std::uint32_t>(state.range(3)),
            state.range(4) != 0};
}

// The resizer as the render thread uses it: one resizer kept across frames.
void BM_Ours(benchmark::State& state) {
    const Sizes s = sizes_of(state);
    const zevo::RgbaImage& source = frame(s.source_width, s.source_height, s.opaque);
    zevo::overlay::Resizer resizer;
    for (auto _ : state) {
        auto out = resizer.resize(source, s.width, s.height);
        benchmark::DoNotOptimize(out->pixels.data());
    }
}

// The same into a kept picture, as the render thread scales a camera frame
// into its canvas every tick: no new picture is made and cleared.
void BM_OursKept(benchmark::State& state) {
    const Sizes s = sizes_of(state);
    const zevo::RgbaImage& source = frame(s.source_width, s.source_height, s.opaque);
    zevo::overlay::Resizer resizer;
    zevo::RgbaImage out = zevo::RgbaImage::make(s.width, s.height);
    for (auto _ : state) {
        if (!resizer.resize_into(source, out))
            state.SkipWithError("resize failed");
        benchmark::DoNotOptimize(out.pixels.data());
    }
}

void libyuv_into(const Sizes& s, const zevo::RgbaImage& source, std::vector<std::uint8_t>& out,
                 libyuv::FilterMode filter) {
    libyuv::ARGBScale(source.pixels.data(), static_cast<int>(s.source_width * 4),
                      static_cast<int>(s.source_width), static_cast<int>(s.source_height), out.data(),
                      static_cast<int>(s.width * 4), static_cast<int>(s.width), static_cast<int>(s.height),
                      filter);
}

// A new output every call, as ours makes a new picture; `kept` writes into
// one buffer, as ours into a kept picture.
void libyuv_scale(benchmark::State& state, libyuv::FilterMode filter, bool kept) {
    const Sizes s = sizes_of(state);
    const zevo::RgbaImage& source = frame(s.source_width, s.source_height, s.opaque);
    std::vector<std::uint8_t> buffer(zevo::RgbaImage::byte_size(s.width, s.height));
    for (auto _ : state) {
        if (kept) {
            libyuv_into(s, source, buffer, filter);
            benchmark::DoNotOptimize(buffer.data());
        } else {
            std::vector<std::uint8_t> out(zevo::RgbaImage::byte_size(s.width, s.height));
            libyuv_into(s, source, out, filter);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

// Bilinear reads two source rows per output row whatever the factor; the
// box filter, like ours when reducing, reads every source pixel.
void BM_Libyuv(benchmark::State& state) {
    libyuv_scale(state, libyuv::kFilterBilinear, false);
}

void BM_LibyuvBox(benchmark::State& state) {
    libyuv_scale(state, libyuv::kFilterBox, false);
}

void BM_LibyuvKept(benchmark::State& state) {
    libyuv_scale(state, libyuv::kFilterBilinear, true);
}

void BM_LibyuvBoxKept(benchmark::State& state) {
    libyuv_scale(state, libyuv::kFilterBox, true);
}

void BM_Swscale(benchmark::State& state) {
    const Sizes s = sizes_of(state);
    const zevo::RgbaImage& source = frame(s.source_width, s.source_height, s.opaque);
    SwsContext* context =
        sws_getContext(static_cast<int>(s.source_width), static_cast<int>(s.source_height), AV_PIX_FMT_RGBA,
                       static_cast<int>(s.width), static_cast<int>(s.height), AV_PIX_FMT_RGBA, SWS_BILINEAR,
                       nullptr, nullptr, nullptr);
    for (auto _ : state) {
        std::vector<std::uint8_t> out(zevo::RgbaImage::byte_size(s.width, s.height));
        const std::uint8_t* src[1] = {source.pixels.data()};
        const int src_stride[1] = {static_cast<int>(s.source_width * 4)};
        std::uint8_t* dst[1] = {out.data()};
        const int dst_stride[1] = {static_cast<int>(s.width * 4)};
        sws_scale(context, src, src_stride, 0, static_cast<int>(s.source_height), dst, dst_stride);
        benchmark::DoNotOptimize(out.data());
    }
    sws_freeContext(context);
}

void output_sizes(benchmark::internal::Benchmark* b) {
    for (const int opaque : {0, 1})
        b->Args({1280, 720, 1920, 1080, opaque})->Args({1920, 1080, 480, 270, opaque});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Ours)->Apply(output_sizes);
BENCHMARK(BM_OursKept)->Apply(output_sizes);
BENCHMARK(BM_Libyuv)->Apply(output_sizes);
BENCHMARK(BM_LibyuvKept)->Apply(output_sizes);
BENCHMARK(BM_LibyuvBox)->Apply(output_sizes);
BENCHMARK(BM_LibyuvBoxKept)->Apply(output_sizes);
BENCHMARK(BM_Swscale)->Apply(output_sizes);

} // namespace

BENCHMARK_MAIN();
