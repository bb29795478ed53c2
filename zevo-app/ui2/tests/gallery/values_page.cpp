// The Values page: colour rows as swatches in a plain column and as the
// inline editor in a compact panel's column, file labels with a name and
// with a placeholder, and text fields with a hint, with fixed margins,
// roomy under a marker and with a hidden stream key. Every change shows in
// the gallery's readout, named after its row.
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/pieces.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace zevo::ui2_widgets::gallery {

namespace {

constexpr std::size_t column_count = 4;

using ui5::gallery::caption;

struct ColourSample {
    std::string_view name;
    Rgb colour;
};

// One labelled colour row; a change shows as "<name>: #RRGGBB".
void colour_sample(ui::Ui& ui, ColourSample& sample) {
    // The label sits level with the swatch.
    const ui::Rect line = ui.allocate_space({ui.available_size().x, 20});
    ui.child_at(line, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        if (colour_row(row, sample.name, sample.colour))
            report_change(std::string(sample.name) + ": " + ui5::hex_text(sample.colour));
        row.add_space(4);
        ui::label(row, sample.name);
    });
    ui.add_space(10);
}

void swatch_column(ui::Ui& ui) {
    static std::array<ColourSample, 3> samples = {{
        {"Panel colour", {91, 75, 245}},
        {"Text colour", {255, 255, 255}},
        {"Backdrop colour", {18, 52, 86}},
    }};
    caption(ui, "Colour rows, plain (the swatch form)");
    for (ColourSample& sample : samples)
        colour_sample(ui, sample);
}

void inline_column(ui::Ui& ui) {
    static std::array<ColourSample, 2> samples = {{
        {"Accent colour", {31, 208, 138}},
        {"Via colour", {234, 88, 12}},
    }};
    ui5::MarkerScope compact(ui5::COMPACT_PANEL, true);
    caption(ui, "Colour rows in a compact panel (the row form)");
    for (ColourSample& sample : samples) {
        ui::label(ui, sample.name);
        if (colour_row(ui, sample.name, sample.colour))
            report_change(std::string(sample.name) + ": " + ui5::hex_text(sample.colour));
        ui.add_space(12);
    }
}

void file_column(ui::Ui& ui) {
    caption(ui, "File labels");
    file_label(ui, file_name_of(std::filesystem::path("/home/me/Videos/Opening titles.mp4")),
               "(no video chosen)");
    ui.add_space(8);
    file_label(ui, file_name_of(std::nullopt), "(no image chosen)");
}

// One field under its caption; a change shows as "<what>: <text>", or
// without the text for the hidden key.
void field_sample(ui::Ui& ui, std::string_view what, std::string_view salt, std::string& text,
                  const TextFieldSetup& setup) {
    caption(ui, what);
    // Named by its caption, as a row names its field.
    const ui::ControlName name(ui.ctx(), std::string(what), false);
    const HintedFieldOutput out = hinted_text_field(ui, salt, text, setup);
    if (out.changed)
        report_change(std::string(what) + (setup.hidden ? std::string(": changed") : ": " + text));
}

void field_column(ui::Ui& ui) {
    static std::string subtitle, format = "%H:%M", device = "Studio camera", key = "live_8f3k_2v9q";
    field_sample(ui, "Text field with a hint", "lt-subtitle", subtitle, field_setup::lt_subtitle());
    field_sample(ui, "Fixed margins (8, 5)", "palette-format", format, field_setup::palette_format());
    {
        ui5::MarkerScope compact(ui5::COMPACT_PANEL, true);
        field_sample(ui, "Roomy in a compact panel", "device-name", device, field_setup::device_name());
    }
    field_sample(ui, "Hidden stream key", "stream-key", key, field_setup::stream_key(false));
    ui.add_space(16);
    file_column(ui);
}

} // namespace

void values_page(ui::Ui& ui) {
    constexpr std::array<Column, 3> columns = {swatch_column, inline_column, field_column};
    in_columns(ui, columns, column_count);
}

} // namespace zevo::ui2_widgets::gallery
