/*
 * Lays out, paints and handles a text link in one call per frame, opening the guide in the same
 * call that sees the click.
 */
#include "zevo-app/ui/guide_link.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <string>

namespace zevo::help_doc {

ui::Response learn_more_link(ui::Ui& ui, std::string_view topic, const Opener& opener) {
    const std::string_view label = i18n::tr("Learn more");
    const ui::FontId font;
    const ui::Vec2 extent = ui::Painter::text_size(label, font);
    // The width is kept at 1 or more, so there is always some area to interact with.
    const ui::Rect rect = ui.allocate_space({std::max(extent.x, 1.0f), ui.style().interact_y});
    // The topic is part of the id, which keeps links to different topics in one Ui apart.
    const ui::Response response =
        ui.interact(rect, ui.id().with("learn-more").with(topic), ui::Sense::click_only());

    const theme::Color32 colour = ui.style().hyperlink;
    const ui::Painter painter = ui.painter();
    const ui::Rect text =
        painter.text(ui::Vec2{rect.min.x, rect.center().y}, ui::Align2::left_center(), label, font, colour);
    if (response.hovered) {
        // Follows the painted text's rectangle, not the taller one allocated for clicks.
        painter.line_segment(text.left_bottom(), text.right_bottom(), ui::Stroke{1.0f, colour});
        ui.ctx().set_cursor(ui::Cursor::Hand);
    }
    ui::on_hover_text(response, i18n::tr("Open the guide at this section, in your browser"));

    if (response.clicked) {
        if (auto opened = open_guide(topic, opener); !opened)
            report_failure(opened.error());
    }
    response.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Link, response.enabled, std::string(label)); });
    return response;
}

} // namespace zevo::help_doc
