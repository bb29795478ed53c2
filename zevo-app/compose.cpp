/*
 * Draws a scene's main source, or a plain backdrop, over the whole canvas. compose_scene looks the
 * source up in the library and draw_main_source picks a path by its kind: worker pictures go
 * through draw_full_frame, which crops, turns and then fits them whole, while the camera has a
 * path of its own. The entry's flips come last and act on the finished canvas, letterbox bars
 * included. Missing or undersized pictures end as the letterbox colour.
 */
#include "zevo-app/compose.hpp"

#include "zevo-app/picture_cut.hpp"
#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace zevo::publisher {

namespace {

// Negative and NaN edges count as no crop, since each comparison is then false.
bool crops_anything(const Crop& crop) {
    return crop.left > 0.0f || crop.right > 0.0f || crop.top > 0.0f || crop.bottom > 0.0f;
}

// The buffer may be longer than the size needs but not shorter; the row copies rely on this to
// stay inside it.
bool well_formed(const RgbaImage& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() >= RgbaImage::byte_size(picture.width, picture.height);
}

// Rounds a scaled side to whole pixels, at least 1, so a very thin picture does not vanish: a
// height of 1 scaled by 0.25 rounds to 0 and becomes 1.
std::uint32_t fitted_side(double side, double scale) {
    const double value = std::round(side * scale);
    // Written as a negated comparison so that NaN also ends here.
    if (!(value >= 1.0))
        return 1;
    // Casting a double beyond the 32-bit range is undefined, so the cap has to come before the
    // cast.
    if (value >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

// Copies `picture` over the canvas with its top-left corner at (x, y),
// replacing the pixels; what lies outside is dropped.
void copy_over(RgbaImage& canvas, const RgbaImage& picture, std::int64_t x, std::int64_t y) {
    // Signed 64-bit sums allow a negative corner. With x = -10, a picture 100 wide and a canvas 50
    // wide, columns 0 to 49 are written, read from picture column 10 on.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(x + picture.width, canvas.width);
    const std::int64_t bottom = std::min<std::int64_t>(y + picture.height, canvas.height);
    if (left >= right || top >= bottom)
        return;
    const auto bytes = static_cast<std::size_t>(right - left) * 4;
    for (std::int64_t row = top; row < bottom; ++row)
        std::memcpy(canvas.pixel(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(row)),
                    picture.pixel(static_cast<std::uint32_t>(left - x), static_cast<std::uint32_t>(row - y)),
                    bytes);
}

// The picture fitted whole into the canvas over the colour.
void draw_contained(RgbaImage& canvas, const SharedImage& picture, Rgb colour, scale::ResizeCache& resize) {
    // Filled first, so both early returns below leave a complete canvas.
    fill_opaque(canvas, colour);
    if (!picture || !well_formed(*picture))
        return;
    // The smaller ratio lets both sides fit: 1024x768 on 1920x1080 gives 1.875 and 1.40625, so the
    // picture becomes 1440x1080 and starts at x = 240.
    const double by_width = static_cast<double>(canvas.width) / picture->width;
    const double by_height = static_cast<double>(canvas.height) / picture->height;
    const double scale = std::isnan(by_width) ? by_height : std::min(by_width, by_height);
    const std::uint32_t width = fitted_side(picture->width, scale);
    const std::uint32_t height = fitted_side(picture->height, scale);
    const SharedImage fitted = scale::resize_cached(resize, picture, width, height);
    if (!fitted || !well_formed(*fitted))
        return;
    // Centred by the size the resizer returned, not the size asked for. An offset may be negative;
    // copy_over clips it.
    const std::int64_t x = (static_cast<std::int64_t>(canvas.width) - fitted->width) / 2;
    const std::int64_t y = (static_cast<std::int64_t>(canvas.height) - fitted->height) / 2;
    copy_over(canvas, *fitted, x, y);
}

// Hands back the same shared picture when there is nothing to cut, which avoids a copy. The
// picture must not be null.
SharedImage cropped(const SharedImage& picture, const Crop& crop) {
    if (!crops_anything(crop) || !well_formed(*picture))
        return picture;
    return std::make_shared<const RgbaImage>(
        cut_picture(*picture, crop.pixel_rect(picture->width, picture->height)));
}

void flip_vertical(RgbaImage& canvas) {
    const std::size_t stride = static_cast<std::size_t>(canvas.width) * 4;
    if (stride == 0 || canvas.pixels.size() < stride * canvas.height)
        return;
    // `bottom` is one past the row to swap, so a height of 0 cannot wrap. With 5 rows it swaps 0
    // with 4 and 1 with 3, and the middle row stays.
    for (std::uint32_t top = 0, bottom = canvas.height; top + 1 < bottom; ++top, --bottom)
        std::swap_ranges(canvas.pixel(0, top), canvas.pixel(0, top) + stride, canvas.pixel(0, bottom - 1));
}

// The frame stretched to the canvas size; it becomes the canvas.
void stretch_into(RgbaImage& canvas, const RgbaImage& frame, scale::ResizeCache& resize) {
    // Proportions are not kept. Only a result of exactly the canvas size is taken over, so the
    // canvas never changes size here.
    RgbaImage stretched = scale::resize_rgba(resize, frame, canvas.width, canvas.height);
    if (stretched.width == canvas.width && stretched.height == canvas.height)
        canvas = std::move(stretched);
}

void draw_camera(RgbaImage& canvas, const NamedSource& entry, RenderState& state) {
    SharedImage frame = state.camera ? state.camera->copy() : nullptr;
    if (!frame || !well_formed(*frame)) {
        fill_opaque(canvas, entry.letterbox);
    } else {
        frame = cropped(frame, entry.crop);
        // A quarter turn exchanges width and height, so the frame is fitted whole with bars;
        // upright and half-turned frames are stretched over the canvas instead.
        const std::uint8_t turns = entry.rotate % 4;
        if (turns == 1 || turns == 3) {
            draw_contained(canvas, overlay::apply_orientation(frame, false, false, turns), entry.letterbox,
                           state.resize);
        } else {
            if (turns == 2)
                frame = overlay::apply_orientation(frame, false, false, turns);
            stretch_into(canvas, *frame, state.resize);
        }
    }
    // This comes on top of the entry's own flip_h, so with both on the canvas is mirrored twice.
    if (overlay::mirror_active())
        canvas = overlay::mirrored_copy(canvas);
}

void draw_main_source(RgbaImage& canvas, const NamedSource& entry, const SceneRuntime& snapshot,
                      RenderState& state) {
    const auto& workers = snapshot.workers;
    // Holds references to the canvas and the resize cache, so it must not outlive this call.
    const FullFrameContext context{entry.crop, entry.rotate, canvas, entry.letterbox, state.resize};
    std::visit(
        [&](const auto& source) {
            using Kind = std::decay_t<decltype(source)>;
            if constexpr (std::is_same_v<Kind, CameraSource>) {
                draw_camera(canvas, entry, state);
            } else if constexpr (std::is_same_v<Kind, ScreenTarget>) {
                draw_full_frame(context, workers.screen_frame(source.device, source.cursor));
            } else if constexpr (std::is_same_v<Kind, WindowTarget>) {
                draw_full_frame(context, workers.window_frame(source.title, source.exe));
            } else if constexpr (std::is_same_v<Kind, WebSource>) {
                // A blank address is not looked up among the workers at all.
                if (text::trim(source.url).empty())
                    fill_opaque(canvas, entry.letterbox);
                else
                    draw_full_frame(
                        context, workers.web_frame(screen::web_key(source.url, source.orientation, false)));
            } else if constexpr (std::is_same_v<Kind, Rgb>) {
                fill_opaque(canvas, source);
            } else if constexpr (std::is_same_v<Kind, ImageSource>) {
                draw_full_frame(context, source.path ? workers.image(*source.path) : nullptr);
            } else if constexpr (std::is_same_v<Kind, PowerPointSource>) {
                draw_full_frame(context,
                                source.path ? workers.slide_image(*source.path, source.slide) : nullptr);
            }
        },
        entry.source);
}

} // namespace

// Also brings the pixel buffer to the size that width and height state, so those two must be set
// beforehand.
void fill_opaque(RgbaImage& canvas, Rgb colour) {
    const std::size_t count = static_cast<std::size_t>(canvas.width) * canvas.height;
    canvas.pixels.resize(count * 4);
    const std::uint8_t pixel[4] = {colour.r, colour.g, colour.b, 255};
    std::uint8_t* out = canvas.pixels.data();
    for (std::size_t i = 0; i < count; ++i, out += 4)
        std::memcpy(out, pixel, 4);
}

void draw_full_frame(const FullFrameContext& context, const SharedImage& picture) {
    if (!picture || !well_formed(*picture)) {
        fill_opaque(context.canvas, context.letterbox);
        return;
    }
    // The crop comes before the turn, so its edges refer to the picture as the source delivers it:
    // after a quarter turn, a left crop shows at the top or bottom.
    const SharedImage turned =
        overlay::apply_orientation(cropped(picture, context.crop), false, false, context.rotate % 4);
    draw_contained(context.canvas, turned, context.letterbox, context.resize);
}

void draw_backdrop(RgbaImage& canvas, bool image_mode, Rgb colour,
                   const std::optional<std::string>& image_path, const screen::SourceWorkers& workers,
                   scale::ResizeCache& resize) {
    // The colour serves twice: as the bars around the picture, and alone when the mode, the path
    // or the picture is missing.
    const SharedImage picture = image_mode && image_path ? workers.image(*image_path) : nullptr;
    if (picture)
        draw_contained(canvas, picture, colour, resize);
    else
        fill_opaque(canvas, colour);
}

void compose_scene(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state) {
    const Profile& scene = snapshot.profile;
    if (scene.dual) {
        fill_opaque(canvas, scene.dual->backdrop);
        return;
    }
    const NamedSource* entry = SourceLibrary::find(snapshot.sources.sources, scene.source_id);
    if (!entry) {
        fill_opaque(canvas, Rgb{0, 0, 0});
        return;
    }
    draw_main_source(canvas, *entry, snapshot, state);
    // Flipping after the turn means the flips follow the output's axes, whatever the entry's
    // rotation.
    if (entry->flip_h)
        canvas = overlay::mirrored_copy(canvas);
    if (entry->flip_v)
        flip_vertical(canvas);
}

} // namespace zevo::publisher
