/*
 * Draws the stage's editing aids once per frame from the active scene and the editing state.
 * draw_overlays calls one painter function after another on a painter clipped to the picture, so
 * what is drawn later lies on top. The scene's rectangles are shares of the frame;
 * overlay_elements gathers them with their labels, and on_screen turns them into points just
 * before drawing. paint_element also collects the corner squares it draws, and keep_handles stores
 * them in the context's memory under the frame number. on_stage_handle reads them back, so it can
 * find a handle only after draw_overlays has run in the same frame.
 */
#include "zevo-app/canvas/overlay.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/guides.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/note_format.hpp"
#include "zevo-app/compositor/compose_layers.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

namespace zevo::canvas {

namespace {

// The aids look the same in both themes. Their colours are given with a
// straight alpha; the painter takes them premultiplied.
ui::Color32 with_alpha(ui::Color32 opaque, int alpha) {
    // The colour passed in must be opaque: scaling all its channels by alpha / 255 then gives the
    // premultiplied form in one step. selection_blue at 153 is scaled by 0.6 and becomes 72, 120,
    // 153 with alpha 153.
    return ui::scaled(opaque, static_cast<float>(alpha) / 255.0f);
}
constexpr ui::Color32 selection_blue{120, 200, 255, 255};
constexpr ui::Color32 annotation_red{255, 90, 90, 255};
constexpr ui::Color32 caption_grey{160, 160, 160, 255};
constexpr ui::Color32 hint_grey{120, 120, 120, 255};
constexpr ui::Color32 empty_title_grey{150, 150, 150, 255};
constexpr ui::Color32 no_camera_ink{235, 235, 235, 255};
constexpr ui::Color32 no_camera_plate{16, 16, 20, 210};
// The widest a line of the notice may get, in points; a narrow box lowers it further in
// paint_missing_camera.
constexpr float no_camera_wrap = 360.0f;
constexpr float no_camera_margin = 24.0f;
constexpr ui::Vec2 no_camera_padding{16.0f, 12.0f};
// White, fainter for a layer that the output does not show now, so its outline can be told from
// the others before its label is read.
ui::Color32 outline_grey(bool hidden_now) {
    return with_alpha(ui::white, hidden_now ? 60 : 110);
}
ui::Color32 card_amber() {
    return with_alpha(ui::Color32{255, 210, 120, 255}, 140);
}

constexpr std::string_view suffix_joint = " \u2014 ";
constexpr float label_size = 11.0f;
constexpr float handle_side = 7.7f;
// The room above an element, in points, from which its label goes above it; with less, label_place
// moves the label inside.
constexpr float label_inside_below = 15.0f;

// The proportional font at a size.
ui::FontId proportional(float size) {
    return ui::FontId{"proportional", size};
}

// A frame rectangle (shares) on the picture.
ui::Rect on_screen(const ui::Rect& picture, const LayerRect& r) {
    // The picture's corner is added to the position but not to the size. With a picture at (100,
    // 50) of 1280 x 720, the shares x 0.5, y 0.25, w 0.25, h 0.5 give a rectangle at (740, 230) of
    // 320 x 360.
    return ui::Rect::from_min_size(
        {picture.min.x + r.x * picture.width(), picture.min.y + r.y * picture.height()},
        {r.w * picture.width(), r.h * picture.height()});
}

// The name, then the translated suffix.
std::string with_suffix(std::string name, std::string_view translated) {
    // The name is taken by value, so it can be extended in place and the caller's string stays as
    // it was.
    name += suffix_joint;
    name += translated;
    return name;
}

// An item counts as selected in either way of selecting: as the single selection or as a member of
// the multi-selection. An empty multi-selection adds nothing.
bool is_selected(const CanvasEditing& editing, CanvasItem item) {
    return editing.selected.same(item) ||
           std::any_of(editing.multi_selection.begin(), editing.multi_selection.end(),
                       [&](const CanvasItem& m) { return m.same(item); });
}

// No value means that the pointer is over no item, and then nothing is hovered.
bool is_hovered(const std::optional<CanvasItem>& hovered, CanvasItem item) {
    return hovered && hovered->same(item);
}

void paint_label(const ui::Painter& painter, const ui::Rect& picture, const ui::Rect& element,
                 std::string_view text, ui::Color32 colour) {
    // The place depends on the distance to the picture's top, because the painter is clipped there
    // and would cut off a label drawn above an element that touches the edge.
    const LabelPlace place = label_place(element.min, picture.min.y);
    painter.text(place.pos, place.anchor, text, proportional(label_size), colour);
}

void paint_dashed_rect(const ui::Painter& painter, const ui::Rect& r, ui::Stroke stroke, float dash,
                       float gap) {
    // Each side is a dashed line of its own. One line round all four corners would carry the dash
    // pattern over from side to side, and the corners would no longer begin with a dash.
    for (const Side& side : dashed_sides(r)) {
        const std::array<ui::Vec2, 2> points{side.from, side.to};
        painter.dashed_line(points, stroke, dash, gap);
    }
}

// A title and its hint, centred on a box that shows nothing yet.
void paint_caption(const ui::Painter& painter, const ui::Rect& r, std::string_view title,
                   std::string_view hint) {
    // The two lines are centred 10 points above and 10 below the middle, so the pair as a whole
    // sits on the box's centre.
    const ui::Vec2 c = r.center();
    painter.text({c.x, c.y - 10.0f}, ui::Align2::center_center(), title, proportional(15.0f), caption_grey);
    painter.text({c.x, c.y + 10.0f}, ui::Align2::center_center(), hint, proportional(12.0f), hint_grey);
}

// A split scene gets captions on its boxes and returns before the main source is looked at; a
// scene without a split gets at most one caption, over the whole picture.
void paint_captions(const ui::Painter& painter, const ui::Rect& picture, const AppConfig& settings) {
    const Profile& scene = settings.active_profile_ref();
    const std::vector<NamedSource>& library = settings.sources.sources;
    const std::string_view set_hint =
        i18n::tr("Double-click to set the source, or use the panel on the right");
    if (scene.dual) {
        for (std::size_t i = 0; i < scene.dual->slots.size(); ++i) {
            const Slot& box = scene.dual->slots[i];
            // Limited in the same way as in overlay_elements, so the caption is centred in the
            // outline drawn for the same box.
            const ui::Rect r = on_screen(picture, box.rect.clamped());
            // A box whose entry went missing shows nothing: it is empty.
            const NamedSource* entry = SourceLibrary::find(library, box.source_id);
            // The null test has to come first, since the next branch reads the entry's source. A
            // missing entry and an entry without a source get different captions: the first has no
            // name to show.
            if (!entry)
                paint_caption(painter, r, i18n::tr("Empty box"),
                              i18n::tr("Double-click to choose what it shows"));
            else if (source::is_unset(entry->source))
                paint_caption(painter, r, item_label(settings, {CanvasKind::Box, i}), set_hint);
        }
        return;
    }
    // An id without an entry draws nothing here, unlike a box with a missing entry. A scene that
    // has no source, split or layers at all is served by paint_empty_scene_hint.
    if (const NamedSource* main = SourceLibrary::find(library, scene.source_id);
        main && source::is_unset(main->source))
        paint_caption(painter, picture, main->name, set_hint);
}

// The family of the installed font at `path`, once the font service has it;
// the default font otherwise.
std::string note_family(ui::Ctx& ctx, const App& app, const std::optional<std::string>& path) {
    // The font is found by its file, not by its name. Without a path, or with one that no
    // installed font has, the search ends in the default family.
    if (path)
        for (const auto& [name, file] : app.installed_fonts())
            if (file == *path) {
                // When the face is not available, the loop ends and the note is drawn in the
                // default font for this frame. The question is asked again each time the note is
                // drawn, so the font can change later without any other trigger.
                if (auto family = ui2_widgets::preview_face(ctx, name, file))
                    return *family;
                break;
            }
    return "proportional";
}

void paint_note(const ui::Painter& painter, ui::Ctx& ctx, const App& app, const ui::Rect& picture,
                const Note& note) {
    const ui::Rect r = on_screen(picture, note.rect.clamped());
    // The comparison is false for a NaN as well, so that becomes 0 and the rounding below gets a
    // number from 0 to 1. An opacity of 0.5 gives 127.5, rounded to alpha 128.
    const float opacity = note.opacity > 0.0f ? std::min(note.opacity, 1.0f) : 0.0f;
    const auto alpha = static_cast<int>(std::lround(255.0f * opacity));
    // Opacity belongs to the background alone: at 0 the plate is left out and the text is still
    // drawn in full colour.
    if (alpha > 0) {
        const Rgb& bg = note.background;
        painter.rect_filled(r, 4.0f, with_alpha(ui::Color32{bg.r, bg.g, bg.b, 255}, alpha));
    }
    // Text needs a size to be drawn at.
    if (!(note.font_size > 0.0f) || !std::isfinite(note.font_size))
        return;
    const ui::Vec2 corner{r.min.x + 8.0f, r.min.y + 8.0f};
    // Eight points are kept free on both sides: a note 200 wide wraps at 184. One only 10 wide
    // would give -6, and the lower limit makes that 1.
    const float wrap = std::max(1.0f, (r.max.x - 8.0f) - corner.x);
    const ui::Color32 ink{note.font_color.r, note.font_color.g, note.font_color.b, 255};
    // Trimmed first, so a note of nothing but white space counts as empty and gets the
    // placeholder.
    const std::string_view text = text::trim(note.text);
    ui::TextFormat format;
    format.size = note.font_size;
    ui::TextLayout layout;
    if (text.empty()) {
        // Each channel at 60 %: the font colour at alpha 153.
        format.color = ui::scaled(ink, 0.6f);
        layout = ui::TextLayout::single(
            std::string(i18n::tr("Empty note \u2014 type in the panel on the right")), format);
        layout.wrap_width = wrap;
    } else {
        // A copy, because the formatter takes its text and its alignment and line height from one
        // note, and the scene's note must not change. The view `text` points into the original, so
        // assigning to the copy's text does not disturb it.
        Note trimmed = note;
        trimmed.text = std::string(text);
        format.family = note_family(ctx, app, note.font_path);
        format.color = ink;
        layout = note_format::format_note_lines(trimmed, format, wrap);
    }
    painter.text(corner, ui::Align2::left_top(), layout);
}

void paint_element(const ui::Painter& painter, const ui::Rect& picture, const CanvasEditing& editing,
                   const std::optional<CanvasItem>& hovered, const OverlayElement& element,
                   std::vector<ui::Rect>& handles) {
    // With outlines switched off, a merely hovered element draws nothing and adds no handles; a
    // selected one is still drawn.
    const bool selected = is_selected(editing, element.item);
    const bool hover = is_hovered(hovered, element.item);
    if (!editing.show_outlines && !selected)
        return;
    // Selection and hovering both win over the grey, so a hidden layer loses its fainter outline
    // while it is selected or under the pointer. Its label still says that it is hidden.
    const ui::Color32 colour = selected || hover ? selection_blue : outline_grey(element.hidden_now);
    const ui::Rect r = on_screen(picture, element.rect);
    painter.rect_stroke(r, 2.0f, ui::Stroke{selected ? 2.0f : 1.0f, colour});
    // Handles disappear once two or more items are in the multi-selection, even on the hovered
    // element.
    if ((selected || hover) && editing.multi_selection.size() < 2 && element.movable)
        for (const ui::Vec2 corner : {r.left_top(), r.right_top(), r.left_bottom(), r.right_bottom()}) {
            const ui::Rect square = ui::Rect::from_center_size(corner, ui::Vec2::splat(handle_side));
            painter.rect_filled(square, 1.0f, colour);
            // Only the part inside the picture is kept, as the painter's clipping shows no more
            // than that. For an element in the picture's corner that is a quarter of the square,
            // 3.85 points a side, and a press beside the picture does not count as one on a
            // handle.
            handles.push_back(square.intersect(picture));
        }
    paint_label(painter, picture, r, element.label, colour);
}

void paint_card_frame(const ui::Painter& painter, const ui::Rect& picture, const AppConfig& settings,
                      const ItemMeasure& measure, const CanvasEditing& editing,
                      const std::optional<CanvasItem>& hovered) {
    const CanvasItem card{CanvasKind::LowerThird, 0};
    if (!editing.selected.same(card) && !editing.show_outlines)
        return;
    // The measuring can yield no rectangle, and then there is nothing to frame even when the card
    // is selected.
    const std::optional<LayerRect> rect = item_rect(settings, measure, card);
    if (!rect)
        return;
    const bool selected = is_selected(editing, card);
    // At rest the card has a colour of its own instead of the grey of the other outlines; it
    // shares the blue when selected or hovered.
    const ui::Color32 colour = selected || is_hovered(hovered, card) ? selection_blue : card_amber();
    const ui::Rect r = on_screen(picture, *rect);
    paint_dashed_rect(painter, r, ui::Stroke{selected ? 2.0f : 1.0f, colour}, 6.0f, 4.0f);
    paint_label(painter, picture, r, with_suffix(item_label(settings, card), i18n::tr("shows when fired")),
                colour);
}

// Colour tells whether the overlay is on air and thickness whether it is selected, so an overlay
// that is both gets a thick red frame. When neither holds, nothing is drawn.
void paint_annotation_frame(const ui::Painter& painter, const ui::Rect& picture, bool on_air, bool current) {
    if (!on_air && !current)
        return;
    // Set in from the edge so that the stroke is not cut by the clipping. The frame's top then
    // lies 6 points below the picture's, less than the 15 a label needs above, so its label always
    // goes inside.
    const ui::Rect r = picture.shrink(6.0f);
    const ui::Color32 colour = on_air ? annotation_red : selection_blue;
    paint_dashed_rect(painter, r, ui::Stroke{current ? 2.0f : 1.0f, colour}, 8.0f, 5.0f);
    const std::string label =
        with_suffix(std::string(i18n::tr("Annotation")),
                    on_air ? i18n::tr("on air, drawn on from a phone or browser") : i18n::tr("off"));
    paint_label(painter, picture, r, label, colour);
}

void paint_backdrop_or_border(const ui::Painter& painter, const ui::Rect& picture, const Profile& scene,
                              CanvasItem current) {
    if (current.kind == CanvasKind::Background) {
        painter.rect_stroke(picture.shrink(2.0f), 2.0f, ui::Stroke{2.0f, selection_blue});
        return;
    }
    if (current.kind != CanvasKind::Border)
        return;
    // The border's sizes are in pixels of a 720-line frame.
    const BorderSettings& border = scene.border;
    // On a picture 360 points high the factor is 0.5: a thickness of 8 becomes 4 and an inset of
    // 20 becomes 10. The rectangle is then shrunk by 10 + 4 / 2 = 12, which puts the outer edge of
    // a stroke centred on it at the inset.
    const float s = picture.height() / 720.0f;
    // At least 2 points, so that a thin border, or one of thickness 0, can still be seen as
    // selected on a small stage.
    const float width = std::max(static_cast<float>(border.thickness) * s, 2.0f);
    const ui::Rect r = picture.shrink(static_cast<float>(border.inset) * s + width / 2.0f);
    painter.rect_stroke(r, static_cast<float>(border.corner_radius) * s,
                        ui::Stroke{width, with_alpha(selection_blue, 153)});
}

// Where to find what can be dragged in: the rail on the left holds the
// sources, and in Expert mode the Extras too.
void paint_empty_scene_hint(const ui::Painter& painter, const ui::Rect& picture, const Profile& scene,
                            bool expert) {
    // Any source id, split or layer hides the hint, even an id whose library entry is missing.
    // Notes do not count, so a scene with only notes still shows it.
    if (scene.source_id || scene.dual || !scene.layers.empty())
        return;
    const ui::Vec2 c = picture.center();
    painter.text({c.x, c.y - 14.0f}, ui::Align2::center_center(),
                 i18n::tr("Drag and drop elements onto the scene"), proportional(20.0f), empty_title_grey);
    painter.text({c.x, c.y + 14.0f}, ui::Align2::center_center(),
                 expert ? i18n::tr("Sources \u2014 camera, screen, video \u2014 and Extras are on the left.")
                        : i18n::tr("Sources \u2014 camera, screen, video \u2014 are on the left."),
                 proportional(14.0f), hint_grey);
}

// Whether the library entry `id` is a camera.
bool is_camera(const std::vector<NamedSource>& library, std::optional<std::uint64_t> id) {
    const NamedSource* entry = SourceLibrary::find(library, id);
    // An absent or unknown id has no entry and counts as no camera; the null test must precede the
    // look at the source.
    return entry && std::holds_alternative<CameraSource>(entry->source);
}

// Over each place that shows the camera while none was found, where the
// picture is the moving test pattern: why, on a dark plate that reads over
// any colour. What goes out stays as it is.
void paint_missing_camera(const ui::Painter& painter, const ui::Rect& picture, const AppConfig& settings) {
    // The caller decides that no camera was found; this function only works out where the notice
    // belongs. In a split scene each camera box gets its own plate, otherwise the whole picture
    // gets one.
    const Profile& scene = settings.active_profile_ref();
    const std::vector<NamedSource>& library = settings.sources.sources;
    std::vector<ui::Rect> places;
    if (scene.dual) {
        for (const Slot& box : scene.dual->slots)
            if (is_camera(library, box.source_id))
                places.push_back(on_screen(picture, box.rect.clamped()));
    } else if (is_camera(library, scene.source_id)) {
        places.push_back(picture);
    }
    for (const ui::Rect& r : places) {
        ui::TextFormat format;
        format.size = 13.0f;
        format.color = no_camera_ink;
        ui::TextLayout layout = ui::TextLayout::single(
            std::string(i18n::tr(
                "No camera found. You can still carry on and show a screen, a window or an image instead.")),
            format);
        layout.align = ui::Align::Center;
        // A place 300 wide wraps at 252 and one 1280 wide at the limit of 360. One 40 wide would
        // give -8 and is raised to 1.
        layout.wrap_width = std::clamp(r.width() - 2.0f * no_camera_margin, 1.0f, no_camera_wrap);
        // Measured after the wrap width is set, because the plate has to fit the wrapped rows and
        // not the text as one line.
        const ui::Vec2 size = ui::Painter::text_size(layout);
        const ui::Rect plate = ui::Rect::from_center_size(r.center(), size).expand2(no_camera_padding);
        painter.rect(plate, 8.0f, no_camera_plate, ui::Stroke{});
        painter.text(r.center(), ui::Align2::center_center(), layout);
    }
}

void paint_marquee(const ui::Painter& painter, const CanvasMarquee& marquee) {
    // The pointer may have moved to any side of the anchor, so the corners are sorted first:
    // anchor (300, 200) and corner (100, 250) give the rectangle from (100, 200) to (300, 250).
    const ui::Rect r{
        {std::min(marquee.anchor.x, marquee.corner.x), std::min(marquee.anchor.y, marquee.corner.y)},
        {std::max(marquee.anchor.x, marquee.corner.x), std::max(marquee.anchor.y, marquee.corner.y)}};
    painter.rect(r, 0.0f, with_alpha(selection_blue, 25), ui::Stroke{1.0f, selection_blue});
}

OutputFlags output_flags(App& app) {
    const auto& shared = app.publisher().shared();
    return OutputFlags{
        .countdown_running = shared->countdown_running.load(),
        .blanked = shared->blanked.load(),
        .live = shared->live.load(),
    };
}

} // namespace

// A running countdown outranks blanking: with both set, the layer's countdown flag decides. Being
// live plays no part in choosing the state; it matters only for the elapsed time below.
bool visible_now(const Layer& layer, OutputFlags flags) {
    const publisher::TickKind state = flags.countdown_running ? publisher::TickKind::Countdown
                                      : flags.blanked         ? publisher::TickKind::Blank
                                                              : publisher::TickKind::Scene;
    if (!publisher::layer_shows(layer, state))
        return false;
    // The kind can only narrow what the flags allow. A countdown layer that is set to show in the
    // scene stays hidden until a countdown runs.
    if (std::holds_alternative<CountdownLayer>(layer.kind))
        return flags.countdown_running;
    if (std::holds_alternative<ElapsedLayer>(layer.kind))
        return flags.live;
    return true;
}

LabelPlace label_place(ui::Vec2 element_top_left, float picture_top) {
    const ui::Vec2 p = element_top_left;
    // With the picture's top at 50, an element at 65 has exactly 15 points of room and its label's
    // bottom goes to 62. An element at 64 has 14, so its label's top goes inside at 68.
    if (p.y - picture_top >= label_inside_below)
        return {{p.x + 2.0f, p.y - 3.0f}, ui::Align2{ui::Align::Min, ui::Align::Max}};
    return {{p.x + 6.0f, p.y + 4.0f}, ui::Align2::left_top()};
}

std::array<Side, 4> dashed_sides(const ui::Rect& r) {
    return {{{r.left_top(), r.right_top()},
             {r.right_top(), r.right_bottom()},
             {r.right_bottom(), r.left_bottom()},
             {r.left_bottom(), r.left_top()}}};
}

std::vector<OverlayElement> overlay_elements(const AppConfig& settings, const ItemMeasure& measure,
                                             OutputFlags flags) {
    const Profile& scene = settings.active_profile_ref();
    // The order is also the drawing order in draw_overlays: outlines of layers lie over those of
    // boxes, and outlines of notes over both.
    std::vector<OverlayElement> out;
    if (scene.dual)
        for (std::size_t i = 0; i < scene.dual->slots.size(); ++i) {
            // A box is known by its position in the split, while layers and notes below are known
            // by their ids.
            const CanvasItem item{CanvasKind::Box, i};
            out.push_back(
                {item, item_label(settings, item), scene.dual->slots[i].rect.clamped(), true, false});
        }
    for (const Layer& layer : scene.layers) {
        const CanvasItem item{CanvasKind::Layer, layer.id};
        // The grip measures a text-like layer once and gives the rectangle
        // item_rect would: a stored rectangle limited, a text box as it is.
        // Without a grip a layer has no rectangle either.
        const ItemGrip grip = item_hit_rect(settings, measure, item);
        std::optional<LayerRect> rect = grip_rect(grip);
        if (!rect)
            continue;
        if (std::holds_alternative<PlainGrip>(grip))
            rect = rect->clamped();
        // Judged by the same flags for each layer, since the caller reads the output state once
        // for the whole list.
        const bool hidden = !visible_now(layer, flags);
        out.push_back({item, hidden ? with_suffix(layer.name, i18n::tr("hidden now")) : layer.name, *rect,
                       true, hidden});
    }
    // All notes share this one label, so it is translated once before the loop.
    const std::string note_label(i18n::tr("Note"));
    for (const Note& note : scene.notes)
        out.push_back({{CanvasKind::Note, note.id}, note_label, note.rect.clamped(), true, false});
    return out;
}

namespace {

// A root id that does not depend on the widget tree, so the stage that stores the handles and the
// overlays that ask for them arrive at the same keys.
ui::Id handles_id() {
    return ui::Id::root("stage-handles");
}

// The handles of this frame, for the overlays drawn above the stage.
void keep_handles(ui::Ctx& ctx, const std::vector<ui::Rect>& handles) {
    // Runs with an empty list too, which sets the count to 0 for this frame. Squares from a frame
    // with more handles stay in memory but are not read: after 8 and then 4 handles, the reader
    // stops at index 3.
    ui::Memory& memory = ctx.memory();
    memory.insert(handles_id().with("frame"), static_cast<std::int64_t>(ctx.frame_nr()));
    memory.insert(handles_id().with("count"), static_cast<std::int64_t>(handles.size()));
    for (std::size_t i = 0; i < handles.size(); ++i)
        memory.insert(handles_id().with(static_cast<std::uint64_t>(i)), handles[i]);
}

} // namespace

bool on_stage_handle(ui::Ctx& ctx, ui::Vec2 pos) {
    const ui::Memory& memory = ctx.memory();
    // A missing value compares unequal to the frame number, so before the first drawing the answer
    // is false, as it is for handles left from an earlier frame.
    if (memory.get<std::int64_t>(handles_id().with("frame")) != static_cast<std::int64_t>(ctx.frame_nr()))
        return false;
    const std::int64_t count = memory.get<std::int64_t>(handles_id().with("count")).value_or(0);
    for (std::int64_t i = 0; i < count; ++i)
        if (const auto square = memory.get<ui::Rect>(handles_id().with(static_cast<std::uint64_t>(i)));
            square && square->contains(pos))
            return true;
    return false;
}

void draw_overlays(App& app, ui::Ui& ui, const ui::Rect& picture, std::optional<CanvasItem> hovered) {
    // Every aid below is drawn through this painter, so none of them reaches beyond the picture.
    const ui::Painter painter = ui.painter().with_clip_rect(picture);
    const CanvasEditing& editing = app.editing();
    const AppConfig& settings = app.config();
    const Profile& scene = settings.active_profile_ref();
    const ItemMeasure measure = item_measure(app);

    if (editing.show_grid)
        paint_grid(painter, picture);
    // An index at or beyond the number of arrangements means that no guide is chosen.
    if (editing.layout_guide < arrangement_count)
        paint_split_guides(painter, picture, editing.layout_guide);
    paint_captions(painter, picture, settings);
    // Notes come before the outlines, so that a note's own frame, handles and label are not
    // covered by its background.
    for (const Note& note : scene.notes)
        paint_note(painter, ui.ctx(), app, picture, note);
    std::vector<ui::Rect> handles;
    for (const OverlayElement& element : overlay_elements(settings, measure, output_flags(app)))
        paint_element(painter, picture, editing, hovered, element, handles);
    // Stored after the loop, when the handles of all elements are known. The frames drawn below
    // add none.
    keep_handles(ui.ctx(), handles);
    paint_card_frame(painter, picture, settings, measure, editing, hovered);
    paint_annotation_frame(painter, picture, settings.annotate_on,
                           editing.selected.kind == CanvasKind::Annotation);
    paint_backdrop_or_border(painter, picture, scene, editing.selected);
    paint_empty_scene_hint(painter, picture, scene, config::ui_mode(settings.ui.mode) == UiMode::Expert);
    if (app.camera_names().empty())
        paint_missing_camera(painter, picture, settings);
    // Last, so the selection rectangle lies over everything it is dragged across.
    if (editing.canvas_marquee)
        paint_marquee(painter, *editing.canvas_marquee);
}

void draw_drop_preview(const ui::Painter& painter, const ui::Rect& picture, ui::Vec2 pointer,
                       ElementKind kind) {
    // The size follows the picture and not the element: on a picture of 1280 x 720 it is 320 x
    // 180. There is no clipping here; how far the outline may reach past the picture depends on
    // the painter passed in.
    const ui::Rect r = ui::Rect::from_center_size(pointer, {picture.width() / 4.0f, picture.height() / 4.0f});
    painter.rect_stroke(r, 4.0f, ui::Stroke{1.5f, with_alpha(selection_blue, 160)});
    painter.text(r.center(), ui::Align2::center_center(), i18n::tr(toolbars::element_name(kind)),
                 proportional(13.0f), with_alpha(ui::Color32{200, 230, 255, 255}, 200));
}

} // namespace zevo::canvas
