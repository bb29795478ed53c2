/*
 * Edits a rectangle held as fractions of the frame through percent fields and a list of quick
 * positions. quick_position_of recognises a placement and moved_to produces it from the same
 * margin formulas, so the two must change together. In rect_rows the position row writes the
 * rectangle first; the fields then work on a copy, the size link adjusts that copy, and a clamped
 * result goes back only if a field changed.
 */
#include "zevo-app/palette/rect_rows.hpp"

#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/size_link.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"

#include <array>
#include <cmath>
#include <string>

namespace zevo::palette {

namespace {

// A percent field is exactly this wide and 26 points high.
constexpr float percent_field_width = 70;

// Indexed by the value of QuickPosition, so the order must follow the enum. The entries are
// translation keys, which quick_position turns into shown text with i18n::tr.
constexpr std::array<std::string_view, 6> quick_names{i18n::key("Top Left"),    i18n::key("Top Right"),
                                                      i18n::key("Bottom Left"), i18n::key("Bottom Right"),
                                                      i18n::key("Center"),      i18n::key("Custom")};

// Strictly less than 0.005 apart, half a percent of the frame: 0.024 counts as the margin of 0.02,
// 0.026 does not.
bool near(float a, float b) {
    return std::fabs(a - b) < quick_near;
}

} // namespace

std::string_view quick_position_name(QuickPosition choice) {
    return quick_names[static_cast<std::size_t>(choice)];
}

// A rectangle 0.3 wide meets the right margin at x = 1 - 0.3 - 0.02 = 0.68. Large sides make the
// tests overlap: at 0.96 by 0.96 with x and y at 0.02 all five hold, and their order gives Top
// Left.
QuickPosition quick_position_of(const LayerRect& r) {
    const float right = 1 - r.w - quick_margin;
    const float bottom = 1 - r.h - quick_margin;
    if (near(r.x, quick_margin) && near(r.y, quick_margin))
        return QuickPosition::TopLeft;
    if (near(r.x, right) && near(r.y, quick_margin))
        return QuickPosition::TopRight;
    if (near(r.x, quick_margin) && near(r.y, bottom))
        return QuickPosition::BottomLeft;
    if (near(r.x, right) && near(r.y, bottom))
        return QuickPosition::BottomRight;
    if (near(r.x, (1 - r.w) * 0.5f) && near(r.y, (1 - r.h) * 0.5f))
        return QuickPosition::Center;
    return QuickPosition::Custom;
}

// Works on a copy, so `rect` stays as it was. A 0.25 by 0.25 rectangle sent to the bottom right
// gets x = y = 1 - 0.25 - 0.02 = 0.73; Custom sets no position and only clamps.
LayerRect moved_to(const LayerRect& rect, QuickPosition choice) {
    LayerRect r = rect;
    switch (choice) {
    case QuickPosition::TopLeft:
        r.x = quick_margin;
        r.y = quick_margin;
        break;
    case QuickPosition::TopRight:
        r.x = 1 - r.w - quick_margin;
        r.y = quick_margin;
        break;
    case QuickPosition::BottomLeft:
        r.x = quick_margin;
        r.y = 1 - r.h - quick_margin;
        break;
    case QuickPosition::BottomRight:
        r.x = 1 - r.w - quick_margin;
        r.y = 1 - r.h - quick_margin;
        break;
    case QuickPosition::Center:
        r.x = (1 - r.w) * 0.5f;
        r.y = (1 - r.h) * 0.5f;
        break;
    case QuickPosition::Custom:
        break;
    }
    // A side over 200 % would put a corner beyond the frame's limits.
    return r.clamped();
}

void quick_position(ui::Ui& ui, QuickPosition current, LayerRect& rect, bool& changed) {
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(i18n::tr("Position"));
    setup.width = ui.available_size().x;
    ui::combo_box(
        ui, ui.id().with("quick-pos"), i18n::tr(quick_position_name(current)), setup, [&](ui::Ui& list) {
            // Stops before index 5, so Custom can show as the current choice but cannot be picked.
            for (std::size_t i = 0; i < 5; ++i) {
                const auto choice = static_cast<QuickPosition>(i);
                if (ui::selectable_row(list, choice == current, i18n::tr(quick_position_name(choice)))
                        .clicked) {
                    // Picking the choice already shown still snaps: x = 0.024 reads as a left
                    // position and becomes 0.02.
                    rect = moved_to(rect, choice);
                    changed = true;
                }
            }
        });
}

void position_row(ui::Ui& ui, LayerRect& rect, bool& changed) {
    const QuickPosition current = quick_position_of(rect);
    field_row(ui, i18n::key("Position"), [&](ui::Ui& row) {
        quick_position(row, current, rect, changed);
        return changed;
    });
}

bool percent_field(ui::Ui& ui, std::string_view label, float& value, float label_width, float min_percent,
                   float max_percent) {
    const std::string_view shown = i18n::tr(label);
    label_column_text(ui, 26, shown, label_width);
    double percent = static_cast<double>(value) * 100.0;
    bool changed = false;
    ui.scope([&](ui::Ui& field) {
        field.style_mut().interact_y = 26;
        // One fixed size, so the X/Y, W/H and crop pairs line up in columns.
        const ui::Response r =
            ui::drag_value(field, field.id().with("pct", label), percent, {min_percent, max_percent}, 0.5,
                           "%", {.width = percent_field_width, .decimals = 1});
        // Named by its row's label, so that outside tools find it.
        r.widget_info([&] {
            ui::WidgetInfo info =
                ui::WidgetInfo::labeled(ui::WidgetRole::Slider, r.enabled, std::string(shown));
            info.value = ui::format_value(percent, 1) + "%";
            info.number = percent;
            return info;
        });
        // A typed text that is no finite number leaves the value as it was.
        if (r.changed && std::isfinite(percent)) {
            value = static_cast<float>(percent / 100.0);
            changed = true;
        }
    });
    return changed;
}

bool number_pair_row(ui::Ui& ui, std::string_view first_label, float& first, std::string_view second_label,
                     float& second, float min_percent, float max_percent,
                     const std::function<void(ui::Ui&)>& trailing) {
    const bool stacked = section_filter().has_value();
    bool changed = false;
    ui.horizontal([&](ui::Ui& row) {
        changed =
            percent_field(row, first_label, first, stacked ? 0.0f : label_column, min_percent, max_percent);
        // The call stands left of ||, since the other order would skip drawing the second field in
        // a frame where the first one changed.
        changed = percent_field(row, second_label, second, 18, min_percent, max_percent) || changed;
        if (trailing)
            trailing(row);
    });
    return changed;
}

void rect_rows(ui::Ui& ui, LayerRect& rect, bool& changed) {
    position_row(ui, rect, changed);
    // Copied after the position row, so a quick position picked in this frame is already in the
    // fields.
    LayerRect edited = rect;
    const bool moved = number_pair_row(ui, i18n::key("X"), edited.x, i18n::key("Y"), edited.y, -100, 100);

    const ui2_widgets::LinkedSize before{edited.w, edited.h};
    bool clicked = false;
    const bool sized =
        number_pair_row(ui, i18n::key("W"), edited.w, i18n::key("H"), edited.h, 4, 200, [&](ui::Ui& row) {
            // The link state is looked up by the outer ui's id, not the row's; apply_size_link
            // below uses the same one.
            const ui2_widgets::SizeLink link = ui2_widgets::size_link_of(row.ctx(), ui.id());
            ui2_widgets::size_link_toggle(row, link.linked, clicked);
        });
    // Without an edit of W or H the old size is passed as the new one, so there is no size change
    // to carry over.
    const ui2_widgets::LinkedSize after = ui2_widgets::apply_size_link(
        ui.ctx(), ui.id(), clicked, before, sized ? ui2_widgets::LinkedSize{edited.w, edited.h} : before);
    edited.w = after.w;
    edited.h = after.h;
    // A click on the link alone neither writes the rectangle nor reports a change.
    if (moved || sized) {
        rect = edited.clamped();
        changed = true;
    }
}

} // namespace zevo::palette
