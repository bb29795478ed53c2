// The starting looks a new scene can begin from, as cards: a dark preview
// with the look's miniature (or a scene's thumbnail), a tick or preset
// icon, the title and a one-line description. The New scene window shows
// them in two rows of three; the shell's "Load from template" window uses
// the same card.
#pragma once

#include "zevo-app/ui/texture.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zevo {
class App;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::strip {

// The miniature value that draws nothing (the copy card's).
inline constexpr SplitArrangement no_miniature = 8;

// One starting look: its English title and description, and the miniature
// of its card (a split arrangement, or custom_arrangement for one
// full-frame picture). The index is the look handed to
// layout::scene_from_template.
struct StarterLook {
    std::string_view title;
    std::string_view description;
    SplitArrangement miniature = custom_arrangement;
};

// The six, in the order the window shows them.
std::span<const StarterLook> starter_looks();

// The preview's height for a card `width` wide: width × 9 / 16, rounded.
float preview_height(float width);

// One card `width` wide and its preview plus 56 high; true when it was
// clicked (or chosen from the keyboard) in this frame. Its texture, when
// given, fills the preview instead of the miniature.
bool template_card(ui::Ui& ui, float width, bool chosen, std::string_view title, std::string_view description,
                   SplitArrangement miniature, std::optional<ui::TextureId> texture);

// One row of three starting looks (row 0: looks 0 to 2, row 1: 3 to 5),
// each chosen while the New scene window has it and no copy; a click
// chooses the look and takes back the copy.
void starter_templates(ui::Ui& ui, std::size_t row, App& app, float card_width);

} // namespace zevo::strip
