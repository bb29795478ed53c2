/*
 * Answers questions about stage items and writes their changes back, always against the active
 * scene. An item is a kind plus an index, which the find helpers resolve to a stored element.
 * Stored rectangles are read directly, while those of text and name cards are measured from their
 * text, fonts and anchor. item_hit_rect sorts an item into a grip, and set_item_rect uses that
 * grip to choose between storing a rectangle and turning its corner into offsets. The selection
 * functions keep a single item in selected alone and use multi_selection for two or more.
 */
#include "zevo-app/canvas/items.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/net/weather.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/clock.hpp"
#include "zevo-core/overlay/text.hpp"
#include "zevo-core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zevo::canvas {

namespace {

// Constness follows the Scene passed in, so one body serves readers and writers. The pointer leads
// into scene.layers, so adding or removing layers can invalidate it.
template <class Scene> auto find_layer(Scene& scene, std::uint64_t id) -> decltype(scene.layers.data()) {
    for (auto& layer : scene.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

template <class Scene> auto find_note(Scene& scene, std::uint64_t id) -> decltype(scene.notes.data()) {
    for (auto& note : scene.notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

// Boxes are addressed by zero-based position in the split, not by an id as layers and notes are. A
// scene without a split, or a position past its end, gives null.
template <class Scene>
auto find_box(Scene& scene, std::uint64_t position) -> decltype(scene.dual->slots.data()) {
    if (!scene.dual || position >= scene.dual->slots.size())
        return nullptr;
    return &scene.dual->slots[position];
}

// Writable lookup for move_card; readers use LowerThirdLibrary::find. A scene with no card id
// gives null, as does an id that no card carries.
NamedLowerThird* find_card(LowerThirdLibrary& library, std::optional<std::uint64_t> id) {
    if (!id)
        return nullptr;
    for (NamedLowerThird& card : library.cards)
        if (card.id == *id)
            return &card;
    return nullptr;
}

// The media rectangle of a picture-like layer (set or not); null for the
// text-like kinds.
template <class L> auto* media_rect_of(L& layer) {
    using Rect =
        std::conditional_t<std::is_const_v<L>, const std::optional<LayerRect>, std::optional<LayerRect>>;
    // The lambda spells out its return type because std::visit needs the same type from each
    // alternative, and a bare nullptr would deduce a different one.
    return std::visit(
        [](auto& kind) -> Rect* {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, ImageLayer> || std::is_same_v<Kind, VideoLayer> ||
                          std::is_same_v<Kind, SourceLayer> || std::is_same_v<Kind, WebLayer>)
                return &kind.media.rect;
            else
                return nullptr;
        },
        layer.kind);
}

// The text style of a text-like layer; null for the picture-like kinds.
template <class L> auto* text_style(L& layer) {
    using Style = std::conditional_t<std::is_const_v<L>, const TextStyle, TextStyle>;
    return std::visit(
        [](auto& kind) -> Style* {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TextLayer> || std::is_same_v<Kind, ClockLayer> ||
                          std::is_same_v<Kind, CountdownLayer> || std::is_same_v<Kind, ElapsedLayer> ||
                          std::is_same_v<Kind, TemperatureLayer>)
                return &kind.style;
            else
                return nullptr;
        },
        layer.kind);
}

// What a text-like layer shows at this moment.
std::string shown_text(const Layer& layer, const Profile& scene, const ItemMeasure& measure) {
    return std::visit(
        [&](const auto& kind) -> std::string {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TextLayer>) {
                return kind.text;
            } else if constexpr (std::is_same_v<Kind, ClockLayer>) {
                // A format or time zone that cannot be rendered falls back to a placeholder, so
                // the layer still has text to measure and can be grabbed.
                Result<std::string> text = overlay::format_clock(kind.format, kind.timezone);
                return text ? *text : std::string("--:--");
            } else if constexpr (std::is_same_v<Kind, CountdownLayer>) {
                // While no countdown runs, the scene's configured duration stands in for the
                // remaining time, so a 300-second countdown is measured with the text for 300.
                const std::uint64_t secs = measure.countdown_running ? measure.countdown_remaining_secs
                                                                     : scene.countdown.duration_secs;
                return overlay::format_timer(secs, kind.format);
            } else if constexpr (std::is_same_v<Kind, ElapsedLayer>) {
                return overlay::format_timer(measure.live_secs, kind.format);
            } else if constexpr (std::is_same_v<Kind, TemperatureLayer>) {
                std::optional<weather::WeatherReading> reading;
                // Without weather state the reading stays empty, and layer_text still decides what
                // the layer shows.
                if (measure.weather)
                    reading =
                        weather::reading_for(*measure.weather, kind.latitude, kind.longitude, kind.unit);
                return weather::layer_text(kind, reading);
            } else {
                return {};
            }
        },
        layer.kind);
}

// The anchor table: the top-left corner of a W x H box placed by an
// anchor, 38 and 21 pixels in from the frame's sides.
overlay::AnchoredPosition anchor_corner(Anchor anchor, std::int64_t w, std::int64_t h) {
    // The offsets are zero on purpose: placed_box adds them afterwards as shares of the frame, and
    // move_text_layer solves for them, so both need the bare corner.
    return overlay::anchored_position(anchor, 1920, 1080, w, h, 0.0f, 0.0f);
}

// Turns a pixel size and an anchor into shares of the frame, adding the offsets to the anchor's
// corner. With a corner at x 38, offset_x 0.1 and width 480, x is (192 + 38) / 1920, about 0.12,
// and w is 0.25. The result is not clamped.
LayerRect placed_box(Anchor anchor, std::int64_t w, std::int64_t h, float offset_x, float offset_y) {
    const overlay::AnchoredPosition at = anchor_corner(anchor, w, h);
    return {(offset_x * frame_width + static_cast<float>(at.x)) / frame_width,
            (offset_y * frame_height + static_cast<float>(at.y)) / frame_height,
            static_cast<float>(w) / frame_width, static_cast<float>(h) / frame_height};
}

// Measures the text shown right now, so the box of a clock or timer can change size between calls.
// Empty text, no font or an empty layout gives no rectangle, and item_hit_rect then answers with a
// fixed grip.
std::optional<LayerRect> text_box(const Layer& layer, const TextStyle& style, const Profile& scene,
                                  const ItemMeasure& measure) {
    const std::string text = shown_text(layer, scene, measure);
    if (text.empty())
        return std::nullopt;
    const overlay::FontHandle font = cached_font(measure.fonts, style.font_path);
    if (!font)
        return std::nullopt;
    // Size, line height and padding are all read from the scaled copy, since the measurement is in
    // pixels of the full frame; the stored style stays unchanged.
    const TextStyle scaled = style.scaled(text_scale);
    const auto [w, h] = overlay::layout_text_block(text, *font, scaled.size_px, scaled.line_height);
    if (w == 0 || h == 0)
        return std::nullopt;
    const std::int64_t pad = scaled.padding;
    // Padding counts on both sides: a 300 by 60 text with padding 12 makes a 324 by 84 box.
    return placed_box(layer.placement.anchor, std::int64_t{w} + 2 * pad, std::int64_t{h} + 2 * pad,
                      layer.placement.offset_x, layer.placement.offset_y);
}

std::optional<LayerRect> card_box(const LowerThird& card, const ItemMeasure& measure) {
    const overlay::FontHandle title_font = cached_font(measure.fonts, card.font_path);
    // A card without a subtitle font of its own uses the title's. Both fonts must load, even if
    // one of the lines is empty.
    const overlay::FontHandle subtitle_font =
        cached_font(measure.fonts, card.subtitle_font_path ? card.subtitle_font_path : card.font_path);
    if (!title_font || !subtitle_font)
        return std::nullopt;
    const auto [w1, h1] =
        overlay::measure_text(text::trim(card.title), *title_font, card.title_size * text_scale);
    const auto [w2, h2] =
        overlay::measure_text(text::trim(card.subtitle), *subtitle_font, card.subtitle_size * text_scale);
    // Rounded to whole pixels, half away from zero: a stored padding of 5 becomes 7.5 and then 8.
    const std::int64_t pad = std::llround(static_cast<double>(card.padding) * text_scale);
    // The wider line sets the width, and the accent adds 9 pixels. The height gains 9 only when
    // both lines have some. A 400 by 50 title over a 300 by 30 subtitle, with padding 18 and
    // accent, gives 445 by 125.
    std::int64_t w = std::int64_t{std::max(w1, w2)} + (card.accent ? 9 : 0) + 2 * pad;
    std::int64_t h = std::int64_t{h1} + h2 + (h1 != 0 && h2 != 0 ? 9 : 0) + 2 * pad;
    // With no text width at all, a fixed size replaces the computed one, padding and accent
    // included, so an empty card still has an area to grab.
    if (w1 == 0 && w2 == 0) {
        w = 460;
        h = 86;
    }
    return placed_box(card.anchor, w, h, card.offset_x, card.offset_y);
}

std::optional<LayerRect> layer_rect(const Layer& layer, const Profile& scene, const ItemMeasure& measure) {
    // The pointer says whether this kind of layer can hold a media rectangle, the optional inside
    // it whether one is set. An unset one ends here with no rectangle.
    if (const auto* rect = media_rect(layer)) {
        if (*rect)
            return (*rect)->clamped();
        return std::nullopt;
    }
    if (const TextStyle* style = text_style(layer))
        return text_box(layer, *style, scene, measure);
    return std::nullopt;
}

// Whole pixels, half away from zero, at least 1.
std::int64_t whole_pixels(float share, float frame) {
    // Undoes the division by the frame size in placed_box: a width of 445 stored as a float share
    // may come back slightly off, and rounding restores 445. The minimum of 1 keeps the anchor
    // from being given an empty box.
    return std::max<std::int64_t>(std::llround(static_cast<double>(share) * frame), 1);
}

} // namespace

// The pointer leads into the layer itself, so writing through it changes the layer. It must not be
// kept once the layer is gone or its kind is replaced.
std::optional<LayerRect>* media_rect(Layer& layer) {
    return media_rect_of(layer);
}

TextStyle* text_style_of(Layer& layer) {
    return text_style(layer);
}

const std::optional<LayerRect>* media_rect(const Layer& layer) {
    return media_rect_of(layer);
}

ItemMeasure item_measure(App& app) {
    Publisher& publisher = app.publisher();
    const auto& shared = publisher.shared();
    // The timer values are copies taken now, but fonts is a reference and weather a plain pointer,
    // so the result must not outlive the objects behind them. Take a new one to see later times.
    return ItemMeasure{
        .fonts = app.editing().fonts,
        .countdown_running = shared->countdown_running.load(),
        .countdown_remaining_secs = publisher.countdown_remaining_secs(),
        .live_secs = publisher.live_secs(),
        .weather = shared->weather.get(),
    };
}

overlay::FontHandle cached_font(publisher::FontCache& fonts, const std::optional<std::string>& path) {
    return publisher::font_for(fonts, path);
}

bool item_exists(const AppConfig& settings, CanvasItem item) {
    const Profile& scene = settings.active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Background:
        // Either a single source or a split counts as a background.
        return scene.source_id.has_value() || scene.dual.has_value();
    case CanvasKind::Box:
        return find_box(scene, item.index) != nullptr;
    case CanvasKind::Layer:
        return find_layer(scene, item.index) != nullptr;
    case CanvasKind::Border:
        return scene.border.enabled;
    case CanvasKind::LowerThird:
        return LowerThirdLibrary::find(settings.lower_thirds.cards, scene.lower_third_id) != nullptr;
    case CanvasKind::Annotation:
        // There is no stored element to look up here, so prune_selection never drops a selected
        // annotation.
        return true;
    case CanvasKind::Note:
        return find_note(scene, item.index) != nullptr;
    case CanvasKind::None:
        return false;
    }
    // Reached only with a kind outside the listed values; without it the function could end with
    // no return value.
    return false;
}

std::string item_label(const AppConfig& settings, CanvasItem item) {
    const Profile& scene = settings.active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Background:
        return std::string(i18n::tr("Background"));
    case CanvasKind::Box:
        // A box is named after its source when the library still has it. Otherwise its position is
        // shown counting from one, so index 0 reads as 1.
        if (const Slot* box = find_box(scene, item.index))
            if (const auto* source = SourceLibrary::find(settings.sources.sources, box->source_id))
                return source->name;
        return fmt::format("{} {}", i18n::tr("Box"), item.index + 1);
    case CanvasKind::Layer:
        if (const Layer* layer = find_layer(scene, item.index))
            return layer->name;
        return {};
    case CanvasKind::Border:
        return std::string(i18n::tr("Border"));
    case CanvasKind::LowerThird:
        if (const auto* card = LowerThirdLibrary::find(settings.lower_thirds.cards, scene.lower_third_id))
            return card->name;
        return std::string(i18n::tr("Name card"));
    case CanvasKind::Annotation:
        return std::string(i18n::tr("Annotation"));
    case CanvasKind::Note:
        return std::string(i18n::tr("Note"));
    case CanvasKind::None:
        return {};
    }
    return {};
}

std::optional<LayerRect> item_rect(const AppConfig& settings, const ItemMeasure& measure, CanvasItem item) {
    const Profile& scene = settings.active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Background:
    case CanvasKind::Border:
        // Both span the whole frame, yet item_hit_rect gives them a fixed grip, so they have a
        // rectangle but cannot be moved.
        return LayerRect{0.0f, 0.0f, 1.0f, 1.0f};
    case CanvasKind::Box:
        if (const Slot* box = find_box(scene, item.index))
            return box->rect.clamped();
        return std::nullopt;
    case CanvasKind::Note:
        if (const Note* note = find_note(scene, item.index))
            return note->rect.clamped();
        return std::nullopt;
    case CanvasKind::Layer:
        if (const Layer* layer = find_layer(scene, item.index))
            return layer_rect(*layer, scene, measure);
        return std::nullopt;
    case CanvasKind::LowerThird:
        if (const auto* card = LowerThirdLibrary::find(settings.lower_thirds.cards, scene.lower_third_id))
            return card_box(card->card, measure);
        return std::nullopt;
    case CanvasKind::Annotation:
    case CanvasKind::None:
        return std::nullopt;
    }
    return std::nullopt;
}

// The grip returned here decides which write path set_item_rect takes. An item that cannot be
// found or measured gets FixedGrip, which makes any write a no-op.
ItemGrip item_hit_rect(const AppConfig& settings, const ItemMeasure& measure, CanvasItem item) {
    const Profile& scene = settings.active_profile_ref();
    switch (item.kind) {
    case CanvasKind::Box:
        if (const Slot* box = find_box(scene, item.index))
            return PlainGrip{box->rect};
        return FixedGrip{};
    case CanvasKind::Note:
        if (const Note* note = find_note(scene, item.index))
            return PlainGrip{note->rect};
        return FixedGrip{};
    case CanvasKind::Layer: {
        const Layer* layer = find_layer(scene, item.index);
        if (!layer)
            return FixedGrip{};
        if (const auto* rect = media_rect(*layer)) {
            if (*rect)
                return PlainGrip{**rect};
            return FixedGrip{};
        }
        // The grip pairs the measured box with the current offsets. Its size_px is the stored
        // value, without the text_scale used for measuring.
        if (const TextStyle* style = text_style(*layer))
            if (auto rect = text_box(*layer, *style, scene, measure))
                return TextGrip{*rect, layer->placement.offset_x, layer->placement.offset_y, style->size_px};
        return FixedGrip{};
    }
    case CanvasKind::LowerThird:
        // The box and the offsets are taken together because move_card uses them as a matching
        // starting point.
        if (const auto* card = LowerThirdLibrary::find(settings.lower_thirds.cards, scene.lower_third_id))
            if (auto rect = card_box(card->card, measure))
                return CardGrip{*rect, card->card.offset_x, card->card.offset_y};
        return FixedGrip{};
    case CanvasKind::Background:
    case CanvasKind::Border:
    case CanvasKind::Annotation:
    case CanvasKind::None:
        return FixedGrip{};
    }
    return FixedGrip{};
}

std::optional<LayerRect> grip_rect(const ItemGrip& grip) {
    return std::visit(
        [](const auto& g) -> std::optional<LayerRect> {
            // The check has to happen at compile time, since g.rect is also compiled for each grip
            // type that reaches the other branch.
            if constexpr (std::is_same_v<std::decay_t<decltype(g)>, FixedGrip>)
                return std::nullopt;
            else
                return g.rect;
        },
        grip);
}

bool set_item_rect(AppConfig& settings, const ItemMeasure& measure, CanvasItem item, LayerRect rect) {
    // The grip is rebuilt from the current settings on each call, so a card's shift is measured
    // from where the card stands now.
    const ItemGrip grip = item_hit_rect(settings, measure, item);
    if (std::holds_alternative<PlainGrip>(grip))
        return set_plain_rect(settings, item, rect);
    if (std::holds_alternative<TextGrip>(grip))
        return move_text_layer(settings, measure, item, rect);
    if (const auto* card_grip = std::get_if<CardGrip>(&grip))
        return move_card(settings, *card_grip, rect);
    return false;
}

// Only the corner of rect is used; its size is ignored. The shift is added to the grip's offset,
// not the stored one, so using one grip for several positions does not add up the moves. Grip
// offset 0.10 at x 0.12 with a new x of 0.17 gives 0.15.
bool move_card(AppConfig& settings, const CardGrip& grip, LayerRect rect) {
    NamedLowerThird* card = find_card(settings.lower_thirds, settings.active_profile_ref().lower_third_id);
    if (!card)
        return false;
    const float offset_x = grip.offset_x + (rect.x - grip.rect.x);
    const float offset_y = grip.offset_y + (rect.y - grip.rect.y);
    if (offset_x == card->card.offset_x && offset_y == card->card.offset_y)
        return false;
    card->card.offset_x = offset_x;
    card->card.offset_y = offset_y;
    return true;
}

bool set_plain_rect(AppConfig& settings, CanvasItem item, LayerRect rect) {
    Profile& scene = settings.active_profile_mut();
    LayerRect* stored = nullptr;
    if (item.kind == CanvasKind::Box) {
        if (Slot* box = find_box(scene, item.index))
            stored = &box->rect;
    } else if (item.kind == CanvasKind::Note) {
        if (Note* note = find_note(scene, item.index))
            stored = &note->rect;
    } else if (item.kind == CanvasKind::Layer) {
        // Only a rectangle that is already set gets overwritten; a layer without one stays without
        // one.
        if (Layer* layer = find_layer(scene, item.index))
            if (auto* media = media_rect(*layer); media && *media)
                stored = &**media;
    }
    // An item that was not found and a rectangle equal to the stored one both report no change.
    if (!stored || *stored == rect)
        return false;
    *stored = rect;
    return true;
}

bool move_text_layer(AppConfig& settings, const ItemMeasure& measure, CanvasItem item, LayerRect rect) {
    if (item.kind != CanvasKind::Layer)
        return false;
    // The present box supplies the size, because the anchor's corner depends on it for anchors
    // that are not at the top left.
    const std::optional<LayerRect> current = item_rect(settings, measure, item);
    if (!current)
        return false;
    Layer* layer = find_layer(settings.active_profile_mut(), item.index);
    if (!layer)
        return false;
    // This is placed_box solved for the offsets: find the corner the anchor alone would give, then
    // subtract it from the wanted one. For a corner at x 38 and a wanted x of 0.25, offset_x is
    // 0.25 - 38 / 1920, about 0.23.
    const overlay::AnchoredPosition at =
        anchor_corner(layer->placement.anchor, whole_pixels(current->w, frame_width),
                      whole_pixels(current->h, frame_height));
    const float offset_x = rect.x - static_cast<float>(at.x) / frame_width;
    const float offset_y = rect.y - static_cast<float>(at.y) / frame_height;
    if (offset_x == layer->placement.offset_x && offset_y == layer->placement.offset_y)
        return false;
    layer->placement.offset_x = offset_x;
    layer->placement.offset_y = offset_y;
    return true;
}

void select_items(CanvasEditing& editing, std::vector<CanvasItem> items) {
    if (items.empty()) {
        editing.selected = {};
        editing.multi_selection.clear();
    } else if (items.size() == 1) {
        editing.selected = items.front();
        editing.multi_selection.clear();
    } else {
        // The last item must be read before the vector is moved away on the next line.
        editing.selected = items.back();
        editing.multi_selection = std::move(items);
    }
}

void toggle_selected(CanvasEditing& editing, CanvasItem item) {
    std::vector<CanvasItem>& members = editing.multi_selection;
    // A single current item lives outside the list, so it is added first; otherwise toggling a
    // second item would lose it. With A current, toggling B gives A and B, with B current.
    if (members.empty() && !editing.selected.is_none() && !editing.selected.same(item))
        members.push_back(editing.selected);
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const CanvasItem& m) { return m.same(item); });
    // Worked out before the list changes, since push_back may invalidate found.
    const bool appended = found == members.end();
    if (appended)
        members.push_back(item);
    else
        members.erase(found);

    if (members.empty()) {
        editing.selected = {};
    } else if (members.size() == 1) {
        // A lone member goes back to being just the current item. Toggling B out of A and B leaves
        // A current and the list empty.
        editing.selected = members.front();
        members.clear();
    } else if (appended) {
        editing.selected = item;
    } else if (editing.selected.same(item)) {
        editing.selected = members.back();
    }
}

void prune_selection(CanvasEditing& editing, const AppConfig& settings) {
    // The list is filtered before the current item is checked, so a lone survivor is promoted
    // first. If A is current and gone and only B remains, B becomes current instead of nothing.
    std::erase_if(editing.multi_selection, [&](const CanvasItem& m) { return !item_exists(settings, m); });
    if (editing.multi_selection.size() == 1) {
        editing.selected = editing.multi_selection.front();
        editing.multi_selection.clear();
    }
    if (!editing.selected.is_none() && !item_exists(settings, editing.selected))
        editing.selected = {};
}

} // namespace zevo::canvas
