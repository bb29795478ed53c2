// The element palette beside the rail: one card per element of the open
// category, clicked to add the element in its default place or dragged onto
// the stage to add it where it is let go; in Starter mode a box names the
// Expert-only elements instead and offers to switch. Also the rail's Flip
// tile, and the one table of what each element is called, shows and says,
// which the cards and the Tools window's tiles read.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui5/toolbars.hpp"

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
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::element_palette {

using ElementKind = toolbars::PaletteElement;

// ---- The element table -------------------------------------------------------

// The icon of the icon set the cards show for a kind.
std::string_view icon_name(ElementKind kind);
// The title of a card's hover tip, English.
std::string_view drag_hint(ElementKind kind);

// One card of a category: what it adds, its description (English) and
// whether only Expert mode offers it.
struct PaletteEntry {
    ElementKind kind = ElementKind::Camera;
    std::string_view description;
    bool expert_only = false;
};

// The six categories, 0 Capture to 5 Frame; palette_closed stands for none.
inline constexpr std::uint8_t category_count = 6;
inline constexpr std::uint8_t palette_closed = 6;
inline constexpr std::uint8_t draw_category = 4;

// The English title of a category, and its entries in order (empty past
// the last category).
std::string_view category_title(std::uint8_t category);
std::span<const PaletteEntry> category_entries(std::uint8_t category);

// What an open category shows in a mode: the cards in order, the kinds left
// out for Expert mode in order, and whether the Annotation card follows.
struct CategoryView {
    std::vector<PaletteEntry> cards;
    std::vector<ElementKind> hidden;
    bool annotation = false;
};
CategoryView category_view(std::uint8_t category, bool expert);

// "2 more here in Expert: Window, Remote Camera", translated.
std::string hidden_names_text(std::span<const ElementKind> hidden);

// ---- Where the popup is and when it closes -----------------------------------

// The popup runs from just right of the rail to x = 432.
inline constexpr float popup_left = 92;
inline constexpr float popup_right = 432;

// The popup's rectangle from the central area's top to the window's bottom.
ui::Rect popup_rect(float top, float bottom);
// Whether a pointer press at `at` closes the popup at `popup`: outside it
// and right of the rail (a press on the rail never does, so the rail's own
// buttons switch or close the category).
bool press_closes(const ui::Rect& popup, ui::Vec2 at);

// A card's description: size 13, wrapped at `width`, at most two rows, the
// rest cut with "…".
ui::TextLayout description_layout(std::string_view translated, float width, ui::Color32 colour);

// ---- Drawing ------------------------------------------------------------------

// The palette while `palette_category` names a category: the popup over
// the main window at `top` (the central area's top) to `bottom`, its card
// click, and its closing on Escape and on a press outside it.
void show_popup(App& app, ui::Ctx& ctx, float top, float bottom);

// The popup's body for one category.
void category_panel(App& app, ui::Ui& ui, std::uint8_t category, bool expert);

// One card; true when it or its "+" was clicked in this frame. Dragging it
// carries its kind for the stage to take.
bool element_card(App& app, ui::Ui& ui, ElementKind kind, std::string_view description);

// The box that names the Expert-only elements and offers to switch.
void expert_more_box(App& app, ui::Ui& ui, std::span<const ElementKind> hidden);

// The Draw category's card that puts the drawing overlay on and selects it.
void annotation_card(App& app, ui::Ui& ui);

// The rail's tile that mirrors the output.
void flip_card(App& app, ui::Ui& ui, bool compact);

// Each English label in the interface language, in order.
std::vector<std::string> translated_labels(std::span<const std::string_view> labels);

} // namespace zevo::element_palette
