// The hash of the compact settings text that the update pass takes every
// 2 s on the UI thread to tell whether anything changed, and the text itself
// for scale: a document of 50 scenes made from the templates, each with a
// few layers of different kinds, notes and a parked scene set; beside them
// the pretty text of the settings file. The compact ones count the
// allocations of one round.
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/templates.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Every allocation of the process is counted; the rounds read the count
// before and after.
std::atomic<std::size_t> allocations{0};

void* counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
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
    const std::size_t before = allocations.load();
    std::string out;
    c.serialize_compact(out);
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_SerializeCompact)->Unit(benchmark::kMicrosecond);

// The pretty text the settings file holds, for scale: the writer's speed
// over the same document.
void BM_SerializePretty(benchmark::State& state) {
    const zevo::AppConfig& c = document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = c.serialize();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializePretty)->Unit(benchmark::kMicrosecond);

// What the update pass does: the text written straight into the hash.
void BM_SettingsHash(benchmark::State& state) {
    const zevo::AppConfig& c = document();
    std::string text;
    c.serialize_compact(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.compact_hash());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    const std::size_t before = allocations.load();
    benchmark::DoNotOptimize(c.compact_hash());
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_SettingsHash)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
