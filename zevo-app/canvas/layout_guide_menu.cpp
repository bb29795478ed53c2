/*
 * Draws a button showing the current layout guide and a list that writes a new choice straight
 * into the variable it is given. layout_guides_popup passes the list a reference to the editing
 * state's guide, and another menu can call layout_guide_list with a reference in the same way.
 * Values at or past arrangement_count count as no guide in the names, the button text and the
 * check mark alike. Names stay translation keys until they are drawn or measured.
 */
#include "zevo-app/canvas/layout_guide_menu.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/toolbar.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-core/config/arrangements.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace zevo::canvas {

namespace {

// The text starts 10 points in and is cut 58 points later; the chevron sits
// 14 points in from the right edge.
constexpr float text_left = 10;
constexpr float text_width = 58;
// In a button 92 wide the text ends at 10 + 58 = 68 and the chevron, centred at 78, covers 70 to
// 86, so the two stay 2 points apart.
constexpr float chevron_inset = 14;
constexpr float chevron_size = 16;
constexpr float drop_down_width = 220;

// "None" first, then the arrangements in their order.
constexpr std::array<std::uint8_t, 8> list_order{no_layout_guide, 0, 1, 2, 3, 4, 5, 6};

constexpr std::string_view guide_tip =
    i18n::key("Soft zones suggesting where to drop elements for a chosen layout. A "
              "design aid only; never in the published picture.");

} // namespace

std::string_view guide_name(std::uint8_t guide) {
    // Keeps numbers past the last arrangement away from arrangement_name.
    if (guide >= arrangement_count)
        return i18n::key("None");
    return layout::arrangement_name(guide);
}

std::string guide_button_text(std::uint8_t guide) {
    return std::string(i18n::tr(guide >= arrangement_count ? i18n::key("Guides") : guide_name(guide)));
}

bool layout_guides_popup(App& app, ui::Ui& ui) {
    // A reference, so the list's choice lands in the editing state. The text below is made first,
    // so the button shows a new choice from the next frame on.
    std::uint8_t& guide = app.editing().layout_guide;
    const std::string text = guide_button_text(guide);
    const ui::Rect place = ui.allocate_space(guide_button_size);
    const ui::Response r = ui.interact(place, ui.id().with("layout-guides"), ui::Sense::click_only());

    const ui::Painter painter = ui.painter();
    if (r.hovered)
        painter.rect_filled(r.rect, 8, toolbar_hover_fill);
    const float cy = r.rect.center().y;
    const ui::Rect text_box{{r.rect.min.x + text_left, r.rect.min.y},
                            {r.rect.min.x + text_left + text_width, r.rect.max.y}};
    // The clip applies to this one call, so a long name is cut at the box while the chevron and
    // the focus ring are drawn whole.
    painter.with_clip_rect(text_box).text({text_box.min.x, cy}, ui::Align2::left_center(), text,
                                          ui::FontId{"inter-semibold", 13}, toolbar_ink);
    icons::paint_icon(ui, ui::Rect::from_center_size({r.rect.max.x - chevron_inset, cy}, {16, 16}),
                      "chevdown", chevron_size, toolbar_ink);
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 10);
    ui::on_hover_text(r, i18n::tr(guide_tip));
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::ComboBox, true,
                                       std::string(i18n::tr("Layout guides")) + " " + text);
    });

    ui::popup_below(ui, ui::Id::root("guides-popup"), r, drop_down_width,
                    [&](ui::Ui& list) { layout_guide_list(list, guide); });
    return r.has_focus;
}

void layout_guide_list(ui::Ui& ui, std::uint8_t& guide) {
    // As wide as the menu, or as the longest name needs.
    float width = ui.available_size().x;
    // Measures the translated names, since their lengths differ from the keys.
    for (const std::uint8_t value : list_order)
        width = std::max(width, ui5::menu_item_width(i18n::tr(guide_name(value)), std::nullopt));
    // Held back until the column is drawn, so all rows of this frame are compared with the same
    // guide.
    std::optional<std::uint8_t> chosen;
    ui::menu_column(ui, width, [&](ui::Ui& list) {
        for (const std::uint8_t value : list_order) {
            // The second test puts the check on "None" for an out-of-range guide that equals no
            // value in the list.
            const bool current = value == guide || (value == no_layout_guide && guide >= arrangement_count);
            // The other rows keep the check mark's place empty.
            const ui::Response row = ui5::menu_item(list, current ? "check" : "", i18n::tr(guide_name(value)),
                                                    std::nullopt, std::nullopt, true);
            if (row.clicked)
                chosen = value;
        }
    });
    if (!chosen)
        return;
    guide = *chosen;
    ui::close_menu(ui);
}

} // namespace zevo::canvas
