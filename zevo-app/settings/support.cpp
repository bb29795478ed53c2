/*
 * Runs the problem report window, from opening it to showing how the sending went.
 * open_report_window resets the last attempt and starts a probe of the server; show then runs each
 * frame, takes a finished outcome, draws and carries out what was asked. support_window draws
 * either the report form or, when the probe says the server is unreachable, the offline layout,
 * and hands most clicks back as SupportRequests. The typed text, the notice and the sending flag
 * live in the App's SupportState, so they outlast a frame and the closing of the window.
 */
#include "zevo-app/settings/support.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/settings/diagnostics.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/service_urls.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/version.hpp"

#include <fmt/format.h>

namespace zevo::support {

namespace {

// Theme roles the window paints with.
constexpr std::size_t text_colour = 8;
constexpr std::size_t secondary_colour = 9;
constexpr std::size_t muted_colour = 10;
constexpr std::size_t link_colour = 13;
constexpr std::size_t error_colour = 23;
constexpr std::size_t success_colour = 26;

// Made where it is used: an id remembers its path (for the accessibility
// tree) only when it is made while paths are kept.
ui::Id window_id() {
    return ui::Id::root("support");
}

using ui::text_block;

// Takes the English text and translates it here, so callers pass the untranslated key and must not
// translate it first.
ui::Response heading(ui::Ui& ui, const theme::Theme& theme, std::string_view english) {
    return text_block(ui, std::string(i18n::tr(english)), "inter-bold", 18, theme[text_colour]);
}

ui::Response field_label(ui::Ui& ui, const theme::Theme& theme, std::string_view english) {
    return text_block(ui, std::string(i18n::tr(english)), "inter-semibold", 13, theme[secondary_colour],
                      false);
}

// A row of buttons 34 high: `left` from the left edge, `right` from the
// right edge, both centred on the row.
void row_with_right_end(ui::Ui& ui, float spacing, const std::function<void(ui::Ui&)>& left,
                        const std::function<void(ui::Ui&)>& right) {
    // Both halves are laid over this one rectangle, so neither one's width moves the other; labels
    // on the two sides have to fit the row together.
    const ui::Rect row = ui.allocate_space({ui.available_size().x, 34});
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& start) {
        start.style_mut().item_spacing_x = spacing;
        left(start);
    });
    ui.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        end.style_mut().item_spacing_x = spacing;
        right(end);
    });
}

// The offline layout's buttons: save the file, write an e-mail, or ask the
// server again.
void save_or_mail_buttons(ui::Ui& ui, const SupportWindowInputs& in, SupportRequests& requests) {
    constexpr float height = 34;
    constexpr float spacing = 10;
    const ui::Rect row = ui.allocate_space({ui.available_size().x, height});
    // Ends up as the right edge of the e-mail button, which the check for "Try again" reads after
    // the row is laid out.
    float used = row.min.x;
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& start) {
        start.style_mut().item_spacing_x = spacing;
        if (ui5::icon_text_button(start, "saved", i18n::tr("Save diagnostics file…"),
                                  ui5::ButtonKind::Primary, height)
                .clicked)
            requests.save_diagnostics = true;
        const ui::Response mail = ui5::icon_text_button(
            start, "contact", i18n::tr("Open an email to support"), ui5::ButtonKind::Secondary, height);
        if (mail.clicked)
            requests.open_email = true;
        used = mail.rect.max.x;
    });
    // At the row's right end; under it where long labels leave no room
    // beside the other two (as ui5::button measures its label).
    const std::string_view again = i18n::tr("Try again");
    // Must use the font and padding the button is drawn with, or the check below would misjudge
    // the room.
    const float again_width = ui::Painter::text_size(again, ui::FontId{"inter-semibold", 14}).x + 28;
    ui::Rect end = row;
    // In a row 560 wide with 430 used, 560 - 430 - 10 = 120 points are left and a button of 88
    // stays beside the others. With 470 used only 80 are left, so it moves to a new row 8 points
    // lower.
    if (row.max.x - used - spacing < again_width) {
        ui.add_space(8);
        end = ui.allocate_space({ui.available_size().x, height});
    }
    ui.child_at(end, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& at_end) {
        // "Try again" shows the form at once, until the new answer.
        if (ui5::button(at_end, again, ui5::ButtonKind::Ghost, height).clicked)
            spawn_probe(*in.state, in.server_url);
    });
}

void offline_form(ui::Ui& ui, const SupportWindowInputs& in, const theme::Theme& theme,
                  SupportRequests& requests) {
    heading(ui, theme, i18n::key("You seem to be offline"));
    ui.add_space(6);
    text_block(
        ui,
        i18n::tr_fill("The report cannot be sent from here right now. Save the diagnostics file and "
                      "attach it to an email to {} — it carries versions and device state, no pictures "
                      "and no personal content.",
                      config::support_email),
        "proportional", 14, theme[secondary_colour]);
    ui.add_space(18);
    save_or_mail_buttons(ui, in, requests);
}

// The check box writes straight into the state, and send() reads it when the report is built. It
// stays usable during sending, but a change then no longer affects the report already under way.
void include_diagnostics_row(ui::Ui& ui, SupportState& state, const theme::Theme& theme) {
    ui.horizontal([&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 12;
        row.add_space(2);
        ui5::check_box(row, state.include_diagnostics, i18n::tr("Include diagnostics"));
        row.vertical([&](ui::Ui& column) {
            column.style_mut().item_spacing_y = 2;
            text_block(column, std::string(i18n::tr("Include diagnostics")), "inter-semibold", 13.5f,
                       theme[text_colour], false);
            text_block(column,
                       std::string(i18n::tr("The app and system versions, the camera backend state, the "
                                            "cameras, the memory and the recent log with your account name "
                                            "removed; never a picture or a scene's contents.")),
                       "proportional", 13, theme[muted_colour]);
        });
    });
}

// The footer's right end, right to left: the send button, then "Close".
void send_buttons(ui::Ui& end, const SupportState& state, SupportRequests& requests) {
    // The result of this button is dropped, so a click during sending cannot start a second
    // report.
    if (state.sending) {
        ui5::button(end, i18n::tr("Sending…"), ui5::ButtonKind::Secondary, 34);
    } else {
        // Until the form is complete the button is drawn in the secondary style rather than
        // disabled, and the click is ignored below.
        const bool ready = can_send(state);
        const ui::Response send =
            ui5::button(end, i18n::tr("Send to support"),
                        ready ? ui5::ButtonKind::Primary : ui5::ButtonKind::Secondary, 34);
        if (send.clicked && ready)
            requests.send = true;
    }
    if (ui5::button(end, i18n::tr("Close"), ui5::ButtonKind::Secondary, 34).clicked)
        requests.close = true;
}

void report_form(ui::Ui& ui, const SupportWindowInputs& in, const theme::Theme& theme,
                 SupportRequests& requests) {
    SupportState& state = *in.state;
    heading(ui, theme, i18n::key("Tell us what went wrong"));
    ui.add_space(6);
    text_block(ui,
               i18n::tr_fill("Goes to {} with the diagnostics below. Support replies to the email you give.",
                             config::support_email),
               "proportional", 14, theme[secondary_colour]);
    ui.add_space(16);

    field_label(ui, theme, i18n::key("Your email"));
    ui.add_space(6);
    // Locked while a report is in flight, so the address on screen stays the one the report was
    // sent with.
    ui.disabled(state.sending, [&](ui::Ui& field) {
        // Under the window's own id, so that the field keeps its id path
        // inside the form's nested scopes; named by the caption above it.
        const ui::ControlName name(field.ctx(), std::string(i18n::tr("Your email")));
        ui2_widgets::detail::hinted_text_field(field, window_id().with("support-email"), state.email,
                                               ui2_widgets::field_setup::support_email());
    });
    ui.add_space(12);

    field_label(ui, theme, i18n::key("What happened"));
    ui.add_space(6);
    // Locked for a further reason: a successful outcome clears the message, and text typed in the
    // meantime would be lost with it.
    ui.disabled(state.sending, [&](ui::Ui& field) {
        ui::FieldSetup setup;
        setup.label = std::string(i18n::tr("What happened"));
        setup.hint = std::string(i18n::tr("What you did, what you expected, and what you saw instead."));
        setup.width = field.available_size().x;
        setup.rows = 5;
        setup.font = ui::FontId{"proportional", 14};
        ui::text_field(field, window_id().with("support-message"), state.message, setup);
    });
    ui.add_space(12);

    include_diagnostics_row(ui, state, theme);

    // Holds the outcome of the last attempt and stays until the next outcome, a failed start or a
    // new opening replaces or clears it.
    if (state.window_notice) {
        ui.add_space(14);
        text_block(ui, *state.window_notice, "proportional", 13.5f,
                   theme[state.window_last_ok ? success_colour : error_colour]);
    }

    ui.add_space(18);
    row_with_right_end(
        ui, 10,
        [&](ui::Ui& row) {
            const ui::Response link = text_block(
                row, std::string(i18n::tr("Save the diagnostics as a file instead")), "inter-semibold", 13,
                theme[link_colour], false, ui::Sense::click_only(), ui::WidgetRole::Link);
            if (link.clicked)
                requests.save_diagnostics = true;
        },
        [&](ui::Ui& end) { send_buttons(end, state, requests); });
}

// Takes the outcome of the report in flight, once.
void take_outcome(App& app) {
    // Polled once per frame from show(). The sending flag is the gate: with it off the result is
    // not looked at, and turning it off below keeps the same outcome from being reported again on
    // the next frame.
    SupportState& s = app.support();
    if (!s.sending)
        return;
    const SendResult outcome = s.send_result->get();
    // Two levels are checked: an empty outcome means no answer yet, while a present one holds
    // either success or an error text.
    if (!outcome)
        return;
    s.sending = false;
    if (*outcome) {
        s.window_notice = std::string(i18n::tr("Sent. Thank you — support will reply to the address above."));
        s.window_last_ok = true;
        // Cleared on success alone, so a failed report can be sent again as it stands. The e-mail
        // address is kept in both cases.
        s.message.clear();
        app.toast(std::string(i18n::tr("Your report was sent to support.")));
    } else {
        s.window_notice = fmt::format("{} {}", i18n::tr("Could not send:"), outcome->error());
        s.window_last_ok = false;
    }
}

// Checks the conditions again instead of relying on the button, since a second start would share
// the state of the report in flight.
void send(App& app) {
    SupportState& s = app.support();
    if (s.sending || !can_send(s))
        return;
    // The text is built now, never per frame: it reads the log file.
    const std::string diagnostics = s.include_diagnostics ? diagnostics_text(app) : std::string();
    json::JsonValue body = report_body(s, diagnostics);
    log::write("support", "sending a report");
    // An error here means the report did not start at all. Failures after the start arrive later
    // through take_outcome, and both use the same wording in the notice.
    if (auto started = start_report(s, report_url(app.config().server_url), std::move(body)); !started) {
        // The message stays, so the user can try again.
        s.window_notice = fmt::format("{} {}", i18n::tr("Could not send:"), started.error());
        s.window_last_ok = false;
    }
}

} // namespace

// Needs a message with something besides white space and an address containing "@": "a@b" passes,
// "ab" does not. It decides both the look of the send button and whether send() goes ahead.
bool can_send(const SupportState& state) {
    return !text::trim(state.message).empty() && state.email.find('@') != std::string::npos;
}

std::string mail_link() {
    std::string subject = fmt::format("Zevo Studio {} — problem report", version_text);
    std::string encoded;
    // Spaces in the subject are written as %20, so "problem report" becomes "problem%20report" in
    // the link.
    for (char c : subject)
        encoded += c == ' ' ? std::string("%20") : std::string(1, c);
    return fmt::format("mailto:{}?subject={}", config::support_email, encoded);
}

// Draws one frame without touching the App: saving, sending, mailing and closing are only reported
// to the caller. in.state must not be null, as the forms dereference it; a null theme falls back
// to the active one.
SupportRequests support_window(ui::Ui& ui, const SupportWindowInputs& in) {
    const theme::Theme& theme = in.theme ? *in.theme : theme::active();
    SupportRequests requests;
    ui2_widgets::HeaderSettings header = ui2_widgets::report_problem_header();
    header.width = in.width;
    ui2_widgets::window_header(ui, theme, header, requests.close);

    ui::FrameStyle frame;
    frame.margins(20);
    // Takes off the 20 point margin on both sides: a width of 600 leaves 560. The lower bound
    // keeps a window narrower than 40 from giving a negative width.
    frame.max_content_width = std::max(0.0f, in.width - 40);
    ui.frame(frame, [&](ui::Ui& form) {
        ui5::apply_compact_style(form);
        form.style_mut().item_spacing_x = 8;
        form.style_mut().item_spacing_y = 8;
        if (in.unreachable)
            offline_form(form, in, theme, requests);
        else
            report_form(form, in, theme, requests);
    });
    return requests;
}

// The e-mail address and the message are left alone, so a draft from an earlier opening is still
// there.
void open_report_window(App& app) {
    SupportState& s = app.support();
    s.window_notice.reset();
    s.window_last_ok = false;
    // Cleared together with renewing the result, so this opening starts with an unlocked form and
    // does not wait for a report begun before it.
    s.sending = false;
    renew_send_result(s);
    s.window_open = true;
    // Probed on every opening, so the choice of layout follows the connection as it is now.
    spawn_probe(s, app.config().server_url);
}

void show(App& app, ui::Ctx& ctx) {
    SupportState& s = app.support();
    if (!s.window_open)
        return;
    // Comes before drawing, so the notice and the unlocked fields appear in the same frame as the
    // outcome.
    take_outcome(app);

    const theme::Theme& theme = theme::active();
    ui2_widgets::modal_backdrop(ctx, window_id(), theme);
    SupportWindowInputs inputs;
    inputs.width = 600;
    inputs.theme = &theme;
    inputs.state = &s;
    inputs.server_url = app.config().server_url;
    // Only a definite "unreachable" switches to the offline layout; with any other result, the
    // report form is shown.
    inputs.unreachable = s.probe_result() == ProbeStatus::Unreachable;
    SupportRequests requests;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::ReportProblem;
    ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, window_id()),
                              ui2_widgets::surface_style(surface, ctx.style(), 0), [&](ui::Ui& window) {
                                  // This assignment replaces the whole struct, so the Escape check
                                  // has to follow it or its close request would be overwritten.
                                  requests = support_window(window, inputs);
                                  // A confirmation dialog above takes the press first.
                                  if (!app.pending_confirm() && ui::take_escape(window, window_id()))
                                      requests.close = true;
                              });

    // Requests are carried out after the shell has finished drawing, so the state does not change
    // under a half-drawn form.
    if (requests.send)
        send(app);
    if (requests.save_diagnostics)
        save_diagnostics_and_tell(app, ctx);
    if (requests.open_email)
        ctx.open_url(mail_link());
    // Closing only hides the window; the typed text stays in the state. It comes last, after the
    // other requests of the frame.
    if (requests.close)
        s.window_open = false;
}

} // namespace zevo::support
