/*
 * Draws two menus that divide the work differently. The source menu adds to the library itself,
 * selects the new entry and raises `changed`, while the layer menu only writes a command for its
 * owner. In both, translation keys become visible text at the moment of drawing, and rows of the
 * same sort come from a list that a loop walks through. A new source is built by a row's callback,
 * and only after that row is clicked.
 */
#include "zevo-app/canvas/choosers.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/canvas/source_editor.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <utility>

namespace zevo {

namespace new_source_menu {

namespace {

// A row that adds `source` under `name`, hands it to the panel and closes
// the menu.
void add_row(App& app, ui::Ui& ui, ui::Id id, std::string_view label, std::string_view tip,
             const std::function<std::pair<Source, std::string>()>& make, bool& changed) {
    // Drawing comes first and a row that was not clicked ends the function early. An empty tip
    // means that no hover text is attached.
    ui::Response r = ui::menu_row(ui, id, label);
    if (!tip.empty())
        r = ui::on_hover_text(r, tip);
    if (!r.clicked)
        return;
    // The callback runs only here, after the click, so an open menu drawn frame after frame does
    // not build sources it then throws away.
    auto [source, name] = make();
    // The library hands back the new entry's id, and storing that id as the selection is what
    // makes the panel turn to this entry.
    const std::uint64_t added = app.config_mut().sources.add(std::move(source), name);
    app.editing().selected_source = added;
    changed = true;
}

} // namespace

void show(App& app, bool& changed, ui::Ui& ui) {
    // The rows' ids are paths of their own ("new-source/vdo-guest"), so
    // that outside checks can name them.
    const ui::Id rows = ui::Id::root("new-source");
    // Its own width widens the menu: it is never cut short.
    ui::text_block(ui, i18n::tr("What should it show?"), "proportional", 14,
                   contrast::readable_text_colour(ui.style()), false);
    for (sources_panel::SourceKind kind : sources_panel::source_kinds) {
        const std::string_view label = i18n::tr(sources_panel::kind_name(kind));
        // The row's id uses the untranslated kind name and so stays the same in every language.
        // The label is already translated, and it also becomes the new source's name, in the
        // language in use at the click.
        add_row(
            app, ui, rows.with(sources_panel::kind_name(kind)), label, {},
            [&] {
                return std::pair{add_element::default_source(kind), std::string(label)};
            },
            changed);
    }
    ui.add_space(3);
    ui::separator(ui);
    ui.add_space(3);
    // Both rows link a remote camera over the same service; each label says
    // whose picture it brings in, and the source is named differently.
    add_row(
        app, ui, rows.with("vdo-guest"), i18n::tr("Remote guest (VDO.Ninja)..."),
        i18n::tr("Pull in a phone, another machine or a remote guest over the internet"),
        [] {
            // The code goes into the entry's name, so remote guests with different codes can be
            // told apart in the library.
            add_element::CodedSource made = add_element::remote_camera_source();
            return std::pair<Source, std::string>{std::move(made.source), "VDO.Ninja " + made.code};
        },
        changed);
    add_row(
        app, ui, rows.with("sketchpad"), "Sketchpad...",
        i18n::tr("A shared drawing canvas you can sketch on from a tablet"),
        [&] {
            add_element::CodedSource made = add_element::sketchpad_source(app.config().sketchpad_base_url);
            return std::pair<Source, std::string>{std::move(made.source), "Sketchpad " + made.code};
        },
        changed);
    add_row(
        app, ui, rows.with("vdo-camera"), i18n::tr("Camera from another device (VDO.Ninja)..."),
        i18n::tr("Show a camera someone is sending from a phone or another computer"),
        [] {
            return std::pair<Source, std::string>{std::move(add_element::remote_camera_source().source),
                                                  "VDO.Ninja"};
        },
        changed);
}

} // namespace new_source_menu

namespace add_layer_menu {

namespace {

// The name is a translation key and the icon is the name handed to ui5::menu_item; group looks up
// the shown text.
struct KindRow {
    NewLayerKind kind;
    std::string_view name;
    std::string_view icon;
};

// The order here is the order of the rows, and a kind is offered only if it stands in one of these
// two tables. A new entry also needs the array size raised.
constexpr std::array<KindRow, 4> pictures = {{{NewLayerKind::Image, i18n::key("Image"), "image"},
                                              {NewLayerKind::Video, i18n::key("Video"), "video"},
                                              {NewLayerKind::Web, i18n::key("Web page"), "web"},
                                              {NewLayerKind::Source, i18n::key("Another source"), "slides"}}};
constexpr std::array<KindRow, 5> numbers = {
    {{NewLayerKind::Text, i18n::key("Text"), "text"},
     {NewLayerKind::Clock, i18n::key("Clock"), "clock"},
     {NewLayerKind::Countdown, i18n::key("Countdown"), "countdown"},
     {NewLayerKind::Elapsed, i18n::key("Elapsed time"), "elapsed"},
     {NewLayerKind::Temperature, i18n::key("Temperature"), "temperature"}}};

constexpr float min_width = 236;
constexpr float heading_height = 26;

void heading_row(ui::Ui& ui, const theme::Theme& theme, std::string_view title) {
    const std::string_view text = i18n::tr(title);
    // Takes the full width on offer, but at least 236, and senses only hovering, so a heading
    // cannot be clicked like a row. In its height of 26 the text is centred 13 below the top and
    // starts 10 in from the left.
    const ui::Response r =
        ui.allocate_exact({std::max(min_width, ui.available_size().x), heading_height}, ui::Sense::hover());
    ui.painter().text({r.rect.min.x + 10, r.rect.center().y}, ui::Align2::left_center(), text,
                      ui::FontId{"inter-semibold", 12}, theme.text_muted);
}

// The command is written only on a click, so drawing the other rows leaves an earlier value alone.
// Each group closes with a separator, which is why the sketchpad row needs none before it.
void group(ui::Ui& ui, const theme::Theme& theme, std::string_view title, std::span<const KindRow> rows,
           std::optional<layers_panel::LayerCommand>& command) {
    heading_row(ui, theme, title);
    for (const KindRow& row : rows)
        if (ui5::menu_item(ui, row.icon, i18n::tr(row.name), std::nullopt, std::nullopt, true).clicked)
            command = layers_panel::layer_command::AddKind{row.kind};
    ui5::separator(ui);
}

} // namespace

void show(const theme::Theme& theme, std::optional<layers_panel::LayerCommand>& command, ui::Ui& ui) {
    // Set before the first row, because spacing counts only for what is laid out afterwards; with
    // 0 the rows follow each other without gaps.
    ui.style_mut().item_spacing_y = 0;
    // At least this wide, whatever popup it is drawn in.
    ui.allocate_space({min_width, 0});
    group(ui, theme, i18n::key("Pictures and video"), pictures, command);
    group(ui, theme, i18n::key("Text and numbers"), numbers, command);
    // The sketchpad stands outside the tables because it has a command type of its own and is not
    // a NewLayerKind wrapped in AddKind.
    const ui::Response sketch =
        ui5::menu_item(ui, "sketchpad", i18n::tr("Sketchpad…"), std::nullopt, std::nullopt, true);
    ui::on_hover_text(sketch, i18n::tr("A shared drawing canvas you can sketch on from a tablet"));
    if (sketch.clicked)
        command = layers_panel::layer_command::AddSketchpad{};
}

} // namespace add_layer_menu

} // namespace zevo
