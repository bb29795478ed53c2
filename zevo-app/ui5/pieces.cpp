#include "zevo-app/ui5/pieces.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/widgets.hpp"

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
    for (const char c : digits)
        if (!is_hex_digit(c))
            return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

std::string number_text(double value, std::uint16_t decimals) {
    // Room for the largest double written out in full, its sign, the point
    // and the places.
    std::string text(std::numeric_limits<double>::max_exponent10 + 4 + std::size_t{decimals}, '\0');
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
        info.number = value;
        return info;
    });
}

void colour_picker_store_hex(ui::Ctx& ctx, ui::Id field, Rgb colour) {
    ctx.memory().insert(field, hex_text(colour));
}

void stepper_value_text(ui::Ctx& ctx, ui::Id field, double value, std::uint16_t decimals) {
    ctx.memory().insert(field, number_text(value, decimals));
}

} // namespace zevo::ui5
