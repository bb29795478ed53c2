/*
 * Gathers the surface entries into one table that can be listed and searched, and holds the setup
 * the gallery entries share. An entry that shows a piece of the program calls gallery_app, which
 * readies fonts, theme and language through prepare_gallery, builds an App on fake parts and then
 * settles the language from its config. The remaining helpers supply a test picture, a recorder
 * for opened targets and a plain backdrop. The language and the font service are process-wide, so
 * they carry over from one surface to the next within a process.
 */
#include "tools/zevo-ui-shot/surface.hpp"

#include "tools/zevo-ui-shot/file_answers.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/testing/fake_parts.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/fonts.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace zevo::ui_shot {

namespace {

// One entry a surface; `--list` prints them in this order.
const Surface* const table[] = {
    &app_surface,
    &kit_ui_surface,
    &kit_shell_surface,
    &kit_ui5_surface,
    &kit_ui2_surface,
    &kit_ui5b_surface,
    &field_timezone_surface,
    &panel_stage_surface,
    &panel_sources_surface,
    &panel_strip_items_surface,
    &card_name_cards_surface,
    &card_scene_source_surface,
    &window_support_surface,
    &panel_notices_surface,
    &panel_layers_surface,
    &panel_border_card_surface,
    &panel_strip_surface,
    &card_transition_surface,
    &window_stream_surface,
    &window_switcher_surface,
    &window_remote_surface,
    &panel_remote_page_surface,
    &window_rename_surface,
    &window_new_scene_surface,
    &panel_sets_menu_surface,
    &card_general_surface,
    &window_tour_surface,
    &window_source_picker_surface,
    &window_icon_grid_surface,
    &panel_presets_surface,
    &panel_title_bar_surface,
    &window_sets_surface,
    &window_settings_surface,
    &window_rebind_surface,
    &panel_palette_surface,
    &window_tools_surface,
    &panel_rail_surface,
    &panel_inspector_surface,
    &window_outputs_surface,
    &dialog_stop_publishing_surface,
    &dialog_reinstall_surface,
    &dialog_delete_scene_surface,
    &dialog_delete_element_surface,
    &dialog_quit_surface,
    &dialog_update_ready_surface,
    &dialog_update_required_surface,
    &dialog_update_progress_surface,
    &window_template_surface,
};

} // namespace

// The table holds addresses, and the entries are copied through them on the first call. Copying
// during static initialisation instead would depend on whether the entries' own files were
// initialised yet.
std::span<const Surface> surfaces() {
    static const std::array<Surface, std::size(table)> all = [] {
        std::array<Surface, std::size(table)> out{};
        for (std::size_t i = 0; i < std::size(table); ++i)
            out[i] = *table[i];
        return out;
    }();
    return all;
}

// The match is exact and case-sensitive, and an unknown name gives null. The pointer leads into
// the static array, so it stays valid for the rest of the run.
const Surface* find_surface(std::string_view name) {
    for (const Surface& s : surfaces())
        if (s.name == name)
            return &s;
    return nullptr;
}

void prepare_gallery(ui::Ctx& ctx, const Look& look) {
    // Read once a process: the checks run many surfaces in one, and the CJK
    // collection alone is some twenty megabytes.
    static const ui::FontDefinitions program_fonts = ui::build_definitions(ui::installed_fonts());
    ui::FontService::process().install(program_fonts);
    theme::install_style(ctx, theme::DARK);
    // Only "light" selects mode 1; no theme or any other name gives mode 0.
    theme::apply(ctx, look.theme == "light" ? 1 : 0);
    // Without a requested language the stored one is left alone; gallery_app replaces it later
    // with the App's configured language.
    if (look.language)
        i18n::LANGUAGE.store(i18n::language_index(*look.language));
    ctx.freeze_cycles(true);
}

void status_backdrop(ui::Ctx& ctx, std::string_view id, int mode, const App& app, const std::string& opened) {
    // Applied before the fill is read below, since theme::active() has to be the theme of this
    // mode.
    theme::apply(ctx, mode);
    ui::PanelStyle style;
    style.fill = theme::active().bg;
    ui::central_panel(ctx, id, style, [&](ui::Ui& ui) {
        ui::FrameStyle margin;
        margin.margins(16, 12);
        ui.frame(margin, [&](ui::Ui& column) {
            ui::label(column, i18n::tr_stored(app.status()));
            if (!opened.empty())
                ui::label(column, "Opened: " + opened);
        });
    });
}

std::shared_ptr<const RgbaImage> test_card_picture() {
    constexpr std::uint32_t width = 320;
    constexpr std::uint32_t height = 180;
    constexpr std::uint8_t bars[][3] = {{230, 230, 230}, {230, 200, 40}, {40, 200, 210}, {50, 190, 60},
                                        {200, 50, 190},  {210, 50, 50},  {50, 60, 210}};
    RgbaImage image = RgbaImage::make(width, height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows lie one after another at four bytes a pixel: x = 1, y = 1 starts at byte (320 +
            // 1) * 4 = 1284.
            std::uint8_t* px = &image.pixels[(std::size_t{y} * width + x) * 4];
            // 180 * 2 / 3 = 120, so rows 0 to 119 show the bars and rows 120 to 179 the ramp.
            if (y < height * 2 / 3) {
                // Multiplying before dividing spreads the seven bars over the whole width: x = 45
                // gives 315 / 320 = 0, x = 46 gives 322 / 320 = 1, and x = 319 gives 6, the last
                // index.
                const auto* bar = bars[x * std::size(bars) / width];
                std::copy(bar, bar + 3, px);
            } else {
                // Dividing by width - 1 lets the ramp reach both ends: x = 0 gives 0, x = 160
                // gives 127 and x = 319 gives 255.
                const auto level = static_cast<std::uint8_t>(x * 255 / (width - 1));
                px[0] = px[1] = px[2] = level;
            }
            px[3] = 255;
        }
    return std::make_shared<const RgbaImage>(std::move(image));
}

// The callback shares ownership of the string, so it may outlive the caller's pointer. A later
// target overwrites the earlier one, and the empty result reports success to the App.
void record_openings(AppParts& parts, std::shared_ptr<std::string> opened) {
    parts.open_with_shell = [opened = std::move(opened)](std::string_view target) -> Result<void> {
        *opened = std::string(target);
        return {};
    };
}

std::unique_ptr<App> gallery_app(ui::Ctx& ctx, const Look& look) {
    return gallery_app(ctx, look, [](AppParts&) {});
}

// The order matters: adjust runs after the file dialog is replaced, so it can override that too,
// and before App::make takes the parts, after which changes to them would come too late.
std::unique_ptr<App> gallery_app(ui::Ctx& ctx, const Look& look,
                                 const std::function<void(AppParts&)>& adjust) {
    prepare_gallery(ctx, look);
    AppParts parts = testing::fake_parts(std::filesystem::temp_directory_path() / "zevo-ui-shot-videos");
    parts.file_dialog = FileAnswers::app_part();
    adjust(parts);
    std::unique_ptr<App> app = App::make(std::move(parts));
    // The config is known only once the App exists, so the language is settled here: the requested
    // one wins, else the configured one.
    i18n::LANGUAGE.store(i18n::language_index(look.language.value_or(app->config().language)));
    return app;
}

ui::MainWindowSetup gallery_window() {
    ui::MainWindowSetup setup;
    setup.title = "Zevo Studio";
    return setup;
}

} // namespace zevo::ui_shot
