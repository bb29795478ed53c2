/*
 * Draws the tool widgets of a sheet: a two-way mode switch, then a palette of tiles and buttons
 * under section labels. tools_section runs both parts anew for each frame. Two static flags carry
 * the float and annotation states between frames; the buttons change them first and two labels at
 * the end print them, so a click shows its result within the same frame.
 */
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/segmented.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"
#include "zevo-app/ui5/toolbars.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace zevo::ui5::gallery_b {

namespace {

using toolbars::PaletteElement;
using toolbars::PaletteItem;

void mode_switch(ui::Ui& ui) {
    gallery::caption(ui, "Starter | Expert");
    // A fresh value every frame: the sheet shows Expert whatever is clicked.
    std::uint8_t mode = 1;
    // The number in a pair is the value that mode is compared with, so a mode of 1 selects Expert.
    const std::array<SegmentOption, 2> modes{{{0, "Starter"}, {1, "Expert"}}};
    segmented_control(ui, mode, modes, 28);
}

void palette_tiles(ui::Ui& ui) {
    gallery::caption(ui, "Element palette");
    // Kept for the run: the float button and the annotation toggle flip them.
    static bool floated = false;
    static bool annotating = false;
    toolbars::float_dock_button(ui, floated);
    ui.add_space(4);

    const std::vector<PaletteItem> capture{{PaletteElement::Camera, "A webcam or capture card"},
                                           {PaletteElement::RemoteCamera, "A phone camera over the network"},
                                           {PaletteElement::Screen, "A whole display"},
                                           {PaletteElement::Window, "One app window"}};
    const std::vector<PaletteItem> files{{PaletteElement::Video, "A video file"},
                                         {PaletteElement::Image, "A picture"},
                                         {PaletteElement::WebPage, "A live web page"}};
    toolbars::section_label(ui, "Capture");
    toolbars::tile_grid(ui, capture);
    toolbars::section_separator(ui);
    toolbars::section_label(ui, "Files & Pages");
    toolbars::tile_grid(ui, files);
    toolbars::section_separator(ui);
    toolbars::section_label(ui, "Draw");
    ui.horizontal([&](ui::Ui& row) {
        toolbars::element_tile(row, PaletteElement::Sketchpad, "A page to draw on");
        // The result reports a click, and the flag is flipped here by the caller; without that
        // line the button would keep its old state.
        if (toolbars::tool_toggle_button(row, annotating, "\uF5AD", "Annotate", "Draw on the live output"))
            annotating = !annotating;
    });
    toolbars::section_separator(ui);
    toolbars::section_label(ui, "Tool buttons");
    ui.horizontal([&](ui::Ui& row) {
        // The states are constants and the results are ignored, so the off and on looks stay side
        // by side whatever is clicked.
        toolbars::tool_toggle_button(row, false, "\uF0C4", "Off", "A tool that is off");
        toolbars::tool_toggle_button(row, true, "\uF0C4", "On", "A tool that is on");
    });
    ui::label(ui, floated ? "Panel: floated" : "Panel: docked", ui.style().weak_text(), false);
    ui::label(ui, annotating ? "Annotation: on" : "Annotation: off", ui.style().weak_text(), false);
}

} // namespace

void tools_section(ui::Ui& ui) {
    mode_switch(ui);
    ui.add_space(8);
    palette_tiles(ui);
}

} // namespace zevo::ui5::gallery_b
