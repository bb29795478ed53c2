/*
 * Turns sources and backdrops into pictures from what the SourceFeed holds at that moment; no
 * worker is started here. draw_source picks the feed lookup by the kind of source and passes the
 * shared picture on untouched, except for a camera, whose frame is copied and worked on.
 * apply_background_effect serves the camera path and is open to callers with a mask of their own.
 * Something not loaded yet is no error: it ends as a null picture, an unchanged one or a plain
 * colour.
 */
#include "zevo-app/compositor/source_pictures.hpp"

#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/segment/blur.hpp"
#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/text.hpp"

#include <memory>
#include <type_traits>
#include <variant>

namespace zevo::publisher {

// Has to build the same key as web_key in source_workers.cpp, under which the page's worker was
// started. If trimming or sizes differed between the two, web_frame would find no page.
cdp::WebKey page_key(std::string_view url, Orientation orientation, bool transparent) {
    cdp::WebKey key;
    key.url = std::string(text::trim(url));
    const bool portrait = orientation == Orientation::Portrait;
    key.width = portrait ? 1080 : 1920;
    key.height = portrait ? 1920 : 1080;
    key.transparent = transparent;
    return key;
}

namespace {

// The order matters: the mask and the person box describe the whole, unflipped frame, so the
// effect comes before the crop and the mirroring comes last.
SharedImage camera_picture(const CameraSource& camera, const SourceFeed& feed,
                           const RenderSettings& settings) {
    SharedImage frame = feed.camera_frame();
    if (!frame)
        return nullptr;
    // The effect below writes in place, and the feed's picture is shared and const.
    RgbaImage copy = *frame;
    if (camera.blur.enabled) {
        // The replacement is not mirrored by itself (the final false), since the flip at the end
        // turns it together with the person.
        if (const SharedMask mask = feed.camera_mask())
            apply_background_effect(copy, *mask, camera.blur, feed, settings.mask().threshold, false);
    }
    if (camera.smart_zoom) {
        if (const auto box = feed.camera_person_box()) {
            const segment::CropRect r =
                segment::smart_zoom_crop(*box, copy.width, copy.height, camera.smart_zoom_amount);
            // From here on the picture has the size of the crop, not of the camera frame.
            copy = scale::cut_out(copy, PictureRect{r.x, r.y, r.w, r.h});
        }
    }
    if (settings.mirror)
        return std::make_shared<const RgbaImage>(overlay::mirrored_copy(copy));
    return std::make_shared<const RgbaImage>(std::move(copy));
}

} // namespace

SharedImage draw_source(const Source& source, const SourceFeed& feed, const RenderSettings& settings) {
    return std::visit(
        [&](const auto& s) -> SharedImage {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, ScreenTarget>) {
                return feed.screen_frame(s.device, s.cursor);
            } else if constexpr (std::is_same_v<T, WindowTarget>) {
                return feed.window_frame(s.title, s.exe);
            } else if constexpr (std::is_same_v<T, WebSource>) {
                // Not transparent, just as build_source_workers asks for the page of a web source;
                // the flag is part of the key.
                cdp::WebKey key = page_key(s.url, s.orientation, false);
                if (key.url.empty())
                    return nullptr;
                return feed.web_frame(key);
            } else if constexpr (std::is_same_v<T, Rgb>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, ImageSource>) {
                if (!s.path || !feed.has_images())
                    return nullptr;
                return feed.image(*s.path);
            } else if constexpr (std::is_same_v<T, PowerPointSource>) {
                if (!s.path)
                    return nullptr;
                return feed.slide_image(*s.path, static_cast<std::size_t>(s.slide));
            } else {
                // The last branch takes whatever kind is left as a camera, so a new kind of source
                // needs its own branch above.
                return camera_picture(s, feed, settings);
            }
        },
        source);
}

void draw_backdrop(RgbaImage& canvas, bool image_mode, Rgb colour,
                   const std::optional<std::string>& image_path, const SourceFeed& feed,
                   scale::ResizeCache& cache) {
    SharedImage picture;
    if (image_mode && image_path && feed.has_images())
        picture = feed.image(*image_path);
    // A picture that is missing, still loading or refused leaves this null, and the colour alone
    // then covers the canvas.
    if (picture)
        draw_contained(canvas, picture, colour, cache);
    else
        fill_opaque(canvas, colour);
}

void apply_background_effect(RgbaImage& picture, const PersonMask& mask, const BackgroundEffect& effect,
                             const SourceFeed& feed, float threshold, bool mirror_replacement) {
    const std::uint32_t n = segment::mask_side;
    switch (effect.mode) {
    case BackgroundMode::Image: {
        if (!effect.image_path || !feed.has_images())
            return;
        SharedImage background = feed.image(*effect.image_path);
        if (!background)
            return;
        // The loaded picture is shared and const, so the flip goes into a new copy, made again on
        // each call.
        if (mirror_replacement)
            background = std::make_shared<const RgbaImage>(overlay::mirrored_copy(*background));
        blur::replace_background(picture, mask, n, blur::Background(background), effect.feather, threshold);
        return;
    }
    case BackgroundMode::Video: {
        if (!effect.video_path)
            return;
        SharedImage frame = feed.video_frame(*effect.video_path);
        if (!frame)
            return;
        blur::replace_background(picture, mask, n, blur::Background(frame), effect.feather, threshold);
        return;
    }
    case BackgroundMode::Colour:
        blur::replace_background(picture, mask, n, blur::Background(effect.colour), effect.feather,
                                 threshold);
        return;
    case BackgroundMode::Blur:
        blur::blur_background(picture, mask, n, effect.strength, effect.feather, threshold);
        return;
    }
}

} // namespace zevo::publisher
