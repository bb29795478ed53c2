// The first-run tour's window: a fixed 1000 by 660 window over a backdrop
// that takes every click, with a picture column on the left, the header
// line with "Skip setup" and the close button, the page, and the footer
// with Back, the progress marks and the page's forward buttons. Drawn last
// in a frame, above everything else of the main window.
#pragma once

#include "zevo-app/settings/wizard/tour_state.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"

namespace zevo {
class App;
}
namespace zevo::ui {
class Ctx;
class Ui;
} // namespace zevo::ui

namespace zevo::wizard {

inline constexpr ui::Vec2 window_size{1000, 660};

// "tour": the window's id and the root of its widgets' ids.
ui::Id window_id();
// Centred on `screen`.
ui::Rect window_rect(const ui::Rect& screen);
// 440 points on Welcome, 400 on every other page.
float column_width(TourStep step);

// Draws the window of `step` at `window` for one frame, the page's changes
// made at once; a forward button that only works on the page (installing,
// checking, reinstalling, the guide) does its work too. What the frame asks
// of the tour itself is returned.
TourRequests tour_window(ui::Ui& ui, App& app, TourStep step, const ui::Rect& window, float column_width);

// While the tour is open, once per frame: the backdrop, the window, the
// keys (Escape closes it unless a confirmation waits, Enter moves on), and
// then the requests carried out.
void show(App& app, ui::Ctx& ctx);

} // namespace zevo::wizard
