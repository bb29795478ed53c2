// One whole render tick (compose, I420 conversion, frame-file write and
// preview copy) of a still-picture scene that holds every element the
// compositor draws: the main picture, a picture layer, text, clock,
// countdown, elapsed-time and temperature layers, a colour source layer,
// the playing name card and the border; and of a split screen with four
// slots and captions. Video and web layers have no worker here and draw
// nothing. Every allocation of the process is counted, and the bytes and
// allocations of 100 ticks in the steady state are reported per tick.
#include "zevo-app/compositor/render_loop.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/shared_frame.hpp"
#include "zevo-platform/paths.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace {

// Allocations of every thread of the process, counted by the operators below.
std::atomic<std::uint64_t> allocated_bytes{0};
// Relaxed order is enough for these counters: they are plain totals and no other data is published
// through them.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> large_allocations{0}; // of a quarter of a 1080p picture or more

// Adds the requested size before allocating. A request for 0 bytes becomes 1, because malloc(0)
// may return null, which would be taken here for a failure and throw.
void* counted(std::size_t size) {
    allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
    // The limit is 2,073,600 bytes, against 8,294,400 for a whole 1920 x 1080 RGBA picture. An
    // I420 frame of that size, 3,110,400 bytes, counts as large too.
    if (size >= 1920 * 1080)
        large_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* counted_aligned(std::size_t size, std::align_val_t align) {
    allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size >= 1920 * 1080)
        large_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
    // demands: 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128. The counters above
    // still hold the 100 that were asked for.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Replacement operators must stand at global scope, so they sit between the two unnamed
// namespaces. They serve the whole program, libraries that use operator new included.
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counted_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return counted_aligned(size, align);
}
// Memory from both malloc and aligned_alloc is released with free, so each delete form below can
// do the same and ignore the size or alignment it is given. A new allocation path must keep to
// memory that free accepts.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using namespace zevo;

// The pattern varies in both directions: at x = 300, y = 3 the blue byte is 303 cut to 47. The
// pixels are moved into a shared const picture, so its holders can share it without copying.
SharedImage still_picture(std::uint32_t width, std::uint32_t height) {
    RgbaImage picture = RgbaImage::make(width, height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 255;
        }
    return std::make_shared<const RgbaImage>(std::move(picture));
}

// The kind is taken by value and moved in, so callers can pass any concrete layer type that
// converts to LayerKind.
Layer layer_of(LayerKind kind, Anchor anchor, float offset_y = 0.0f) {
    Layer layer;
    layer.kind = std::move(kind);
    layer.placement.anchor = anchor;
    layer.placement.offset_y = offset_y;
    return layer;
}

SceneRuntime everything_scene(bool split) {
    SceneRuntime scene;
    scene.profile = Profile::make("Everything");
    // The ids returned here tie the scene together: the main picture and every split slot use
    // still, the source layer uses green.
    const auto still = scene.sources.add(ImageSource{std::string("still.png")}, "Still");
    const auto green = scene.sources.add(Rgb{40, 200, 80}, "Green");
    // The keys must equal the paths in the ImageSource and ImageLayer. The pictures are put in
    // place by hand, so no file of either name is read.
    scene.workers.images.emplace("still.png", screen::picture_read(still_picture(1280, 720)));
    scene.workers.images.emplace("badge.png", screen::picture_read(still_picture(128, 128)));
    scene.profile.source_id = still;

    MediaStyle badge;
    badge.rect = LayerRect{0.03f, 0.06f, 0.1f, 0.1f};
    badge.fit = Fit::Contain;
    MediaStyle tile;
    tile.scale = 0.15f;
    auto& layers = scene.profile.layers;
    layers.push_back(layer_of(ImageLayer{std::string("badge.png"), badge}, Anchor::TopLeft));
    layers.push_back(layer_of(VideoLayer{std::string("clip.mp4"), tile, {}}, Anchor::TopRight));
    layers.push_back(layer_of(TextLayer{"Zevo Studio live", TextStyle{}}, Anchor::Center, -0.25f));
    layers.push_back(layer_of(ClockLayer{"%H:%M:%S", std::nullopt, TextStyle{}}, Anchor::TopRight, 0.3f));
    layers.push_back(layer_of(CountdownLayer{"%M:%S", TextStyle{}}, Anchor::Center));
    layers.push_back(layer_of(ElapsedLayer{"%H:%M:%S", TextStyle{}}, Anchor::TopLeft, 0.3f));
    layers.push_back(layer_of(TemperatureLayer{}, Anchor::Center, 0.1f));
    layers.push_back(layer_of(SourceLayer{green, tile}, Anchor::BottomRight));
    layers.push_back(
        layer_of(WebLayer{"https://example.test", Orientation::Landscape, false, tile}, Anchor::Center));
    scene.profile.border.enabled = true;

    // The split is added on top of the layers and border set above, so both benchmarks carry the
    // same layers and differ only in the split.
    if (split) {
        SplitScreen layout;
        // Each rectangle is left, top, width and height as fractions. The columns span 0.04 to
        // 0.48 and 0.52 to 0.96, the rows 0.15 to 0.45 and 0.55 to 0.85, so no slots overlap.
        const LayerRect rects[] = {{0.04f, 0.15f, 0.44f, 0.3f},
                                   {0.52f, 0.15f, 0.44f, 0.3f},
                                   {0.04f, 0.55f, 0.44f, 0.3f},
                                   {0.52f, 0.55f, 0.44f, 0.3f}};
        for (const LayerRect& rect : rects) {
            Slot slot;
            slot.source_id = still;
            slot.rect = rect;
            slot.above.text = "Above";
            slot.below.text = "Below";
            layout.slots.push_back(slot);
        }
        // These indexes rely on the four slots pushed above. Slots 0 and 3 keep the default shape.
        layout.slots[1].shape = SlotShape::Circle;
        layout.slots[2].shape = SlotShape::Squircle;
        scene.profile.dual = layout;
    }
    return scene;
}

void run_ticks(benchmark::State& state, bool split) {
    // SkipWithError only marks the run as failed and does not leave the function, hence the return
    // after each call.
    if (!overlay::system_font(std::nullopt)) {
        state.SkipWithError("no font of the fallback chain is installed");
        return;
    }
    // The process id keeps two runs at the same time from writing to one frame file.
    const auto frame_path = platform::temp_dir() / ("zevo-tick-bench-" + std::to_string(getpid()) + ".bin");
    auto frame_file = SharedFrame::open(frame_path);
    if (!frame_file) {
        state.SkipWithError("cannot open a frame file");
        return;
    }
    auto shared = std::make_shared<PublisherShared>();
    shared->scene = std::make_shared<const SceneRuntime>(everything_scene(split));
    shared->countdown_running = false;
    shared->live = true;
    LowerThird card;
    // A hold of 120 seconds is there to keep the name card playing through the ticks; a short one
    // could end midway and change the work being measured.
    card.hold_ms = 120000;
    shared->lower_third = PlayingLowerThird{card, 0};

    publisher::RenderOptions options;
    // The time of day handed to the loop is the same default value at every call, so it adds no
    // variation between ticks.
    options.time_of_day = [] { return lower_third::TimeOfDay{}; };
    options.profile = false;
    publisher::RenderContext context{std::make_shared<CameraFrameSlot>(),
                                     *frame_file,
                                     shared,
                                     std::make_shared<Latest<RgbaImage>>(),
                                     std::stop_token{},
                                     std::make_shared<std::atomic<std::uint64_t>>(0),
                                     PublisherClock::now()};
    // Context and options are moved into the loop and must not be used after this line.
    publisher::RenderLoop loop(std::move(context), std::move(options));
    // The steady state: caches filled by a few ticks first, then 100 counted.
    for (int i = 0; i < 10; ++i)
        loop.tick();
    // The counters are global and keep running, so only differences mean anything. They are taken
    // outside the timed loop over a fixed 100 ticks: 250 allocations in between would be reported
    // as 2.5 per tick.
    const std::uint64_t bytes_before = allocated_bytes.load();
    const std::uint64_t count_before = allocations.load();
    const std::uint64_t large_before = large_allocations.load();
    constexpr int counted_ticks = 100;
    for (int i = 0; i < counted_ticks; ++i)
        loop.tick();
    state.counters["bytes_per_tick"] =
        static_cast<double>(allocated_bytes.load() - bytes_before) / counted_ticks;
    state.counters["allocs_per_tick"] =
        static_cast<double>(allocations.load() - count_before) / counted_ticks;
    state.counters["large_allocs_per_tick"] =
        static_cast<double>(large_allocations.load() - large_before) / counted_ticks;
    for (auto _ : state) {
        loop.tick();
        // Keeps the compiler from treating the drawn canvas as unused.
        benchmark::DoNotOptimize(loop.canvas().pixels.data());
    }
    // The error_code overload reports a failed removal through its argument instead of throwing,
    // and the result is deliberately dropped.
    std::error_code ignored;
    std::filesystem::remove(frame_path, ignored);
}

void BM_TickEverything(benchmark::State& state) {
    run_ticks(state, false);
}
void BM_TickSplitScreen(benchmark::State& state) {
    run_ticks(state, true);
}
// Five repetitions are run and only their aggregates, such as mean and median, are printed.
BENCHMARK(BM_TickEverything)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickSplitScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// This defines main, so each benchmark source needs a program of its own.
BENCHMARK_MAIN();
