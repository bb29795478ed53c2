// Turning a source of the library into a picture on the render thread: the
// current picture of one source, the blank and countdown backdrops, and the
// background effect behind the person in a camera or video picture.
#pragma once

#include "zevo-app/capture/web.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/source_feed.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/source.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/scale.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zevo::publisher {

// The page of a web source or layer: the trimmed address and the size of
// its orientation (Landscape 1920x1080, Portrait 1080x1920).
cdp::WebKey page_key(std::string_view url, Orientation orientation, bool transparent);

// The newest picture of the source, or null when it has none to show (a
// Colour source never has one: the caller fills with its colour). A camera
// picture gets its background effect and smart zoom, and is mirrored when
// the settings mirror the output; the library entry's own crop, turn and
// flips are left to the caller.
SharedImage draw_source(const Source& source, const SourceFeed& feed, const RenderSettings& settings);

// The blank or countdown screen: the colour, with the picture of
// `image_path` contained over it in Image mode once that picture is loaded.
void draw_backdrop(RgbaImage& canvas, bool image_mode, Rgb colour,
                   const std::optional<std::string>& image_path, const SourceFeed& feed,
                   scale::ResizeCache& cache);

// Blurs or replaces the background behind the person of the 256x256 mask,
// which was cleaned with the person `threshold`, in place. A replacement
// picture not loaded yet leaves the picture as it is.
void apply_background_effect(RgbaImage& picture, const PersonMask& mask, const BackgroundEffect& effect,
                             const SourceFeed& feed, float threshold, bool mirror_replacement);

} // namespace zevo::publisher
