// The left half of the Rows page: one small editor (field rows, group
// boxes, card rows with and without hints, switch rows) in a plain column
// and in a compact panel's column, a percent slider and a dialog-style
// sample. Every change shows in the gallery's readout.
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/numbers.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui2_widgets::gallery {

namespace {

constexpr float column_gap = 24;

// A caption in the kit's caption look.
void caption(ui::Ui& ui, std::string_view text) {
    ui.add_space(10);
    ui::TextFormat format;
    format.family = "inter-semibold";
    format.size = 13;
    format.letter_spacing = 0.78f;
    format.color = ui5::palette(10);
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    layout.wrap_width = std::max(0.0f, ui.available_size().x);
    layout.max_rows = 1;
    const ui::Rect r = ui.allocate_space(ui::Painter::text_size(layout));
    ui.painter().text(r.min, ui::Align2::left_top(), layout);
    ui.add_space(6);
}

std::string number_text(double value) {
    return ui::format_value(value, value == static_cast<double>(static_cast<long long>(value)) ? 0 : 1);
}

// One column's copy of the editor: its values and the labels of its
// controls, which differ between the columns so that every control of the
// page has a name of its own.
struct Editor {
    std::string_view where;
    std::array<SegmentOption, 2> fill;
    std::array<SegmentOption, 2> shape;
    std::string_view forget;
    double thickness = 4;
    double size = 120;
    double inset = 24;
    double fade_in = 2.5;
    std::uint8_t fill_with = 0;
    std::uint8_t shape_value = 1;
    bool play = true;
    bool repeat = false;
};

void pick(Editor& e, std::string_view what, std::uint8_t& value, const std::array<SegmentOption, 2>& options,
          ui::Ui& ui) {
    if (segmented(ui, value, options))
        report_change(std::string(what) + " " + std::string(e.where) + ": " +
                      std::string(options[value == options[0].value ? 0 : 1].label));
}

void step(Editor& e, std::string_view what, double& value, ui5::Bounds<double> range, double by,
          std::string_view unit, float width, ui::Ui& ui) {
    const std::string id = std::string(what) + "-" + std::string(e.where);
    if (ui5::stepper(ui, id, value, range, by, unit, width))
        report_change(std::string(what) + " " + std::string(e.where) + ": " + number_text(value));
}

// A stepper as wide as a text field of the row, at least 96 points.
float stepper_width(const ui::Ui& ui) {
    return ui5::COMPACT_PANEL ? std::max(96.0f, std::min(ui.style().text_edit_width, 160.0f)) : 120.0f;
}

void editor(ui::Ui& ui, Editor& e) {
    field_row(ui, "Thickness", [&](ui::Ui& row) {
        step(e, "thickness", e.thickness, {0, 40}, 1, "px", stepper_width(row), row);
    });
    field_row(ui, "Fill with", [&](ui::Ui& row) { pick(e, "fill", e.fill_with, e.fill, row); });
    group_box(ui, "Size", 148, [&](ui::Ui& row) {
        step(e, "size", e.size, {10, 400}, 10, "px", stepper_width(row), row);
    });
    group_box(ui, "Shape", 148, [&](ui::Ui& row) { pick(e, "shape", e.shape_value, e.shape, row); });
    // Cut with "…" in the plain look, wrapped in the card look.
    group_box(ui, "Distance from the edge of the picture", 148, [&](ui::Ui& row) {
        step(e, "inset", e.inset, {0, 200}, 2, "px", stepper_width(row), row);
    });
    card_row(ui, "Fade in", "How long the music takes to come up to volume", std::nullopt, [&](ui::Ui& row) {
        step(e, "fade-in", e.fade_in, {0, 10}, 0.5, "s", stepper_width(row), row);
    });
    card_row(ui, "Forget the file", "", 80.0f, [&](ui::Ui& row) {
        if (ui5::button(row, e.forget, ui5::ButtonKind::Secondary, 32).clicked)
            report_change(std::string(e.forget) + " " + std::string(e.where));
    });
    if (toggle_row(ui, "Play music", "", e.play).changed)
        report_change("play music " + std::string(e.where) + ": " + (e.play ? "on" : "off"));
    if (toggle_row(ui, "Repeat until stopped", "Starts again from the top when the music ends", e.repeat)
            .changed)
        report_change("repeat " + std::string(e.where) + ": " + (e.repeat ? "on" : "off"));
}

// The editor as a card's body: its outer rectangle the span of its rows'
// separators, the row count from 0; a card-look frame in a compact panel,
// a plain framed group elsewhere.
void in_card(ui::Ui& ui, Editor& e) {
    constexpr float margin_x = 16, margin_y = 12;
    ui::FrameStyle frame;
    frame.margin_left = frame.margin_right = margin_x;
    frame.margin_top = frame.margin_bottom = margin_y;
    frame.stroke = ui::Stroke{1, ui5::palette(5)};
    if (ui5::COMPACT_PANEL) {
        frame.fill = ui5::palette(2);
        frame.radius = 12;
    } else {
        frame.fill = ui.style().panel_fill;
        frame.radius = 10;
    }
    ui.frame(frame, [&](ui::Ui& body) {
        ui::Style& style = body.style_mut();
        style.item_spacing_x = 8;
        style.item_spacing_y = ui5::COMPACT_PANEL ? 0 : 8;
        const ui::Rect content = body.max_rect();
        const ui5::MarkerScope<std::optional<ui::Rect>> span(
            ROW_SPAN, ui::Rect{{content.min.x - margin_x, content.min.y - margin_y},
                               {content.max.x + margin_x, content.max.y + margin_y}});
        ROW_COUNTER = 0;
        body.allocate_space({content.width(), 0});
        editor(body, e);
    });
}

void plain_column(ui::Ui& ui) {
    static Editor e{
        "plain", {{{0, "Colour"}, {1, "Picture"}}}, {{{0, "Rectangle"}, {1, "Circle"}}}, "Forget"};
    static float opacity = 0.85f;
    caption(ui, "Editor, plain");
    in_card(ui, e);
    caption(ui, "Percent slider");
    field_row(ui, "Opacity", [&](ui::Ui& row) {
        row.style_mut().slider_width = 104;
        if (percent_slider(row, opacity, {0, 1}))
            report_change("opacity: " + ui::format_value(static_cast<double>(opacity) * 100, 1) + "%");
    });
    caption(ui, "Dialog style");
    ui.scope([](ui::Ui& dialog) {
        apply_dialog_style(dialog);
        ui::label(dialog, "Pick a look for the new scene.");
        if (ui::button(dialog, "Use this look").clicked)
            report_change("dialog: Use this look");
    });
}

void compact_column(ui::Ui& ui) {
    static Editor e{"compact", {{{0, "Solid"}, {1, "Image"}}}, {{{0, "Square"}, {1, "Round"}}}, "Clear"};
    const ui5::MarkerScope compact(ui5::COMPACT_PANEL, true);
    caption(ui, "Editor, compact panel");
    in_card(ui, e);
}

} // namespace

void rows_page_fields(ui::Ui& ui) {
    const ui::Rect room = ui.available_rect();
    const float width = (room.width() - column_gap) / 2;
    ui.child_at(ui::Rect::from_min_size(room.min, {width, room.height()}), ui::Layout::top_down(),
                plain_column);
    ui.child_at(
        ui::Rect::from_min_size({room.min.x + width + column_gap, room.min.y}, {width, room.height()}),
        ui::Layout::top_down(), compact_column);
}

} // namespace zevo::ui2_widgets::gallery
