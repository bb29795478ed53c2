// The settings search at the top of the settings window's sidebar: a fixed
// index of the settings, the ranking that turns a few typed words into at
// most eight of them, and the field with its results. Choosing a result
// sends the window to the page that holds the setting and leaves the name
// of its section for the page header to point at. Matching reads the
// English texts of the index whatever language the interface shows.
#pragma once

#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/ui/id.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_search {

// One setting of the index: the result's label and the heading to look
// for on its page (both English, translated only where shown), its
// keywords (lower case, single spaces) and the page that holds it.
struct SearchEntry {
    std::string_view label;
    std::string_view section;
    std::string_view keywords;
    SettingsPage page = SettingsPage::Scene;
    bool operator==(const SearchEntry&) const = default;
};

// The whole index, in its order.
std::span<const SearchEntry> index();

// The most results a query gives.
inline constexpr std::size_t max_results = 8;

// The best matches for `query`, best first: the query trimmed and
// lower-cased; nothing when that is shorter than two bytes; otherwise the
// entries whose label, section and keywords hold every word of it, scored
// per word 3 when the lower-case label starts with the word, 2 when it
// holds it elsewhere, else 1; ties by the label's bytes, a prefix first.
std::vector<SearchEntry> find(std::string_view query);

// The search field's id: Ctrl+F gives it the keyboard focus.
ui::Id field_id();

// The field row: the search glyph, then the field on `query` filling the
// row, hinted "Search settings...". It leaves Escape to the window, which
// closes on it, and keeps what was typed.
void field(ui::Ui& ui, std::string& query);

// One result: a button with the translated label, its tip naming the page
// and the section, and under it "page › section" untranslated in a readable
// muted colour; true when the button was clicked.
bool result_row(ui::Ui& ui, const SearchEntry& entry);

// The field and, while the query holds more than white space, the results
// in a group frame or "Nothing matches that."; a chosen result is applied
// once every row is drawn: its page and section go to the window, and the
// query is emptied.
void show(App& app, ui::Ui& ui);

} // namespace zevo::settings_search
