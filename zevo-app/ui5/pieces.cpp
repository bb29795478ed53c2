/*
 * Turns colours and numbers into text and back, names controls for the accessibility tree and
 * picks an outline that keeps a swatch visible. hex_text feeds colour_picker_store_hex, while
 * number_text feeds both stepper_value_text and slider_value_label, so stored and announced
 * numbers share one format. The two parsers answer with an empty optional for input they can't
 * use, which leaves it to the caller to keep its old value. Nothing here holds state of its own:
 * edit texts go into the context's memory, and swatch_outline reads the palette anew on each call.
 */
#include "zevo-app/ui5/pieces.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace zevo::ui5 {

namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The controls are enabled unless drawn in a disabled scope, and say so.
void describe_button(const ui::Response& r, std::string_view english) {
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(i18n::tr(english)));
    });
}

} // namespace

std::string hex_text(Rgb colour) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t byte : {colour.r, colour.g, colour.b}) {
        // The high half of the byte comes first: 208 is 13 * 16 + 0, which gives "D0".
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

std::optional<Rgb> parse_hex_colour(std::string_view text) {
    while (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6)
        return std::nullopt;
    // An unsigned number may carry a plus sign; its digits follow it.
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    // std::from_chars takes no plus sign, so it is cut off above, and a second one fails here
    // because it is no hex digit.
    for (const char c : digits)
        if (!is_hex_digit(c))
            return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // Each cast keeps the low 8 bits of the shifted value. "+ABCDE" reads as 0x0ABCDE, so red is
    // 0x0A (10), green 0xBC (188) and blue 0xDE (222).
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

std::string number_text(double value, std::uint16_t decimals) {
    // Room for the largest double written out in full, its sign, the point
    // and the places.
    std::string text(std::numeric_limits<double>::max_exponent10 + 4 + std::size_t{decimals}, '\0');
    // The largest double has 309 digits before the point; with a sign and the point that makes 311
    // characters plus the places, and the buffer holds 312 plus the places. A failed conversion
    // would end as empty text.
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0);
    return text;
}

std::optional<double> parse_number(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return ui::parse_value(text);
}

void stepper_more_label(const ui::Response& chevron) {
    describe_button(chevron, "More");
}

void stepper_less_label(const ui::Response& chevron) {
    describe_button(chevron, i18n::key("Less"));
}

void more_colours_label(const ui::Response& button) {
    describe_button(button, "More colours…");
}

void swatch_label(const ui::Response& swatch, bool selected, std::string_view name) {
    swatch.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, swatch.enabled, selected,
                                                std::string(name));
    });
}

void slider_value_label(const ui::Response& track, float value, std::uint16_t decimals,
                        std::string_view suffix) {
    track.widget_info([&] {
        ui::WidgetInfo info = ui::WidgetInfo::labeled(ui::WidgetRole::Slider, track.enabled,
                                                      number_text(value, decimals) + std::string(suffix));
        // The label carries the rounded text, the number field the value as it is: 0.126 with two
        // places is named "0.13" but still reported as 0.126.
        info.number = value;
        return info;
    });
}

namespace {

// A premultiplied colour laid over an opaque one.
ui::Color32 laid_over(ui::Color32 top, ui::Color32 under) {
    const auto mix = [&](std::uint8_t t, std::uint8_t u) {
        // The top colour is already multiplied by its alpha, so only the lower one is scaled. With
        // t = 20, alpha 51 and u = 200 this is 20 + 200 * 204 / 255 = 180. Adding 0.5 rounds to
        // nearest, and the cap keeps the sum within a byte.
        return static_cast<std::uint8_t>(std::min(255.0, t + u * (255 - top.a) / 255.0 + 0.5));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

// A fill this far from what lies behind it shows its own edge; an outline
// drawn to show the edge reaches what a control's edge needs.
constexpr float fill_ratio = 1.5f;
constexpr float edge_ratio = 3.0f;

} // namespace

ui::Color32 swatch_outline(ui::Color32 fill, ui::Color32 own) {
    const ui::Color32 surfaces[] = {palette(1), palette(2), palette(3)};
    const auto shows_on_all = [&](ui::Color32 edge) {
        // The edge may be translucent, so its contrast is measured as it looks once laid over each
        // surface, and one surface below the ratio is enough to reject it.
        for (const ui::Color32 s : surfaces)
            if (contrast::contrast_ratio(laid_over(edge, s), s) < edge_ratio)
                return false;
        return true;
    };
    bool fill_shows = true;
    for (const ui::Color32 s : surfaces)
        fill_shows = fill_shows && contrast::contrast_ratio(fill, s) >= fill_ratio;
    if (fill_shows || shows_on_all(own))
        return own;
    const ui::Color32 from = palette(11);
    const ui::Color32 to = palette(8);
    // Walks 33 evenly spaced colours, step 0 being exactly `from` and step 32 exactly `to`, so the
    // first hit is the one nearest the disabled text colour. A channel going from 100 to 20 stands
    // at 60 on step 16.
    for (int step = 0; step <= 32; ++step) {
        const auto blend = [&](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * step / 32);
        };
        const ui::Color32 grey{blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b), 255};
        if (shows_on_all(grey))
            return grey;
    }
    // Reached only when even the text colour misses the ratio on some surface; it is then the end
    // point of the walk that is used.
    return to;
}

void colour_picker_store_hex(ui::Ctx& ctx, ui::Id field, Rgb colour) {
    ctx.memory().insert(field, hex_text(colour));
}

void stepper_value_text(ui::Ctx& ctx, ui::Id field, double value, std::uint16_t decimals) {
    ctx.memory().insert(field, number_text(value, decimals));
}

} // namespace zevo::ui5
