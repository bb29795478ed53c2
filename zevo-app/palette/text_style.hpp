// The rows that edit the look of a text layer's text: its font, size and
// colour and the box drawn behind it. Only the TextStyle given changes;
// the edit cycle around the editor records, publishes and saves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace zevo {
struct Rgb;
struct TextStyle;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::palette {

// (display name, file path) of an installed font.
using InstalledFont = std::pair<std::string, std::string>;

// The text size's range in pixels.
inline constexpr float text_size_min = 8;
inline constexpr float text_size_max = 240;

// "Font", "Size", "Colour", the box switch (the sections) or "Box" row (the
// columns) and, while the box is on, "Box colour" (sections only) and
// "Opacity"; `salt` keeps one element's combos and popups its own. True
// when a row changed the style.
bool text_style_rows(ui::Ui& ui, std::uint64_t salt, TextStyle& style, std::span<const InstalledFont> fonts);

// The columns' "Box" control: the switch or check box for `background`
// and, while on, the box colour's row beside it.
bool text_box_row(ui::Ui& ui, bool& background, Rgb& colour, std::uint64_t salt);

// A pixel value: the kit's slider ("px") in the sections, the toolkit's
// (" px") in the columns. True when it changed.
bool px_slider(ui::Ui& ui, float& value, float min, float max);

} // namespace zevo::palette
