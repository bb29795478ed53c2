// The ui2 kit's gallery: a page switcher (ids "page-shell", "page-bits",
// "page-rows", "page-values"),
// a "changed:" readout of the last value a page changed, and the pages,
// each in a file of its own.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets::gallery {

// The whole sheet into the Ui's room.
void draw(ui::Ui& ui);

// What a page changed last, shown in the readout ("seg2: Light").
void report_change(std::string what);

// A page's columns side by side, each a `slots`-th of the room wide with 24
// points between them (fewer columns than slots leave room at the right).
using Column = void (*)(ui::Ui&);
void in_columns(ui::Ui& ui, std::span<const Column> columns, std::size_t slots);

// The pages.
void shell_page(ui::Ui& ui);  // the floating surfaces over a fake stage
void bits_page(ui::Ui& ui);   // seg2, callouts, headings, hints, the help button
void rows_page(ui::Ui& ui);   // field rows, group boxes, card rows, switch rows, cards, sections
void values_page(ui::Ui& ui); // colour rows, file labels, text fields

// The two halves of the Rows page.
void rows_page_fields(ui::Ui& ui); // an editor in a plain and a compact column, slider, dialog style
void rows_page_cards(ui::Ui& ui);  // cards, sidebar cards, section header, the layer-order section

} // namespace zevo::ui2_widgets::gallery
