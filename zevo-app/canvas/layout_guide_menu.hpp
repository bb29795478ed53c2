// The control that picks the stage's layout guide: which built-in
// split-screen arrangement, if any, the stage shows as soft zones that
// attract dragged elements. A button with a drop-down list in the canvas
// toolbar and a submenu of the canvas menu share one list of choices.
// Choosing changes only the stage's guide; the scene stays as it is.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace zevo {
class App;
}
namespace zevo::ui {
class Ui;
}

namespace zevo::canvas {

// A guide's English name in the lists: "None" for no guide, else the
// arrangement's name ("Presenter left, content right", ...).
std::string_view guide_name(std::uint8_t guide);

// The toolbar button's text, translated: the guide's name, or "Guides"
// without a guide.
std::string guide_button_text(std::uint8_t guide);

// The size of the toolbar's guide button.
inline constexpr ui::Vec2 guide_button_size{92, 34};

// The toolbar's 92 x 34 guide button and its drop-down list
// "guides-popup": a click opens the list below the button, or closes it
// when it is open. True while the button has the keyboard focus.
bool layout_guides_popup(App& app, ui::Ui& ui);

// The rows of the choices, "None" first, the current one checked, as wide
// as the longest name needs. Choosing a row sets `guide` and closes the
// menu it is drawn in.
void layout_guide_list(ui::Ui& ui, std::uint8_t& guide);

} // namespace zevo::canvas
