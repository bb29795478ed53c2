/*
 * Fills one gallery column with layout miniatures, menu rows, option cards, notices and a few
 * animated and text samples. The section function first tightens the row spacing, then calls three
 * helpers that draw downwards into the same Ui, so their order is the order on the sheet. Nothing
 * is kept between frames, and no result of a row or card is read.
 */
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/miniatures.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <optional>

namespace zevo::ui5::gallery {

namespace {

void miniatures(ui::Ui& ui) {
    caption(ui, "Layout miniatures");
    ui.horizontal_wrapped([](ui::Ui& row) {
        // The bound is inclusive, so the custom arrangement gets a miniature too. Each slot of 48
        // by 27 has the 16:9 shape.
        for (SplitArrangement a = 0; a <= custom_arrangement; ++a) {
            const ui::Rect rect = row.allocate_space({48, 27});
            layout_thumbnail(row.ctx(), row.painter(), rect, a);
        }
    });
    caption(ui, "Template rows");
    // The count comes from the template list itself, so an added template shows up here without a
    // change.
    for (std::size_t i = 0; i < layout_templates().size(); ++i)
        template_option(ui, i);
}

void menus(ui::Ui& ui) {
    caption(ui, "Menu rows");
    // The rows run through the optional parts: neither, shortcut only, badge only, both, and last
    // a row with its final flag off.
    menu_item(ui, "copy", "Copy", std::nullopt, std::nullopt, true);
    menu_item(ui, "undo", "Undo", "Ctrl+Z", std::nullopt, true);
    menu_item(ui, "scene", "New scene", std::nullopt, "Suggested", true);
    menu_item(ui, "plus", "Add element", "Ctrl+Shift+K", "Suggested", true);
    menu_item(ui, "trash", "Delete scene", std::nullopt, std::nullopt, false);

    caption(ui, "Option cards");
    // Each card fills a different optional part: a badge, then a coloured tag, then a shortcut.
    option_card(ui, "guide", "Guide", "Read how everything works", std::nullopt, "New", std::nullopt, true);
    option_card(ui, "globe", "Help centre", "Answers to common questions", std::nullopt, std::nullopt,
                OptionTag{"Online", ui::Color32{31, 208, 138, 255}}, true);
    option_card(ui, "help", "Keyboard shortcuts", "Every key at a glance", "Ctrl+/", std::nullopt,
                std::nullopt, true);
}

void notices(ui::Ui& ui) {
    caption(ui, "Notices");
    notice_banner(ui, NoticeKind::Info, "info", "Update ready", "Restart the program to finish updating.",
                  "Restart now");
    // The counterpart of the banner above: no title and no action.
    notice_banner(ui, NoticeKind::Warning, "warning", std::nullopt,
                  "The camera is in use by another program.", std::nullopt);

    caption(ui, "Status, blink and pulse");
    ui.horizontal([](ui::Ui& row) {
        ok_line(row, "Up to date");
        row.add_space(16);
        // The blinking dot of a card title and the glow of the Go live
        // button, at the gallery's still time.
        const ui::Rect dot = row.allocate_space({12, 16});
        // The slot is allocated whether or not the dot is painted, so the label beside it stays
        // put while the dot blinks.
        if (blink(row.ctx(), 1.6))
            row.painter().circle_filled(dot.center(), 4, palette(19));
        ui::label(row, "Blinking dot");
        row.add_space(16);
        const ui::Rect glow = row.allocate_space({16, 16});
        // The glow goes first and the solid dot over it, or the glow would tint the dot. Its
        // radius of 8 just fills the 16-point slot, and only its strength follows the pulse.
        row.painter().circle_filled(glow.center(), 8, ui::scaled(palette(19), 0.4f * pulse(row.ctx(), 1.8)));
        row.painter().circle_filled(glow.center(), 4, palette(19));
        ui::label(row, "Pulse glow");
    });

    caption(ui, "Text styles");
    ui.horizontal([](ui::Ui& row) {
        rich_text_label(row, sized("Sized 15", 15), palette(8));
        rich_text_label(row, bold("Bold 15", 15), palette(8));
        rich_text_label(row, mono_semibold("Mono 13", 13), palette(8));
    });
}

} // namespace

void lists_section(ui::Ui& ui) {
    // The column is tall: its rows keep close together.
    ui.style_mut().item_spacing_y = 3;
    miniatures(ui);
    menus(ui);
    notices(ui);
}

} // namespace zevo::ui5::gallery
