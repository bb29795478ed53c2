/*
 * Draws a scene's layers over a canvas that already holds its picture, each one on top of those
 * before it, and tells which texts the timed layers show. draw_layers and layer_texts walk the
 * list with the same visibility test and the same tick_text overloads, so the texts reported
 * follow the rules of those drawn. Images, video frames, web pages and library sources all end in
 * draw_layer_image, which checks the pixels, turns them and then fits or anchors them. Resizing
 * goes through the caller's cache, so pictures travel as shared pointers and must not be changed
 * once shared.
 */
#include "zevo-app/compositor/compose_layers.hpp"

#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/compositor/compose_text.hpp"
#include "zevo-app/compositor/source_pictures.hpp"
#include "zevo-core/config/geometry.hpp"
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/clock.hpp"
#include "zevo-core/overlay/layer_size.hpp"
#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/watermark/placement.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zevo::publisher {

// The enabled switch overrides all three visibility flags. A kind outside the enumerators falls
// through to the last return and hides the layer.
bool layer_shows(const Layer& layer, TickKind kind) {
    if (!layer.enabled)
        return false;
    switch (kind) {
    case TickKind::Scene:
        return layer.visibility.live;
    case TickKind::Blank:
        return layer.visibility.blanked;
    case TickKind::Countdown:
        return layer.visibility.counting;
    }
    return false;
}

namespace {

// Moves the pixels into a shared picture that can no longer be changed through its pointer.
// Callers pass their picture with std::move, so nothing is copied.
SharedImage share(RgbaImage picture) {
    return std::make_shared<const RgbaImage>(std::move(picture));
}

void draw_in_rect(RgbaImage& canvas, SharedImage picture, const LayerRect& rect, const MediaStyle& media,
                  scale::ResizeCache& cache) {
    const LayerRect r = rect.clamped();
    // The crop and the fit only choose a part of the picture; the cache cuts
    // it out once for as long as the picture stays the same.
    const PictureRect crop = media.crop.any() ? media.crop.pixel_rect(picture->width, picture->height)
                                              : PictureRect{0, 0, picture->width, picture->height};
    // The fit is computed from the size of the crop, not of the whole picture, so cropping first
    // changes which proportions are fitted into the rectangle.
    const PixelRect px = r.to_pixels(canvas.width, canvas.height);
    const layout::FitRects fit =
        layout::fit_rects(media.fit, crop.width, crop.height, px.x, px.y,
                          static_cast<std::uint32_t>(px.width), static_cast<std::uint32_t>(px.height));
    // The fit counts its offsets from the corner of the crop, while the cache cuts from the whole
    // picture, so both are added: a crop from x = 100 with a fit from x = 20 starts at 120.
    const PictureRect part{crop.x + fit.source.x, crop.y + fit.source.y, fit.source.width, fit.source.height};
    // A destination side of 0 is raised to 1, so an empty size is not requested.
    const SharedImage sized =
        scale::resize_cached(cache, picture, part, std::max<std::uint32_t>(fit.dest.width, 1),
                             std::max<std::uint32_t>(fit.dest.height, 1));
    const float opacity = std::clamp(media.opacity, 0.0f, 1.0f);
    // Written as a negated comparison so that a NaN opacity, which std::clamp lets through, also
    // draws nothing.
    if (!sized || !(opacity > 0.0f))
        return;
    overlay::blend_image(canvas, *sized, fit.dest.x, fit.dest.y, opacity);
}

// Resizes the picture through the cache first and then hands draw_placed a picture already at its
// final size, with a scale that matches it.
void draw_anchored(RgbaImage& canvas, const SharedImage& picture, const Placement& placement,
                   const MediaStyle& media, scale::ResizeCache& cache) {
    // The product is taken in 64 bits: 70000 by 70000 is 4.9 billion, which would wrap in 32 bits
    // and could slip under the limit. The test comes before the resize, so nothing of that size is
    // allocated.
    const auto [w, h] =
        overlay::scaled_layer_size(canvas.width, picture->width, picture->height, media.scale);
    // A scale from the settings can ask for any size; such pictures are not drawn.
    if (static_cast<std::uint64_t>(w) * h > watermark::max_placed_pixels)
        return;
    const SharedImage sized = scale::resize_cached(cache, picture, w, h);
    if (!sized)
        return;
    // The flips and the turn are already in the pixels, done by draw_layer_image, so just the
    // anchor and the offsets are carried over.
    Placement at;
    at.anchor = placement.anchor;
    at.offset_x = placement.offset_x;
    at.offset_y = placement.offset_y;
    MediaStyle style;
    // The scale is restated from the rounded width: a picture 480 wide on a canvas of 1920 gives
    // 0.25. The lower bound of 1 avoids a division by zero on a canvas without width.
    style.scale = static_cast<float>(w) / static_cast<float>(std::max<std::uint32_t>(canvas.width, 1));
    style.opacity = media.opacity;
    style.fit = media.fit;
    watermark::draw_placed(canvas, *sized, at, style);
}

} // namespace

// Accepts whatever the feed returns: a null picture, one without area or one whose buffer is
// shorter than its sides require is skipped, because the later steps read pixels by width and
// height.
void draw_layer_image(RgbaImage& canvas, const SharedImage& picture, const Placement& placement,
                      const MediaStyle& media, scale::ResizeCache& cache) {
    if (!picture || picture->width == 0 || picture->height == 0 ||
        picture->pixels.size() < RgbaImage::byte_size(picture->width, picture->height))
        return;
    // Turning comes before cropping and sizing because a quarter turn swaps the sides: 1920 by
    // 1080 becomes 1080 by 1920. The media crop therefore refers to the turned picture.
    const SharedImage oriented =
        overlay::apply_orientation(picture, placement.flip_h, placement.flip_v, placement.rotate);
    if (media.rect)
        draw_in_rect(canvas, oriented, *media.rect, media, cache);
    else
        draw_anchored(canvas, oriented, placement, media, cache);
}

namespace {

// A flat colour's picture, kept by the thread while its size and colour stay
// the same, so that a colour layer allocates nothing and the resize cache
// sees the same picture from tick to tick.
SharedImage flat_picture(std::uint32_t w, std::uint32_t h, Rgb colour) {
    struct Kept {
        std::uint32_t w = 0, h = 0;
        Rgb colour;
        SharedImage picture;
    };
    // One picture is kept per thread, that of the last size and colour asked for. Replacing it
    // does not disturb earlier holders, who share ownership of theirs.
    thread_local Kept kept;
    if (!kept.picture || kept.w != w || kept.h != h || !(kept.colour == colour)) {
        RgbaImage flat = RgbaImage::make(w, h);
        fill_opaque(flat, colour);
        kept = Kept{w, h, colour, share(std::move(flat))};
    }
    return kept.picture;
}

// Draws a library entry as a layer; an id that is not found, or a source with no picture yet,
// draws nothing.
void draw_source_layer(RgbaImage& canvas, const Layer& layer, const SourceLayer& s, LayerInputs& in) {
    const NamedSource* entry = SourceLibrary::find(in.library.sources, s.source_id);
    if (!entry)
        return;
    if (const Rgb* colour = std::get_if<Rgb>(&entry->source)) {
        // A colour has no size of its own, so it is treated as a 16:9 picture. The pixel limit is
        // tested here too, since flat_picture would allocate before draw_anchored could refuse.
        const auto [w, h] = overlay::scaled_layer_size(canvas.width, 16, 9, s.media.scale);
        if (static_cast<std::uint64_t>(w) * h > watermark::max_placed_pixels)
            return;
        draw_layer_image(canvas, flat_picture(w, h, *colour), layer.placement, s.media, in.cache);
        return;
    }
    const SharedImage picture = draw_source(entry->source, in.feed, in.settings);
    if (!picture)
        return;
    // The entry's own orientation is applied first and the layer's on top of it: without flips,
    // one quarter turn in each adds up to a half turn.
    draw_layer_image(canvas, overlay::apply_orientation(picture, entry->flip_h, entry->flip_v, entry->rotate),
                     layer.placement, s.media, in.cache);
}

// Until a mask is there, a video with its background effect on is drawn without the effect rather
// than held back.
void draw_video_layer(RgbaImage& canvas, const Layer& layer, const VideoLayer& v, LayerInputs& in) {
    if (!v.path)
        return;
    SharedImage frame = in.feed.video_frame(*v.path);
    if (!frame)
        return;
    if (v.blur.enabled) {
        if (const SharedMask mask = in.feed.video_mask(*v.path)) {
            // The frame belongs to the feed and is shared, so the effect is painted on a copy.
            RgbaImage copy = *frame;
            apply_background_effect(copy, *mask, v.blur, in.feed, in.settings.mask().threshold, false);
            frame = share(std::move(copy));
        }
    }
    draw_layer_image(canvas, frame, layer.placement, v.media, in.cache);
}

// Asks format_clock for the time and ignores the tick, so two calls with the same tick can differ.
// A format or timezone it rejects leaves the layer undrawn.
std::optional<std::string> tick_text(const ClockLayer& k, const LayerTick&, const TemperatureText&) {
    Result<std::string> text = overlay::format_clock(k.format, k.timezone);
    if (!text)
        return std::nullopt;
    return std::move(*text);
}

// Visibility alone is not enough: without a running countdown there is no text, even in a tick
// where the layer shows.
std::optional<std::string> tick_text(const CountdownLayer& k, const LayerTick& tick, const TemperatureText&) {
    if (!tick.countdown_running)
        return std::nullopt;
    return overlay::format_timer(countdown_seconds(tick.countdown_end_ms, tick.now_ms), k.format);
}

std::optional<std::string> tick_text(const ElapsedLayer& k, const LayerTick& tick, const TemperatureText&) {
    if (!tick.live)
        return std::nullopt;
    return overlay::format_timer(elapsed_seconds(tick.live_since_ms, tick.now_ms), k.format);
}

// With no temperature function the layer's placeholder stands in, so this overload gives a text in
// either case.
std::optional<std::string> tick_text(const TemperatureLayer& k, const LayerTick&,
                                     const TemperatureText& temperature) {
    return temperature ? temperature(k) : k.placeholder;
}

} // namespace

// A hidden layer adds no entry, while a visible one with nothing to show adds an empty one. A
// countdown that stops thus changes its entry, and a timed layer that gets hidden shortens the
// list.
std::vector<std::optional<std::string>> layer_texts(const std::vector<Layer>& layers, const LayerTick& tick,
                                                    const TemperatureText& temperature) {
    std::vector<std::optional<std::string>> texts;
    for (const Layer& layer : layers) {
        if (!layer_shows(layer, tick.kind))
            continue;
        std::visit(
            [&](const auto& k) {
                using T = std::decay_t<decltype(k)>;
                // Fixed text layers are left out, as their text does not depend on the tick. A new
                // timed kind must be added here and in draw_layers.
                if constexpr (std::is_same_v<T, ClockLayer> || std::is_same_v<T, CountdownLayer> ||
                              std::is_same_v<T, ElapsedLayer> || std::is_same_v<T, TemperatureLayer>)
                    texts.push_back(tick_text(k, tick, temperature));
            },
            layer.kind);
    }
    return texts;
}

void draw_layers(RgbaImage& canvas, const std::vector<Layer>& layers, const LayerTick& tick,
                 LayerInputs& in) {
    for (const Layer& layer : layers) {
        if (!layer_shows(layer, tick.kind))
            continue;
        std::visit(
            [&](const auto& k) {
                using T = std::decay_t<decltype(k)>;
                if constexpr (std::is_same_v<T, ImageLayer>) {
                    if (k.path && in.feed.has_images())
                        draw_layer_image(canvas, in.feed.image(*k.path), layer.placement, k.media, in.cache);
                } else if constexpr (std::is_same_v<T, VideoLayer>) {
                    draw_video_layer(canvas, layer, k, in);
                } else if constexpr (std::is_same_v<T, TextLayer>) {
                    draw_text(canvas, layer.placement, k.style, k.text, in.fonts);
                } else if constexpr (std::is_same_v<T, ClockLayer> || std::is_same_v<T, CountdownLayer> ||
                                     std::is_same_v<T, ElapsedLayer> || std::is_same_v<T, TemperatureLayer>) {
                    if (const auto text = tick_text(k, tick, in.temperature))
                        draw_text(canvas, layer.placement, k.style, *text, in.fonts);
                } else if constexpr (std::is_same_v<T, SourceLayer>) {
                    draw_source_layer(canvas, layer, k, in);
                } else if constexpr (std::is_same_v<T, WebLayer>) {
                    // The key carries the layer's own transparent flag, while the main source
                    // passes false. A key with an empty url means there is no page to draw.
                    const cdp::WebKey key = page_key(k.url, k.orientation, k.transparent);
                    if (!key.url.empty())
                        draw_layer_image(canvas, in.feed.web_frame(key), layer.placement, k.media, in.cache);
                }
            },
            layer.kind);
    }
}

} // namespace zevo::publisher
