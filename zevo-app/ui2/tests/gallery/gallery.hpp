// The ui2 kit's gallery: a page switcher (ids "page-shell", "page-bits",
// "page-rows", "page-values", "page-pickers", "page-keys"),
// a "changed:" readout of the last value a page changed, and the pages,
// each in a file of its own.
#pragma once

#include "zevo-app/app/chord_poll.hpp"

#include <cstddef>
#include <span>
#include <string>

namespace zevo::ui {
class Ui;
struct InputEvent;
} // namespace zevo::ui

namespace zevo::ui2_widgets::gallery {

// The whole sheet into the Ui's room.
void draw(ui::Ui& ui);

// What a page changed last, shown in the readout ("seg2: Light").
void report_change(std::string what);

// A page's columns side by side, each a `slots`-th of the room wide with 24
// points between them (fewer columns than slots leave room at the right).
using Column = void (*)(ui::Ui&);
void in_columns(ui::Ui& ui, std::span<const Column> columns, std::size_t slots);

// The key capture's decision over a frame's events, through which the Keys
// page binds its capture row. The kit stands below the decision, so the
// program that shows the gallery hands it in; without it the row arms and
// waits until it is clicked again.
using ChordDecision = ChordPoll (*)(std::span<const ui::InputEvent>);
void set_chord_decision(ChordDecision decide);

// The pages.
void shell_page(ui::Ui& ui);  // the floating surfaces over a fake stage
void bits_page(ui::Ui& ui);   // seg2, callouts, headings, hints, the help button
void rows_page(ui::Ui& ui);   // field rows, group boxes, card rows, switch rows, cards, sections
void values_page(ui::Ui& ui); // colour rows, file labels, text fields
void pickers_page(ui::Ui& ui); // font combo, place search, time-zone labels
void keys_page(ui::Ui& ui);    // shortcut rows and key capture, music row, size link, drag frame

// The two halves of the Rows page.
void rows_page_fields(ui::Ui& ui); // an editor in a plain and a compact column, slider, dialog style
void rows_page_cards(ui::Ui& ui);  // cards, sidebar cards, section header, the layer-order section

// The halves of the Pickers page.
void pickers_page_fonts(ui::Ui& ui);  // the font combo over a fixed font list
void pickers_page_places(ui::Ui& ui); // the place search over a fake starter, time-zone labels

// The halves of the Keys page.
void keys_page_rows(ui::Ui& ui);   // one shortcut row of each kind, the capture and its readout
void keys_page_values(ui::Ui& ui); // the music row, W and H with the size link, the drag frame

} // namespace zevo::ui2_widgets::gallery
