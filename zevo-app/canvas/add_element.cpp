/*
 * Builds a new element for the active scene, selects it and publishes the scene. add_element picks
 * a placing step by kind; a step records the undo state before it edits the scene, writes into the
 * active profile and selects what it made. Without a drop point, keep_clear_of_inspector then
 * reads that selection back and shifts the item, so it has to run after the step. Publishing comes
 * last, and is skipped when neither the step nor the shift changed anything. Rectangles and points
 * are shares of the frame, with 1 as its full width or height.
 */
#include "zevo-app/canvas/add_element.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/boxes.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/config/vdo.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace zevo::add_element {

namespace {

// One label for each push here, so that the inspector shift can join the addition it follows as
// one step.
constexpr std::string_view undo_label = "add-element";

// Where new things land without a drop point.
constexpr LayerRect video_rect{0.3f, 0.3f, 0.4f, 0.4f};
constexpr LayerRect note_rect{0.35f, 0.38f, 0.30f, 0.22f};
constexpr float box_side = 0.25f;
// With box_side the far edge falls at 0.72 + 0.25 = 0.97, still inside the frame.
constexpr float last_box_corner = 0.72f;

// The property inspector is this many points wide where it docks, and
// does not dock in a central area narrower than the other.
constexpr float inspector_width = 384.0f;
constexpr float narrowest_area = 480.0f;

// The border counts as visible from these on; below, adding it makes it so.
constexpr float visible_border_opacity = 0.5f;
constexpr std::uint32_t visible_border_thickness = 4;

LayerRect placed(const LayerRect& rect, std::optional<FramePoint> drop) {
    return drop ? rect_at_point(rect, *drop) : rect;
}

// The centre band of the frame, else the corner of the point's quarter.
Anchor anchor_at(FramePoint p) {
    // The band includes its limits. Outside it, a point exactly halfway counts as lower or right:
    // (0.8, 0.5) gives BottomRight.
    if (p.x >= 0.33f && p.x <= 0.67f && p.y >= 0.33f && p.y <= 0.67f)
        return Anchor::Center;
    if (p.y < 0.5f)
        return p.x < 0.5f ? Anchor::TopLeft : Anchor::TopRight;
    return p.x < 0.5f ? Anchor::BottomLeft : Anchor::BottomRight;
}

// The item's index means different things by kind: the position in the split screen for a box, the
// id for a layer or a note, and 0 for the background, the border and the name card.
void select(App& app, CanvasItem item) {
    canvas::select_items(app.editing(), {item});
}

// Null when no layer has the id. The pointer goes into scene.layers, so it must not be kept across
// an insertion or removal there.
Layer* layer_with_id(Profile& scene, std::uint64_t id) {
    for (Layer& layer : scene.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

NamedLowerThird* card_with_id(LowerThirdLibrary& library, std::optional<std::uint64_t> id) {
    if (!id)
        return nullptr;
    for (NamedLowerThird& entry : library.cards)
        if (entry.id == *id)
            return &entry;
    return nullptr;
}

// The steps below change the settings and the selection but neither
// publish nor save: each public operation publishes once, at its end.

void place_source(App& app, Source source, std::string_view name, bool reuse,
                  std::optional<FramePoint> drop) {
    // Before the library changes, so that undoing removes the entry too.
    app.push_undo(undo_label);
    AppConfig& settings = app.config_mut();
    const std::uint64_t id = reuse ? settings.sources.find_or_add(std::move(source), name)
                                   : settings.sources.add(std::move(source), name);
    Profile& scene = settings.active_profile_mut();

    if (!scene.dual && !scene.source_id) {
        // The first picture fills the frame wherever it was dropped.
        scene.source_id = id;
        select(app, {CanvasKind::Background, 0});
    } else if (!scene.dual) {
        // The scene's picture moves into box 0 and the new source takes box 1, which is the index
        // selected below.
        SplitScreen split;
        split.backdrop = Rgb{0, 0, 0};
        split.slots.push_back(canvas::main_source_box(*scene.source_id));
        Slot box = canvas::main_source_box(id);
        box.rect = placed({0.6f, 0.6f, box_side, box_side}, drop);
        split.slots.push_back(std::move(box));
        scene.dual = std::move(split);
        // The id was read for box 0 above, so it may be cleared only now; from here on the split
        // screen holds the picture.
        scene.source_id.reset();
        select(app, {CanvasKind::Box, 1});
    } else if (const std::size_t n = scene.dual->slots.size(); n < 4) {
        // Later boxes step down and right by 0.05 so that they don't hide one another fully: 0.65
        // with two boxes present, 0.70 with three. As n was read before the push, it is also the
        // new box's index.
        const float corner = std::min(last_box_corner, 0.55f + 0.05f * static_cast<float>(n));
        Slot box = canvas::main_source_box(id);
        box.rect = placed({corner, corner, box_side, box_side}, drop);
        scene.dual->slots.push_back(std::move(box));
        select(app, {CanvasKind::Box, n});
    } else {
        // Four boxes are the limit, so a fifth source becomes a layer.
        Layer layer = Layer::make_of_kind(NewLayerKind::Source, scene.next_layer_id());
        layer.name = std::string(name);
        SourceLayer& shown = std::get<SourceLayer>(layer.kind);
        shown.source_id = id;
        shown.media.rect = placed({last_box_corner, last_box_corner, box_side, box_side}, drop);
        const std::uint64_t layer_id = layer.id;
        scene.layers.push_back(std::move(layer));
        select(app, {CanvasKind::Layer, layer_id});
    }
    app.set_status(fmt::format("{} \u201c{}\u201d.", i18n::tr("Added"), name));
}

std::uint64_t place_layer(App& app, NewLayerKind kind, std::optional<FramePoint> drop) {
    app.push_undo(undo_label);
    Profile& scene = app.config_mut().active_profile_mut();
    Layer layer = Layer::make_of_kind(kind, scene.next_layer_id());
    // Two levels: a null pointer means the kind has no rectangle and is placed by its anchor, an
    // empty optional means it has one that is not set yet.
    if (std::optional<LayerRect>* rect = canvas::media_rect(layer)) {
        if (!*rect) {
            // A square share of the frame, centred.
            const bool web = kind == NewLayerKind::Web;
            const float side = web ? 0.5f : 0.3f;
            const float corner = web ? 0.25f : 0.35f;
            *rect = placed({corner, corner, side, side}, drop);
        }
    } else if (drop) {
        layer.placement.anchor = anchor_at(*drop);
        // Offsets count from the anchor, so values left from the kind's default would push the
        // layer away from the chosen corner.
        layer.placement.offset_x = 0.0f;
        layer.placement.offset_y = 0.0f;
    }
    const std::uint64_t id = layer.id;
    scene.layers.push_back(std::move(layer));
    select(app, {CanvasKind::Layer, id});
    return id;
}

void place_video(App& app, std::optional<FramePoint> drop) {
    app.push_undo(undo_label);
    Profile& scene = app.config_mut().active_profile_mut();
    Layer layer = Layer::make_of_kind(NewLayerKind::Video, scene.next_layer_id());
    *canvas::media_rect(layer) = placed(video_rect, drop);
    const std::uint64_t id = layer.id;
    scene.layers.push_back(std::move(layer));
    select(app, {CanvasKind::Layer, id});
    app.set_status(std::string(i18n::tr("Video added \u2014 choose the file in the panel on the right.")));
}

// True when the border changed.
bool show_border(App& app) {
    // Selected before the check, so that adding a border that already shows still makes it the
    // current item.
    select(app, {CanvasKind::Border, 0});
    const BorderSettings& now = app.config().active_profile_ref().border;
    if (now.enabled && now.opacity >= visible_border_opacity && now.thickness >= visible_border_thickness)
        return false;
    // Only a border about to change gets an undo step. A setting already good enough stays:
    // opacity 0.3 with thickness 8 becomes 1.0 with 8.
    app.push_undo(undo_label);
    BorderSettings& border = app.config_mut().active_profile_mut().border;
    border.enabled = true;
    if (border.opacity < visible_border_opacity)
        border.opacity = 1.0f;
    if (border.thickness < visible_border_thickness)
        border.thickness = 12;
    return true;
}

// True when anything changed.
bool place_name_card(App& app, std::optional<FramePoint> drop) {
    bool changed = false;
    AppConfig& settings = app.config_mut();
    // A card is made only when the scene's id finds none; otherwise the existing one is selected
    // and, with a drop point, moved.
    if (!LowerThirdLibrary::find(settings.lower_thirds.cards, settings.active_profile_ref().lower_third_id)) {
        app.push_undo(undo_label);
        const std::uint64_t id = settings.lower_thirds.add(LowerThird{}, "Name card");
        settings.active_profile_mut().lower_third_id = id;
        changed = true;
    }
    select(app, {CanvasKind::LowerThird, 0});
    if (!drop)
        return changed;
    app.push_undo(undo_label);
    // The card is shared: every scene that shows it moves with it.
    if (NamedLowerThird* card =
            card_with_id(settings.lower_thirds, settings.active_profile_ref().lower_third_id)) {
        card->card.anchor = anchor_at(*drop);
        card->card.offset_x = 0.0f;
        card->card.offset_y = 0.0f;
    }
    return true;
}

void place_note(App& app, std::optional<FramePoint> drop) {
    app.push_undo(undo_label);
    Profile& scene = app.config_mut().active_profile_mut();
    Note note;
    note.id = scene.next_note_id();
    note.rect = placed(note_rect, drop);
    note.font_size = 20.0f;
    note.line_height = 1.25f;
    note.opacity = 0.92f;
    note.align = NoteAlign::Left;
    note.font_color = Rgb{30, 26, 10};
    note.background = Rgb{255, 244, 168};
    note.font_path.reset();
    const std::uint64_t id = note.id;
    scene.notes.push_back(std::move(note));
    select(app, {CanvasKind::Note, id});
}

} // namespace

// Casts the variant's index straight to the enum, so the two orders must match: a Source
// alternative added in the middle needs its SourceKind at the same place.
SourceKind kind_of(const Source& source) {
    return static_cast<SourceKind>(source.index());
}

Source default_source(SourceKind kind) {
    switch (kind) {
    case SourceKind::Camera:
        // The background treatment's and the zoom's own initial values.
        return CameraSource{};
    case SourceKind::Screen:
        return ScreenTarget{.device = std::nullopt, .cursor = true};
    case SourceKind::Window:
        return WindowTarget{};
    case SourceKind::Web:
        return WebSource{.url = {}, .orientation = Orientation::Landscape};
    case SourceKind::Colour:
        return Rgb{0, 0, 0};
    case SourceKind::Image:
        return ImageSource{};
    case SourceKind::PowerPoint:
        return PowerPointSource{.path = std::nullopt, .slide = 0};
    }
    return CameraSource{};
}

CodedSource remote_camera_source() {
    std::string id = vdo::new_stream_id();
    // The link is built from the id before the id is moved into the result, where add_element uses
    // it to name the entry.
    WebSource source{.url = vdo::view_link(vdo::service_base, id, false),
                     .orientation = Orientation::Landscape};
    return {std::move(source), std::move(id)};
}

CodedSource sketchpad_source(std::string_view sketchpad_base) {
    std::string room = source::new_room_code();
    WebSource source{.url = source::sketchpad_view_url(sketchpad_base, room),
                     .orientation = Orientation::Landscape};
    return {std::move(source), std::move(room)};
}

LayerRect rect_at_point(const LayerRect& rect, FramePoint point) {
    constexpr float inside = 0.04f;
    const auto limit = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
    LayerRect out = rect;
    // The limits catch a point outside the frame. A 0.25 wide box dropped at x = 1.2 would start
    // at 1.075 and is held at 0.96; at x = -0.2 it is held at 0.04 - 0.25 = -0.21, so 0.04 of it
    // shows at the left edge.
    out.x = limit(point.x - rect.w / 2.0f, inside - rect.w, 1.0f - inside);
    out.y = limit(point.y - rect.h / 2.0f, inside - rect.h, 1.0f - inside);
    return out;
}

bool keep_clear_of_inspector(App& app) {
    const CanvasItem item = app.editing().selected;
    if (item.kind != CanvasKind::Box && item.kind != CanvasKind::Layer &&
        item.kind != CanvasKind::LowerThird && item.kind != CanvasKind::Note)
        return false;
    const float area = app.editing().canvas_area_rect.w;
    const UiPrefs& prefs = app.config().ui;
    // The width test also keeps the division below away from zero and the inspector's share at 0.8
    // or less.
    if (area < narrowest_area || prefs.inspector_min || prefs.inspector_pos)
        return false;
    const std::optional<LayerRect> rect = canvas::item_rect(app.config(), canvas::item_measure(app), item);
    if (!rect)
        return false;
    // The inspector's share of the area: 384 of 1280 points is 0.3.
    const float a = inspector_width / area;
    const float x = rect->x;
    const float w = rect->w;
    float shift = 0.0f;
    if (w > 1.0f - a)
        return false; // it would not fit beside the inspector anyway
    if (prefs.inspector_left) {
        if (x >= a)
            return false;
        // At a share of 0.3, an item at x = 0.2 moves right by 0.1 to start at the inspector's
        // edge.
        shift = a - x;
    } else {
        if (x + w <= 1.0f - a)
            return false;
        // At the same share, a box at 0.72 and 0.25 wide ends at 0.97 and moves by 0.7 - 0.97 =
        // -0.27, to x = 0.45.
        shift = (1.0f - a) - (x + w);
    }

    // The addition may have recorded no step of its own (a name card the
    // scene already had); when it did, this push joins it.
    app.push_undo(undo_label);
    AppConfig& settings = app.config_mut();
    LayerRect moved = *rect;
    moved.x = std::max(0.0f, x + shift);
    switch (item.kind) {
    case CanvasKind::Box:
    case CanvasKind::Note:
        canvas::set_plain_rect(settings, item, moved);
        break;
    case CanvasKind::Layer:
        // The result decides the fallback: only on false is the shift added to the offset, so one
        // layer never gets both.
        if (!canvas::set_plain_rect(settings, item, moved))
            // A text-like layer is placed by its anchor and offsets.
            if (Layer* layer = layer_with_id(settings.active_profile_mut(), item.index))
                layer->placement.offset_x += shift;
        break;
    case CanvasKind::LowerThird:
        if (NamedLowerThird* card =
                card_with_id(settings.lower_thirds, settings.active_profile_ref().lower_third_id))
            card->card.offset_x += shift;
        break;
    default:
        break;
    }
    return true;
}

// Unlike add_element, this does not move the element out from under the inspector. A caller that
// wants that calls keep_clear_of_inspector next and publishes again, as that function does not
// publish.
void add_source_element(App& app, Source source, std::string_view name, bool reuse,
                        std::optional<FramePoint> drop) {
    place_source(app, std::move(source), name, reuse, drop);
    app.publish_scene();
}

std::uint64_t add_layer_of_kind(App& app, NewLayerKind kind, std::optional<FramePoint> drop) {
    const std::uint64_t id = place_layer(app, kind, drop);
    app.publish_scene();
    return id;
}

void add_element(App& app, ElementKind kind, std::optional<FramePoint> drop) {
    // Only the border and the name card can turn out to be there already, so only their cases
    // overwrite this.
    bool changed = true;
    switch (kind) {
    case ElementKind::Camera:
        place_source(app, default_source(SourceKind::Camera), "Camera", true, drop);
        break;
    case ElementKind::RemoteCamera: {
        CodedSource made = remote_camera_source();
        const std::string name = fmt::format("{} {}", i18n::tr("Remote Camera"), made.code);
        place_source(app, std::move(made.source), name, false, drop);
        break;
    }
    case ElementKind::Screen:
        place_source(app, default_source(SourceKind::Screen), "Screen", true, drop);
        break;
    case ElementKind::Window:
        // Not reused, since two new windows start with equal settings and would share one library
        // entry.
        place_source(app, default_source(SourceKind::Window), "Window", false, drop);
        break;
    case ElementKind::Video:
        place_video(app, drop);
        break;
    case ElementKind::Sketchpad: {
        CodedSource made = sketchpad_source(app.config().sketchpad_base_url);
        const std::string name = "Sketchpad " + made.code;
        place_source(app, std::move(made.source), name, false, drop);
        break;
    }
    case ElementKind::Border:
        changed = show_border(app);
        break;
    case ElementKind::LowerThirds:
        changed = place_name_card(app, drop);
        break;
    case ElementKind::Clock:
        place_layer(app, NewLayerKind::Clock, drop);
        break;
    case ElementKind::Countdown:
        place_layer(app, NewLayerKind::Countdown, drop);
        break;
    case ElementKind::Temperature:
        place_layer(app, NewLayerKind::Temperature, drop);
        break;
    case ElementKind::Text:
        place_layer(app, NewLayerKind::Text, drop);
        break;
    case ElementKind::ElapsedTime:
        place_layer(app, NewLayerKind::Elapsed, drop);
        break;
    case ElementKind::Image:
        place_layer(app, NewLayerKind::Image, drop);
        break;
    case ElementKind::WebPage:
        place_layer(app, NewLayerKind::Web, drop);
        break;
    case ElementKind::PowerPoint: {
        // The entry comes before the layer's undo step: undoing takes the
        // layer away and leaves the entry in the library.
        const std::uint64_t deck =
            app.config_mut().sources.add(default_source(SourceKind::PowerPoint), "PowerPoint");
        const std::uint64_t id = place_layer(app, NewLayerKind::Source, drop);
        // Looked up again by id because the layer now lives in the vector. These edits come after
        // the undo push, so undoing drops them with the layer.
        if (Layer* layer = layer_with_id(app.config_mut().active_profile_mut(), id)) {
            layer->name = "PowerPoint";
            std::get<SourceLayer>(layer->kind).source_id = deck;
        }
        break;
    }
    case ElementKind::Note:
        place_note(app, drop);
        break;
    }
    // A dropped element stays where it was put. A name card the scene already had can still be
    // shifted, and that alone calls for publishing.
    if (!drop && keep_clear_of_inspector(app))
        changed = true;
    if (changed)
        app.publish_scene();
}

} // namespace zevo::add_element
