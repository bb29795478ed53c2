// The program's built-in icon set and its painter: each icon is a small
// SVG drawing, rasterised white once per (name, pixel size) into a texture
// of the context's texture service and then drawn as a tinted square.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/texture.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::icons {

struct IconEntry {
    std::string_view name;
    std::string_view svg;
};

// The set, in byte order of the names (`_logo` first).
std::span<const IconEntry> icon_set();
// The SVG document of a name of the set (exact, case-sensitive), or nothing.
std::optional<std::string_view> icon_svg(std::string_view name);

// size × pixels per point, rounded half away from zero, at least 1,
// saturating.
std::uint32_t icon_pixel_size(float size, float pixels_per_point);

// The icon at pixel_size × pixel_size pixels, uploaded on first use and
// kept for the rest of the run; nothing for a name outside the set or a
// drawing that does not render (not remembered, so tried again).
std::optional<ui::TextureId> icon_texture(ui::Ctx& ctx, std::string_view name, std::uint32_t pixel_size);

// A size × size square centred in `rect`, the white icon multiplied by
// `tint`, on the Ui's painter; an icon that cannot be had paints a 1-point
// outline square with rounding 3 in the tint instead.
void paint_icon(ui::Ui& ui, const ui::Rect& rect, std::string_view name, float size, ui::Color32 tint);
// The same on a painter of the caller's; an icon that cannot be had paints
// nothing.
void paint_icon_with(ui::Ctx& ctx, const ui::Painter& painter, const ui::Rect& rect, std::string_view name,
                     float size, ui::Color32 tint);

// How a square icon button shows: enabled, selected (a wash that wins over
// hovering) and hovered.
struct IconButtonState {
    bool enabled = true;
    bool selected = false;
    bool hovered = false;
    bool focused = false;
};

// The look every square icon-only button shares: the fill over the whole
// square (rounding 8), the icon at `icon_size` centred in it, and the focus
// ring 2 points outside.
void paint_icon_button(ui::Ui& ui, const ui::Rect& square, std::string_view icon, float icon_size,
                       const IconButtonState& state);

// A square button of at least 32 points showing one icon, selected while
// `selected`; its tooltip shows on hover and it describes itself as a
// button labelled with the tooltip.
ui::Response icon_button(ui::Ui& ui, std::string_view icon, std::string_view tooltip, float button_size,
                         float icon_size, bool selected);
// The same under `id` instead of the next automatic one, for a button that
// other code (its popup) and scripts reach by its id.
ui::Response icon_button(ui::Ui& ui, ui::Id id, std::string_view icon, std::string_view tooltip,
                         float button_size, float icon_size, bool selected);

} // namespace zevo::icons
