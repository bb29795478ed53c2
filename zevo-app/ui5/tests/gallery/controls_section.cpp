#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/keys.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-app/ui5/toggles.hpp"

#include <array>
#include <optional>
#include <string>

namespace zevo::ui5::gallery {

namespace {

void switches_and_boxes(ui::Ui& ui) {
    caption(ui, "Switches and check boxes");
    // Fresh values every frame: the sheet keeps its states whatever is
    // clicked.
    bool off = false;
    bool on = true;
    ui.horizontal([&](ui::Ui& row) {
        // Bare switches, named as a row would name them.
        named_toggle(row, off, "Bare switch, off");
        named_toggle(row, on, "Bare switch, on");
    });
    bool labelled_off = false;
    bool labelled_on = true;
    toggle(ui, labelled_off, "Switch off");
    toggle(ui, labelled_on, "Switch on");
    bool box_off = false;
    bool box_on = true;
    // The boxes and the texts beside them on one middle line.
    const ui::Rect line = ui.allocate_space({ui.available_size().x, 32});
    ui.child_at(line, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        row.add_space(6);
        ui5::check_box(row, box_off, "Box off");
        ui::label(row, "Box off");
        row.add_space(16);
        ui5::check_box(row, box_on, "Box on");
        ui::label(row, "Box on");
    });
}

void keys(ui::Ui& ui) {
    caption(ui, "Key capture and key caps");
    const std::array<std::string, 3> bound{"Ctrl", "Shift", "K"};
    ui.horizontal([&](ui::Ui& row) {
        key_capture(row, {}, false, 140);
        key_capture(row, {}, true, 140);
        key_capture(row, bound, false, 140);
    });
    const std::array<std::string, 3> combo{"Ctrl", "Alt", "Delete"};
    ui.horizontal([&](ui::Ui& row) {
        key_combo(row, combo);
        row.add_space(16);
        key_cap(row, "F5");
    });
}

void choosers(ui::Ui& ui) {
    caption(ui, "Drop-downs and file rows");
    ui.horizontal([](ui::Ui& row) {
        dropdown(row, "mic", "Built-in microphone", 200);
        dropdown(row, std::nullopt, "1920 × 1080", 200);
    });
    file_pick_row(ui, "image", "logo.png", "PNG picture, 512 × 512", "Replace");
    file_pick_row(ui, "file", "No file chosen", std::nullopt, std::nullopt);

    caption(ui, "Choice pills");
    // Kept across frames, so a click on the sheet moves the choice.
    static std::optional<std::size_t> size_choice = 0;
    const std::array<std::string, 3> sizes{"Small", "Medium", "Large"};
    if (const auto clicked = choice_pills(ui, sizes, size_choice))
        size_choice = clicked;
}

void tips(ui::Ui& ui) {
    caption(ui, "Tip card, guide button, separator");
    // The card as a tip shows it: in the box of the toolkit's tips.
    ui.frame(tip_look(ui.style()), [](ui::Ui& inside) {
        chip_frame(inside, "Add a clock", "Ctrl+K", "Shows the time on the stage; drag it where you want it.",
                   236);
    });
    const ui::Rect slot = ui.allocate_space({32, 32});
    guide_button(ui, slot, "layers");
    ui5::separator(ui);
}

} // namespace

void controls_section(ui::Ui& ui) {
    switches_and_boxes(ui);
    keys(ui);
    choosers(ui);
    tips(ui);
}

} // namespace zevo::ui5::gallery
