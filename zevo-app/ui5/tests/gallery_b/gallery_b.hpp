// The ui5 kit's second sheet: the icon set, the page interaction frame, the
// Starter/Expert control and the palette's tiles, and the settings pieces, in
// four columns that fit a 1920 x 1080 window. Each column lives in a file of
// its own.
#pragma once

namespace zevo::ui {
class Ui;
} // namespace zevo::ui

namespace zevo::ui5::gallery_b {

// The whole sheet into the Ui's room.
void draw(ui::Ui& ui);

// The columns.
void icons_section(ui::Ui& ui);    // the 124 icons at 20 points with their names, the icon button
void frame_section(ui::Ui& ui);    // the interaction frame over a fake worker and the messages it sent
void tools_section(ui::Ui& ui);    // the segmented control, the palette's tiles and tool buttons
void settings_section(ui::Ui& ui); // text style editor, presets, port, network, language, nav rows

} // namespace zevo::ui5::gallery_b
