#include "zevo-app/live/switcher.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/texture.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/image.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace zevo::switcher {

namespace {

constexpr float large_height = 40;
constexpr float gap = 4;
constexpr float pair_gap = 8;
constexpr float label_padding = 8;
constexpr float monitor_height = 135;
constexpr ui::Color32 recording_fill{224, 36, 63, 255};
constexpr ui::Color32 placeholder{20, 20, 20, 255};
const ui::FontId key_font{"proportional", 10.5f};

// round(c × percent / 100), halves up, in whole numbers so that the
// Part's values come out exactly.
std::uint8_t scaled(std::uint8_t c, unsigned percent) {
    return static_cast<std::uint8_t>((c * percent + 50) / 100);
}

ui::Color32 ordinary_fill() {
    return theme::active()[3];
}

// Theme colour 29 with every channel, alpha too, at 30 %.
ui::Color32 on_fill() {
    const ui::Color32 c = theme::active()[29];
    return {scaled(c.r, 30), scaled(c.g, 30), scaled(c.b, 30), scaled(c.a, 30)};
}

// The accent's colour channels at 22 %, alpha 56.
ui::Color32 annotate_on_fill() {
    const ui::Color32 c = theme::active()[12];
    return {scaled(c.r, 22), scaled(c.g, 22), scaled(c.b, 22), 56};
}

// How a large button looks beyond the toolkit's button: its fill, an
// outline in place of the state's, and a text colour and font of its own.
struct LargeLook {
    ui::Color32 fill;
    std::optional<ui::Stroke> outline{};
    std::optional<ui::Color32> text{};
    std::string_view font = "proportional";
};

LargeLook plain() {
    return {ordinary_fill()};
}

LargeLook on_or_plain(bool on) {
    return {on ? on_fill() : ordinary_fill()};
}

// A toolkit button `width` wide and 40 high with a one-line label cut with
// "…" where it does not fit, and the hover text `tip` unless it is empty.
// It names itself `a11y_label` when given, else by its label. The label
// keeps `side_room` free on either side (for what is drawn over the ends).
ui::Response large_button(ui::Ui& ui, ui::Id id, std::string_view label, float width, const LargeLook& look,
                          std::string_view tip, std::optional<std::string> a11y_label = std::nullopt,
                          float side_room = 0) {
    const ui::Rect rect = ui.allocate_space({std::max(width, 1.0f), large_height});
    const ui::Response r = ui.interact(rect, id, ui::Sense::click_only());
    const ui::WidgetLook& state = ui::widget_look(ui.style(), r);
    const ui::Painter painter = ui.painter();
    painter.rect(rect, state.rounding, look.fill,
                 look.outline.value_or(ui::Stroke{state.outline_width, state.outline}));
    ui::TextFormat format;
    format.family = std::string(look.font);
    format.size = 14;
    format.color = r.enabled ? look.text.value_or(state.text) : ui.style().weak_text();
    ui::TextLayout text = ui::TextLayout::single(std::string(label), format);
    text.wrap_width = std::max(1.0f, rect.width() - 2 * (label_padding + side_room));
    text.max_rows = 1;
    painter.text(rect.center(), ui::Align2::center_center(), text);
    if (r.has_focus)
        painter.rect_stroke(rect.expand(2), state.rounding + 2, ui::Stroke{2, theme::active().focus});
    r.widget_info([&] {
        return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled,
                                       a11y_label.value_or(std::string(label)));
    });
    if (!tip.empty())
        ui::on_hover_text(r, tip);
    return r;
}

float half_width(const ui::Ui& ui) {
    return (ui.available_size().x - pair_gap) / 2;
}

// Two buttons side by side, 8 points apart.
void pair(ui::Ui& ui, const std::function<void(ui::Ui&, float)>& buttons) {
    const float half = half_width(ui);
    ui.with_layout(ui::Layout::left_to_right(), [&](ui::Ui& row) {
        row.style_mut().item_spacing_x = pair_gap;
        buttons(row, half);
    });
}

// A line across the column in the middle of 6 points.
void spaced_separator(ui::Ui& ui) {
    const ui::Rect r = ui.allocate_space({ui.available_size().x, 6});
    ui.painter().line_segment({r.min.x, r.center().y}, {r.max.x, r.center().y},
                              ui::Stroke{1, ui.style().noninteractive.outline});
}

// The column's own spacing: exactly the gaps the rows ask for.
void tight(ui::Ui& ui) {
    ui.style_mut().item_spacing_y = 0;
}

std::optional<std::chrono::seconds> whole_seconds(std::optional<std::chrono::milliseconds> elapsed) {
    if (!elapsed)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(*elapsed);
}

std::string_view sound_choice(bool microphone, bool desktop) {
    if (microphone && desktop)
        return i18n::tr("with your microphone and desktop audio");
    if (microphone)
        return i18n::tr("with your microphone");
    if (desktop)
        return i18n::tr("with desktop audio");
    return i18n::tr("with no sound");
}

void record_button(App& app, ui::Ui& ui) {
    const std::optional<std::chrono::seconds> elapsed = whole_seconds(app.recording_elapsed());
    const bool recording = elapsed.has_value();
    const std::string label = recording ? "\u25A0 " + clock_text(*elapsed) : std::string(i18n::tr("Record"));
    const LargeLook look =
        recording ? LargeLook{recording_fill, std::nullopt, ui::white, "inter-semibold"} : plain();
    const RecordingSettings& sound = app.config().recording;
    if (large_button(ui, ui.id().with("switcher-record"), label, ui.available_size().x, look,
                     record_tip(sound.microphone, sound.desktop), recording_label(recording, elapsed))
            .clicked)
        app.toggle_recording();
}

void name_card_button(App& app, ui::Ui& ui) {
    if (large_button(ui, ui.id().with("switcher-name-card"), i18n::tr("Name card"), ui.available_size().x,
                     plain(), i18n::tr("Play this scene's name card"))
            .clicked)
        app.fire_scene_lower_third();
}

// What was last put into the "preview" texture, so that the windows drawing
// the same picture in one pass upload it once. Held, not watched: the render
// thread composes into a picture again once nobody holds it, and a watched
// one would then pass for the picture uploaded. UI thread only.
struct Uploaded {
    std::uint64_t service = 0;
    std::shared_ptr<const RgbaImage> picture;
};

Uploaded& last_uploaded() {
    static Uploaded uploaded;
    return uploaded;
}

bool same_picture(const std::shared_ptr<const RgbaImage>& held,
                  const std::shared_ptr<const RgbaImage>& picture) {
    return held != nullptr && held == picture;
}

bool usable(const RgbaImage* picture) {
    return picture && picture->width > 0 && picture->height > 0 &&
           picture->pixels.size() >= std::size_t{picture->width} * std::size_t{picture->height} * 4;
}

// The texture holding `picture`: uploaded as new the first time, in place
// afterwards, and not again for a picture it already holds.
ui::TextureId preview_texture(App& app, ui::TextureService& textures,
                              const std::shared_ptr<const RgbaImage>& picture) {
    Uploaded& last = last_uploaded();
    if (const std::optional<std::uint64_t> held = app.preview_texture()) {
        const ui::TextureId id{*held};
        if (last.service == textures.serial() && same_picture(last.picture, picture) && textures.info(id))
            return id;
    }
    const ui::TextureId id = textures.upload("preview", *picture, ui::TextureFilter::Linear);
    app.set_preview_texture(id.value);
    last = {textures.serial(), picture};
    return id;
}

} // namespace

void switcher_scene_buttons(App& app, ui::Ui& ui, ui::Ctx& main) {
    switcher_scene_buttons(app, ui, main, app.publisher().preview()->read());
}

void switcher_scene_buttons(App& app, ui::Ui& ui, ui::Ctx& main,
                            const std::shared_ptr<const RgbaImage>& picture) {
    ui.scope([&](ui::Ui& column) {
        tight(column);
        live_badge(app, column, main);
        column.add_space(gap);
        show_keys_toggle(app, column);
        column.add_space(gap);
        monitor_toggle(app, column);
        if (app.config().switcher_show_monitor && !app.panels().monitor_popped_out) {
            column.add_space(gap);
            show_preview_picture(app, column, column.available_size().x, monitor_height, picture);
        }
        column.add_space(6);
        std::optional<std::size_t> clicked;
        // Many scenes scroll, with the bar in sight.
        ui::ScrollOptions scroll;
        scroll.solid_bar = 6;
        column.scroll_area(column.id().with("switcher-scenes"), scroll,
                           [&](ui::Ui& list) { clicked = switcher_body(app, list); });
        // Also for the scene on air: the App logs the request and leaves it.
        if (clicked)
            app.switch_scene(*clicked, "switcher");
    });
}

void live_badge(App& app, ui::Ui& ui, ui::Ctx& main) {
    ui.horizontal([&](ui::Ui& row) {
        const bool live = app.live();
        theme::pill(row, live, i18n::tr(live ? "LIVE" : "OFF AIR"));
        row.with_layout(ui::Layout::right_to_left(ui::Align::Center),
                        [&](ui::Ui& end) { full_app_button(main, end); });
    });
}

void show_keys_toggle(App& app, ui::Ui& ui) {
    bool on = app.config().switcher_show_keys;
    ui.horizontal([&](ui::Ui& row) {
        const ui::Response r = ui::check_box(row, on, i18n::tr("Show shortcuts"));
        ui::on_hover_text(r, i18n::tr("Print each scene's key combination on its button"));
        if (r.changed) {
            app.config_mut().switcher_show_keys = on;
            app.save_config();
        }
    });
}

void monitor_toggle(App& app, ui::Ui& ui) {
    bool on = app.config().switcher_show_monitor;
    ui.horizontal([&](ui::Ui& row) {
        const ui::Response r = ui::check_box(row, on, i18n::tr("Monitor"));
        ui::on_hover_text(r, i18n::tr("A small live view of what the virtual camera is publishing. Never "
                                      "itself visible in a screen share."));
        if (r.changed) {
            app.config_mut().switcher_show_monitor = on;
            app.save_config();
        }
        if (app.config().switcher_show_monitor)
            row.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
                monitor_pop_out_button(app.panels().monitor_popped_out, end);
            });
    });
}

std::optional<std::size_t> switcher_body(const App& app, ui::Ui& ui) {
    const AppConfig& config = app.config();
    const std::size_t count = config.profiles.size();
    const std::size_t active =
        count == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(config.active_profile, count - 1));
    std::optional<std::size_t> clicked;
    ui.scope([&](ui::Ui& list) {
        tight(list);
        for (std::size_t i = 0; i < count; ++i) {
            const Profile& scene = config.profiles[i];
            LargeLook look = plain();
            if (i == active) {
                look = {theme::active()[12], std::nullopt, theme::active()[17]};
            } else if (scene.tab_color) {
                const Rgb& tab = *scene.tab_color;
                look.fill = {scaled(tab.r, 35), scaled(tab.g, 35), scaled(tab.b, 35), 89};
                look.outline = ui::Stroke{1, ui::Color32{tab.r, tab.g, tab.b, 255}};
            }
            std::optional<std::string> keys;
            if (config.switcher_show_keys)
                keys = config.scene_hotkey_label(i);
            // The name stays clear of the keys printed at the right.
            const float key_room = keys ? ui::Painter::text_size(*keys, key_font).x + 6 : 0.0f;
            const ui::Response r = large_button(list, list.id().with("switcher-scene", i), scene.name,
                                                list.available_size().x, look, {}, std::nullopt, key_room);
            // The weak text colour cannot be read on the accent fill of the
            // active scene: the keys take the button's own text colour where
            // it has one.
            if (keys)
                list.painter().text({r.rect.max.x - label_padding, r.rect.center().y},
                                    ui::Align2::right_center(), *keys, key_font,
                                    look.text.value_or(list.style().weak_text()));
            if (r.clicked)
                clicked = i;
            list.add_space(gap);
        }
    });
    return clicked;
}

void live_controls(App& app, ui::Ui& ui, const help_doc::Opener& opener) {
    ui.scope([&](ui::Ui& column) {
        tight(column);
        annotate_buttons(app, column, opener);
        column.add_space(gap);
        spaced_separator(column);
        column.add_space(gap);
        freeze_mute_buttons(app, column);
        column.add_space(gap);
        countdown_blank_buttons(app, column);
        column.add_space(gap);
        record_button(app, column);
        column.add_space(gap);
        name_card_button(app, column);
    });
}

void annotate_buttons(App& app, ui::Ui& ui, const help_doc::Opener& opener) {
    pair(ui, [&](ui::Ui& row, float width) {
        const bool on = app.config().annotate_on;
        const LargeLook look =
            on ? LargeLook{annotate_on_fill(), ui::Stroke{1.2f, theme::active()[12]}} : plain();
        if (large_button(row, row.id().with("switcher-annotate"), i18n::tr("Annotate"), width, look,
                         i18n::tr("Show drawings on top of the output"))
                .clicked)
            app.set_annotation_overlay(!on);

        const std::optional<std::uint16_t> port = app.remote_port();
        const std::optional<std::string> token = app.remote_token();
        row.disabled(!port || !token, [&](ui::Ui& scope) {
            if (large_button(scope, scope.id().with("switcher-draw"), i18n::tr("Draw..."), width, plain(),
                             i18n::tr("Open the drawing page in your browser"))
                    .clicked &&
                port && token)
                // The address carries the session token: it goes to the
                // browser and nowhere else, and a browser that does not
                // start is not reported.
                (void)opener(fmt::format("http://127.0.0.1:{}/annotate?t={}", *port, *token));
        });
    });
}

void freeze_mute_buttons(App& app, ui::Ui& ui) {
    PublisherShared& shared = *app.publisher().shared();
    pair(ui, [&](ui::Ui& row, float width) {
        const bool frozen = shared.frozen.load();
        if (large_button(row, row.id().with("switcher-freeze"), i18n::tr(frozen ? "Frozen" : "Freeze"), width,
                         on_or_plain(frozen),
                         i18n::tr("Hold the current picture. You stay in the call; the image stops."))
                .clicked)
            flip(shared.frozen);

        const bool muted = app.mic_muted();
        if (large_button(row, row.id().with("switcher-mute"), i18n::tr(muted ? "Muted" : "Mute"), width,
                         on_or_plain(muted),
                         i18n::tr("Mutes the system's default microphone, not just this app"))
                .clicked)
            app.toggle_mic_mute();
    });
}

void countdown_blank_buttons(App& app, ui::Ui& ui) {
    PublisherShared& shared = *app.publisher().shared();
    // Read once: the Countdown button's click may change it before Blank
    // is drawn.
    const bool blanked = shared.blanked.load();
    pair(ui, [&](ui::Ui& row, float width) {
        const bool running = shared.countdown_running.load();
        if (large_button(row, row.id().with("switcher-countdown"),
                         i18n::tr(running ? "Stop timer" : "Countdown"), width, on_or_plain(running),
                         i18n::tr("Start the break countdown screen"))
                .clicked) {
            if (running)
                app.stop_countdown();
            else
                app.start_countdown();
        }

        if (large_button(row, row.id().with("switcher-blank"), i18n::tr(blanked ? "Blanked" : "Blank"), width,
                         on_or_plain(blanked), i18n::tr("Cover the picture"))
                .clicked)
            app.toggle_blank();
    });
}

void monitor_pop_out_button(bool& popped_out, ui::Ui& ui) {
    // One a window, under the id outside checks look for.
    const ui::Rect rect = ui.allocate_space({20, 16});
    const ui::Response r = ui.interact(rect, ui::Id::root("monitor-pop-out"), ui::Sense::click_only());
    const ui::WidgetLook& look = ui::widget_look(ui.style(), r);
    const ui::Painter painter = ui.painter();
    painter.rect(rect, std::min(look.rounding, 4.0f), look.fill,
                 ui::Stroke{look.outline_width, look.outline});
    painter.text(rect.center(), ui::Align2::center_center(), "\uF065", ui::FontId{"fa", 10}, look.text);
    if (r.has_focus)
        painter.rect_stroke(rect.expand(2), std::min(look.rounding, 4.0f) + 2,
                            ui::Stroke{2, theme::active().focus});
    const std::string_view tip = i18n::tr("Pop the monitor out into its own window, or dock it back");
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(tip)); });
    ui::on_hover_text(r, tip);
    if (r.clicked)
        popped_out = !popped_out;
}

void full_app_button(ui::Ctx& main, ui::Ui& ui) {
    const ui::Response r = ui::button(ui, i18n::tr("Full app"));
    ui::on_hover_text(r, i18n::tr("Bring the main window back"));
    if (!r.clicked)
        return;
    // Only a minimised window is restored: restoring one that is not would
    // also take it out of the maximised state. The window host carries out
    // the un-minimising before the focus.
    if (main.window().minimized())
        main.window().set_minimized(false);
    main.window().focus();
}

void show_preview_image(App& app, ui::Ui& ui, float max_width, float max_height) {
    // Only the pointer is taken under the slot's lock: the render thread
    // replaces the picture whole and never changes one handed out.
    show_preview_picture(app, ui, max_width, max_height, app.publisher().preview()->read());
}

void show_preview_picture(App& app, ui::Ui& ui, float max_width, float max_height,
                          const std::shared_ptr<const RgbaImage>& picture) {
    const float width = std::min(std::max(max_width, 1.0f), std::max(max_height, 1.0f) * 16.0f / 9.0f);
    const ui::Rect rect = ui.allocate_exact({width, width * 9.0f / 16.0f}, ui::Sense::hover()).rect;
    const ui::Painter painter = ui.painter();
    ui::TextureService* textures = ui.ctx().textures();
    if (!usable(picture.get()) || textures == nullptr) {
        painter.rect_filled(rect, ui::CornerRadius(4.0f), placeholder);
        return;
    }
    painter.image(preview_texture(app, *textures, picture), rect, {{0, 0}, {1, 1}}, ui::white);
}

std::string clock_text(std::chrono::seconds elapsed) {
    const long long s = std::max<long long>(0, elapsed.count());
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

std::string recording_label(bool recording, std::optional<std::chrono::seconds> elapsed) {
    if (!recording)
        return std::string(i18n::tr("Record"));
    return std::string(i18n::tr("Recording")) + " " + clock_text(elapsed.value_or(std::chrono::seconds{0}));
}

std::string record_tip(bool microphone, bool desktop) {
    return std::string(i18n::tr("Save an MP4 of exactly what the call sees, into Videos")) + " \u2014 " +
           std::string(sound_choice(microphone, desktop));
}

} // namespace zevo::switcher
