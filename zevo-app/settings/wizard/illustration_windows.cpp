// The pictures made of mock windows: Welcome's program window feeding the
// video apps through the camera name, and the video app's camera settings
// of Install camera and Ready, drawn in that app's own light look.
#include "zevo-app/settings/wizard/illustrations.hpp"

#include "zevo-app/settings/wizard/mock_tabs.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/miniatures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace zevo::wizard {

namespace {

using i18n::key;

// The video app's light look, the same in both themes.
namespace mock {
constexpr ui::Color32 body{243, 244, 248, 255};
constexpr ui::Color32 title_bar{230, 232, 239, 255};
// Used for the three dots of the title bar and again for the outline of the "after install" pill.
constexpr ui::Color32 dot{195, 198, 208, 255};
constexpr ui::Color32 title{85, 89, 102, 255};
constexpr ui::Color32 label{42, 45, 56, 255};
constexpr ui::Color32 icon{110, 114, 128, 255};
constexpr ui::Color32 chosen_name{28, 31, 42, 255};
constexpr ui::Color32 list_line{221, 224, 232, 255};
constexpr ui::Color32 selected_fill{236, 234, 255, 255};
// The colour of a camera that is not there yet: both the plus sign and the name of the row marked
// "after install".
constexpr ui::Color32 faint{154, 158, 172, 255};
} // namespace mock

// This fill stays dark in the light theme too, so text on it cannot simply take the theme's own
// text colour.
constexpr ui::Color32 program_fill{16, 18, 26, 255};
constexpr float window_margin = 28;
constexpr float name_left = 30;
// Taken off the row's width for a name: the 30 of name_left in front of it and 10 of space behind
// it.
constexpr float name_cut = 40;
// A further cut for rows that carry the "after install" pill, so that a long name ends before the
// pill.
constexpr float pill_room = 90;

// `text` on one row from `left`, centred on `y`, cut with "…" to `width`.
void cut_text(const ui::Painter& painter, float left, float y, std::string_view text, std::string_view family,
              float size, ui::Color32 colour, float width) {
    ui::TextFormat format;
    format.family = std::string(family);
    format.size = size;
    format.color = colour;
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    // A very narrow panel can leave less than no room, and the width is held at zero then so that
    // the layout never gets a negative one. Together with the single row below, this is what makes
    // a long name end in "…" instead of wrapping.
    layout.wrap_width = std::max(0.0f, width);
    layout.max_rows = 1;
    painter.text({left, y}, ui::Align2::left_center(), layout);
}

// The switch paints what is special to the kind of row and settles the name's colour; the name
// itself is painted once after it. The order matters, as the selected row's fill would otherwise
// cover the name.
void mock_row(ui::Ui& ui, const ui::Rect& row, const MockRow& entry) {
    const ui::Painter painter = ui.painter();
    // The accent is the one colour here that follows the program's theme; the others are fixed, as
    // they imitate another app's window.
    const ui::Color32 accent = colour(role::accent);
    const ui::Rect mark = ui::Rect::from_center_size({row.min.x + 14, row.center().y}, {12, 12});
    ui::Color32 name_colour = mock::label;
    switch (entry.kind) {
    case MockRowKind::Selected:
        painter.rect_filled(row, 6, mock::selected_fill);
        icons::paint_icon(ui, mark, "check", 12, accent);
        name_colour = accent;
        break;
    case MockRowKind::Plain:
        break;
    case MockRowKind::AfterInstall: {
        painter.rect_stroke(row, 6, ui::Stroke{1, mock::list_line});
        icons::paint_icon(ui, mark, "plus", 12, mock::faint);
        name_colour = mock::faint;
        const std::string pill_text(i18n::tr("after install"));
        const ui::FontId font{"inter-semibold", 10.5f};
        // The label is translated, so its width is measured and 8 is added on either side. The
        // pill is then placed from the right edge of the row, 6 in from it, and grows to the left.
        const float width = ui::Painter::text_size(pill_text, font).x + 16;
        const ui::Rect pill{{row.max.x - 6 - width, row.center().y - 9}, {row.max.x - 6, row.center().y + 9}};
        painter.rect_stroke(pill, 9, ui::Stroke{1, mock::dot});
        painter.text(pill.center(), ui::Align2::center_center(), pill_text, font, mock::icon);
        break;
    }
    }
    cut_text(painter, row.min.x + name_left, row.center().y, entry.name,
             entry.kind == MockRowKind::Selected ? "inter-semibold" : "proportional", 13, name_colour,
             mock_name_width(row.width(), entry.kind));
}

// The video app's settings window with its camera drop-down open; its
// bottom edge.
float settings_window(ui::Ui& ui, const ui::Rect& panel, std::string_view title, std::string_view chosen,
                      const std::array<MockRow, 3>& rows) {
    // All heights are offsets from the window's top. The window is 424 - 198 = 226 high, the
    // drop-down ends at 96 and the list runs from 102 to 210, which leaves 16 below it. A change
    // to one of these numbers has to be carried through to the ones below it.
    const ui::Painter painter = ui.painter();
    const ui::Rect window{{panel.min.x + window_margin, panel.min.y + 198},
                          {panel.max.x - window_margin, panel.min.y + 424}};
    const float left = window.min.x;
    const float top = window.min.y;
    painter.rect_filled(window, 10, mock::body);
    const ui::Rect bar{window.min, {window.max.x, top + 30}};
    // The bar's rounding repeats the window's 10 at the top, as square corners would stick out of
    // the window, and is 0 where the body carries on below.
    painter.rect_filled(bar, ui::CornerRadius{10, 10, 0, 0}, mock::title_bar);
    for (const float x : {16.0f, 28.0f, 40.0f})
        painter.circle_filled({left + x, bar.center().y}, 3.5f, mock::dot);
    painter.text({left + 64, bar.center().y}, ui::Align2::left_center(), title,
                 ui::FontId{"inter-semibold", 12.5f}, mock::title);
    painter.text({left + 14, top + 50}, ui::Align2::left_center(), i18n::tr("Camera"),
                 ui::FontId{"inter-semibold", 13}, mock::label);

    const ui::Rect drop{{left + 14, top + 64}, {window.max.x - 14, top + 96}};
    painter.rect(drop, 7, ui::white, ui::Stroke{1.5f, colour(role::accent)});
    icons::paint_icon(ui, ui::Rect::from_center_size({drop.min.x + 16, drop.center().y}, {14, 14}), "camera",
                      14, mock::icon);
    icons::paint_icon(ui, ui::Rect::from_center_size({drop.max.x - 14, drop.center().y}, {14, 14}),
                      "chevdown", 14, mock::icon);
    // The name starts 30 in, behind the camera icon, and 28 is kept free at the end so that it is
    // cut before the arrow.
    cut_text(painter, drop.min.x + 30, drop.center().y, chosen, "inter-semibold", 13, mock::chosen_name,
             drop.width() - 30 - 28);

    // The 108 holds three rows with a step of 32: they start at 6, 38 and 70 and are 30 high, so
    // the last ends at 100 and 8 is left. A fourth row would need a taller list and a taller
    // window.
    const ui::Rect list{{drop.min.x, drop.max.y + 6}, {drop.max.x, drop.max.y + 6 + 108}};
    painter.rect(list, 8, ui::white, ui::Stroke{1, mock::list_line});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float row_top = list.min.y + 6 + 32 * static_cast<float>(i);
        mock_row(ui, {{list.min.x + 6, row_top}, {list.max.x - 6, row_top + 30}}, rows[i]);
    }
    // The callers place their note from this edge, so the note moves along if the window's height
    // changes.
    return window.max.y;
}

std::string first_camera(std::span<const std::string> cameras) {
    return cameras.empty() ? std::string(i18n::tr("Integrated Camera")) : cameras.front();
}

// The three traffic-light dots of a window's title row.
void window_dots(const ui::Painter& painter, ui::Vec2 first) {
    // These dots belong to the program's own window and so take the theme's colours, unlike the
    // grey dots of the video app's window.
    constexpr std::array<std::size_t, 3> roles = {role::live_red, role::warning, role::success};
    for (std::size_t i = 0; i < roles.size(); ++i)
        painter.circle_filled({first.x + 12 * static_cast<float>(i), first.y}, 3.5f, colour(roles[i]));
}

// The four video apps on the line from the scene down to the camera name.
void app_pills(const ui::Painter& painter, float centre_x, float centre_y) {
    constexpr std::array<std::string_view, 4> apps = {"Zoom", "Teams", "Meet", "OBS"};
    // The widths are measured with the current fonts, and the row is centred as a whole. With four
    // pills there are three gaps: widths of 60 each would give 240 + 30 = 270, so the first pill
    // would start 135 left of the centre.
    const std::vector<float> widths = mock_tab_widths(apps, ui::FontService::current());
    constexpr float between = 10;
    const float total = std::accumulate(widths.begin(), widths.end(), 0.0f) + between * (apps.size() - 1);
    float x = centre_x - total / 2;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const ui::Rect pill{{x, centre_y - 14}, {x + widths[i], centre_y + 14}};
        painter.rect_filled(pill, 14, colour(role::raised_surface));
        painter.text(pill.center(), ui::Align2::center_center(), apps[i], ui::FontId{"inter-semibold", 13},
                     colour(role::secondary_text));
        x += widths[i] + between;
    }
}

void camera_pill(ui::Ui& ui, ui::Vec2 centre, std::string_view name) {
    const ui::Painter painter = ui.painter();
    const ui::FontId font{"inter-semibold", 14};
    // The 54 is made of 34 in front of the name, where the icon sits, and 20 behind it. The name
    // is not cut here, so the pill grows with it to both sides.
    const float width = ui::Painter::text_size(name, font).x + 54;
    const ui::Rect pill = ui::Rect::from_center_size(centre, {width, 36});
    const ui::Color32 strong = colour(role::strong_accent);
    // The faint ring is painted first and lies 4 outside the pill. Its radius is 18 + 4 = 22,
    // which keeps the ring evenly wide round the ends.
    painter.rect_filled(pill.expand(4), 22, ui::scaled(strong, 40.0f / 255.0f));
    painter.rect_filled(pill, 18, strong);
    icons::paint_icon(ui, ui::Rect::from_center_size({pill.min.x + 20, centre.y}, {16, 16}), "camera", 16,
                      ui::white);
    painter.text({pill.min.x + 34, centre.y}, ui::Align2::left_center(), name, font, ui::white);
}

// The product's tile and name at the bottom left.
void product_tile(const ui::Painter& painter, const ui::Rect& panel) {
    // The tile starts 76 above the panel's bottom and is 48 high, which leaves 28 below it, the
    // same as the margin at its left.
    const ui::Rect tile = ui::Rect::from_min_size({panel.min.x + window_margin, panel.max.y - 76}, {48, 48});
    painter.rect_filled(tile, 12, colour(role::strong_accent));
    constexpr std::string_view product = "Zevo Studio";
    painter.text(tile.center(), ui::Align2::center_center(), product.substr(0, 1),
                 ui::FontId{"inter-bold", 26}, ui::white);
    const float x = tile.max.x + 14;
    const float mid = tile.center().y;
    painter.text({x, mid - 10}, ui::Align2::left_center(), product, ui::FontId{"inter-bold", 19},
                 colour(role::primary_text));
    painter.text({x, mid + 12}, ui::Align2::left_center(), i18n::tr("A better camera for every call"),
                 ui::FontId{"proportional", 13.5f}, colour(role::secondary_text));
}

} // namespace

// The picture before the install: a real camera is still the chosen one, and the new name comes
// last, marked as something that is yet to appear. The chosen name passed to the window must match
// the selected row.
std::array<MockRow, 3> install_rows(std::span<const std::string> cameras, std::string_view device_name) {
    return {{{first_camera(cameras), MockRowKind::Selected},
             {std::string(i18n::tr("Integrated Camera")), MockRowKind::Plain},
             {std::string(device_name), MockRowKind::AfterInstall}}};
}

// The picture after the install: the new camera is now the selected row, between two plain ones.
// Selecting it here goes with passing the device name as the chosen one.
std::array<MockRow, 3> ready_rows(std::span<const std::string> cameras, std::string_view device_name) {
    return {{{first_camera(cameras), MockRowKind::Plain},
             {std::string(device_name), MockRowKind::Selected},
             {std::string(i18n::tr("Integrated Camera")), MockRowKind::Plain}}};
}

float mock_name_width(float row_width, MockRowKind kind) {
    // In a panel 400 wide the window takes 344, the list 316 and a row 304. A plain name then gets
    // 304 - 40 = 264, and one with the pill 264 - 90 = 174. A row too narrow for either gives
    // zero.
    const float room = row_width - name_cut - (kind == MockRowKind::AfterInstall ? pill_room : 0);
    return std::max(0.0f, room);
}

void welcome_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel) {
    const ui::Painter painter = ui.painter();
    const ui::Rect window{{panel.min.x + 36, panel.min.y + 66}, {panel.max.x - 36, panel.min.y + 296}};
    painter.rect(window, 12, program_fill, ui::Stroke{1, colour(role::outline)});
    const float dots_y = window.min.y + 14;
    window_dots(painter, {window.min.x + 16, dots_y});
    // The fill behind this title is dark in both themes, so the light theme's secondary text could
    // vanish on it. The colour is therefore checked against the fill for the minimum contrast,
    // with the dark theme's one handed over as the alternative.
    painter.text({window.min.x + 56, dots_y}, ui::Align2::left_center(), i18n::tr("Your scene"),
                 ui::FontId{"inter-medium", 12},
                 contrast::readable_colour(colour(role::secondary_text), theme::DARK[role::secondary_text],
                                           program_fill, contrast::minimum_ratio));
    ui5::layout_thumbnail(ui.ctx(), painter,
                          {{window.min.x + 31, window.min.y + 52}, {window.max.x - 31, window.max.y - 25}},
                          6);

    const float cx = window.center().x;
    // The line is painted before the pills so that they cover it and seem strung along it. It runs
    // 94 down from the window to the centre of the camera pill. The app pills sit at 46 and span
    // 32 to 60, clear of the camera pill's ring, which starts at 72.
    painter.line_segment({cx, window.max.y}, {cx, window.max.y + 94}, ui::Stroke{1, colour(role::outline)});
    app_pills(painter, cx, window.max.y + 46);
    camera_pill(ui, {cx, window.max.y + 94}, in.device_name);
    product_tile(painter, panel);
}

// The heading sits at 170, which is 28 above the window that settings_window draws from 198. The
// window is drawn before the note because its returned bottom edge sets the note's place.
void install_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel) {
    illustration_heading(ui, panel, i18n::tr("What your video app will show"), panel.min.y + 170);
    // The app's name stays outside the translated part of the title, so translations need to cover
    // the words "Video settings" just once for both pictures.
    const float bottom = settings_window(ui, panel, fmt::format("Zoom · {}", i18n::tr("Video settings")),
                                         first_camera(in.cameras), install_rows(in.cameras, in.device_name));
    illustration_note(ui, panel, "info",
                      i18n::tr("The camera is a small library (the “camera backend”), set up for your "
                               "user and kept up to date with the app. Other apps see it through "
                               "v4l2loopback, when that is loaded."),
                      bottom + 22);
}

void ready_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel) {
    illustration_heading(ui, panel, i18n::tr("In Zoom, Teams, Meet or OBS"), panel.min.y + 170);
    // Both the closed drop-down and the selected row get the name from the inputs, so the picture
    // shows what the user typed for the camera, cut with "…" if it is too long.
    const float bottom = settings_window(ui, panel, fmt::format("Teams · {}", i18n::tr("Video settings")),
                                         in.device_name, ready_rows(in.cameras, in.device_name));
    illustration_note(ui, panel, "check",
                      i18n::tr_fill("Choose “{}” once. Your video app remembers it.", in.device_name),
                      bottom + 22);
}

} // namespace zevo::wizard
