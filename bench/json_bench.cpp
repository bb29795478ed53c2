// Reading and writing a settings-like document of about 1 MB: the typed
// text reader, the generic value reader and the pretty writer, beside
// nlohmann::json parsing and dumping the same text (reference only).
#include "zevo-base/json/json.hpp"
#include "zevo-base/json/probe_types.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bench {
// The root of the test document. The description below ties its members to their JSON names, which
// lets the same type be written by pretty and read back by from_str.
struct Document {
    std::uint32_t version = 3;
    std::vector<zevo::json::probe::Panel> panels;
};
} // namespace bench

// This specialization has to stand before the first call that reads or writes a Document, since
// such a call would otherwise instantiate the general template.
template <>
inline constexpr auto zevo::json::description<bench::Document> =
    zevo::json::record("Document", zevo::json::required("version", &bench::Document::version),
                       zevo::json::required("panels", &bench::Document::panels));

namespace {

// Built on the first call and kept; callers share it by reference, so the writer's loop does not
// pay for building the panels.
const bench::Document& document() {
    static const bench::Document doc = [] {
        bench::Document d;
        for (int i = 0; std::size_t(i) < 1400; ++i) {
            zevo::json::probe::Panel p;
            // The quotes here and the backslashes in the label need escapes in JSON, so the
            // readers and writers also run their escape handling.
            p.name = "Panel number " + std::to_string(i) + " \"quoted\"";
            // The remainder keeps the level within 0 to 249, which fits eight bits. The largest
            // port is 1399 * 7 = 9793, well inside sixteen.
            p.level = static_cast<std::uint8_t>(i % 250);
            p.port = static_cast<std::uint16_t>(i * 7);
            p.stamp = 1700000000ull + static_cast<std::uint64_t>(i);
            p.scale = 0.75f + static_cast<float>(i) / 1000.0f;
            // Gives 1/3, 1/4, 1/5 and so on, mostly fractions without a short decimal form, which
            // makes number conversion work harder. The 3 also keeps the divisor from being zero.
            p.ratio = 1.0 / (i + 3);
            p.label = "C:\\Users\\someone\\Videos\\clip " + std::to_string(i) + ".mp4";
            p.key =
                zevo::json::probe::Chord{true, false, i % 2 == 0, static_cast<std::uint32_t>(65 + i % 26)};
            p.order = {"first scene", "second scene", "third"};
            p.pos = std::pair{0.25f * static_cast<float>(i % 9), 0.125f};
            p.open = {{"layers", true}, {"sources", false}};
            p.bars = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
            p.feed = zevo::json::probe::Page{"https://example.invalid/page/" + std::to_string(i),
                                             zevo::json::probe::Zoom::Out, std::nullopt};
            d.panels.push_back(std::move(p));
        }
        return d;
    }();
    return doc;
}

// Written once from document() and then shared, so every reader gets identical bytes.
const std::string& text() {
    static const std::string t = zevo::json::pretty(document());
    return t;
}

void BM_TypedRead(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = zevo::json::from_str<bench::Document>(text());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_ValueRead(benchmark::State& state) {
    for (auto _ : state) {
        auto v = zevo::json::value_from_str(text());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_PrettyWrite(benchmark::State& state) {
    for (auto _ : state) {
        auto out = zevo::json::pretty(document());
        benchmark::DoNotOptimize(out);
    }
    // The size of text() is also the size of each output here, since both come from pretty on the
    // same document.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        auto v = nlohmann::json::parse(text());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_NlohmannDump(benchmark::State& state) {
    // Parsed once before the loop, so only the dump is timed.
    auto v = nlohmann::json::parse(text());
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = v.dump(2);
        // Taken from the output itself, because this library's layout need not have the same
        // length as text(), and the rate should count the bytes really written.
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

} // namespace

// No unit is set, so times appear in the default nanoseconds; the byte rates are the figures to
// compare.
BENCHMARK(BM_TypedRead);
BENCHMARK(BM_ValueRead);
BENCHMARK(BM_PrettyWrite);
BENCHMARK(BM_NlohmannParse);
BENCHMARK(BM_NlohmannDump);
BENCHMARK_MAIN();
