// The elements of the stage as items: whether each still exists, what it is
// called, the rectangle it covers on the 1920x1080 frame, how the stage may
// move it and how a new rectangle is written back, and the selection the
// canvas keeps. Nothing here records undo, publishes or saves: the
// commands that call it do.
#pragma once

#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/item.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/overlay/font.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo {
class App;
struct AppConfig;
namespace publisher {
class FontCache;
}
namespace weather {
class WeatherState;
}
} // namespace zevo

namespace zevo::canvas {

// The frame every rectangle is a share of.
inline constexpr float frame_width = 1920.0f;
inline constexpr float frame_height = 1080.0f;
// Text-like elements are drawn this much larger than their stored sizes
// (1080 / 720).
inline constexpr float text_scale = 1.5f;

// What the rectangles of text-like elements depend on besides the
// settings: the fonts they are measured with and the live values that
// timer and weather layers show.
struct ItemMeasure {
    publisher::FontCache& fonts;
    bool countdown_running = false;
    std::uint64_t countdown_remaining_secs = 0;
    std::uint64_t live_secs = 0;
    const weather::WeatherState* weather = nullptr; // none: no readings
};

// The application's font cache and the publisher's timers and weather.
ItemMeasure item_measure(App& app);

// The font of a style's font path (none: the fallback chain); null when no
// font can be had. Loaded once per path, failures included.
overlay::FontHandle cached_font(publisher::FontCache& fonts, const std::optional<std::string>& path);

bool item_exists(const AppConfig& settings, CanvasItem item);

// The name the editor shows for the item in the active scene.
std::string item_label(const AppConfig& settings, CanvasItem item);

// The rectangle the item covers, limited (x and y within ±1, w and h within
// 0.01..2); none for an item without one.
// The media rectangle of a picture-like layer (set or not); null for the
// text-like kinds.
std::optional<LayerRect>* media_rect(Layer& layer);
const std::optional<LayerRect>* media_rect(const Layer& layer);
// The text style of a text-like layer; null for the picture-like kinds.
TextStyle* text_style_of(Layer& layer);

std::optional<LayerRect> item_rect(const AppConfig& settings, const ItemMeasure& measure, CanvasItem item);

// How the stage may move the item. A Plain grip carries the stored
// rectangle, not the limited one, so that moving an element that lies
// beyond the limits starts where it really is instead of jumping.
ItemGrip item_hit_rect(const AppConfig& settings, const ItemMeasure& measure, CanvasItem item);

// The rectangle a grip starts from; none for Fixed.
std::optional<LayerRect> grip_rect(const ItemGrip& grip);

// Writes a new rectangle through the item's grip: Plain stores it, Text
// moves the layer, Card moves the shared card (every scene using it
// follows). True when something changed.
bool set_item_rect(AppConfig& settings, const ItemMeasure& measure, CanvasItem item, LayerRect rect);

// Stores the rectangle of a box, a note, or a picture-like layer that has
// one, as given (not limited). True when it differed.
bool set_plain_rect(AppConfig& settings, CanvasItem item, LayerRect rect);

// Moves a text-like layer so that its box starts at rect's corner; its size
// stays what its text makes it. True when the placement changed.
bool move_text_layer(AppConfig& settings, const ItemMeasure& measure, CanvasItem item, LayerRect rect);
// Moves the scene's name card by the grip's offset to `rect`; true when it
// moved.
bool move_card(AppConfig& settings, const CardGrip& grip, LayerRect rect);

// No item clears the selection; one becomes the current item; of several,
// the last is current and all of them form the multi-selection.
void select_items(CanvasEditing& editing, std::vector<CanvasItem> items);

// Adds the item to the selection (it becomes current), or takes it out.
// When the current item is taken out of a selection that keeps two or
// more, the last remaining member becomes current, so the current item is
// always one of the selected.
void toggle_selected(CanvasEditing& editing, CanvasItem item);

// Drops the selected items that no longer exist in the active scene.
void prune_selection(CanvasEditing& editing, const AppConfig& settings);

} // namespace zevo::canvas
