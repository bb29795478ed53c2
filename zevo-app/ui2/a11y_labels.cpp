/*
 * Builds the accessible names as new strings that the caller owns, from translated text and plain
 * decimal numbers, and passes a button's name on as a callback.
 */
#include "zevo-app/ui2/a11y_labels.hpp"

#include "zevo-app/shell/i18n.hpp"

#include <array>
#include <charconv>
#include <cstdint>

namespace zevo::ui2_widgets {

namespace {

// A std::uint8_t has at most three digits, as in 255, so four chars leave to_chars enough room. It
// writes no terminating zero, so the returned end pointer bounds the append.
void append_decimal(std::string& out, std::uint8_t value) {
    std::array<char, 4> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

} // namespace

std::string close_label() {
    return std::string(i18n::tr("Close"));
}

std::string guide_label() {
    return std::string(i18n::tr("Open the guide for this section"));
}

std::string colour_row_accessible_name(Rgb colour) {
    std::string name(i18n::tr("Choose a colour"));
    name += " \u2014 rgb(";
    append_decimal(name, colour.r);
    name += ", ";
    append_decimal(name, colour.g);
    name += ", ";
    append_decimal(name, colour.b);
    name += ')';
    return name;
}

// The closure holds both arguments by reference and so is valid only while they live.
void describe_button(const ui::Response& response, const std::function<std::string()>& label) {
    response.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, response.enabled, label()); });
}

} // namespace zevo::ui2_widgets
