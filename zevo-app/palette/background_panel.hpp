// The editor of the scene background: with a split screen its backdrop
// colour; otherwise the scene's main source (picked from the library, with
// that source's own rows and drawing-room rows), its crop, letterbox
// colour, flips and rotation, and the way to the full source editor. A
// slide deck picked here comes as a Source layer of its own instead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// The editor into its three targets; ORs its changes into `changed`.
void background_panel(App& app, bool is_split, bool& changed, const std::array<ui::Ui*, 3>& targets);

// "Shows": the combo "palette-bg-source" over the library; a click puts
// the entry's id into `picked`. No entry clears the scene's source.
void background_source_pick(ui::Ui& ui, std::string_view current, const AppConfig& settings,
                            std::optional<std::uint64_t>& picked);

// Hands the picked source to the scene: a slide deck becomes a new Source
// layer named after it (one "add-element" step, published with its name
// and source), anything else the scene's main source.
void apply_background_pick(App& app, std::uint64_t picked);

} // namespace zevo::palette
