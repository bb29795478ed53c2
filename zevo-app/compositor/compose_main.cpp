/*
 * Builds the picture that lies under a scene's layers. draw_scene_picture chooses between the
 * split-screen slots and the main source, adds the halo and then flips the canvas.
 * draw_main_source sends a camera through its own steps, paints a colour directly and passes the
 * other kinds to draw_full_frame; where a picture is missing, the canvas is filled with the
 * letterbox colour, so nothing of its former content stays. scene_needs_segmenter looks through
 * the same scene without drawing, to tell whether a camera in it wants a person mask or box.
 */
#include "zevo-app/compositor/compose_main.hpp"

#include "zevo-app/compositor/compose_halo.hpp"
#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/compositor/source_pictures.hpp"
#include "zevo-core/overlay/orientation.hpp"

#include <memory>
#include <type_traits>
#include <variant>

namespace zevo::publisher {
namespace {

// Without a crop the same shared picture is returned and no pixels are copied. The picture must
// not be null, so callers test it with usable first.
SharedImage cropped(const SharedImage& picture, const Crop& crop) {
    if (!crop.any())
        return picture;
    return std::make_shared<const RgbaImage>(
        scale::cut_out(*picture, crop.pixel_rect(picture->width, picture->height)));
}

bool usable(const SharedImage& picture) {
    return picture && picture->width > 0 && picture->height > 0 &&
           picture->pixels.size() >= RgbaImage::byte_size(picture->width, picture->height);
}

} // namespace

// The entry's flips are left to draw_scene_picture, which applies them to the finished canvas;
// doing them here as well would cancel them out.
void draw_full_frame(RgbaImage& canvas, const NamedSource& entry, const SharedImage& picture,
                     scale::ResizeCache& cache) {
    if (!usable(picture)) {
        fill_opaque(canvas, entry.letterbox);
        return;
    }
    // The turn counts quarters, so 0, 4 and 8 all mean an upright picture.
    if (entry.rotate % 4u == 0) {
        // Unturned, the crop is only a part of the picture for the cache to
        // cut out once while the picture stays the same.
        const PictureRect part = entry.crop.any() ? entry.crop.pixel_rect(picture->width, picture->height)
                                                  : PictureRect{0, 0, picture->width, picture->height};
        draw_contained(canvas, picture, part, entry.letterbox, cache);
        return;
    }
    // The crop is cut before the turn, so its edges refer to the picture as it came from the
    // source. Layers work the other way round and crop after turning.
    const SharedImage turned =
        overlay::apply_orientation(cropped(picture, entry.crop), false, false, entry.rotate);
    draw_contained(canvas, turned, entry.letterbox, cache);
}

// The steps build on each other in the canvas: crop, turn, size, background effect, zoom, mirror.
// Each later step reads what the earlier one left there, so the order matters.
void draw_camera_frame(RgbaImage& canvas, const NamedSource& entry, const CameraSource& camera,
                       const SourceFeed& feed, scale::ResizeCache& cache, const RenderSettings& settings) {
    const SharedImage frame = feed.camera_frame();
    if (usable(frame)) {
        const SharedImage cut = cropped(frame, entry.crop);
        const unsigned turns = entry.rotate % 4u;
        // A quarter turn swaps the sides, and stretching would distort the picture badly, so it is
        // contained between bars. Upright and half-turned pictures are stretched to the canvas.
        if (turns == 1 || turns == 3) {
            draw_contained(canvas, overlay::apply_orientation(cut, false, false, entry.rotate),
                           entry.letterbox, cache);
        } else {
            const SharedImage turned = overlay::apply_orientation(cut, false, false, entry.rotate);
            scale::resize_into(cache, *turned, canvas);
            // The effect is limited to an upright picture with a mask at hand; otherwise the
            // camera is shown without it.
            if (turns == 0 && camera.blur.enabled) {
                if (const SharedMask mask = feed.camera_mask())
                    apply_background_effect(canvas, *mask, camera.blur, feed, settings.mask().threshold,
                                            settings.mirror);
            }
        }
    } else {
        fill_opaque(canvas, entry.letterbox);
    }
    // The zoom cuts its part out of the canvas, effect included, and stretches it back over the
    // whole canvas. The cut is a separate picture, so the resize does not read pixels it is
    // overwriting. Without a person box the view stays as it is.
    if (usable(frame) && camera.smart_zoom) {
        if (const auto box = feed.camera_person_box()) {
            const segment::CropRect r =
                segment::smart_zoom_crop(*box, canvas.width, canvas.height, camera.smart_zoom_amount);
            scale::resize_into(cache, scale::cut_out(canvas, PictureRect{r.x, r.y, r.w, r.h}), canvas);
        }
    }
    // Mirroring comes last, so the box above is applied to a canvas that is not yet mirrored.
    if (usable(frame) && settings.mirror)
        flip_horizontal(canvas);
}

// The entry is returned so that draw_scene_picture can apply its flips after the halo; null tells
// it there are none to apply.
const NamedSource* draw_main_source(RgbaImage& canvas, const Profile& scene, const SourceLibrary& library,
                                    const SourceFeed& feed, scale::ResizeCache& cache,
                                    const RenderSettings& settings) {
    const NamedSource* entry = SourceLibrary::find(library.sources, scene.source_id);
    if (!entry) {
        fill_opaque(canvas, Rgb{0, 0, 0});
        return nullptr;
    }
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, CameraSource>) {
                draw_camera_frame(canvas, *entry, s, feed, cache, settings);
            } else if constexpr (std::is_same_v<T, Rgb>) {
                fill_opaque(canvas, s);
            } else if constexpr (std::is_same_v<T, WebSource>) {
                const cdp::WebKey key = page_key(s.url, s.orientation, false);
                if (key.url.empty())
                    fill_opaque(canvas, entry->letterbox);
                else
                    draw_full_frame(canvas, *entry, feed.web_frame(key), cache);
            } else {
                // Screens, windows, pictures and slides: their newest picture, if any.
                draw_full_frame(canvas, *entry, draw_source(entry->source, feed, settings), cache);
            }
        },
        entry->source);
    return entry;
}

namespace {

// The background effect needs the mask and smart zoom needs the person box, so either one is
// enough. A missing id or another kind of source needs neither.
bool needs_segmenter(const SourceLibrary& library, std::optional<std::uint64_t> id) {
    const NamedSource* entry = SourceLibrary::find(library.sources, id);
    if (!entry)
        return false;
    const CameraSource* camera = std::get_if<CameraSource>(&entry->source);
    return camera && (camera->blur.enabled || camera->smart_zoom);
}

} // namespace

// Stops at the first camera that qualifies. Layers are tested by their enabled switch alone, so
// one hidden in the current kind of tick still counts.
bool scene_needs_segmenter(const Profile& scene, const SourceLibrary& library) {
    if (needs_segmenter(library, scene.source_id))
        return true;
    if (scene.dual) {
        for (const Slot& slot : scene.dual->slots)
            if (needs_segmenter(library, slot.source_id))
                return true;
    }
    for (const Layer& layer : scene.layers) {
        if (!layer.enabled)
            continue;
        if (const SourceLayer* s = std::get_if<SourceLayer>(&layer.kind))
            if (needs_segmenter(library, s->source_id))
                return true;
    }
    return false;
}

void draw_scene_picture(RgbaImage& canvas, const Profile& scene, ScenePictureInputs& in) {
    // Stays null under a split screen or when the source is not found, which skips the flips
    // below.
    const NamedSource* main = nullptr;
    if (scene.dual) {
        SlotInputs slots{in.library, in.feed, in.fonts, in.cache, in.slot_transition, in.settings};
        draw_slots(canvas, *scene.dual, slots);
    } else {
        main = draw_main_source(canvas, scene, in.library, in.feed, in.cache, in.settings);
    }
    // Drawn before the flips, so the halo moves with the picture beneath it: on a canvas 1920
    // wide, a horizontal flip takes a pixel from column 100 to 1819.
    draw_pointer_halo(canvas, scene, in.library, in.pointer);
    if (main) {
        if (main->flip_h)
            flip_horizontal(canvas);
        if (main->flip_v)
            flip_vertical(canvas);
    }
}

} // namespace zevo::publisher
