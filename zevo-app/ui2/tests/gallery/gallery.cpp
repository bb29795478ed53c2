/*
 * Draws a bar of page tabs with a readout of the last change, and below it the selected page. One
 * shared state links the parts: a clicked tab stores its index, pages store their latest change
 * through report_change, and draw reads both. The bar comes first, so a tab click already shows
 * its page in the same frame, while a change made by a page reaches the readout at the next draw.
 * Pages can use in_columns to split their room into equal columns.
 */
#include "zevo-app/ui2/tests/gallery/gallery.hpp"

#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace zevo::ui2_widgets::gallery {

namespace {

struct Page {
    std::string_view id;
    std::string_view title;
    void (*draw)(ui::Ui&);
};

// The order sets both the tab order and the index kept in State, so the first entry is the page
// shown at start.
constexpr std::array<Page, 6> pages = {
    Page{"page-shell", "Shell", shell_page},       Page{"page-bits", "Bits", bits_page},
    Page{"page-rows", "Rows", rows_page},          Page{"page-values", "Values", values_page},
    Page{"page-pickers", "Pickers", pickers_page}, Page{"page-keys", "Keys", keys_page}};

// The gallery's own state: the page shown and the last change.
struct State {
    std::size_t page = 0;
    std::string changed = "nothing";
};

State& state() {
    static State s;
    return s;
}

// A tab of the switcher under its fixed id, so scripts reach it by id.
void tab(ui::Ui& ui, std::size_t index) {
    const Page& page = pages[index];
    const ui::FontId font{"inter-semibold", 13};
    const ui::Vec2 text = ui::Painter::text_size(page.title, font);
    const ui::Rect rect = ui.allocate_space({text.x + 28, 30});
    const ui::Response r =
        ui.interact(rect, ui::Id::root("ui2-gallery").with(page.id), ui::Sense::click_only());
    // Read before the click is handled below, so a newly clicked tab gets its selected look one
    // frame later.
    const bool selected = state().page == index;
    const ui::Painter painter = ui.painter();
    if (selected || r.hovered)
        painter.rect_filled(rect, 8, ui5::palette(selected ? 15 : 3));
    painter.text(rect.center(), ui::Align2::center_center(), page.title, font,
                 ui5::palette(selected ? 13 : 9));
    if (r.has_focus)
        ui5::focus_ring(painter, rect, 10);
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::RadioButton, r.enabled, selected,
                                                std::string(page.title));
    });
    if (r.clicked)
        state().page = index;
}

} // namespace

void in_columns(ui::Ui& ui, std::span<const Column> columns, std::size_t slots) {
    constexpr float gap = 24;
    const ui::Rect room = ui.available_rect();
    // With 4 slots in a room 1000 wide, each column is (1000 - 72) / 4 = 232 wide and they start
    // at 0, 256, 512 and 768. slots must be at least 1.
    const float width = (room.width() - gap * static_cast<float>(slots - 1)) / static_cast<float>(slots);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float left = room.min.x + static_cast<float>(i) * (width + gap);
        ui.child_at(ui::Rect{{left, room.min.y}, {left + width, room.max.y}}, ui::Layout::top_down(),
                    columns[i]);
    }
}

void report_change(std::string what) {
    // Overwrites the previous text, so of several reports in one frame only the last is seen.
    state().changed = std::move(what);
}

void draw(ui::Ui& ui) {
    // The switcher's row is as high as its tabs: a centred layout with the
    // whole page's room would centre it in all of that.
    const ui::Rect room = ui.available_rect();
    // 42 - 12 gives the 30 points of height that each tab allocates.
    const ui::Rect bar{{room.min.x + 16, room.min.y + 12}, {room.max.x - 16, room.min.y + 42}};
    ui.child_at(bar, ui::Layout::left_to_right(ui::Align::Center), [](ui::Ui& row) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            tab(row, i);
        row.add_space(24);
        ui::label(row, "changed: " + state().changed);
    });
    // Must come before the room is read again, so that the page starts below the bar.
    ui.advance_past(bar);
    ui.add_space(12);
    const ui::Rect rest = ui.available_rect();
    ui.child_at(rest.shrink(16), ui::Layout::top_down(),
                [](ui::Ui& page) { pages[state().page].draw(page); });
}

} // namespace zevo::ui2_widgets::gallery
