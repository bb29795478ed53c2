/*
 * Draws the tour's left-column picture from a set of inputs gathered anew for each painted frame.
 * preview_step turns the camera on when its step needs it, collects the inputs from the App and
 * hands them to paint_illustration, which picks one painter by step. The camera, scene and mode
 * painters defined here share one pattern: a heading, a dark frame or bar at a fixed distance
 * below the panel's top, then the content, with later items painted over earlier ones. Badges and
 * notes are placed from the rectangle dark_frame returns, so they follow the panel's width. The
 * only thing carried from frame to frame is the camera texture's number.
 */
#include "zevo-app/settings/wizard/illustrations.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/capture/slots.hpp"
#include "zevo-app/settings/wizard/page_scene.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/texture.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/miniatures.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace zevo::wizard {

namespace {

using i18n::key;

// The left and right margin that headings and frames share; the wrap width in illustration_note
// leaves the same 28 points free on the right.
constexpr float side = 28;
// Measured from the panel's top. Headings above a frame start at 196, which leaves 28 points from
// the heading's top to the frame.
constexpr float frame_top = 224;
constexpr float frame_radius = 12;
constexpr ui::Color32 frame_fill{12, 14, 20, 255};
constexpr ui::Color32 bar_fill{16, 18, 26, 255};
constexpr float note_gap = 22;
// How soon the next camera picture is asked for.
constexpr double camera_repaint_s = 0.066;

// An empty icon makes a row a group title. The bar's height is computed from the number of rows,
// so a row added here makes the bar taller without another change.
constexpr std::array<ToolbarRow, 14> expert_rows = {{
    {{}, key("Add")},
    {"camera", key("Capture")},
    {"file", key("Files")},
    {"text", key("Text")},
    {"sticky", key("Extras")},
    {"pen", key("Draw")},
    {"border", key("Frame")},
    {{}, key("Live")},
    {"freeze", key("Freeze")},
    {"blank", key("Blank")},
    {"record", key("Record")},
    {"mute", key("Mute")},
    {"namecard", key("Name card")},
    {"countdown", key("Countdown")},
}};
// The expert rows less Extras, Draw, Frame, Mute, Name card and Countdown, in the same order. Keep
// the order equal, so that switching modes looks like rows coming and going rather than moving.
constexpr std::array<ToolbarRow, 8> starter_rows = {{
    {{}, key("Add")},
    {"camera", key("Capture")},
    {"file", key("Files")},
    {"text", key("Text")},
    {{}, key("Live")},
    {"freeze", key("Freeze")},
    {"blank", key("Blank")},
    {"record", key("Record")},
}};

// A theme colour that stays readable on the pictures' own dark fills,
// which are dark in the light look too: there it falls back to the dark
// look's colour of the same role.
ui::Color32 on_dark(std::size_t role, ui::Color32 fill) {
    return contrast::readable_colour(colour(role), theme::DARK[role], fill, contrast::minimum_ratio);
}

// The 16:9 frame below a heading, filled dark, with the theme's outline.
ui::Rect dark_frame(const ui::Painter& painter, const ui::Rect& panel) {
    // A panel 400 points wide gives a frame of 344 by 193.5, which ends 417.5 below the panel's
    // top; a note then starts at 439.5.
    const float width = panel.width() - 2 * side;
    const ui::Rect frame =
        ui::Rect::from_min_size({panel.min.x + side, panel.min.y + frame_top}, {width, width * 9.0f / 16.0f});
    painter.rect(frame, frame_radius, frame_fill, ui::Stroke{1, colour(role::outline)});
    return frame;
}

// The pill in the frame's top-left corner: a dot and a text.
void badge(const ui::Painter& painter, const ui::Rect& frame, ui::Color32 dot, std::string_view text) {
    const ui::FontId font{"inter-semibold", 12.5f};
    // The 30 extra points are 22 before the text, where the dot sits, and 8 after it. A text 70
    // points wide gives a pill of 100.
    const float width = ui::Painter::text_size(text, font).x + 30;
    const ui::Rect pill = ui::Rect::from_min_size(frame.min + ui::Vec2{12, 12}, {width, 24});
    // The card fill keeps the primary text readable in either look.
    painter.rect_filled(pill, 12, ui::scaled(colour(role::card_fill), 200.0f / 255.0f));
    painter.circle_filled({pill.min.x + 12, pill.center().y}, 3.5f, dot);
    painter.text({pill.min.x + 22, pill.center().y}, ui::Align2::left_center(), text, font,
                 colour(role::primary_text));
}

bool usable(const RgbaImage* picture) {
    // The product is taken in size_t and the test is for at least that many bytes, four per pixel:
    // 1280 by 720 needs 3,686,400. A null picture stops at the first test, before anything is
    // dereferenced.
    return picture && picture->width > 0 && picture->height > 0 &&
           picture->pixels.size() >= std::size_t{picture->width} * std::size_t{picture->height} * 4;
}

// The newest camera picture over the whole frame, or a word that it is on
// its way.
void camera_view(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& frame) {
    const ui::Painter painter = ui.painter();
    ui::TextureService* textures = ui.ctx().textures();
    // The slot's lock is held only for this one copy.
    const SharedImage picture = in.camera_frame ? in.camera_frame->read() : nullptr;
    // A missing slot, an empty slot and a picture with too few bytes all end here, so the upload
    // below can rely on a complete picture.
    if (!textures || !usable(picture.get())) {
        painter.text(frame.center(), ui::Align2::center_center(), i18n::tr("Waiting for the camera…"),
                     ui::FontId{"proportional", 13}, colour(role::muted_text));
        return;
    }
    // Same name, same texture: later pictures replace its pixels in place.
    const ui::TextureId texture = textures->upload("wizard-cam", *picture, ui::TextureFilter::Linear);
    // The number is handed back on every upload, so the App's copy stays current even if the
    // service answers with a different texture.
    if (in.camera_texture)
        *in.camera_texture = texture.value;
    // Clipping one point inside the frame keeps the picture from covering the outline that
    // dark_frame has already painted.
    painter.with_clip_rect(frame.shrink(1)).image(texture, frame);
    ui.ctx().request_repaint_after(camera_repaint_s);
}

void camera_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel) {
    illustration_heading(ui, panel, i18n::tr("Live preview"), panel.min.y + 196);
    const ui::Painter painter = ui.painter();
    const ui::Rect frame = dark_frame(painter, panel);
    // The view goes between the frame and the badge: painted earlier it would be hidden by the
    // dark fill, painted later it would cover the badge.
    camera_view(ui, in, frame);
    badge(painter, frame, colour(role::success), camera_badge_text(in.cameras, in.camera_index));
    illustration_note(
        ui, panel, "eye",
        i18n::tr("Only you can see this. Nothing is sent to other apps until you press Go live."),
        frame.max.y + note_gap);
}

void scene_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel) {
    illustration_heading(ui, panel, i18n::tr("Your first scene"), panel.min.y + 196);
    const ui::Painter painter = ui.painter();
    const ui::Rect frame = dark_frame(painter, panel);
    // The negative amounts shrink the frame, leaving 30 points at the sides and 22 above and
    // below. The badge reaches 36 points down, so it overlaps the miniature's area and has to be
    // painted after it.
    ui5::layout_thumbnail(ui.ctx(), painter, frame.expand2({-30, -22}),
                          illustration_arrangement(in.start_pick));
    // With a card picked, the badge names that card's scene; with none it names the scene that is
    // active now.
    const std::string name = in.start_pick ? std::string(scene_card_name(*in.start_pick)) : in.active_scene;
    badge(painter, frame, colour(role::accent_text), name);
    const std::string note =
        i18n::tr_fill("Your {} scene(s) stay in the strip too. Delete the ones you do not need later.",
                      std::to_string(in.scene_count));
    illustration_note(ui, panel, "scenes", note, frame.max.y + note_gap);
}

void mode_picture(ui::Ui& ui, const IllustrationInputs& in, const ui::Rect& panel) {
    illustration_heading(ui, panel,
                         in.expert ? i18n::tr("Your left toolbar in Expert")
                                   : i18n::tr("Your left toolbar in Starter"),
                         panel.min.y + 190);
    const ui::Painter painter = ui.painter();
    // The bar sits 60 points right of the panel's middle. In a panel 400 points wide its centre is
    // at 260 and it runs from 185 to 335.
    const float centre = (panel.min.x + panel.max.x) / 2 + 60;
    const ui::Rect bar =
        ui::Rect::from_min_size({centre - 75, panel.min.y + 236}, {150, toolbar_height(in.expert)});
    painter.rect(bar, 12, bar_fill, ui::Stroke{1, colour(role::outline)});

    // These pitches must equal the ones in toolbar_height. With the 10 points above the first row,
    // the 20 extra points there leave 10 below the last one.
    const float pitch = in.expert ? 24 : 32;
    const ui::Color32 icon_tint = on_dark(role::secondary_text, bar_fill);
    const ui::Color32 label_colour = on_dark(role::primary_text, bar_fill);
    const ui::Color32 group_colour = on_dark(role::muted_text, bar_fill);
    float y = bar.min.y + 10;
    for (const ToolbarRow& row : toolbar_rows(in.expert)) {
        const float mid = y + pitch / 2;
        const std::string label(i18n::tr(row.label));
        // Group titles start at 14, left of the icons, while labels start at 38 to clear the icon
        // centred at 22.
        if (row.icon.empty()) {
            painter.text({bar.min.x + 14, mid}, ui::Align2::left_center(), label,
                         ui::FontId{"inter-semibold", 12}, group_colour);
        } else {
            icons::paint_icon(ui, ui::Rect::from_center_size({bar.min.x + 22, mid}, {14, 14}), row.icon, 14,
                              icon_tint);
            painter.text({bar.min.x + 38, mid}, ui::Align2::left_center(), label,
                         ui::FontId{"inter-medium", 12}, label_colour);
        }
        y += pitch;
    }
}

} // namespace

IllustrationInputs illustration_inputs(App& app) {
    const AppConfig& config = app.config();
    IllustrationInputs in;
    in.device_name = config.device_name;
    in.cameras = app.camera_names();
    in.camera_index = config.source_camera_index;
    in.scene_count = config.profiles.size();
    in.active_scene = config.active_profile_ref().name;
    in.expert = config::ui_mode(config.ui.mode) == UiMode::Expert;
    in.start_pick = start_pick();
    in.camera_frame = app.camera_frame();
    // This points into the App rather than copying, so the inputs must not be kept longer than the
    // App lives.
    in.camera_texture = &app.panels().tour_camera_texture;
    return in;
}

void paint_illustration(ui::Ui& ui, const IllustrationInputs& in, TourStep step, const ui::Rect& panel) {
    // There is no default on purpose of the fall-through: Install camera and values outside the
    // enum both leave the switch and reach the call below it.
    switch (step) {
    case TourStep::Welcome:
        welcome_picture(ui, in, panel);
        return;
    case TourStep::Camera:
        camera_picture(ui, in, panel);
        return;
    case TourStep::StartingScene:
        scene_picture(ui, in, panel);
        return;
    case TourStep::StarterOrExpert:
        mode_picture(ui, in, panel);
        return;
    case TourStep::Ready:
        ready_picture(ui, in, panel);
        return;
    case TourStep::InstallCamera:
        break;
    }
    install_picture(ui, in, panel);
}

void preview_step(App& app, ui::Ui& ui, TourStep step, const ui::Rect& panel) {
    // This comes before the inputs are gathered, so that whatever it changes in the App is already
    // visible to illustration_inputs in the same frame.
    if (step == TourStep::Camera)
        app.show_camera_picture();
    paint_illustration(ui, illustration_inputs(app), step, panel);
}

void illustration_heading(ui::Ui& ui, const ui::Rect& panel, std::string_view text, float y) {
    ui::TextFormat format;
    format.family = "inter-semibold";
    format.size = 12.5f;
    format.letter_spacing = 0.9f;
    format.color = colour(role::muted_text);
    // `y` is an absolute position, not one relative to the panel, so callers add panel.min.y
    // themselves; only x is taken from the panel.
    ui.painter().text({panel.min.x + side, y}, ui::Align2::left_top(),
                      ui::TextLayout::single(std::string(text), format));
}

void illustration_note(ui::Ui& ui, const ui::Rect& panel, std::string_view icon, std::string_view text,
                       float y) {
    icons::paint_icon(ui, ui::Rect::from_center_size({panel.min.x + 36, y + 9}, {16, 16}), icon, 16,
                      colour(role::muted_text));
    ui::TextFormat format;
    format.size = 13;
    format.line_height = 19;
    format.color = colour(role::secondary_text);
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    // The 84 points are the 56 before the text and 28 after it, so a panel of 400 wraps at 316. A
    // panel narrower than 84 gives 0 instead of a negative width.
    layout.wrap_width = std::max(0.0f, panel.width() - 84);
    ui.painter().text({panel.min.x + 56, y}, ui::Align2::left_top(), layout);
}

SplitArrangement illustration_arrangement(std::optional<std::uint8_t> pick) {
    // The pick is compared before it is used, so a number past the last card also gives
    // arrangement 0.
    return pick && *pick < starting_scene_count ? scene_card_arrangement(*pick) : SplitArrangement{0};
}

std::string camera_badge_text(std::span<const std::string> cameras, std::uint32_t index) {
    // With two cameras, index 1 names the second and index 2 gives the plain word; an empty list
    // gives the plain word for every index.
    if (index >= cameras.size())
        return std::string(i18n::tr("Preview"));
    return fmt::format("{} · {}", i18n::tr("Preview"), cameras[index]);
}

std::span<const ToolbarRow> toolbar_rows(bool expert) {
    // Two returns are needed because the arrays have different lengths and so different types.
    // Both live as long as the program, so the span may be kept.
    if (expert)
        return expert_rows;
    return starter_rows;
}

float toolbar_height(bool expert) {
    // Expert gives 14 * 24 + 20 = 356 points and Starter 8 * 32 + 20 = 276.
    return static_cast<float>(toolbar_rows(expert).size()) * (expert ? 24.0f : 32.0f) + 20;
}

} // namespace zevo::wizard
