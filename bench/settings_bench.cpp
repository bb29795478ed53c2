// The compact settings text that the update pass builds every 2 s on the UI
// thread to tell by a hash whether anything changed: a document of 50 scenes
// made from the templates, each with a few layers of different kinds, notes
// and a parked scene set.
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/templates.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const zevo::AppConfig& document() {
    static const zevo::AppConfig doc = [] {
        using namespace zevo;
        AppConfig c;
        c.profiles.clear();
        const NewLayerKind kinds[] = {NewLayerKind::Text, NewLayerKind::Clock, NewLayerKind::Image,
                                      NewLayerKind::Source, NewLayerKind::Temperature};
        for (std::size_t i = 0; i < 50; ++i) {
            const auto t = static_cast<SceneTemplate>(i % scene_template_count);
            Profile& scene = c.profiles[layout::scene_from_template(t, c)];
            for (NewLayerKind kind : kinds)
                scene.layers.push_back(Layer::make_of_kind(kind, scene.next_layer_id()));
            Note note;
            note.id = scene.next_note_id();
            note.text = "Remember the agenda for scene " + std::to_string(i);
            scene.notes.push_back(note);
        }
        Preset parked;
        parked.name = "Rehearsal";
        parked.scenes.assign(c.profiles.begin(), c.profiles.begin() + 5);
        c.scene_sets.parked.push_back(parked);
        c.ui.inspector_open = {{"placement", true}, {"style", false}, {"effects", true}};
        return c;
    }();
    return doc;
}

void BM_SerializeCompact(benchmark::State& state) {
    const zevo::AppConfig& c = document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(128); // what the update pass hands in
        c.serialize_compact(out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeCompact)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
