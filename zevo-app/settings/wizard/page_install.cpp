/*
 * Lays the install page out from top to bottom in one pass and tells its caller when the camera's
 * name has been edited. The overload taking the App points the inputs at the name inside the live
 * configuration, runs the other overload and saves once editing ends. install_status turns the
 * situation into untranslated texts and a colour role, which camera_card translates as it paints.
 * run_install_action stands apart from the painting and passes the chosen action on to the App.
 */
#include "zevo-app/settings/wizard/page_install.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/wizard/pages.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace zevo::wizard {

namespace {

// The 44-point tile, the camera's name over the status sentence, and the
// badge at the right end.
void camera_card(ui::Ui& ui, const std::string& name, const InstallStatus& status) {
    const ui::Rect row =
        ui.allocate_exact({std::max(0.0f, ui.available_size().x), 44}, ui::Sense::hover()).rect;
    const ui::Painter painter = ui.painter();
    const ui::Rect tile = ui::Rect::from_min_size(row.min, {44, 44});
    painter.rect_filled(tile, 10, colour(role::raised_surface));
    icons::paint_icon(ui, tile, "camera", 20, colour(role::secondary_text));

    const std::string badge(i18n::tr(status.badge));
    const ui::FontId badge_font{"inter-semibold", 12};
    // The badge is measured and placed first because its left edge decides where the name and
    // sentence are cut. The 20 extra points leave 10 on either side of the text.
    const float badge_width = ui::Painter::text_size(badge, badge_font).x + 20;
    const ui::Rect pill{{row.max.x - badge_width, row.center().y - 12}, {row.max.x, row.center().y + 12}};
    painter.rect_filled(pill, 12, colour(role::faint_border));
    painter.text(pill.center(), ui::Align2::center_center(), badge, badge_font, colour(status.badge_role));

    // The two lines, 2 points apart, centred on the tile; a long name stops
    // short of the badge.
    const float left = tile.max.x + 14;
    // The block is 15 + 2 + 13 = 30 points high, so in the 44-point row it starts 7 points down,
    // and the sentence 17 points below that.
    const float top = row.center().y - (15 + 2 + 13) / 2.0f;
    const ui::Painter column = painter.with_clip_rect({{left, row.min.y}, {pill.min.x - 14, row.max.y}});
    column.text({left, top}, ui::Align2::left_top(), name, ui::FontId{"inter-semibold", 15},
                colour(role::primary_text));
    column.text({left, top + 17}, ui::Align2::left_top(), std::string(i18n::tr(status.sentence)),
                ui::FontId{"proportional", 13}, colour(role::muted_text));
}

// A row `height` points high across the page, its items centred on it.
void centred_row(ui::Ui& ui, float height, float spacing, const std::function<void(ui::Ui&)>& body) {
    const ui::Rect row = ui.allocate_space({std::max(0.0f, ui.available_size().x), height});
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& items) {
        // The spacing has to be set before the body runs, since the body's items are placed as
        // they are added.
        items.style_mut().item_spacing_x = spacing;
        body(items);
    });
}

ui2_widgets::HintedFieldOutput name_row(ui::Ui& ui, std::string& name) {
    // The nested callbacks fill this through a reference, so it holds the field's result only once
    // they have run, before the return below.
    ui2_widgets::HintedFieldOutput field;
    centred_row(ui, 36, 12, [&](ui::Ui& row) {
        page_text(row, i18n::tr("Called"), "inter-semibold", 14, 14, colour(role::primary_text));
        // The field gets a fixed room of 300 by 36 points, whatever the width of the page or the
        // translated word before it.
        const ui::Rect room = row.allocate_space({300, 36});
        row.child_at(room, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& cell) {
            field = ui2_widgets::hinted_text_field(cell, "tour-device-name", name,
                                                   ui2_widgets::field_setup::tour_device_name());
        });
    });
    return field;
}

void check_line(ui::Ui& ui, std::string_view text) {
    centred_row(ui, 16, 10, [&](ui::Ui& row) {
        const ui::Rect mark = row.allocate_exact({16, 16}, ui::Sense::hover()).rect;
        icons::paint_icon(row, mark, "check", 14, colour(role::success));
        // `text` is the English key and is translated here, so callers must not translate it
        // first.
        page_text(row, i18n::tr(text), "proportional", 14, 14, colour(role::secondary_text));
    });
}

} // namespace

InstallStatus install_status(InstallSituation situation) {
    switch (situation) {
    case InstallSituation::NotRegistered:
        // Leaves the switch for the last return, which also answers for a value outside the enum,
        // so there is always a status to show.
        break;
    case InstallSituation::Stale:
        return {i18n::key("Installed from a different build · reinstall to update it"),
                i18n::key("Needs reinstall"), role::warning};
    case InstallSituation::Ready:
        return {i18n::key("Installed and ready"), i18n::key("Installed"), role::success};
    }
    return {i18n::key("Not installed yet · about 10 seconds"), i18n::key("Not installed"), role::muted_text};
}

InstallPageOutput install_page(ui::Ui& ui, const InstallPageInputs& in) {
    step_header(
        ui, i18n::key("Install the Zevo Studio camera"),
        i18n::key("This registers a camera for your user so other apps can pick it. You only do this once."));
    // The name must not be null, as it is dereferenced here and below. The card is painted before
    // the field handles typing, so a letter typed in this frame shows on the card the next time
    // the page is painted.
    camera_card(ui, *in.device_name, install_status(in.situation));
    ui.add_space(14);
    InstallPageOutput out;
    out.name_done = name_row(ui, *in.device_name).ended;
    ui.add_space(16);
    constexpr std::array<std::string_view, 3> reassurances = {
        i18n::key("Works with Zoom, Teams, Meet, Webex, OBS and browsers"),
        i18n::key("No administrator rights needed"), i18n::key("No restart needed")};
    for (std::size_t i = 0; i < reassurances.size(); ++i) {
        // The gap goes between lines only, so the three take 3 * 16 + 2 * 10 = 68 points and the
        // space after them is left to what follows.
        if (i > 0)
            ui.add_space(10);
        check_line(ui, reassurances[i]);
    }
    // The situation is tested here too, so an error text passed along with another situation stays
    // hidden.
    if (in.situation == InstallSituation::NotRegistered && in.install_error) {
        ui.add_space(6);
        ui5::notice_banner(ui, ui5::NoticeKind::Warning, "warning",
                           i18n::tr("The last install did not finish."), *in.install_error, std::nullopt);
    }
    return out;
}

void install_page(ui::Ui& ui, App& app, InstallSituation situation) {
    InstallPageInputs in;
    // Typing changes the configuration in memory at once; save_config below is called only when
    // the field is done, not for every letter.
    in.device_name = &app.config_mut().device_name;
    in.situation = situation;
    // Read only while it can be shown.
    if (situation == InstallSituation::NotRegistered)
        in.install_error = app.install_error();
    if (install_page(ui, in).name_done)
        app.save_config();
}

void run_install_action(App& app, TourAction action) {
    switch (action) {
    case TourAction::InstallCamera:
        // The page follows the install by itself and shows its outcome.
        app.request_install();
        return;
    case TourAction::CheckAgain:
        app.recheck_backend();
        return;
    case TourAction::Reinstall:
        app.request_confirm(ConfirmKind::ReinstallBackend);
        return;
    default:
        return;
    }
}

} // namespace zevo::wizard
