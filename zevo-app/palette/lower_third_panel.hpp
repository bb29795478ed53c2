// The editor of the scene's name card: which card of the shared library
// the scene plays (or a new one), its two lines and their colours and a
// Preview that plays it at once; its place, movement and timing; its
// panel, opacity and stripe. Fonts, sizes and triggers are the name-card
// tab's. The entry plays a requested preview after the editor is done.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace zevo {
class App;
struct AppConfig;
struct LowerThird;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// (card id, card name) of the library, in its order.
using CardChoice = std::pair<std::uint64_t, std::string>;

struct LowerThirdPanelInputs {
    std::span<const CardChoice> cards;
    // The scene's card as it was before the editor ran.
    std::optional<std::uint64_t> scene_card;
    AppConfig& settings;
    bool& changed;
    // Set to the scene's card by "Preview".
    std::optional<std::uint64_t>& preview;
};

void lower_third_panel(const LowerThirdPanelInputs& in, const std::array<ui::Ui*, 3>& targets);

// A timing typed or dragged, as stored: whole milliseconds (truncated) from
// 0 to 120000; none for a value that is no finite number.
std::optional<std::uint32_t> timing_ms(double value);

// The name-card entry: the editor, then the preview it asked for (no undo
// step). True when the settings changed.
bool lower_third_entry(App& app, ui::Ui& ui);

} // namespace zevo::palette
