/*
 * Mixes the weak text colour by halving text and fill channels before adding, so 255 with 255
 * gives 254.
 */
#include "zevo-app/ui/style.hpp"

#include <cstdint>

namespace zevo::ui {

Color32 Style::weak_text() const {
    const Color32 text = noninteractive.text;
    const Color32 bg = noninteractive.fill;
    const auto half = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a / 2 + b / 2); };
    return {half(text.r, bg.r), half(text.g, bg.g), half(text.b, bg.b), text.a};
}

} // namespace zevo::ui
