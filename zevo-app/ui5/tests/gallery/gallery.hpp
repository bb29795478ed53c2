// The ui5 kit's gallery: every widget, labelled, in fixed states, in four
// columns that fit a 1920 x 1080 window. Each column's sections live in a
// file of their own.
#pragma once

#include <string_view>

namespace zevo::ui {
class Ui;
class Ctx;
} // namespace zevo::ui

namespace zevo::ui5::gallery {

// The whole sheet into the Ui's room.
void draw(ui::Ui& ui);

// The sections, one a widget group.
void buttons_section(ui::Ui& ui);  // text styles, buttons, icons
void numbers_section(ui::Ui& ui);  // colour popup, stepper, slider
void controls_section(ui::Ui& ui); // switches, check boxes, key chips, drop-downs, pills, tips
void lists_section(ui::Ui& ui);    // miniatures, template rows, menu rows, option cards, notices

// A caption over a group of the sheet.
void caption(ui::Ui& ui, std::string_view text);

} // namespace zevo::ui5::gallery
