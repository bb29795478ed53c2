// The element palette's pieces: a square tile per kind of element, clicked
// or dragged onto the stage to add one, laid out two to a row; the toggle
// buttons of tools such as on-air annotation; the button that floats the
// panel or docks it back; section titles and the rules between sections.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::toolbars {

// The kind of element a tile adds: also its drag payload and what the
// add-element command takes.
enum class PaletteElement : std::uint8_t {
    Camera,
    RemoteCamera,
    Screen,
    Window,
    Video,
    Sketchpad,
    Border,
    LowerThirds,
    Clock,
    Countdown,
    Temperature,
    Text,
    ElapsedTime,
    Image,
    WebPage,
    PowerPoint,
    Note,
};

inline constexpr std::size_t palette_element_count = 17;

// The English name (translated where shown; also the seed of the tile's id)
// and the glyph in the icon font "fa", as UTF-8.
std::string_view element_name(PaletteElement kind);
std::string_view element_glyph(PaletteElement kind);
std::array<PaletteElement, palette_element_count> all_palette_elements();

struct PaletteItem {
    PaletteElement kind = PaletteElement::Camera;
    // English; translated where shown.
    std::string description;
};

// The side of a tile and of a tool button.
inline constexpr float tile_side = 34;

// Two tiles to a row in list order, an odd last one beside an empty 34 x 34
// space. The kind whose tile was clicked in this frame, if any; a drag
// adds nothing here (the stage takes the dropped payload).
std::optional<PaletteElement> tile_grid(ui::Ui& ui, std::span<const PaletteItem> items);
// One tile; true when clicked in this frame. It is named by the kind's
// name; its hover text adds the description.
bool element_tile(ui::Ui& ui, PaletteElement kind, std::string_view description);
// `glyph` is one character of the icon font; `label` and `tip` are English.
bool tool_toggle_button(ui::Ui& ui, bool active, std::string_view glyph, std::string_view label,
                        std::string_view tip);
// Flips `floated` when clicked.
void float_dock_button(ui::Ui& ui, bool& floated);
void section_label(ui::Ui& ui, std::string_view text);
void section_separator(ui::Ui& ui);

// The fill of an active tool button: the accent at alpha 46, premultiplied.
ui::Color32 active_tool_fill(bool dark);

} // namespace zevo::toolbars
