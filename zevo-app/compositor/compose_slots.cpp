/*
 * Paints a split screen onto the canvas, one slot after another. draw_slots fills the backdrop,
 * then for each slot works out its pixel rectangle, draws the content, runs the transition step
 * and puts the captions on last. This order matters: blend_slot_transition reads the new content
 * back from the canvas, so the content must be there first, and the slot's own captions stay out
 * of the blend. slot_transition_over checks what blend_slot_transition relies on and has to be
 * asked before it.
 */
#include "zevo-app/compositor/compose_slots.hpp"

#include "zevo-app/compositor/compose_pixels.hpp"
#include "zevo-app/compositor/source_pictures.hpp"
#include "zevo-core/config/geometry.hpp"
#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/overlay/text.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/transition/render.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zevo::publisher {

PixelRect slot_rect(const Slot& slot, std::uint32_t canvas_width, std::uint32_t canvas_height) {
    return slot.rect.clamped().to_pixels(canvas_width, canvas_height);
}

void draw_slot_content(RgbaImage& canvas, const Slot& slot, const PixelRect& rect, SlotInputs& in) {
    // A slot whose id names no source leaves the backdrop showing; draw_slots still runs its
    // transition step and captions.
    const NamedSource* entry = SourceLibrary::find(in.library.sources, slot.source_id);
    if (!entry)
        return;
    if (const Rgb* colour = std::get_if<Rgb>(&entry->source)) {
        overlay::fill_rect(canvas, rect.x, rect.y, rect.width, rect.height, *colour, 1.0f);
        return;
    }
    SharedImage picture = draw_source(entry->source, in.feed, in.settings);
    if (!picture || picture->width == 0 || picture->height == 0)
        return;
    // Turned before the fit, because a quarter turn swaps width and height and fit_rects must see
    // the final proportions. The flips wait until after the resize, hence the two false arguments.
    picture = overlay::apply_orientation(picture, false, false, entry->rotate);
    // The lower bound of 1 is applied before the cast, since a negative side would wrap to a huge
    // unsigned number.
    const layout::FitRects fit = layout::fit_rects(slot.fit, picture->width, picture->height, rect.x, rect.y,
                                                   static_cast<std::uint32_t>(std::max(rect.width, 1)),
                                                   static_cast<std::uint32_t>(std::max(rect.height, 1)));
    SharedImage sized =
        scale::resize_cached(in.cache, picture, fit.source, std::max<std::uint32_t>(fit.dest.width, 1),
                             std::max<std::uint32_t>(fit.dest.height, 1));
    if (!sized)
        return;
    if (entry->flip_h || entry->flip_v) {
        // The resized picture is const and may be shared with the cache, so the flips work on a
        // copy.
        RgbaImage flipped = *sized;
        if (entry->flip_h)
            flip_horizontal(flipped);
        if (entry->flip_v)
            flip_vertical(flipped);
        sized = std::make_shared<const RgbaImage>(std::move(flipped));
    }
    switch (slot.shape) {
    case SlotShape::Rectangle:
        overlay::blend_image(canvas, *sized, fit.dest.x, fit.dest.y, 1.0f);
        break;
    case SlotShape::Circle:
        overlay::blend_image_circle(canvas, *sized, fit.dest.x, fit.dest.y, 1.0f);
        break;
    case SlotShape::Squircle:
        overlay::blend_image_squircle(canvas, *sized, fit.dest.x, fit.dest.y, 1.0f);
        break;
    }
}

std::int32_t caption_gap_px(float gap, std::uint32_t canvas_height) {
    // Tested first because std::clamp lets a NaN through, and converting one to an integer is
    // undefined. For other values, 0.05 of 1080 lines gives 54, and 0.9 of 720 is limited to 360.
    if (std::isnan(gap))
        return 0;
    const float share = std::clamp(gap, 0.0f, 0.5f);
    return static_cast<std::int32_t>(std::round(static_cast<float>(canvas_height) * share));
}

void draw_caption(RgbaImage& canvas, const Caption& caption, const PixelRect& rect, bool above,
                  FontCache& fonts) {
    if (!caption.has_text())
        return;
    const overlay::FontHandle font = font_for(fonts, caption.style.font_path);
    if (!font)
        return;
    const std::string_view trimmed = text::trim(caption.text);
    // Caption styles are measured for 720 lines, so a canvas of 1080 lines draws them at 1.5.
    const float scale = static_cast<float>(canvas.height) / 720.0f;
    // The key holds the same text, font, style and scale that the lambda renders from. Anything
    // new that affects the rendering must join the key, or an outdated picture could be reused.
    const RgbaImage* picture =
        fonts.text_blocks().get({TextBlocks::Kind::Line, trimmed, font.get(), caption.style, scale}, [&] {
            return overlay::render_text_image(trimmed, *font, caption.style, scale);
        });
    if (!picture)
        return;
    const std::int64_t gap = caption_gap_px(caption.gap, canvas.height);
    const std::int64_t pw = picture->width;
    const std::int64_t ph = picture->height;
    // With the slot's top at 200, its height 300, a caption 40 high and a gap of 10, above gives
    // 150 and below gives 510.
    const std::int64_t y = above ? rect.y - ph - gap : std::int64_t{rect.y} + rect.height + gap;
    std::int64_t x = rect.x;
    if (caption.align == CaptionAlign::Right)
        x = std::int64_t{rect.x} + rect.width - pw;
    else if (caption.align == CaptionAlign::Centre)
        x = std::int64_t{rect.x} + (std::int64_t{rect.width} - pw) / 2;
    // Far beyond the canvas nothing could be seen; this also keeps the
    // position within the blend's 32-bit range.
    const std::int64_t limit = 1 << 30;
    if (x < -limit || x > limit || y < -limit || y > limit)
        return;
    overlay::blend_image(canvas, *picture, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 1.0f);
}

bool slot_transition_over(const PixelRect& rect, std::uint32_t canvas_width, std::uint32_t canvas_height,
                          const RgbaImage& from, float progress) {
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0)
        return true;
    // Added in 64 bits so that a large position plus size cannot overflow and pass as inside.
    if (std::int64_t{rect.x} + rect.width > canvas_width ||
        std::int64_t{rect.y} + rect.height > canvas_height)
        return true;
    // Written as a negation so that a NaN progress also counts as over.
    if (!(progress < 1.0f))
        return true;
    return from.width != static_cast<std::uint32_t>(rect.width) ||
           from.height != static_cast<std::uint32_t>(rect.height);
}

void blend_slot_transition(RgbaImage& canvas, const PixelRect& rect, const RgbaImage& from,
                           const Transition& transition, float progress, const RgbaImage* logo) {
    // The canvas already shows the slot's new content, which becomes the end picture of the blend.
    // The casts need the non-negative sides that slot_transition_over checks.
    const RgbaImage to = scale::cut_out(
        canvas, PictureRect{static_cast<std::uint32_t>(rect.x), static_cast<std::uint32_t>(rect.y),
                            static_cast<std::uint32_t>(rect.width), static_cast<std::uint32_t>(rect.height)});
    RgbaImage out = RgbaImage::make(to.width, to.height);
    transition::render(transition, from, to, progress, logo, out);
    copy_into(canvas, out, rect.x, rect.y);
}

void draw_slots(RgbaImage& canvas, const SplitScreen& layout, SlotInputs& in) {
    fill_opaque(canvas, layout.backdrop);
    for (std::size_t i = 0; i < layout.slots.size(); ++i) {
        const Slot& slot = layout.slots[i];
        const PixelRect rect = slot_rect(slot, canvas.width, canvas.height);
        draw_slot_content(canvas, slot, rect, in);
        if (in.transition)
            in.transition(canvas, i, rect);
        draw_caption(canvas, slot.above, rect, true, in.fonts);
        draw_caption(canvas, slot.below, rect, false, in.fonts);
    }
}

} // namespace zevo::publisher
