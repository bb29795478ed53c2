// Miniatures of scene layouts: a dark frame with the layout's boxes, the
// first box (the presenter's camera) tinted and marked with a camera icon,
// and the choice rows of the scene template gallery that show one beside a
// template's name. They keep no state between frames.
#pragma once

#include "zevo-app/ui/painter.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/split_screen.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::ui5 {

// One scene template of the gallery: English name and description (shown
// through i18n::tr) and the arrangement its miniature shows.
struct LayoutTemplate {
    std::string_view name;
    std::string_view description;
    SplitArrangement arrangement = custom_arrangement;
};

// The six templates, in the order the gallery lists them.
std::span<const LayoutTemplate> layout_templates();

// The miniature of a built-in arrangement into `rect`; custom_arrangement
// shows one box over the whole picture.
void layout_thumbnail(ui::Ctx& ctx, const ui::Painter& painter, const ui::Rect& rect,
                      SplitArrangement arrangement);

// A miniature of `boxes` (shares of the frame, first box first); no boxes
// at all is one box over the whole picture.
void thumbnail_person(ui::Ctx& ctx, const ui::Painter& painter, const ui::Rect& rect,
                      std::span<const LayerRect> boxes);

// A 40-point choice row of template `index`: its miniature and its name;
// true when it was clicked (or chosen with Enter or Space) in this frame.
// An index past the table draws nothing.
bool template_option(ui::Ui& ui, std::size_t index);

} // namespace zevo::ui5
