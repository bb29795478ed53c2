// What floats over the central area of the main window, bottom to top: the
// preview notice, the canvas toolbar, the first-use tips, the property
// inspector of the selected element and the element palette.
// Their contents are drawn by their own panels; this is where each goes,
// when it shows and what the main window does with what the user chose.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

#include <optional>
#include <string>

namespace zevo {
class App;
}
namespace zevo::notices {
struct PreviewNotice;
}
namespace zevo::ui {
class Ctx;
}

namespace zevo::window {

// The width the first tip is centred for, before one was drawn.
inline constexpr float coach_tip_first_width = 520;
// How far the tip moves off the centre, away from a docked inspector.
inline constexpr float coach_tip_shift = 186;
// Its top, above the central area's bottom.
inline constexpr float coach_tip_rise = 80;

ui::Id notice_id();
ui::Id coach_tip_id();
// The tip's width as last drawn, kept in the context's memory.
ui::Id coach_tip_width_id();

// Whether a notice goes over the central area: one meant for over the
// preview, or the stale camera backend's, unless the user closed one
// with this very message.
bool notice_drawn(const notices::PreviewNotice& notice, const std::optional<std::string>& dismissed);

// Which tip shows: the first-run one (true) until it was closed, then the
// after-add one (false) while an element was just added, until that one
// was closed too; none otherwise.
std::optional<bool> coach_tip(const App& app);

// The tip's move off the centre: right of a docked open inspector on the
// left, left of one on the right, none while the inspector is folded,
// dragged free, floated or not shown.
float coach_tip_offset(const App& app);

// Where the overlays of a frame went that later steps keep clear of.
struct OverlayPlaces {
    std::optional<ui::Rect> tip;
};

// Step 13: all five, in order.
OverlayPlaces canvas_overlays(App& app, ui::Ctx& ctx);

} // namespace zevo::window
