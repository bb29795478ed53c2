// QR codes of a text, and their drawing: the phone code of the Remote
// Control window, black modules on white in either theme, with the quiet
// zone a phone camera needs to find the code.
#pragma once

#include "zevo-app/ui/theme.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui {
class Ui;
}

namespace zevo::qr {

// Light modules drawn around the code on every side.
inline constexpr int quiet_zone = 4;
// The side the drawing aims at, in points.
inline constexpr float target_side = 152;

// A code as a square of modules, row by row.
struct Code {
    int width = 0;
    std::vector<std::uint8_t> dark; // width × width, 1 for a dark module
    bool at(int row, int column) const { return dark[static_cast<std::size_t>(row * width + column)] != 0; }
};

// The text's bytes at error correction level M in the smallest version
// that holds them; nothing for an empty text, one with a zero byte, or one
// that no version can hold.
std::optional<Code> encode(std::string_view text);

// The side of one module in whole points for a code `width` modules wide:
// max(1, floor(152 / (width + 8))).
float module_size(int width);

// Encodes `text` and paints it: a white square of (width + 8) modules with
// the dark modules in black. A text that cannot be encoded takes an empty
// 152 × 152 space instead.
void paint_code(ui::Ui& ui, std::string_view text);

} // namespace zevo::qr

namespace zevo::remote_ui {

// The phone code and its caption, 168 points wide: the code of `link`, or
// while there is none a placeholder square with the "qr" icon.
void code_panel(ui::Ui& ui, const theme::Theme& theme, const std::optional<std::string>& link);

// The right-hand column of the Remote Control window, 196 points wide: a
// card around code_panel.
void code_column(ui::Ui& ui, const theme::Theme& theme, const std::optional<std::string>& link);

} // namespace zevo::remote_ui
