// The ui2 kit's gallery: a page switcher (ids "page-shell", "page-bits"),
// a "changed:" readout of the last value a page changed, and the pages,
// each in a file of its own.
#pragma once

#include <string>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets::gallery {

// The whole sheet into the Ui's room.
void draw(ui::Ui& ui);

// What a page changed last, shown in the readout ("seg2: Light").
void report_change(std::string what);

// The pages.
void shell_page(ui::Ui& ui); // the floating surfaces over a fake stage
void bits_page(ui::Ui& ui);  // seg2, callouts, headings, hints, the help button

} // namespace zevo::ui2_widgets::gallery
