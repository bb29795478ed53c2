/*
 * Lays out one shortcut row from its right edge inwards and tells the caller which part was
 * activated. The hairline comes first because it depends on where the cursor stands before the row
 * is allocated; the text is then measured to set the row's height, and the key and trailing cells
 * are placed over the allocated rectangle. Both cells work on values passed in by copy, so the
 * caller's shortcut and switch change only when it acts on the result.
 */
#include "zevo-app/ui2/hotkey_row.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/keys.hpp"
#include "zevo-app/ui5/toggles.hpp"

#include <algorithm>
#include <utility>

namespace zevo::ui2_widgets {

namespace {

constexpr float text_left = 16;
constexpr float hotkey_min_row_height = 52;
constexpr float text_padding = 16; // above and below the text together
constexpr float key_gap = 8;       // between the last key chip and the trailing control
// The key area (200 wide, 32 from the text), the gap and the trailing cell (40).
constexpr float text_room_taken = 32 + 200 + key_gap + 40;
constexpr float cell_height = 36;
constexpr float capture_width = 140;
constexpr float dimmed_opacity = 0.45f;

// A hairline above every row that does not start at the top of its card
// (or, outside a card, of its container).
void hotkey_separator(ui::Ui& ui) {
    // Inside a card the line spans the whole card, not just the padded content. The one-point
    // tolerance below absorbs rounding in the cursor's position at the top.
    const ui::Rect span = ROW_SPAN.value_or(ui.max_rect());
    if (ui.cursor().y <= span.min.y + 1)
        return;
    // The line takes a point of height of its own, and drawing it half a point down centres it in
    // that strip.
    const ui::Rect strip = ui.allocate_space({ui.available_size().x, 1});
    const float y = strip.min.y + 0.5f;
    ui.painter().line_segment({span.min.x, y}, {span.max.x, y}, ui::Stroke{1, theme::active()[5]});
}

// The text starts 16 points in and may be width − 280 wide, so it ends at width − 264, exactly
// where the key cell begins. A row 600 wide leaves it 320. Changing a cell's size or offset means
// changing text_room_taken too. In a row narrower than 280 the wrap width stops at zero.
ui::TextLayout row_text(std::string_view label, std::string_view description, float width) {
    ui::TextLayout text;
    text.wrap_width = std::max(width - text_room_taken, 0.0f);
    if (!label.empty())
        text.append(std::string(label),
                    ui::TextFormat{.size = 14, .color = theme::active()[8], .line_height = 18});
    if (!description.empty())
        text.append("\n" + std::string(description),
                    ui::TextFormat{.size = 13, .color = theme::active()[10], .line_height = 18});
    return text;
}

// True just for a click on the capture button. The variant has two alternatives, so what is not
// Fixed must be Capture; a third one would make the std::get below throw.
bool key_area(ui::Ui& cell, HotkeyRowKeys& keys) {
    if (auto* fixed = std::get_if<hotkey_row::Fixed>(&keys)) {
        const auto chips = [&](ui::Ui& inside) { ui5::key_combo(inside, fixed->keys); };
        if (fixed->dimmed)
            cell.with_opacity(dimmed_opacity, chips);
        else
            chips(cell);
        return false;
    }
    const auto& capture = std::get<hotkey_row::Capture>(keys);
    const ui::Response r = ui5::key_capture(cell, capture.keys, capture.armed, capture_width);
    ui::on_hover_text(
        r,
        i18n::tr("Click, then press the combination you want. It works even when another app is in front."));
    return r.clicked;
}

// `label` is the row's, which names its switch.
bool trailing_control(ui::Ui& cell, const HotkeyRowTrailing& trailing, std::string_view label) {
    // A trailing value that is neither Reset nor Switch draws nothing and reports false.
    if (const auto* reset = std::get_if<hotkey_row::Reset>(&trailing))
        return ui5::icon_button(cell, "reload", reset->tooltip, 34, 16, reset->enabled).clicked;
    if (const auto* on_off = std::get_if<hotkey_row::Switch>(&trailing)) {
        bool copy = on_off->on;
        return ui5::named_toggle(cell, copy, label).changed;
    }
    return false;
}

} // namespace

HotkeyRowResult hotkey_capture(ui::Ui& ui, std::string_view label, std::string_view description,
                               HotkeyRowKeys keys, HotkeyRowTrailing trailing) {
    hotkey_separator(ui);
    const float width = ui.available_size().x;
    const ui::TextLayout text = row_text(label, description, width);
    // An empty layout is neither measured nor painted; the row then falls back to its minimum
    // height.
    const float text_height = text.sections.empty() ? 0 : ui::Painter::text_size(text).y;
    // A label with a one-line description is 2 × 18 high and with the padding gives 52, the
    // minimum. A second description line makes the row 70.
    const ui::Rect row =
        ui.allocate_exact({width, std::max(text_height + text_padding, hotkey_min_row_height)},
                          ui::Sense::hover())
            .rect;
    const float cy = row.center().y;
    if (!text.sections.empty())
        ui.painter().text({row.min.x + text_left, cy - text_height / 2}, ui::Align2::left_top(), text);

    HotkeyRowResult result;
    // Right to left makes a short combination end at the key cell's right edge, next to the
    // trailing control, instead of floating at its left.
    const ui::Layout cell_layout = ui::Layout::right_to_left(ui::Align::Center);
    // The keys end a gap before the trailing control, so the last chip
    // never touches the switch.
    ui.child_at(ui::Rect{{row.max.x - 256 - key_gap, cy - cell_height / 2},
                         {row.max.x - 56 - key_gap, cy + cell_height / 2}},
                cell_layout, [&](ui::Ui& cell) { result.key_clicked = key_area(cell, keys); });
    // This cell is 40 wide and ends 16 points before the row's edge, matching the text's inset on
    // the left. The 8 points before it are the gap after the keys.
    ui.child_at(ui::Rect{{row.max.x - 56, cy - cell_height / 2}, {row.max.x - 16, cy + cell_height / 2}},
                cell_layout,
                [&](ui::Ui& cell) { result.trailing = trailing_control(cell, trailing, label); });
    return result;
}

std::vector<std::string> key_names(const Hotkey& hotkey) {
    const std::string label = hotkey.label();
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < label.size()) {
        // "Ctrl+Alt+F" is cut at 4 and 8. The next search finds nothing, and the limit to the
        // label's size, 10, then sets start to 11 and ends the loop. Without that limit, adding
        // one to npos would wrap start to 0 and the loop would run forever.
        const std::size_t plus = std::min(label.find('+', start), label.size());
        names.push_back(label.substr(start, plus - start));
        start = plus + 1;
    }
    return names;
}

bool reset_enabled(const Hotkey& current, const Hotkey& default_key) {
    return current != default_key;
}

} // namespace zevo::ui2_widgets
