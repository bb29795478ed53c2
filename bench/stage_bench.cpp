// The stage over a busy scene, headless: 50 elements (4 boxes, 20 text-like
// and 16 picture layers, 8 notes, the name card and the border) with the
// grid and a layout guide on, three of them selected. One frame of the
// preview with the pointer over a layer, its overlays drawn (every element
// outlined and labelled, the notes' text laid out); and one frame of a move
// drag of the three selected items, which snaps each and hands the scene to
// the publisher. The picture goes to a texture fake that keeps only sizes.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include "bench/app_bench.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace zevo;

using bench::settings_folder;
using bench::SizesOnly;

AppConfig busy_scene() {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    Profile scene = Profile::make("Busy");
    scene.dual = SplitScreen::from_arrangement(2);
    scene.dual->slots.resize(4);
    for (std::size_t i = 0; i < 4; ++i)
        scene.dual->slots[i].rect = LayerRect{0.05f + 0.23f * static_cast<float>(i), 0.05f, 0.2f, 0.2f};
    const NewLayerKind text_kinds[] = {NewLayerKind::Text, NewLayerKind::Clock, NewLayerKind::Countdown,
                                       NewLayerKind::Elapsed};
    std::uint64_t id = 1;
    for (int i = 0; i < 20; ++i) {
        Layer layer = Layer::make_of_kind(text_kinds[i % 4], id++);
        if (auto* text = std::get_if<TextLayer>(&layer.kind))
            text->text = "Title " + std::to_string(i);
        layer.placement.offset_x = 0.04f * static_cast<float>(i % 10);
        layer.placement.offset_y = 0.3f + 0.05f * static_cast<float>(i / 10);
        scene.layers.push_back(layer);
    }
    for (int i = 0; i < 16; ++i) {
        Layer layer = Layer::make_of_kind(NewLayerKind::Image, id++);
        std::get<ImageLayer>(layer.kind).media.rect =
            LayerRect{0.05f * static_cast<float>(i), 0.55f + 0.01f * static_cast<float>(i), 0.1f, 0.1f};
        scene.layers.push_back(layer);
    }
    for (std::uint64_t n = 1; n <= 8; ++n) {
        Note note;
        note.id = n;
        note.text = "- Point **" + std::to_string(n) + "**";
        note.font_size = 16.0f;
        note.rect = LayerRect{0.1f * static_cast<float>(n), 0.8f, 0.08f, 0.06f};
        scene.notes.push_back(note);
    }
    LowerThird card;
    card.title = "Ada Lovelace";
    card.subtitle = "Engineer";
    scene.lower_third_id = config.lower_thirds.add(card, "Guest");
    scene.border.enabled = true;
    config.profiles = {scene};
    return config;
}

struct Bench {
    std::filesystem::path folder = settings_folder("stage-bench");
    std::unique_ptr<App> app;
    ui::testing::Harness h{{1280, 720}};
    SizesOnly textures;
    RgbaImage picture = RgbaImage::make(1920, 1080);

    Bench() {
        AppConfig config = busy_scene();
        (void)config.save();
        app = App::make(testing::fake_parts(folder / "videos"));
        h.ctx().set_textures(&textures);
        h.ctx().set_collect_tree(false);
        h.ctx().set_record_paint(false);
        CanvasEditing& editing = app->editing();
        editing.show_grid = true;
        editing.layout_guide = 0;
        editing.show_outlines = true;
        // The first picture layer, the first box and the first note.
        canvas::select_items(editing, {{CanvasKind::Box, 0}, {CanvasKind::Note, 1}, {CanvasKind::Layer, 21}});
        frame();
        frame();
    }
    ~Bench() { bench::close_app(app, folder); }

    void frame() {
        h.frame([this](ui::Ui& ui) { canvas::show_picture(*app, ui, &picture); });
    }
    ui::Vec2 at(float fx, float fy) const {
        const ScreenRect r = app->editing().canvas_screen_rect.value_or(ScreenRect{});
        return {r.x + fx * r.w, r.y + fy * r.h};
    }
};

void BM_StageFrame(benchmark::State& state) {
    Bench bench;
    // Over the first picture layer.
    bench.h.move_to(bench.at(0.02f, 0.6f));
    bench.frame();
    for (auto _ : state)
        bench.frame();
    // The text-like layers measured, to show that the frame measured them.
    int measured = 0;
    for (std::uint64_t id = 1; id <= 20; ++id)
        measured +=
            canvas::item_rect(bench.app->config(), canvas::item_measure(*bench.app), {CanvasKind::Layer, id})
                ? 1
                : 0;
    state.counters["text_boxes"] = measured;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_StageDragFrame(benchmark::State& state) {
    Bench bench;
    // A press on the selected picture layer's body, then moves that keep
    // the three items changing every frame.
    bench.h.move_to(bench.at(0.02f, 0.6f));
    bench.frame();
    bench.h.press();
    bench.frame();
    bench.h.move_to(bench.at(0.1f, 0.62f));
    bench.frame();
    // Two places a grid square and more apart, so that snapping never keeps
    // the items where they were and every frame hands the scene over.
    int step = 0;
    std::int64_t handovers = 0;
    for (auto _ : state) {
        const SharedScene before = bench.app->publisher().scene_runtime();
        bench.h.move_to(bench.at(step % 2 == 0 ? 0.1f : 0.2f, 0.62f));
        bench.frame();
        handovers += bench.app->publisher().scene_runtime() != before ? 1 : 0;
        ++step;
    }
    state.counters["handovers"] =
        benchmark::Counter(static_cast<double>(handovers), benchmark::Counter::kAvgIterations);
    state.counters["dragging"] = bench.app->editing().drag_state ? 1 : 0;
    bench.h.release();
    bench.frame();
}
BENCHMARK(BM_StageDragFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
