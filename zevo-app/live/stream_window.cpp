/*
 * Draws the live streaming window and acts on the user's choices after drawing. show_stream_window
 * copies the running session's figures into a view and hands it, with the app, through
 * StreamWindowCaptures to stream_window, which stacks the header, the scrolled body and the
 * footer. The widgets write settings in place but only raise flags for saving, starting or
 * stopping, and closing; show_stream_window acts on these flags in that order once the shell is
 * done. Whether a stream runs is also read once per frame, and it decides which controls are shown
 * or locked. Small helpers without drawing turn numbers and states into texts.
 */
#include "zevo-app/live/stream_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/stream_ui.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/segmented.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/stream_key.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace zevo::stream_ui {

namespace {

// Theme roles the window paints with.
constexpr std::size_t card_fill_colour = 2;
constexpr std::size_t line_colour = 5;
constexpr std::size_t text_colour = 8;
constexpr std::size_t secondary_colour = 9;
constexpr std::size_t muted_colour = 10;
constexpr std::size_t live_red_colour = 23;
// The same theme entry as live_red_colour, named apart so that either use can change without the
// other.
constexpr std::size_t error_colour = 23;
constexpr std::size_t live_colour = 26;
constexpr std::size_t warning_colour = 29;

// The header's 44 points and the footer's 76 the body's scroll area leaves.
constexpr float header_and_footer = 120;

// Made where it is used: an id remembers its path (for the accessibility
// tree) only when it is made while paths are kept.
ui::Id window_id() {
    return ui::Id::root("stream");
}

// A destination's fields: the window's id, then the destination's number,
// then the field's name, so that each field's path ends in its name.
ui::Id field_id(std::size_t index, std::string_view name) {
    // The number is the destination's place in the settings' list, so two destinations of the same
    // kind still get different ids.
    return window_id().with("stream-dest", std::to_string(index)).with(name);
}

const theme::Theme& theme_of(const StreamWindowCaptures& captures) {
    return captures.theme ? *captures.theme : theme::active();
}

using ui::text_block;

// Takes the English text and translates it here, so callers must not pass a translated one.
ui::Response small_heading(ui::Ui& ui, const theme::Theme& theme, std::string_view english) {
    return ui5::rich_text_label(ui, ui5::semibold(i18n::tr(english), 13), theme[secondary_colour]);
}

// Returns the English text, which destination_fields translates. Custom leaves the switch and
// shares the last return with any value that has no case.
std::string_view note_of(StreamKind kind) {
    switch (kind) {
    case StreamKind::Youtube:
        return i18n::key(
            "In YouTube Studio choose Create, then Go live, and copy the stream key from the Stream "
            "tab.");
    case StreamKind::Linkedin:
        return i18n::key(
            "LinkedIn Live needs an account approved for it. Create the event on LinkedIn and copy "
            "its stream URL and key here.");
    case StreamKind::Custom:
        break;
    }
    return i18n::key("Any RTMP or RTMPS server: Twitch, Facebook, Restream, your own.");
}

// Decides in the footer whether a press on "Start streaming" counts.
bool any_enabled(const StreamSettings& settings) {
    return std::any_of(settings.destinations.begin(), settings.destinations.end(),
                       [](const StreamDest& d) { return d.enabled; });
}

// The address and key fields of an enabled destination, with its note.
void destination_fields(ui::Ui& ui, StreamWindowCaptures& captures, std::size_t index) {
    const theme::Theme& theme = theme_of(captures);
    App& app = *captures.app;
    // A reference into the live settings: the fields below change them at once, and
    // settings_changed only asks show_stream_window to save them.
    StreamDest& dest = app.config_mut().streaming.destinations[index];
    PanelState& panels = app.panels();

    ui.add_space(8);
    small_heading(ui, theme, i18n::key("Server address"));
    ui.add_space(4);
    // The address is stored as typed; starting trims it.
    if (ui2_widgets::detail::hinted_text_field(ui, field_id(index, "stream-url"), dest.url,
                                               ui2_widgets::field_setup::stream_url(dest.kind))
            .changed)
        captures.settings_changed = true;

    ui.add_space(8);
    small_heading(ui, theme, i18n::key("Stream key"));
    ui.add_space(4);
    // Destinations without an edit text yet get an empty one. This has to come before the
    // reference below is taken, because growing the vector can move its strings.
    if (panels.stream_key_edits.size() <= index)
        panels.stream_key_edits.resize(index + 1);
    std::string& key = panels.stream_key_edits[index];
    if (ui2_widgets::detail::hinted_text_field(ui, field_id(index, "stream-key"), key,
                                               ui2_widgets::field_setup::stream_key(panels.show_stream_keys))
            .changed) {
        // Only the sealed form reaches the settings; the field keeps the
        // key as typed.
        auto sealed = stream_key::encode(text::trim(key));
        // If sealing fails, the stored key is emptied rather than left at an older value that
        // differs from the field. The reason goes to the stream error, which the body shows at its
        // end.
        dest.key_enc = sealed ? std::move(*sealed) : std::string();
        if (!sealed)
            app.set_stream_error(sealed.error());
        // Set after a failure too, since the stored key has changed in either case.
        captures.settings_changed = true;
    }

    ui.add_space(6);
    text_block(ui, std::string(i18n::tr(note_of(dest.kind))), "proportional", 13, theme[muted_colour]);
}

// Picture quality, sound and whether keys show in clear.
void stream_settings(ui::Ui& ui, StreamWindowCaptures& captures) {
    const theme::Theme& theme = theme_of(captures);
    App& app = *captures.app;
    StreamSettings& settings = app.config_mut().streaming;

    ui.add_space(6);
    small_heading(ui, theme, i18n::key("Picture"));
    ui.add_space(6);
    const std::array<ui5::SegmentOption, 2> qualities = {
        ui5::SegmentOption{0, std::string(i18n::tr("720p, 30 fps"))},
        ui5::SegmentOption{1, std::string(i18n::tr("1080p, 30 fps"))},
    };
    // The control works on a number, so the quality is mapped to 0 or 1 and back; anything but
    // Hd720 shows as the 1080p option.
    std::uint8_t quality = settings.quality == StreamQuality::Hd720 ? 0 : 1;
    ui.horizontal([&](ui::Ui& row) {
        if (ui5::segmented_control(row, quality, qualities, 28)) {
            settings.quality = quality == 0 ? StreamQuality::Hd720 : StreamQuality::Hd1080;
            captures.settings_changed = true;
        }
    });
    ui.add_space(4);
    // Read after the control, so the estimate follows a new choice within the same frame.
    text_block(ui, upload_estimate(settings.quality), "proportional", 13, theme[muted_colour]);

    ui.add_space(14);
    small_heading(ui, theme, i18n::key("Sound"));
    ui.add_space(2);
    if (ui5::toggle(ui, settings.microphone, i18n::tr("Your microphone")).changed)
        captures.settings_changed = true;
    if (ui5::toggle(ui, settings.desktop, i18n::tr("Everything this computer plays")).changed)
        captures.settings_changed = true;

    // Not a setting: it is never saved.
    ui.add_space(8);
    // The result is ignored on purpose: the choice lives in the panel state, and
    // show_stream_window turns it off again when it loads the keys.
    ui5::toggle(ui, app.panels().show_stream_keys, i18n::tr("Show stream keys"));
}

} // namespace

// The average since the start, not the present rate: 4,500,000 bytes in 10 seconds are 36,000
// kbit, so 3600 kbit/s. Zero seconds count as one, which avoids dividing by zero in the first
// second. Both divisions round down.
std::uint64_t kbps_of(std::uint64_t bytes_sent, std::uint64_t seconds) {
    return bytes_sent * 8 / 1000 / std::max<std::uint64_t>(seconds, 1);
}

// Fills the view inside the slot's `with` call and returns it by value, so drawing needs no
// further access to the session. An empty slot gives no view, and the window then shows its
// introduction.
std::optional<StreamView> stream_view(App& app) {
    return app.stream_slot().with([](std::optional<StreamSession>& session) -> std::optional<StreamView> {
        if (!session)
            return std::nullopt;
        StreamView view;
        view.statuses = session->destinations();
        std::uint64_t bytes = 0;
        // A session without shared counters still gives a view; its bytes stay 0, and so does the
        // rate.
        if (const auto& shared = session->shared()) {
            const auto since = std::chrono::steady_clock::now() - shared->started;
            // Held at zero before the cast, because a negative count would turn into a huge
            // unsigned one.
            view.elapsed = static_cast<std::uint64_t>(
                std::max<std::int64_t>(0, std::chrono::floor<std::chrono::seconds>(since).count()));
            bytes = shared->bytes_sent.load();
            view.dropped = shared->frames_dropped.load();
        }
        view.kbps = kbps_of(bytes, view.elapsed);
        view.sound_problem = session->last_error();
        return view;
    });
}

// Hours appear only from 3600 seconds on: 75 gives "1:15", 3599 gives "59:59" and 3725 gives
// "1:02:05". The leading part is not padded, the others have two digits.
std::string on_air_text(std::uint64_t seconds) {
    if (seconds < 3600)
        return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::string statistics_text(std::uint64_t kbps, std::uint64_t dropped) {
    std::string line = i18n::tr_fill("{} kbit/s", std::to_string(kbps));
    // Without dropped frames the line ends after the rate.
    if (dropped != 0)
        line +=
            fmt::format("  ·  {} {}", i18n::tr("frames dropped, the encoder could not keep up:"), dropped);
    return line;
}

std::string upload_estimate(StreamQuality quality) {
    // Fixed figures, not measurements, shown with one decimal: 3.63 becomes "3.6" and 6.13 becomes
    // "6.1". The text is per destination, so two destinations need about twice as much.
    const double mbits = quality == StreamQuality::Hd720 ? 3.63 : 6.13;
    return i18n::tr_fill("About {} Mbit/s of upload for each destination.", fmt::format("{:.1f}", mbits));
}

// The colour returned is an index into the theme, not a colour, so the caller looks it up. The
// final branch takes whatever state is left and calls it "Stopped"; a new state type needs a
// branch of its own before it.
StatusLine status_line(const DestinationState& state) {
    return std::visit(
        [](const auto& s) -> StatusLine {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, destination::Connecting>)
                return {std::string(i18n::tr("Connecting…")), secondary_colour};
            else if constexpr (std::is_same_v<S, destination::Live>)
                return {std::string(i18n::tr("Live")), live_colour};
            else if constexpr (std::is_same_v<S, destination::Retrying>)
                return {i18n::tr_fill("Reconnecting: {}", s.text), warning_colour};
            else if constexpr (std::is_same_v<S, destination::Refused>)
                return {i18n::tr_fill("Refused: {}", s.text), error_colour};
            else
                return {std::string(i18n::tr("Stopped")), muted_colour};
        },
        state);
}

// The session's statuses cover only the destinations that were enabled, in the settings' order, so
// a card's index has to be converted. With the first on, the second off and the third on, index 2
// has one enabled destination before it and reads status 1. This holds only while the switches
// stay as they were at the start, which is why destination_toggle locks them during a stream.
std::optional<DestinationStatus> card_status(const std::vector<StreamDest>& destinations, std::size_t index,
                                             const std::optional<StreamView>& view) {
    if (!view || index >= destinations.size() || !destinations[index].enabled)
        return std::nullopt;
    const auto enabled_before = static_cast<std::size_t>(
        std::count_if(destinations.begin(), destinations.begin() + static_cast<std::ptrdiff_t>(index),
                      [](const StreamDest& d) { return d.enabled; }));
    // Fewer statuses than enabled destinations leaves the later cards without a status line
    // instead of reading past the end.
    if (enabled_before >= view->statuses.size())
        return std::nullopt;
    return view->statuses[enabled_before];
}

void on_air_label(ui::Ui& ui, const theme::Theme& theme, std::uint64_t seconds) {
    // Translated first, then filled, so the time is never looked up.
    const ui5::RichText label = ui5::bold_owned(i18n::tr_fill("On air for {}", on_air_text(seconds)), 18);
    // Measured with the label's own font, so the dot's column matches the text's height.
    const float line_height = ui::Painter::text_size(label.text, label.font).y;
    ui.horizontal([&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 10;
        // The dot's 10-point column is as tall as the line, so the dot sits
        // on the text's middle.
        const ui::Rect dot = row.allocate_space({10, line_height});
        row.painter().circle_filled(dot.center(), 5, theme[live_red_colour]);
        ui5::rich_text_label(row, label, theme[text_colour]);
    });
}

// Only reports presses through the two flags, which it sets but does not clear. window_footer lays
// the row out from right to left, so the first button here stands at the right edge and "Close" to
// its left.
void start_stop_buttons(ui::Ui& ui, bool streaming, bool any_enabled, bool& toggle_requested,
                        bool& close_requested) {
    ui.style_mut().item_spacing_x = 10;
    if (streaming) {
        if (ui5::button(ui, i18n::tr("Stop streaming"), ui5::ButtonKind::Danger, 34).clicked)
            toggle_requested = true;
    } else {
        const ui::Response start =
            ui5::button(ui, i18n::tr("Start streaming"),
                        any_enabled ? ui5::ButtonKind::Primary : ui5::ButtonKind::Secondary, 34);
        // With no destination enabled the button is still drawn, in the secondary look, and a
        // press on it is dropped here.
        if (start.clicked && any_enabled)
            toggle_requested = true;
    }
    if (ui5::button(ui, i18n::tr("Close"), ui5::ButtonKind::Secondary, 34).clicked)
        close_requested = true;
}

bool destination_toggle(ui::Ui& ui, StreamDest& destination, bool streaming) {
    bool changed = false;
    // The kit's switch looks the same either way, so a locked one is faded.
    ui.with_opacity(streaming ? 0.5f : 1.0f, [&](ui::Ui& faded) {
        faded.disabled(streaming, [&](ui::Ui& inner) {
            changed =
                ui5::toggle(inner, destination.enabled, i18n::tr(display_name(destination.kind))).changed;
        });
    });
    // While streaming no change is reported, whatever the disabled switch returned, so nothing is
    // saved.
    return changed && !streaming;
}

void destination_row(ui::Ui& ui, StreamWindowCaptures& captures, std::size_t index) {
    const theme::Theme& theme = theme_of(captures);
    StreamDest& dest = captures.app->config_mut().streaming.destinations[index];
    // The status belongs to the stream as it was started, so it is worked
    // out before the switch can change anything.
    const std::optional<DestinationStatus> status =
        card_status(captures.app->config().streaming.destinations, index, *captures.view);

    if (destination_toggle(ui, dest, captures.is_streaming_now))
        captures.settings_changed = true;
    if (status) {
        const StatusLine line = status_line(status->state);
        text_block(ui, line.text, "inter-semibold", 13.5f, theme[line.colour]);
    }
    // Tested after the switch was drawn, so the fields appear in the same frame in which the
    // destination is turned on. During a stream they are hidden.
    if (dest.enabled && !captures.is_streaming_now)
        destination_fields(ui, captures, index);
}

void stream_body(ui::Ui& ui, StreamWindowCaptures& captures) {
    const theme::Theme& theme = theme_of(captures);
    App& app = *captures.app;
    ui5::apply_compact_style(ui);
    ui.style_mut().item_spacing_x = 8;
    ui.style_mut().item_spacing_y = 0;

    // The pointer itself must be set; it is the optional behind it that may be empty, when no
    // session is in the slot.
    const std::optional<StreamView>& view = *captures.view;
    if (!view) {
        ui5::rich_text_label(ui, ui5::bold(i18n::tr("Go live to your audience"), 18), theme[text_colour]);
        ui.add_space(6);
        text_block(
            ui,
            std::string(i18n::tr("Sends what the call sees to every destination you turn on. It is encoded "
                                 "once, so adding a destination costs upload speed, not much processor "
                                 "time.")),
            "proportional", 14, theme[secondary_colour]);
    } else {
        on_air_label(ui, theme, view->elapsed);
        ui.add_space(6);
        text_block(ui, statistics_text(view->kbps, view->dropped), "proportional", 13.5f,
                   theme[secondary_colour]);
        if (view->sound_problem) {
            ui.add_space(4);
            text_block(ui, i18n::tr_fill("No sound: {}", *view->sound_problem), "proportional", 13.5f,
                       theme[warning_colour]);
        }
    }

    ui.add_space(16);
    ui::FrameStyle card;
    card.fill = theme[card_fill_colour];
    card.stroke = ui::Stroke{1, theme[line_colour]};
    card.radius = 8;
    card.margin_left = card.margin_right = 16;
    card.margin_top = card.margin_bottom = 12;
    // The index names the card throughout: it picks the destination, its status, its edit text and
    // its field ids.
    for (std::size_t i = 0; i < app.config().streaming.destinations.size(); ++i) {
        ui.frame(card, [&](ui::Ui& inside) {
            inside.style_mut().item_spacing_y = 0;
            destination_row(inside, captures, i);
        });
        ui.add_space(10);
    }

    // Quality and sound are handed over when a stream starts, so they are offered only while none
    // runs.
    if (!captures.is_streaming_now)
        stream_settings(ui, captures);

    // Must stay the last thing in the body: stream_window shows a new error by scrolling to the
    // very end.
    if (const std::optional<std::string>& error = app.stream_error()) {
        ui.add_space(14);
        text_block(ui, *error, "proportional", 13.5f, theme[error_colour]);
    }
}

void window_footer(ui::Ui& ui, StreamWindowCaptures& captures) {
    const theme::Theme& theme = theme_of(captures);
    const bool streaming = captures.is_streaming_now;
    // Read after the body was drawn, so a destination switched on in this frame already lights up
    // the start button.
    const bool enabled = any_enabled(captures.app->config().streaming);
    // One row, as high as the buttons, is used twice below: the note fills it from the left and
    // the buttons from the right.
    const ui::Rect row = ui.allocate_space({ui.available_size().x, 34});
    ui.child_at(row, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& start) {
        start.style_mut().item_spacing_x = 10;
        text_block(start,
                   std::string(i18n::tr(streaming ? "Closing this window does not stop the stream."
                                                  : "Streams the picture as the app shows it.")),
                   "proportional", 13, theme[muted_colour], false);
    });
    ui.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        start_stop_buttons(end, streaming, enabled, captures.toggle_requested, captures.close_requested);
    });
}

void footer_row(ui::Ui& ui, StreamWindowCaptures& captures) {
    ui::FrameStyle frame;
    frame.max_content_width = std::max(0.0f, captures.width - 40);
    // The scope keeps the changed spacing from reaching what the caller draws afterwards.
    ui.scope([&](ui::Ui& inner) {
        inner.style_mut().item_spacing_x = 10;
        inner.style_mut().item_spacing_y = 0;
        inner.frame(frame, [&](ui::Ui& row) { window_footer(row, captures); });
    });
}

void stream_window(ui::Ui& ui, StreamWindowCaptures& captures) {
    const theme::Theme& theme = theme_of(captures);
    ui2_widgets::HeaderSettings header = ui2_widgets::live_streaming_header();
    header.width = captures.width;
    ui2_widgets::window_header(ui, theme, header, captures.close_requested);

    ui::ScrollOptions scroll;
    scroll.max_width = captures.width;
    // What the header and the footer leave: a limit of 820 gives the body 700 points, and the
    // lowest limit show_stream_window sets, 300, gives 180.
    scroll.max_height = std::max(0.0f, captures.max_height - header_and_footer);
    // Kept in a variable because the scroll area's stored size and offset are looked up under this
    // same id below.
    const ui::Id body_id = window_id().with("stream-body");
    ui.scroll_area(body_id, scroll, [&](ui::Ui& area) {
        ui::FrameStyle frame;
        frame.margins(20);
        // The width less the 20-point margin on both sides, so 580 of the window's 620 points.
        frame.max_content_width = std::max(0.0f, captures.width - 40);
        area.frame(frame, [&](ui::Ui& body) { stream_body(body, captures); });
    });
    // A new reason (the body's last lines) is scrolled into view: the user
    // pressed a button at the foot of the window and reads the answer there.
    ui::Memory& memory = ui.ctx().memory();
    const ui::Id shown_id = window_id().with("error-shown");
    if (const std::optional<std::string>& error = captures.app->stream_error()) {
        const std::optional<ui::Vec2> content = memory.get<ui::Vec2>(body_id.with("content"));
        // Each reason is scrolled to once, then remembered, so the user can scroll back up while
        // it is still shown. Without a stored content size nothing is marked as shown, and the
        // next frame tries again.
        if (content && memory.get<std::string>(shown_id) != *error) {
            memory.insert(shown_id, *error);
            // The offset that puts the content's end at the bottom edge: content 900 high in a
            // 700-point area gives 200, and content that fits gives 0.
            memory.insert(body_id.with("offset"),
                          ui::Vec2{0, std::max(0.0f, content->y - scroll.max_height.value_or(0))});
            // The body was already drawn with the old offset, so another frame is needed to show
            // the new one.
            ui.ctx().request_repaint();
        }
    } else {
        // Forgotten once the error is cleared, so that the same text scrolls into view again if it
        // comes back later.
        memory.remove(shown_id);
    }

    ui2_widgets::window_rule(ui, theme, captures.width);
    ui::FrameStyle footer;
    footer.margin_left = footer.margin_right = 20;
    footer.margin_top = footer.margin_bottom = 16;
    footer.max_content_width = std::max(0.0f, captures.width - 40);
    ui.frame(footer, [&](ui::Ui& inside) { footer_row(inside, captures); });
}

void show_stream_window(App& app, ui::Ctx& ctx) {
    if (!app.stream_window_open())
        return;
    PanelState& panels = app.panels();
    // The flag keeps this from running in each frame, which would replace what the user is typing
    // with the stored key.
    if (!panels.stream_keys_loaded) {
        // Each opening starts from the keys as stored, masked.
        panels.stream_key_edits.clear();
        // One text for each destination, disabled ones included, in the settings' order, because
        // destination_fields finds its text by index.
        for (const StreamDest& dest : app.config().streaming.destinations)
            panels.stream_key_edits.push_back(stream_key::decode(dest.key_enc));
        panels.stream_keys_loaded = true;
        panels.show_stream_keys = false;
    }

    // While a stream runs a repaint is asked for every half second; otherwise the time and the
    // rate would stand still until some input arrived.
    const bool streaming = is_streaming(app);
    if (streaming)
        ctx.request_repaint_after(0.5);
    const std::optional<StreamView> view = stream_view(app);

    const theme::Theme& theme = theme::active();
    const ui::Rect screen = ui::available_rect(ctx);
    ui2_widgets::modal_backdrop(ctx, window_id(), theme);
    StreamWindowCaptures captures;
    captures.width = 620;
    // Leaves 80 points of the screen's height free but does not go below 300: a height of 1000
    // gives 920, and 350 gives 300.
    captures.max_height = std::max(screen.height() - 80, 300.0f);
    captures.theme = &theme;
    captures.app = &app;
    // Points to a local, so the captures must not be kept beyond this call.
    captures.view = &view;
    captures.is_streaming_now = streaming;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::LiveStreaming;
    ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, window_id()),
                              ui2_widgets::surface_style(surface, ctx.style(), 0), [&](ui::Ui& window) {
                                  stream_window(window, captures);
                                  // A confirmation above takes the press first.
                                  if (!app.pending_confirm() && ui::take_escape(window, window_id()))
                                      captures.close_requested = true;
                              });

    // Everything below waits until the window is drawn, so the settings and the session do not
    // change under the widgets. A run of typing therefore saves at most once per frame.
    if (captures.settings_changed)
        app.save_config();
    if (captures.toggle_requested)
        toggle_streaming(app);
    // Last, so that closing wins: a failed start in the same frame sets the error and opens the
    // window, and both are undone here.
    if (captures.close_requested) {
        // The stream goes on; only the window and its message go.
        app.set_stream_window_open(false);
        app.set_stream_error(std::nullopt);
    }
}

} // namespace zevo::stream_ui
