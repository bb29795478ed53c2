// The ui5 kit's gallery as one headless frame after the first (every icon
// already rasterised), and the two lookups every frame repeats: an icon
// texture already in the cache and the readable secondary text colour. The
// counters tell uploads and heap allocations inside the timed loop. Then the
// page interaction frame at full screen, with a new 1920 x 1080 picture in
// every frame and with one that does not change.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/interact_frame.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>

namespace {

std::atomic<std::size_t> allocations{0};

} // namespace

// Out of line, so the compiler pairs every delete with this new rather than
// with the one it would have inlined.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace zevo;
using ui::testing::Harness;

void BM_GalleryFrame(benchmark::State& state) {
    Harness h({1920, 1080});
    h.ctx().freeze_cycles(true);
    h.ctx().set_collect_tree(false);
    h.ctx().set_record_paint(false);
    h.frame([](ui::Ui& ui) { ui5::gallery::draw(ui); });
    h.frame();
    const std::size_t uploads = h.textures().count();
    for (auto _ : state)
        h.frame();
    state.counters["uploads_in_loop"] = static_cast<double>(h.textures().count() - uploads);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

void BM_IconHit(benchmark::State& state) {
    Harness h({200, 200});
    const std::uint32_t pixels = icons::icon_pixel_size(16, h.ctx().pixels_per_point());
    benchmark::DoNotOptimize(icons::icon_texture(h.ctx(), "chevdown", pixels));
    const std::size_t before = allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(icons::icon_texture(h.ctx(), "chevdown", pixels));
    state.counters["allocations_per_hit"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IconHit);

void BM_ReadableTextColourHit(benchmark::State& state) {
    Harness h({200, 200});
    const ui::Style& style = h.ctx().style();
    benchmark::DoNotOptimize(contrast::readable_text_colour(style));
    for (auto _ : state)
        benchmark::DoNotOptimize(contrast::readable_text_colour(style));
}
BENCHMARK(BM_ReadableTextColourHit);

// A page whose picture the benchmark swaps; what is sent goes nowhere.
class BenchPage final : public ui5::PageLink {
public:
    SharedImage picture;
    SharedImage latest() const override { return picture; }
    void send(cdp::WebInput) override {}
};

SharedImage full_hd_picture(std::uint8_t shade) {
    RgbaImage image = RgbaImage::make(1920, 1080);
    std::fill(image.pixels.begin(), image.pixels.end(), shade);
    return std::make_shared<const RgbaImage>(std::move(image));
}

// Counts uploads, to show that an unchanged picture costs none.
class CountingTextures final : public ui::testing::FakeTextures {
public:
    std::int64_t uploads = 0;
    using FakeTextures::upload;
    ui::TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                         ui::TextureFilter filter) override {
        ++uploads;
        return FakeTextures::upload(name, width, height, rgba, filter);
    }
};

// `changing`: two pictures take turns, so each frame meets a new one.
void interact_frames(benchmark::State& state, bool changing) {
    CountingTextures textures;
    Harness h({1920, 1080});
    h.ctx().set_textures(&textures);
    h.ctx().set_collect_tree(false);
    h.ctx().set_record_paint(false);
    BenchPage page;
    const SharedImage pictures[] = {full_hd_picture(40), full_hd_picture(200)};
    page.picture = pictures[0];
    const cdp::WebKey key;
    h.move_to({960, 540});
    h.frame([&](ui::Ui& ui) { ui5::interact_frame(ui, page, key); });
    h.frame();
    std::size_t turn = 0;
    const std::int64_t before = textures.uploads;
    for (auto _ : state) {
        if (changing)
            page.picture = pictures[++turn % 2];
        h.frame();
    }
    state.counters["uploads_per_frame"] =
        static_cast<double>(textures.uploads - before) / static_cast<double>(state.iterations());
}

void BM_InteractFrameNewPicture(benchmark::State& state) {
    interact_frames(state, true);
}
BENCHMARK(BM_InteractFrameNewPicture)->Unit(benchmark::kMillisecond);

void BM_InteractFrameSamePicture(benchmark::State& state) {
    interact_frames(state, false);
}
BENCHMARK(BM_InteractFrameSamePicture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
