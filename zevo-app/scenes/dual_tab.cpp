#include "zevo-app/scenes/dual_tab.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/popup_frame.hpp"
#include "zevo-app/ui2/tagged_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/arrangements.hpp"
#include "zevo-core/config/source_library.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace zevo::dual_tab {

namespace {

// The picker's check mark: its size and its centre's distance from the
// row's right edge.
constexpr float check_size = 16;
constexpr float check_inset = 18;
// Between the picker and the "Sources…" button.
constexpr float picker_gap = 8;
// Boxes of the smallest listed arrangement.
constexpr std::size_t fewest_boxes = 2;

// By the kind of source, in the variant's order.
constexpr std::array<std::string_view, std::variant_size_v<Source>> kind_icons = {
    "camera", "screen", "window", "web", "palette", "image", "media",
};

std::string_view kind_icon(const NamedSource* entry) {
    return entry ? kind_icons[entry->source.index()] : std::string_view("media");
}

ui::Color32 check_colour() {
    return theme::IS_LIGHT.load() != 0 ? ui::Color32{110, 95, 255, 255} : ui::Color32{156, 144, 255, 255};
}

// The width the "Sources…" button takes, whichever label it shows, so the
// picker keeps its width when the label turns into "Done".
float sources_button_width() {
    return ui::Painter::text_size(i18n::tr("Sources…"), ui::FontId{"inter-semibold", 14}).x + 28;
}

// The message under the picker for the scene as it stands.
void scene_message(const App& app, ui::Ui& ui) {
    const AppConfig& config = app.config();
    const NamedSource* entry =
        SourceLibrary::find(config.sources.sources, config.active_profile_ref().source_id);
    if (!entry) {
        ui5::info_label(
            ui, i18n::tr("This scene has no source yet. Choose one above, or press Sources... to make one."));
    } else if (source::is_unset(entry->source)) {
        ui.add_space(8);
        ui5::warning_label_owned(ui, i18n::tr_fill("{} - needs finishing before it will show anything",
                                                   source::describe(entry->source)));
    }
}

} // namespace

void main_picture_editor(App& app, ui::Ui& ui) {
    const AppConfig& config = app.config();
    const std::vector<NamedSource>& entries = config.sources.sources;
    const NamedSource* shown = SourceLibrary::find(entries, config.active_profile_ref().source_id);
    const std::string face = shown ? shown->name : std::string(i18n::tr("Nothing chosen"));
    std::optional<std::uint64_t> picked;

    ui2_widgets::tagged_row(
        ui, i18n::tr("Shows"), i18n::tr("The main picture"), ui2_widgets::field_label_width,
        [&](ui::Ui& row) {
            const float width = std::max(0.0f, row.available_size().x - sources_button_width() - picker_gap);
            const ui::Response picker = ui5::dropdown(row, kind_icon(shown), face, width);
            ui::on_hover_text(picker, i18n::tr("The one thing this scene shows, filling the frame."));
            ui2_widgets::popup_frame(row, ui::Id::root("scene-source-pop"), picker, [&](ui::Ui& list) {
                list.style_mut().item_spacing_y = 0;
                for (const NamedSource& entry : entries) {
                    const ui::Response item =
                        ui5::menu_item(list, kind_icon(&entry), entry.name, std::nullopt, std::nullopt, true);
                    if (shown && entry.id == shown->id) {
                        const ui::Vec2 centre{item.rect.max.x - check_inset, item.rect.center().y};
                        icons::paint_icon(list, ui::Rect::from_center_size(centre, {check_size, check_size}),
                                          "check", check_size, check_colour());
                    }
                    if (item.clicked) {
                        picked = entry.id;
                        ui::close_popup(list.ctx());
                    }
                }
            });
            sources_button(app, row);
        });

    // Picking what the scene shows goes straight to air and to disk; the
    // same entry again republishes, which is harmless.
    if (picked) {
        app.config_mut().active_profile_mut().source_id = *picked;
        app.publish_scene();
    }
    scene_message(app, ui);
}

void sources_button(App& app, ui::Ui& ui) {
    const bool open = app.sources_open();
    const ui::Response button =
        ui5::button(ui, open ? i18n::tr("Done") : i18n::tr("Sources…"), ui5::ButtonKind::Secondary, 34);
    ui::on_hover_text(button, i18n::tr("Add, edit and reuse the sources your scenes can show"));
    if (!button.clicked)
        return;
    app.set_sources_open(!open);
    // The library opens at the source the scene shows, or with nothing
    // selected when it shows none.
    if (!open)
        app.editing().selected_source = app.config().active_profile_ref().source_id;
}

std::vector<LibraryEntry> library_entries(const SourceLibrary& library) {
    std::vector<LibraryEntry> out;
    out.reserve(library.sources.size());
    for (const NamedSource& entry : library.sources)
        out.emplace_back(entry.id, entry.name);
    return out;
}

std::string arrangement_face(const SplitScreen& split) {
    const SplitArrangement detected = split.detect_arrangement();
    if (detected == custom_arrangement)
        return i18n::tr_fill("Custom ({} boxes)", std::to_string(split.slots.size()));
    return std::string(i18n::tr(layout::arrangement_name(detected)));
}

std::string box_title(std::span<const std::string> titles, std::size_t index) {
    const std::string number = std::to_string(index + 1);
    // A numbered box comes composed in English ("Box 2"): its number goes
    // into the translated "Box {}" instead.
    if (index < titles.size() && titles[index] != "Box " + number)
        return std::string(i18n::tr(titles[index]));
    return i18n::tr_fill("Box {}", number);
}

bool arrangement_drops_sources(const SplitScreen& split) {
    const auto showing =
        std::ranges::count_if(split.slots, [](const Slot& s) { return s.source_id.has_value(); });
    return static_cast<std::size_t>(showing) > fewest_boxes;
}

std::optional<float> round_height(const LayerRect& rect) {
    const float square = rect.w * 16.0f / 9.0f;
    if (!(std::fabs(square - rect.h) >= 0.004f))
        return std::nullopt;
    return std::clamp(square, 0.02f, 1.0f);
}

} // namespace zevo::dual_tab
