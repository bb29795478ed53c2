/*
 * Draws the docked tool rail: a hairline at its right, the Flip card at its foot and the live
 * tools scrolling in the space above. The background's click area is registered before the
 * controls, which therefore lie over it. Choosing the menu row sets `rail_floating`, which the
 * main panels check before they call `show`.
 */
#include "zevo-app/window/rail.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/live/live_toolbar.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/window/acted.hpp"

#include <optional>

namespace zevo::rail {

namespace {

// Applied in each nested layout anew, so that the column, the rest and the tiles all have the same
// spacing.
void tight(ui::Ui& ui) {
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 2;
}

void float_menu(App& app, const ui::Response& background) {
    ui::context_menu(
        background,
        [&app](ui::Ui& menu) {
            const ui::Response row = ui5::menu_item(menu, "float", i18n::tr("Float this toolbar"),
                                                    std::nullopt, std::nullopt, true);
            // `acted` also accepts a primary release over the row when the press began elsewhere,
            // which a plain click would miss.
            if (window::acted(row)) {
                // The rail is already being drawn, so it stays docked for the rest of this frame.
                app.panels().rail_floating = true;
                ui::close_menu(menu);
            }
        });
}

} // namespace

bool compact(float window_height) {
    // The limit itself is not compact: 899 is, 900 is not.
    return window_height < compact_below;
}

void show(App& app, ui::Ui& ui) {
    ui::Ctx& ctx = ui.ctx();
    const ui::Rect rail = ui.max_rect();
    // Half a point inside the panel's right edge, across its whole height.
    const float x = rail.max.x + 7.5f;
    ui.painter().line_segment({x, rail.min.y - 8}, {x, rail.max.y + 8}, ui::Stroke{1, theme::active()[5]});

    const bool small = compact(ctx.layers().screen.height());
    // Beneath the controls: only a press on the bare background reaches it.
    const ui::Response background = ctx.interact(rail, ui.clip_rect(), ui.id().with("rail-bg"),
                                                 ui::Sense{.click = true}, ui.is_enabled(), true);
    float_menu(app, background);

    // Built from the bottom up so that the Flip card claims its place first. The tools get only
    // the height that remains and scroll within it, whatever their number.
    ui.with_layout(ui::Layout::bottom_up(), [&](ui::Ui& column) {
        tight(column);
        element_palette::flip_card(app, column, small);
        theme::separator(column);
        column.with_layout(ui::Layout::top_down(), [&](ui::Ui& rest) {
            tight(rest);
            // On a short window the last tools are scrolled to: the bar
            // shows that they are there.
            ui::ScrollOptions scroll;
            scroll.solid_bar = 6;
            rest.scroll_area(rest.id().with("rail-scroll"), scroll, [&](ui::Ui& tiles) {
                tight(tiles);
                live_toolbar::show(app, tiles, small);
            });
        });
    });
}

} // namespace zevo::rail
