// A settings page as the settings window draws it every frame, headless: 5
// sections in the compact card look holding 40 card rows with hints (each
// with a switch), and 3 sidebar cards. One frame after the first, without
// the accessibility tree or the paint log. And the time-zone drop-down open
// on a search that lists the most zones it shows (60, each with its offset).
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/sections.hpp"
#include "zevo-app/ui2/ui_fields.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/toggles.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zevo;

constexpr int sections = 5;
constexpr int rows_per_section = 8;
constexpr int sidebar_cards = 3;

// Holds the state behind the switches between frames, since the widgets are given references and
// pointers to it. A Page must outlive the harness frames that draw it.
struct Page {
    std::vector<std::string> labels;
    // An array of real bools, because a toggle needs a bool reference, which std::vector<bool>
    // cannot give.
    std::array<bool, sections * rows_per_section> values{};
    std::array<bool, sidebar_cards> card_switches{};

    Page() {
        for (int i = 0; i < sections * rows_per_section; ++i)
            labels.push_back("Setting number " + std::to_string(i));
    }

    void draw(ui::Ui& ui) {
        // The scope must be a named local: it then lasts until draw returns and covers all cards
        // and sections. An unnamed temporary would end on this line.
        ui5::MarkerScope compact(ui5::COMPACT_PANEL, true);
        ui.scroll_area(ui::Id::root("bench-page"), ui::ScrollOptions{}, [this](ui::Ui& page) {
            for (int c = 0; c < sidebar_cards; ++c) {
                // The three cards share one title, so the number in the id is what tells them
                // apart.
                const std::string id = "card-" + std::to_string(c);
                ui2_widgets::sidebar_card(page,
                                          {.id = id,
                                           .icon = "settings",
                                           .title = "Pointer halo",
                                           .subtitle = "A ring follows the pointer",
                                           .header_switch = &card_switches[c],
                                           .guide_anchor = "annotate",
                                           .default_open = true},
                                          [](ui::Ui& body) { ui5::toggle(body, *new_value(), "A setting"); });
            }
            for (int s = 0; s < sections; ++s) {
                ui2_widgets::section(page, "Section " + std::to_string(s), "scenes", [this, s](ui::Ui& card) {
                    for (int r = 0; r < rows_per_section; ++r) {
                        // Sections and rows map onto one flat index: section 2, row 3 is 2 * 8 + 3
                        // = 19, and the last row is 39, the end of both labels and values.
                        const int i = s * rows_per_section + r;
                        ui2_widgets::card_row(card, labels[i], "What this setting changes, in a line or two",
                                              std::nullopt, [this, i](ui::Ui& cell) {
                                                  bool& value = values[i];
                                                  ui5::toggle(cell, value, "");
                                              });
                    }
                });
            }
        });
    }

    // One value kept for the sidebar cards' body switches.
    static bool* new_value() {
        // One static bool serves the body switches of all three cards, so changing one would
        // change the others.
        static bool value = false;
        return &value;
    }
};

void BM_SettingsPageFrame(benchmark::State& state) {
    ui::testing::Harness h({1080, 760});
    h.ctx().set_collect_tree(false);
    h.ctx().set_record_paint(false);
    Page page;
    // The callback given here is drawn again by each later frame() without arguments, so page has
    // to stay alive. These two frames are the untimed warm-up.
    h.frame([&page](ui::Ui& ui) { page.draw(ui); });
    h.frame();
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_SettingsPageFrame)->Unit(benchmark::kMillisecond);

// Returns the first node with the role, or null when there is none or the tree is not collected.
// The pointer leads into the harness's tree, so use it before the next frame.
const ui::TreeNode* node_of(const ui::testing::Harness& h, ui::WidgetRole role) {
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == role)
            return &n;
    return nullptr;
}

void BM_ZonePopupFrame(benchmark::State& state) {
    ui::testing::Harness h({640, 720});
    std::optional<std::string> zone;
    h.frame([&zone](ui::Ui& ui) { ui_fields::timezone_combo(ui, zone, 300); });
    h.frame();
    // Each click needs a finished frame before it, because its target is looked up in that frame's
    // tree. The combo box must open before its search field can be found and typed into.
    h.click_at(node_of(h, ui::WidgetRole::ComboBox)->rect.center());
    h.frame();
    h.click_at(node_of(h, ui::WidgetRole::TextField)->rect.center());
    h.type("a");
    h.frame();
    h.frame();
    // A selectable entry proves that the list is open; otherwise the loop would time a closed
    // drop-down.
    if (!node_of(h, ui::WidgetRole::Selectable)) {
        state.SkipWithError("the zone list did not open");
        return;
    }
    // The tree is switched off only now, since the lookups above depend on it.
    h.ctx().set_collect_tree(false);
    h.ctx().set_record_paint(false);
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_ZonePopupFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
