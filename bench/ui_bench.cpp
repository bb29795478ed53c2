// One headless frame of the toolkit layer with 500 painted widgets in a
// wrapped row: each takes an exact rectangle, senses clicks and paints a
// rounded box with an outline and a short label. Measured with and without
// the accessibility tree, and with the paint log the tests record. The
// frame includes the toolkit's new frame, its render and the harness's copy
// of the draw data.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zevo::ui;

constexpr int widget_count = 500;

const std::vector<std::string>& labels() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        for (int i = 0; i < widget_count; ++i) {
            std::string text(1, 'W');
            text += std::to_string(i);
            v.push_back(std::move(text));
        }
        return v;
    }();
    return texts;
}

void widgets(Ui& ui) {
    const zevo::theme::Theme& t = zevo::theme::active();
    const FontId font{"proportional", 13};
    ui.horizontal_wrapped([&](Ui& row) {
        for (const std::string& text : labels()) {
            const Response r = row.allocate_exact({44, 22}, Sense::click_only());
            const Painter p = row.painter();
            p.rect(r.rect, 6, r.hovered ? t.surface_hover : t.surface_alt, Stroke{1, t.border});
            p.text(r.rect.center(), Align2::center_center(), text, font, t.text);
            r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, r.enabled, text); });
        }
    });
}

// Arguments: collect the tree (0 or 1), record the paint log (0 or 1).
void BM_HeadlessFrame(benchmark::State& state) {
    testing::Harness h({1280, 800});
    h.ctx().set_collect_tree(state.range(0) != 0);
    h.ctx().set_record_paint(state.range(1) != 0);
    h.move_to({300, 200});
    h.frame(widgets);
    for (auto _ : state)
        h.frame();
    state.SetItemsProcessed(state.iterations() * widget_count);
    state.counters["tree_nodes"] = static_cast<double>(h.tree().size());
}
BENCHMARK(BM_HeadlessFrame)
    ->ArgNames({"tree", "paint_log"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
