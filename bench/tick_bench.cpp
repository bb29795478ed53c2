// The render thread's work for one tick of a still-picture scene: compose
// the picture, draw three text layers, a name card and a border over it,
// convert to I420, write the frame file and copy the preview. The text,
// card and border are drawn here with the drawing library directly, as the
// loop's layer step would.
#include "zevo-app/compose.hpp"
#include "zevo-app/publisher_shared.hpp"
#include "zevo-core/lower_third/render_card.hpp"
#include "zevo-core/overlay/border_draw.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/overlay/text.hpp"
#include "zevo-core/shared_frame.hpp"
#include "zevo-core/watermark/i420.hpp"
#include "zevo-platform/paths.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace zevo;

SharedImage still_picture() {
    RgbaImage picture = RgbaImage::make(1280, 720);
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

void BM_Tick(benchmark::State& state) {
    const overlay::FontHandle font = overlay::system_font(std::nullopt);
    if (!font) {
        state.SkipWithError("no font of the fallback chain is installed");
        return;
    }
    const auto frame_path = platform::temp_dir() / ("zevo-tick-bench-" + std::to_string(getpid()) + ".bin");
    auto frame_file = SharedFrame::open(frame_path);
    if (!frame_file) {
        state.SkipWithError("cannot open a frame file");
        return;
    }

    SceneRuntime scene;
    scene.profile = Profile::make("Still");
    scene.profile.source_id = scene.sources.add(ImageSource{std::string("still.png")}, "Still");
    scene.workers.images.emplace("still.png", still_picture());

    publisher::RenderState render;
    RgbaImage canvas = RgbaImage::make(publisher::frame_width, publisher::frame_height);
    PreviewSlot preview;
    const TextStyle style = TextStyle{}.scaled(1.5f);
    LowerThird card;
    BorderSettings border;
    border.enabled = true;

    for (auto _ : state) {
        publisher::compose_scene(canvas, scene, render);
        render.resize.prune();
        overlay::draw_text_raw(canvas, "Zevo Studio live", *font, style, Anchor::TopLeft, 0.02f, 0.02f, false,
                               false);
        overlay::draw_text_raw(canvas, "Next: questions and answers", *font, style, Anchor::BottomRight,
                               0.02f, 0.02f, false, false);
        overlay::draw_text_raw(canvas, "12:34:56", *font, style, Anchor::TopRight, 0.02f, 0.02f, false,
                               false);
        lower_third::render_card(canvas, card, 1.0f, *font, *font);
        border::draw_border(canvas, border, nullptr);
        const std::vector<std::uint8_t> i420 = watermark::rgba_to_i420(canvas);
        (*frame_file)->write_i420(i420, canvas.width, canvas.height);
        preview.store_copy(canvas);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    std::error_code ignored;
    std::filesystem::remove(frame_path, ignored);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
