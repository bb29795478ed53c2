// Person segmentation: one inference of the embedded model (two intra-op
// threads), one mask cleaning pass, and the background effects on 1080p
// beside a copy of the frame.
#include "zevo-app/segment/blur.hpp"
#include "zevo-app/segment/mask.hpp"
#include "zevo-app/segment/model.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace zevo;

namespace {

RgbaImage test_frame(std::uint32_t w, std::uint32_t h) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 3 + y);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 255;
        }
    }
    return img;
}

// A soft person blob in the middle, as a model would give it.
std::vector<float> person_output() {
    std::vector<float> out(segment::mask_values);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float dx = (static_cast<float>(x) - 128.0f) / 60.0f;
            const float dy = (static_cast<float>(y) - 150.0f) / 90.0f;
            out[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] =
                1.0f / (1.0f + std::exp((dx * dx + dy * dy - 1.0f) * 8.0f));
        }
    }
    return out;
}

void inference(benchmark::State& state) {
    auto model = segment::load_model();
    if (!model) {
        state.SkipWithError(model.error().c_str());
        return;
    }
    const RgbaImage picture = test_frame(256, 256);
    for (auto _ : state) {
        auto out = (*model)->run(picture);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(inference)->Unit(benchmark::kMillisecond)->UseRealTime();

void mask_cleaning(benchmark::State& state) {
    segment::MaskCleaner cleaner;
    const std::vector<float> raw = person_output();
    for (auto _ : state) {
        auto result = cleaner.clean(raw, segment::MaskSettings{});
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(mask_cleaning)->Unit(benchmark::kMicrosecond);

// The effects change the picture in place, as the render thread applies
// them to the canvas; each round starts from the same frame again, copied
// outside the timing.
void blur_1080p(benchmark::State& state) {
    const RgbaImage frame = test_frame(1920, 1080);
    const std::vector<float> mask = person_output();
    RgbaImage picture = frame;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(frame.pixels.begin(), frame.pixels.end(), picture.pixels.begin());
        state.ResumeTiming();
        blur::blur_background(picture, mask, 256, 1.0f, 0.5f, segment::MaskSettings{}.threshold);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(blur_1080p)->Unit(benchmark::kMillisecond);

void replace_1080p(benchmark::State& state) {
    const RgbaImage frame = test_frame(1920, 1080);
    const auto background = std::make_shared<const RgbaImage>(test_frame(1600, 1200));
    const std::vector<float> mask = person_output();
    RgbaImage picture = frame;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(frame.pixels.begin(), frame.pixels.end(), picture.pixels.begin());
        state.ResumeTiming();
        blur::replace_background(picture, mask, 256, background, 0.5f, segment::MaskSettings{}.threshold);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(replace_1080p)->Unit(benchmark::kMillisecond);

// What the effects' figures once held too: a fresh copy of the frame per
// round, its pages faulted in anew.
void frame_copy_1080p(benchmark::State& state) {
    const RgbaImage frame = test_frame(1920, 1080);
    for (auto _ : state) {
        RgbaImage picture = frame;
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(frame_copy_1080p)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
