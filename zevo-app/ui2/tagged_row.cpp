/*
 * Draws one row with a label, an optional small tag beside it and the caller's contents. The panel
 * mode picks the layout: a card row, where the tag is painted into the free end of the label
 * column, or a plain horizontal line, where it takes up space of its own. Both share the tag's
 * measuring and painting, and the hover response returned spans the row in either case.
 */
#include "zevo-app/ui2/tagged_row.hpp"

#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <algorithm>

namespace zevo::ui2_widgets {

namespace {

// The same gap card rows keep between their two columns.
constexpr float tag_column_gap = 16;
constexpr float label_line_height = 17;

const ui::FontId& tag_font() {
    static const ui::FontId font{"inter-bold", 11.5f};
    return font;
}

// Layout and painting both measure through this, so the room reserved matches the pill drawn.
float tag_width(std::string_view tag) {
    return ui::Painter::text_size(tag, tag_font()).x + row_tag_padding;
}

void paint_tag(const ui::Painter& painter, ui::Vec2 left_centre, std::string_view tag) {
    const float width = tag_width(tag);
    const ui::Rect fill =
        ui::Rect::from_min_size({left_centre.x, left_centre.y - row_tag_height / 2}, {width, row_tag_height});
    painter.rect_filled(fill, row_tag_height / 2, theme::active()[15]);
    painter.text(fill.center(), ui::Align2::center_center(), tag, tag_font(), theme::active()[13]);
}

} // namespace

ui::Response tagged_row(ui::Ui& ui, std::string_view label, std::optional<std::string_view> tag,
                        float label_width, const ui::Ui::Body& contents, std::string_view hint) {
    const ui::Vec2 start = ui.cursor();
    if (ui5::COMPACT_PANEL) {
        // The tag's place is worked back from these columns, so they must agree with the ones
        // card_row lays out.
        const RowColumns columns = card_row_columns(ui.available_size().x, CONTROL_COLUMN_CAP);
        // The label block is centred on the row; its first line is the
        // label's, 17 high.
        const float block_h = ui::Painter::text_size(row_label_block(label, hint, columns.label_w)).y;
        card_row(ui, label, hint, std::nullopt, [&](ui::Ui& cell) {
            if (tag) {
                // The label column ends a gap before the value column.
                const float label_left = cell.max_rect().min.x - tag_column_gap - columns.label_w;
                const float label_end =
                    label_left + ui::Painter::text_size(label, ui::FontId{"inter-semibold", 14}).x;
                const float tag_left = label_end + row_tag_gap;
                // A tag that would run past the label column is left out. With a column of 120 and
                // a label 70 wide, the gap and the tag have 50 between them.
                if (tag_left + tag_width(*tag) <= label_left + columns.label_w)
                    paint_tag(cell.painter(),
                              {tag_left, cell.max_rect().center().y - block_h / 2 + label_line_height / 2},
                              *tag);
            }
            if (contents)
                contents(cell);
        });
    } else {
        ui.horizontal([&](ui::Ui& line) {
            const ui::Rect cell = line.allocate_space({std::max(0.0f, label_width), line.style().interact_y});
            line.painter().text({cell.min.x, cell.center().y}, ui::Align2::left_center(), label, ui::FontId{},
                                contrast::readable_text_colour(line.style()));
            // Allocated and not just painted, so the contents start after the tag.
            if (tag) {
                const ui::Rect room = line.allocate_space({tag_width(*tag), row_tag_height});
                paint_tag(line.painter(), {room.min.x, room.center().y}, *tag);
            }
            if (contents)
                contents(line);
        });
    }
    // Taken after the contents, when the row's bottom is known; it reaches the right edge even if
    // the contents end sooner.
    const ui::Rect extent{start, {ui.max_rect().max.x, ui.min_rect().max.y}};
    return ui.interact(extent, ui.next_auto_id(), ui::Sense::hover());
}

} // namespace zevo::ui2_widgets
