#include "zevo-app/ui2/labels.hpp"

#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui2_widgets {

namespace {

constexpr float help_side = 18;
constexpr float help_icon = 16;

// A label of one text format: the room's width bounds it, and `max_rows`
// (0: none) cuts it.
void text_label(ui::Ui& ui, std::string_view text, ui::TextFormat format, std::size_t max_rows) {
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), std::move(format));
    layout.wrap_width = std::max(0.0f, ui.available_size().x);
    layout.max_rows = max_rows;
    const ui::Response r = ui.allocate_exact(ui::Painter::text_size(layout), ui::Sense::hover());
    ui.painter().text(r.rect.min, ui::Align2::left_top(), layout);
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, ui.is_enabled(), std::string(text)); });
}

// The accent of the style's own brightness, which a forced-dark copy keeps
// dark whatever the installed look.
ui::Color32 accent_of(const ui::Style& style) {
    return (style.dark ? theme::DARK : theme::LIGHT).accent;
}

} // namespace

void heading_label(ui::Ui& ui, std::string_view text) {
    ui::TextFormat format;
    format.family = "heading";
    format.size = 13;
    format.color = contrast::readable_text_colour(ui.style());
    // A long translation wraps to more rows rather than losing its end.
    text_label(ui, text, std::move(format), 0);
}

void hint_label(ui::Ui& ui, std::string_view text) {
    ui::TextFormat format;
    format.size = 13.5f;
    format.color = ui5::palette(9);
    text_label(ui, text, std::move(format), 0);
}

void help_button(ui::Ui& ui, std::string_view anchor, const help_doc::Opener& opener) {
    const ui::Response r = ui.allocate_exact({help_side, help_side}, ui::Sense::click_only());
    const ui::Style& style = ui.style();
    icons::paint_icon(ui, r.rect, "help", help_icon, r.hovered ? accent_of(style) : style.weak_text());
    if (r.has_focus)
        ui5::focus_ring(ui.painter(), r.rect, 2);
    describe_button(r, guide_label);
    ui::on_hover_text(r, guide_label());
    if (r.clicked) {
        if (auto opened = help_doc::open_guide(anchor, opener); !opened)
            help_doc::report_failure(opened.error());
    }
}

} // namespace zevo::ui2_widgets
