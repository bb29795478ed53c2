// The name-card tab of the scene editor: the shared library of name cards,
// the active scene's choice among them, playing and hiding, the sequence,
// and the editor of the selected card. It keeps nothing between frames:
// all it shows comes from the App and its settings.
#pragma once

#include "zevo-core/lower_third/library.hpp"

#include <cstdint>
#include <optional>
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

namespace zevo::lower_thirds_tab {

struct CardEntry {
    std::string name;
    // When the card plays by itself, translated.
    std::string trigger;
    std::uint64_t id = 0;
    bool showable = false;
    bool operator==(const CardEntry&) const = default;
};

// One entry per library card, in library order.
std::vector<CardEntry> card_entries(std::span<const NamedLowerThird> cards);

// What the list asked for in one frame, carried out after it is drawn.
struct ListRequests {
    bool new_card = false;
    std::optional<std::uint64_t> copy;
    std::optional<std::uint64_t> remove;
    std::optional<std::uint64_t> use;
    std::optional<std::uint64_t> play;
};

// The whole tab.
void show(App& app, ui::Ui& ui);

// The framed list: header, rows and their requests.
void card_list(App& app, ui::Ui& ui, ListRequests& requests);
void list_header(ui::Ui& ui, ListRequests& requests);
bool new_button(ui::Ui& ui);
void card_row(App& app, ui::Ui& ui, const CardEntry& entry, ListRequests& requests);
void row_buttons(ui::Ui& ui, const CardEntry& entry, bool scene_card, std::string_view scene_name,
                 ListRequests& requests);
// Carries the list's requests out in a fixed order: new, copy, delete,
// use, play. Delete is the one that can be undone: it clears the card
// from every scene that fires it.
void carry_out(App& app, const ListRequests& requests);

// "Run the sequence", "Stop" and the count.
void sequence_buttons(App& app, ui::Ui& ui);
// "Show it now" and "Hide", with the note of a card that cannot show.
void show_now_group(App& app, ui::Ui& ui, const NamedLowerThird& card);
void show_hide_row(App& app, ui::Ui& ui, const NamedLowerThird& card);
// "Name:" and its field; any name goes, empty and repeated ones too.
void name_field(ui::Ui& ui, std::string& name, bool& changed);

// The tooltips with their names filled in after translation.
std::string switch_tip(std::string_view scene_name);
std::string show_now_tip(std::string_view key_label);

} // namespace zevo::lower_thirds_tab
