// Text of the toolkit layer, headless: a frame of 300 labels in three sizes
// laid out (cached across frames) and painted through the font service, in
// English and in Japanese; and a rebuild of the shared font atlas, with its
// texture size, for the Japanese, Korean and Chinese translations alone and
// for Japanese with 1,200 more CJK characters met in layouts, at one and two
// pixels per point; and a rebuild with 30 preview faces of
// installed fonts.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zevo;
using namespace zevo::ui;

constexpr int label_count = 300;
constexpr std::array<std::string_view, 4> english = {"Scene", "Name:", "Close", "{}s ago"};
constexpr std::array<float, 3> sizes = {13, 14, 18};

std::vector<std::string> labels() {
    std::vector<std::string> texts;
    for (int i = 0; i < label_count; ++i)
        texts.push_back(
            i18n::tr_fill(english[static_cast<std::size_t>(i) % english.size()], std::to_string(i)) + " " +
            std::to_string(i));
    return texts;
}

void paint_labels(Ui& ui, const std::vector<std::string>& texts) {
    const Color32 ink = theme::active().text;
    ui.horizontal_wrapped([&](Ui& row) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const FontId font{"proportional", sizes[i % sizes.size()]};
            const Rect r = row.allocate_space(Painter::text_size(texts[i], font));
            row.painter().text(r.min, Align2::left_top(), texts[i], font, ink);
        }
    });
}

// Each case starts from freshly installed fonts: what one case met is not
// baked into the next.
void fresh_fonts() {
    FontService::process().install(build_definitions(installed_fonts()));
}

class Language {
public:
    explicit Language(unsigned index) : previous_(i18n::LANGUAGE.load()) { i18n::LANGUAGE.store(index); }
    ~Language() { i18n::LANGUAGE.store(previous_); }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    unsigned previous_;
};

// Arguments: the language index, collect the tree and the paint log (0 or 1).
void BM_LabelFrame(benchmark::State& state) {
    const Language language(static_cast<unsigned>(state.range(0)));
    fresh_fonts();
    const std::uint64_t builds = FontService::process().generation();
    testing::Harness h({1280, 800});
    h.ctx().set_collect_tree(state.range(1) != 0);
    h.ctx().set_record_paint(state.range(1) != 0);
    const std::vector<std::string> texts = labels();
    h.frame([&](Ui& ui) { paint_labels(ui, texts); });
    // The glyphs met in the first frame are baked before the second.
    h.frame();
    h.frame();
    for (auto _ : state)
        h.frame();
    state.SetItemsProcessed(state.iterations() * label_count);
    state.counters["rebuilds"] = static_cast<double>(FontService::process().generation() - builds);
}
BENCHMARK(BM_LabelFrame)
    ->ArgNames({"language", "tree_and_log"})
    ->Args({0, 0})
    ->Args({13, 0})
    ->Args({13, 1})
    ->Unit(benchmark::kMicrosecond);

// Arguments: the language index, CJK characters met beyond the catalogue's,
// pixels per point in tenths.
void BM_Rebuild(benchmark::State& state) {
    const Language language(static_cast<unsigned>(state.range(0)));
    fresh_fonts();
    testing::Harness h({1280, 800}, static_cast<float>(state.range(2)) / 10.0f);
    const std::vector<std::string> texts = labels();
    h.frame([&](Ui& ui) { paint_labels(ui, texts); });
    FontService& fonts = FontService::process();
    for (char32_t c = 0x4E00; c < 0x4E00 + static_cast<char32_t>(state.range(1)); ++c)
        fonts.advance(c, "proportional", 14);
    h.frame();
    double seconds = 0;
    for (auto _ : state) {
        fonts.rebuild();
        seconds += fonts.last_build_seconds();
    }
    // What the renderer's texture upload adds: the atlas as RGBA.
    const auto start = std::chrono::steady_clock::now();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    fonts.atlas()->GetTexDataAsRGBA32(&pixels, &width, &height);
    const double rgba = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int glyphs = 0;
    for (const ImFont* font : fonts.atlas()->Fonts)
        glyphs += font->Glyphs.Size;
    state.counters["atlas_w"] = fonts.texture_width();
    state.counters["atlas_h"] = fonts.texture_height();
    state.counters["masters"] = static_cast<double>(fonts.master_count());
    state.counters["glyphs"] = glyphs;
    state.counters["build_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["rgba_ms"] = 1000.0 * rgba;
}
BENCHMARK(BM_Rebuild)
    ->ArgNames({"language", "extra_cjk", "ppp_tenths"})
    ->Args({0, 0, 10})
    ->Args({13, 0, 10})
    ->Args({14, 0, 10})
    ->Args({15, 0, 10})
    ->Args({13, 1200, 10})
    ->Args({13, 0, 20})
    ->Args({13, 1200, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A rebuild with 30 preview faces (as an open font list brings over a run)
// over the base families, at 16 points. Arguments: pixels per point in
// tenths.
void BM_RebuildWithPreviews(benchmark::State& state) {
    constexpr int previews = 30;
    fresh_fonts();
    testing::Harness h({1280, 800}, static_cast<float>(state.range(0)) / 10.0f);
    const std::vector<std::string> texts = labels();
    h.frame([&](Ui& ui) { paint_labels(ui, texts); });
    FontService& fonts = FontService::process();
    const std::array<const char*, 6> files = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
        "/usr/share/fonts/opentype/inter/Inter-Light.otf",
    };
    int added = 0;
    for (int i = 0; i < previews; ++i)
        fonts.preview_family("bench face " + std::to_string(i),
                             files[static_cast<std::size_t>(i) % files.size()], 16);
    h.frame();
    for (int i = 0; i < previews; ++i)
        if (fonts.preview_family("bench face " + std::to_string(i), "", 16))
            ++added;
    if (added != previews)
        state.SkipWithError("the preview fonts are not installed");
    double seconds = 0;
    for (auto _ : state) {
        fonts.rebuild();
        seconds += fonts.last_build_seconds();
    }
    state.counters["families"] = static_cast<double>(fonts.family_count());
    state.counters["masters"] = static_cast<double>(fonts.master_count());
    state.counters["atlas_w"] = fonts.texture_width();
    state.counters["atlas_h"] = fonts.texture_height();
    state.counters["build_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RebuildWithPreviews)
    ->ArgNames({"ppp_tenths"})
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
