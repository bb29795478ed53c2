// Shapes, pictures and text into one window's draw list, clipped to a
// rectangle and faded by an opacity. Colours come in premultiplied; the
// painter alone turns them into the straight alpha the renderer blends.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/shape.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/texture.hpp"

#include <span>
#include <string>
#include <string_view>

namespace zevo::ui {

class Ctx;

// A font by family name ("proportional", "monospace", "inter-semibold", ...)
// and size in points.
struct FontId {
    std::string family = "proportional";
    float size = 14.0f;
    bool operator==(const FontId&) const = default;
};

class Painter {
public:
    // `draw_list` is the toolkit's draw list of the window painted into;
    // `log`, when not null, records every call with the clip rectangle in
    // force. A null draw list paints nothing and logs nothing (an invisible
    // scope), and so does an opacity of 0. A call outside the clip rectangle
    // is still logged; the draw list clips it away. With a context that
    // collects the accessibility tree, every painted text becomes a node.
    Painter(void* draw_list, Rect clip, float opacity, PaintLog* log, Ctx* ctx = nullptr);

    const Rect& clip_rect() const { return clip_; }
    float opacity() const { return opacity_; }
    // The same painter clipped further to `rect`, or faded further.
    Painter with_clip_rect(const Rect& rect) const;
    Painter multiplied_opacity(float factor) const;

    void rect_filled(const Rect& rect, CornerRadius radius, Color32 fill) const;
    // The stroke is centred on the rectangle's edge.
    void rect_stroke(const Rect& rect, CornerRadius radius, Stroke stroke) const;
    void rect(const Rect& rect, CornerRadius radius, Color32 fill, Stroke stroke) const;

    void line_segment(Vec2 a, Vec2 b, Stroke stroke) const;
    void line(std::span<const Vec2> points, Stroke stroke) const;
    // The polyline cut by arc length into dashes of `dash` points with
    // `gap` points between them, starting `offset` points into the pattern.
    // A dash of 0 or less, or a negative gap, draws the plain line.
    void dashed_line(std::span<const Vec2> points, Stroke stroke, float dash, float gap,
                     float offset = 0.0f) const;

    void circle_filled(Vec2 center, float radius, Color32 fill) const;
    void circle_stroke(Vec2 center, float radius, Stroke stroke) const;

    void image(TextureId texture, const Rect& rect, const Rect& uv = {{0, 0}, {1, 1}},
               Color32 tint = white) const;

    // A feathered mesh: the shadow rectangle shrunk by blur/2 at the full
    // colour, fading to alpha 0 on a ring grown by blur/2.
    void shadow(const Rect& rect, CornerRadius radius, const Shadow& shadow) const;

    // A rounded rectangle whose colour fades from `top` along its top edge
    // to `bottom` along its bottom edge: each vertex takes the colour of its
    // height, and the renderer blends between them. A tint that thins out
    // to nothing gives `bottom` the tint's colour at alpha 0.
    void fade_rect(const Rect& rect, CornerRadius radius, Color32 top, Color32 bottom) const;

    // One line of text anchored at `pos`; returns the rectangle it covers.
    Rect text(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color) const;
    // The interface's one rule for a line that may not fit: one row at most
    // `width` wide, ending in "…" where the text is longer; anchored at `pos`.
    Rect text_fit(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color,
                  float width) const;
    // Laid-out text (kept across frames by the font service) anchored at
    // `pos`; returns the rectangle it covers.
    Rect text(Vec2 pos, Align2 anchor, const TextLayout& layout) const;
    // Text laid out before, its top left at `pos`.
    void galley(Vec2 pos, const LaidOutText& text) const;
    // The size of one line of text in that font.
    static Vec2 text_size(std::string_view text, const FontId& font);
    static Vec2 text_size(const TextLayout& layout);

private:
    Color32 faded(Color32 c) const;
    bool paints() const;
    void log(PaintCall call) const;

    void* draw_list_;
    Rect clip_;
    float opacity_;
    PaintLog* log_;
    Ctx* ctx_;
};

} // namespace zevo::ui
