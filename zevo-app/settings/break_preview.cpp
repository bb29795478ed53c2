// The Break page's preview strip: a picture only, it takes no input.
#include "zevo-app/settings/settings_pages.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-core/config/profile.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace zevo::settings {

namespace {

// Offsets are measured from the strip's left edge. The icon, 22 wide and centred at 40, spans 29
// to 51, so a name starting at 60 leaves a gap of 9.
constexpr float rounding = 12;
constexpr float icon_size = 22;
constexpr float icon_centre_x = 40;
constexpr float name_left = 60;
constexpr float panel_width = 136;
constexpr float panel_max_height = 104;
constexpr std::uint8_t panel_alpha = 220;
// The panel stays dark in both themes so the white digits read on it.
constexpr theme::Color32 panel_colour{17, 20, 27, 255};
constexpr theme::Color32 white{255, 255, 255, 255};
constexpr theme::Color32 black{0, 0, 0, 255};

// The part of a backdrop the strip draws, in one shape, so the drawing code need not know which of
// the two settings it came from.
struct BreakLook {
    BlankMode mode = BlankMode::Color;
    Rgb colour{};
    std::optional<std::string> image_path;
};

// The switch picks a whole backdrop: mode, colour and image come from the same side and are never
// mixed.
BreakLook look_of(const Profile& scene) {
    if (scene.countdown.use_blank_backdrop)
        return {scene.blank.mode, scene.blank.color, scene.blank.image_path};
    const Backdrop& own = scene.countdown.backdrop;
    return {own.mode, own.color, own.image_path};
}

} // namespace

// Paints back to front, so the order of the calls matters: fill, then icon and file name, then the
// panel, then its two texts.
void break_preview_strip(ui::Ui& ui, const Profile& scene) {
    const theme::Theme& look = theme::active();
    // Clamped so that a negative free width cannot give an inside-out strip.
    const float width = std::max(0.0f, ui.available_size().x);
    const ui::Rect strip = ui.allocate_space({width, width / 4});
    const ui::Painter painter = ui.painter();
    const BreakLook shown = look_of(scene);
    const theme::Color32 fill{shown.colour.r, shown.colour.g, shown.colour.b, 255};
    painter.rect(strip, rounding, fill, ui::Stroke{1, look[5]});

    if (shown.mode == BlankMode::Image) {
        // The backdrop can be light or dark, so the ink is chosen against the fill. Fixed white
        // would vanish on a white one.
        const theme::Color32 ink = contrast::readable_colour(white, black, fill, 4.5f);
        const float cy = strip.center().y;
        icons::paint_icon(
            ui, ui::Rect::from_center_size({strip.min.x + icon_centre_x, cy}, {icon_size, icon_size}),
            "image", icon_size, ink);
        const std::optional<std::string> name = ui2_widgets::file_name_of(
            shown.image_path ? std::optional<std::filesystem::path>(*shown.image_path) : std::nullopt);
        // A long name stops short of the middle panel.
        const ui::Rect room{{strip.min.x + name_left, strip.min.y},
                            {strip.center().x - panel_width / 2 - 8, strip.max.y}};
        // In a strip 400 wide the centre is at 200, so the room runs from 60 to 200 - 68 - 8 =
        // 124.
        painter.with_clip_rect(room).text({room.min.x, cy}, ui::Align2::left_center(),
                                          name ? *name : std::string(i18n::tr("No image chosen")),
                                          ui::FontId{"inter-medium", 13}, ink);
    }

    // The strip is a quarter as high as it is wide, so the panel fills its height up to a width of
    // 416 and stays at 104 beyond that.
    const ui::Rect panel =
        ui::Rect::from_center_size(strip.center(), {panel_width, std::min(strip.height(), panel_max_height)});
    painter.rect_filled(panel, rounding, ui::scaled(panel_colour, panel_alpha / 255.0f));
    const float middle = panel.center().y;
    // The label's bottom sits 4 above the middle and the digits' top 2 above it, which keeps them
    // 2 apart whatever the font heights.
    painter.text({panel.center().x, middle - 4}, ui::Align2{ui::Align::Center, ui::Align::Max},
                 i18n::tr("Back in"), ui::FontId{"inter-bold", 11}, look[10]);
    painter.text({panel.center().x, middle - 2}, ui::Align2{ui::Align::Center, ui::Align::Min},
                 mm_ss(scene.countdown.duration_secs), ui::FontId{"mono-semibold", 28}, white);
}

} // namespace zevo::settings
