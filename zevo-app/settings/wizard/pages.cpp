/*
 * Draws the tour's pages and carries out what the user chooses on them. page_content is the entry:
 * for the camera and ready pages it collects the App's current values into an inputs struct, lets
 * the page draw from them, and applies the returned choices to the App or the tour's memory. A
 * choice comes back as an optional that is empty when nothing was clicked in this frame, so
 * drawing alone changes no setting. Text goes through laid_out, which measures, reserves and
 * paints it, and the row helpers combine it with tiles, badges and check boxes.
 */
#include "zevo-app/settings/wizard/pages.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/wizard/page_install.hpp"
#include "zevo-app/settings/wizard/page_mode.hpp"
#include "zevo-app/settings/wizard/page_scene.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"

#include <string>
#include <vector>

namespace zevo::wizard {

namespace {

// The layout is taken by value because the wrap width is written into it. That has to happen
// before measuring: the reserved height then includes the wrapped rows, and what follows cannot
// overlap them. With no room left the width is 0, not negative.
ui::Response laid_out(ui::Ui& ui, ui::TextLayout layout) {
    layout.wrap_width = std::max(0.0f, ui.available_size().x);
    const ui::Response r = ui.allocate_exact(ui::Painter::text_size(layout), ui::Sense::hover());
    ui.painter().text(r.rect.min, ui::Align2::left_top(), layout);
    return r;
}

// A title over a wrapped text, `gap` points apart.
void title_and_text(ui::Ui& ui, float above, float gap, std::string_view title, std::string_view text) {
    ui.vertical([&](ui::Ui& column) {
        // Without the default spacing the distances are exactly the `above` and `gap` points added
        // here. `above` lowers the title so that it lines up with the tile or badge beside it.
        column.style_mut().item_spacing_y = 0;
        column.add_space(above);
        page_text(column, title, "inter-semibold", 14, 14, colour(role::primary_text));
        column.add_space(gap);
        page_text(column, text, "proportional", 13, 13, colour(role::muted_text));
    });
}

// A 40-point tile with an icon, then what the program does.
void feature_row(ui::Ui& ui, std::string_view icon, std::string_view title, std::string_view text) {
    ui.horizontal([&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 14;
        const ui::Rect tile = row.allocate_exact({40, 40}, ui::Sense::hover()).rect;
        row.painter().rect(tile, 10, colour(role::accent_tint_fill),
                           ui::Stroke{1, colour(role::accent_tint_outline)});
        icons::paint_icon(row, tile, icon, 20, colour(role::accent_text));
        // The row receives untranslated keys and translates them here, unlike numbered_row, whose
        // callers pass finished texts.
        title_and_text(row, 2, 2, i18n::tr(title), i18n::tr(text));
    });
}

// A 32-point round badge (a number, or the help mark), then a title and a
// text.
void numbered_row(ui::Ui& ui, std::optional<std::string_view> number, std::string_view title,
                  std::string_view text) {
    ui.horizontal([&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 14;
        const ui::Rect badge = row.allocate_exact({32, 32}, ui::Sense::hover()).rect;
        const ui::Painter painter = row.painter();
        // Without a number the row is a help row: a pale badge with the help icon in place of the
        // strong one with white text.
        if (number) {
            painter.circle_filled(badge.center(), 16, colour(role::strong_accent));
            painter.text(badge.center(), ui::Align2::center_center(), *number, ui::FontId{"inter-bold", 14},
                         ui::white);
        } else {
            painter.circle_filled(badge.center(), 16, colour(role::accent_tint_fill));
            icons::paint_icon(row, badge, "help", 18, colour(role::accent_text));
        }
        // Both texts must arrive translated, because the first row's title already has the device
        // name filled in and is no longer a key that could be looked up.
        title_and_text(row, 5, 3, title, text);
    });
}

// A check box, then 12 points to its right the choice's title and what it
// does; the new value when clicked.
std::optional<bool> option_row(ui::Ui& ui, bool value, std::string_view title, std::string_view text) {
    std::optional<bool> clicked;
    ui.horizontal([&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 12;
        const std::string name(i18n::tr(title));
        // `value` is this row's own copy, so the caller's setting stays as it was and the change
        // is reported only through the result.
        if (ui5::check_box(row, value, name).changed)
            clicked = value;
        title_and_text(row, 0, 2, name, i18n::tr(text));
    });
    return clicked;
}

void camera_list(ui::Ui& list, std::span<const std::string> cameras, std::optional<std::uint32_t>& picked) {
    list.style_mut().item_spacing_y = 0;
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (ui5::menu_item(list, "camera", cameras[i], std::nullopt, std::nullopt, true).clicked) {
            // The camera is reported by its position in the list, so two cameras with the same
            // name remain distinct. The position is the same index that CameraPageInputs::selected
            // uses.
            picked = static_cast<std::uint32_t>(i);
            ui::close_popup(list.ctx());
        }
}

} // namespace

ui::Response page_text(ui::Ui& ui, std::string_view text, std::string_view family, float size,
                       float line_height, ui::Color32 colour) {
    ui::TextFormat format;
    format.family = std::string(family);
    format.size = size;
    format.line_height = line_height;
    // The parameter hides the function `colour` in here, so this is the finished colour handed in
    // and not a role to look up.
    format.color = colour;
    return laid_out(ui, ui::TextLayout::single(std::string(text), format));
}

void step_header(ui::Ui& ui, std::string_view title, std::string_view subtitle) {
    // The title builds its own format because page_text has no parameter for letter spacing.
    ui::TextFormat format;
    format.family = "inter-bold";
    format.size = 28;
    format.line_height = 34;
    format.letter_spacing = -0.4f;
    format.color = colour(role::primary_text);
    laid_out(ui, ui::TextLayout::single(std::string(i18n::tr(title)), format));
    ui.add_space(10);
    page_text(ui, i18n::tr(subtitle), "proportional", 15, 23, colour(role::secondary_text));
    ui.add_space(20);
}

void welcome_page(ui::Ui& ui) {
    step_header(
        ui, i18n::key("Welcome to Zevo Studio"),
        i18n::key(
            "Build the picture you want people to see — your camera, a screen, slides, your name — and use "
            "it as a camera in any video app."));
    feature_row(ui, "scenes", i18n::key("Scenes you switch with one key"),
                i18n::key("Press 1–9 while you are live."));
    ui.add_space(14);
    feature_row(ui, "camera", i18n::key("Works in every video app"),
                i18n::key("Zoom, Teams, Meet, OBS and more see your camera's name."));
    ui.add_space(14);
    feature_row(ui, "freeze", i18n::key("Calm controls while you are live"),
                i18n::key("Freeze, Blank and Record are always one click away."));
}

std::optional<std::uint32_t> camera_page(ui::Ui& ui, const CameraPageInputs& in) {
    step_header(ui, i18n::key("Choose your camera"),
                i18n::key("This is what Zevo Studio films. The preview on the left is only for you."));
    page_text(ui, i18n::tr("Camera"), "inter-semibold", 13, 13, colour(role::secondary_text));
    ui.add_space(6);

    std::optional<std::uint32_t> picked;
    if (!in.cameras.empty()) {
        // The saved index may lie past the end, for instance when fewer cameras are found than
        // before. The button then asks for a choice instead of reading outside the list: index 2
        // with two cameras shows “Choose…”.
        const std::string_view shown =
            in.selected < in.cameras.size() ? std::string_view(in.cameras[in.selected]) : i18n::tr("Choose…");
        const ui::Response opener = ui5::dropdown(ui, "camera", shown, ui.available_size().x);
        // The list gets the button's width and writes a click into `picked`, which otherwise stays
        // empty and tells the caller to change nothing.
        ui::popup_below(ui, ui.id().with("tour-camera-pop"), opener, opener.rect.width(),
                        [&](ui::Ui& list) { camera_list(list, in.cameras, picked); });
    } else {
        ui5::notice_banner(
            ui, ui5::NoticeKind::Warning, "warning", std::nullopt,
            i18n::tr(
                "No camera found. You can still carry on and show a screen, a window or an image instead."),
            std::nullopt);
    }
    // The error is shown independently of the list, so it can appear below the drop-down as well
    // as below the notice that no camera was found.
    if (in.worker_error) {
        ui.add_space(8);
        ui5::notice_banner(ui, ui5::NoticeKind::Warning, "warning", std::nullopt, *in.worker_error,
                           std::nullopt);
    }

    ui.add_space(18);
    page_text(ui, i18n::tr("Change this any time in Settings → Camera & sound."), "proportional", 14, 14,
              colour(role::secondary_text));
    return picked;
}

ReadyPageChoices ready_page(ui::Ui& ui, const ReadyPageInputs& in) {
    step_header(ui, i18n::key("You're ready"), i18n::key("Two things to remember — and where help is."));
    numbered_row(ui, "1", i18n::tr_fill("In your video app, choose “{}”", in.device_name),
                 i18n::tr("Zoom, Teams, Meet, OBS — it is in the app's camera or video settings."));
    ui.add_space(10);
    numbered_row(ui, "2", i18n::tr("Press Go live when you want people to see you"),
                 i18n::tr("It is at the top left, next to the Zevo Studio name. Press it again to stop — it "
                          "always asks first."));
    ui.add_space(10);
    numbered_row(
        ui, std::nullopt, i18n::tr("Stuck? Press F1"),
        i18n::tr("The Guide has a picture for every step. You can replay this tour from Help → Quick "
                 "Start."));
    ui.add_space(4);

    ReadyPageChoices choices;
    // While live the row is left out and its choice stays empty, so page_content keeps the stored
    // answer untouched.
    if (!in.live) {
        choices.go_live_now =
            option_row(ui, in.go_live_now, i18n::key("Go live now"),
                       i18n::key("Start sending the picture to other apps as soon as this closes."));
        ui.add_space(10);
    }
    choices.remote =
        option_row(ui, in.remote_running, i18n::key("Also turn on the phone remote"),
                   i18n::key("A phone or tablet on the same Wi-Fi can switch scenes. Anyone on that network "
                             "with the code can too."));
    return choices;
}

// Runs for each frame the page is drawn. Values are read before drawing and choices applied after
// it, so a page shows the result of a click when it is next drawn. `situation` matters to the
// install page alone.
void page_content(ui::Ui& ui, App& app, TourStep step, InstallSituation situation) {
    switch (step) {
    case TourStep::Welcome:
        welcome_page(ui);
        return;
    case TourStep::InstallCamera:
        install_page(ui, app, situation);
        return;
    case TourStep::Camera: {
        // The inputs hold only a span over these names, so the vector must live until camera_page
        // has returned; a temporary in its place would leave the span dangling.
        const std::vector<std::string> names = app.camera_names();
        CameraPageInputs in;
        in.cameras = names;
        in.selected = app.config().source_camera_index;
        in.worker_error = app.camera_error();
        if (const std::optional<std::uint32_t> picked = camera_page(ui, in))
            app.select_camera(*picked);
        return;
    }
    case TourStep::StartingScene:
        scene_page(ui);
        return;
    case TourStep::StarterOrExpert:
        mode_page(ui, app);
        return;
    case TourStep::Ready: {
        ReadyPageInputs in;
        in.device_name = app.config().device_name;
        in.live = app.live();
        in.go_live_now = go_live_now();
        // The box follows the server itself and not the last click, so a remote switched on or off
        // elsewhere shows correctly here.
        in.remote_running = app.remote_server() != nullptr;
        const ReadyPageChoices choices = ready_page(ui, in);
        // The optional is tested first and its value passed on second: an unticked box arrives as
        // a present `false` and must be stored too.
        if (choices.go_live_now)
            set_go_live_now(*choices.go_live_now);
        if (choices.remote)
            app.set_remote_enabled(*choices.remote);
        return;
    }
    }
}

} // namespace zevo::wizard
