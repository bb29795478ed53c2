// Scene sets from the title bar: the "Scene sets" button with its drop-down
// of every set (the one in use ticked, each with its scene count), "New
// set…" and "Manage sets…", and the switch that makes another set the live
// one. The switch itself is built into the App's library, where the
// remote's set commands reach it (zevo-app/app/set_switch.hpp); drawing
// stays with the panels.
#pragma once

#include "zevo-app/app/set_switch.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo {
struct AppConfig;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::sets_ui {

// The set in use holds nothing yet: exactly one scene, no library source,
// no name card, and that scene without main source, split screen, layers
// or notes. The one rule for the New scene window's greeting and for its
// opening by itself.
bool is_blank_set(const AppConfig& config);

// Nothing stays selected on the stage or in the editors and every
// thumbnail of the strip goes (its next frame releases the textures): the
// live scenes were swapped for others, which the old ids and pictures do
// not belong to.
void forget_selection(App& app);

// switch_set, then, when the named set is the one in use (switched to or
// already live) and is blank, the New scene window opens on "Just me"
// without a copy.
void switch_set_if_other(App& app, const std::string& name);

// The button's label: the name, or, from 23 characters on, its first 21
// and "…" (characters, not bytes).
std::string menu_label(std::string_view name);

// "1 scene", "3 scenes": the English badge of a set's entry.
std::string scene_badge(std::size_t count);

// What the drop-down's entries asked for in a frame.
struct SetsMenuChoice {
    std::optional<std::string> chosen{};
    bool new_set = false;
    bool manage = false;
};

// The drop-down's body: one entry per set in `names` (the one named
// `active` ticked, each with its scene count from `config`), a separator,
// "New set…" and "Manage sets…". A click records itself in `choice`.
void sets_menu_list(ui::Ui& ui, std::span<const std::string> names, std::string_view active,
                    const AppConfig& config, SetsMenuChoice& choice);

// Once per frame, where the title bar places it: the button naming the set
// in use and, while open, its drop-down below it; the choice is carried
// out after the drop-down is drawn.
void sets_menu(App& app, ui::Ui& ui);

} // namespace zevo::sets_ui
