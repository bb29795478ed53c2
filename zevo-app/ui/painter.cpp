#include "zevo-app/ui/painter.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/font_service.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace zevo::ui {

namespace {

constexpr float quarter_turn = std::numbers::pi_v<float> / 2.0f;

// The most dashes one dashed line is cut into; past it the line is drawn
// plain, so that a tiny dash length cannot stall a frame.
constexpr double max_dashes = 100000.0;

// How far a corner arc may stray from the true circle, in points (the
// toolkit's own default for its circles).
constexpr float arc_max_error = 0.3f;

ImDrawList* as_list(void* draw_list) {
    return static_cast<ImDrawList*>(draw_list);
}

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

// The renderer blends straight alpha: this is the one place where the
// premultiplied colours of the layer are turned into it.
ImU32 packed(Color32 premultiplied) {
    const theme::StraightColor s = theme::to_straight(premultiplied);
    return IM_COL32(s.r, s.g, s.b, s.a);
}

// Pushes the painter's clip rectangle onto the draw list for one call,
// unless the draw list already clips at least as tightly.
class ClipScope {
public:
    ClipScope(ImDrawList* list, const Rect& clip) : list_(list) {
        bool inside = false;
        if (list_->_ClipRectStack.Size > 0) {
            const ImVec2 lo = list_->GetClipRectMin();
            const ImVec2 hi = list_->GetClipRectMax();
            inside = clip.min.x <= lo.x && clip.min.y <= lo.y && clip.max.x >= hi.x && clip.max.y >= hi.y;
        }
        pushed_ = !inside;
        if (pushed_)
            list_->PushClipRect(im(clip.min), im(clip.max), true);
    }
    ~ClipScope() {
        if (pushed_)
            list_->PopClipRect();
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    ImDrawList* list_;
    bool pushed_ = false;
};

// The four corners in the order a path runs clockwise on screen (y grows
// downwards): north-west, north-east, south-east, south-west. For each: the
// corner point, the direction from it to its arc's centre, and the
// directions from the centre to the arc's first and last points.
struct Corner {
    Vec2 point;
    Vec2 inward;
    Vec2 first;
    Vec2 last;
    float start_angle;
};

std::array<Corner, 4> corners_of(const Rect& r) {
    return {{
        {r.left_top(), {1, 1}, {-1, 0}, {0, -1}, 2.0f * quarter_turn},
        {r.right_top(), {-1, 1}, {0, -1}, {1, 0}, 3.0f * quarter_turn},
        {r.right_bottom(), {-1, -1}, {1, 0}, {0, 1}, 0.0f},
        {r.left_bottom(), {1, -1}, {0, 1}, {-1, 0}, quarter_turn},
    }};
}

// Radii in the corner order of corners_of, each clamped to 0 and to half the
// rectangle's smaller side.
std::array<float, 4> clamped_radii(CornerRadius radius, const Rect& r) {
    const float limit = std::max(0.0f, std::min(r.width(), r.height()) / 2.0f);
    const auto clamp = [limit](float v) { return v > 0.0f ? std::min(v, limit) : 0.0f; };
    return {clamp(radius.nw), clamp(radius.ne), clamp(radius.se), clamp(radius.sw)};
}

void rounded_path(ImDrawList* list, const Rect& r, CornerRadius radius) {
    const std::array<Corner, 4> corners = corners_of(r);
    const std::array<float, 4> radii = clamped_radii(radius, r);
    for (std::size_t k = 0; k < 4; ++k) {
        const Corner& c = corners[k];
        if (radii[k] <= 0.0f) {
            list->PathLineTo(im(c.point));
            continue;
        }
        const Vec2 centre = c.point + c.inward * radii[k];
        list->PathArcTo(im(centre), radii[k], c.start_angle, c.start_angle + quarter_turn, 0);
    }
    // Arcs that meet (a radius of half a side) share their end points; a
    // repeated point has no direction, and the outline would notch there.
    ImVector<ImVec2>& path = list->_Path;
    const auto same = [](ImVec2 a, ImVec2 b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
    };
    int kept = 0;
    for (int i = 0; i < path.Size; ++i)
        if (kept == 0 || !same(path[kept - 1], path[i]))
            path[kept++] = path[i];
    while (kept > 1 && same(path[kept - 1], path[0]))
        --kept;
    path.resize(kept);
}

bool has_area(const Rect& r) {
    return r.is_positive();
}

bool has_extent(const Rect& r) {
    return r.width() >= 0.0f && r.height() >= 0.0f;
}

void fill_rounded(ImDrawList* list, const Rect& r, CornerRadius radius, Color32 fill) {
    if (fill.a == 0 || !has_area(r))
        return;
    rounded_path(list, r, radius);
    list->PathFillConvex(packed(fill));
}

void stroke_rounded(ImDrawList* list, const Rect& r, CornerRadius radius, const Stroke& stroke) {
    if (stroke.is_empty() || !has_extent(r))
        return;
    rounded_path(list, r, radius);
    list->PathStroke(packed(stroke.color), ImDrawFlags_Closed, stroke.width);
}

void polyline(ImDrawList* list, std::span<const Vec2> points, const Stroke& stroke) {
    if (stroke.is_empty() || points.size() < 2)
        return;
    std::vector<ImVec2> path;
    path.reserve(points.size());
    for (Vec2 p : points)
        path.push_back(im(p));
    list->AddPolyline(path.data(), static_cast<int>(path.size()), packed(stroke.color), ImDrawFlags_None,
                      stroke.width);
}

// The pieces of a polyline that a dash pattern keeps, walked by arc length.
std::vector<std::vector<Vec2>> dashes_of(std::span<const Vec2> points, float dash, float gap, float offset) {
    std::vector<std::vector<Vec2>> dashes;
    if (points.size() < 2)
        return dashes;
    const float period = dash + gap;
    float phase = std::isfinite(offset) ? std::fmod(offset, period) : 0.0f;
    if (phase < 0.0f)
        phase += period;
    bool on = phase < dash;
    float left = on ? dash - phase : period - phase;

    std::vector<Vec2> current;
    const auto add = [&current](Vec2 p) {
        if (current.empty() || !(current.back() == p))
            current.push_back(p);
    };
    const auto finish = [&dashes, &current] {
        if (current.size() >= 2)
            dashes.push_back(std::move(current));
        current.clear();
    };

    if (on)
        add(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 from = points[i - 1];
        const Vec2 to = points[i];
        const float length = (to - from).length();
        float at = 0.0f;
        while (left <= length - at) {
            at += left;
            const Vec2 p = at >= length ? to : from + (to - from) * (at / length);
            if (on) {
                add(p);
                finish();
                left = gap;
            } else {
                add(p);
                left = dash;
            }
            on = !on;
        }
        left -= length - at;
        if (on)
            add(to);
    }
    if (on)
        finish();
    return dashes;
}

double polyline_length(std::span<const Vec2> points) {
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += (points[i] - points[i - 1]).length();
    return total;
}

// Segments of a quarter circle of radius r within arc_max_error of it.
int quarter_segments(float r) {
    if (!(r > 0.0f))
        return 0;
    const float step = std::acos(1.0f - std::min(arc_max_error, r) / r);
    return std::clamp(static_cast<int>(std::ceil(quarter_turn / step)), 1, 64);
}

// The outline of a rounded rectangle: per corner `segments[k] + 1` points
// (one point where the count is 0), clockwise from the north-west corner.
void outline_points(std::vector<ImVec2>& out, const Rect& r, const std::array<float, 4>& radii,
                    const std::array<int, 4>& segments) {
    const std::array<Corner, 4> corners = corners_of(r);
    for (std::size_t k = 0; k < 4; ++k) {
        const Corner& c = corners[k];
        const float radius = radii[k];
        const Vec2 centre = c.point + c.inward * radius;
        const int n = segments[k];
        if (n == 0) {
            out.push_back(im(centre));
            continue;
        }
        out.push_back(im(centre + c.first * radius));
        for (int i = 1; i < n; ++i) {
            const float a = c.start_angle + quarter_turn * static_cast<float>(i) / static_cast<float>(n);
            out.push_back(im(centre + Vec2{std::cos(a), std::sin(a)} * radius));
        }
        out.push_back(im(centre + c.last * radius));
    }
}

// Indices of a fan over `count` points written from vertex `first` on: a
// convex outline filled from its first point.
void fan_indices(ImDrawList* list, unsigned first, int count) {
    const auto idx = [first](int i) { return static_cast<ImDrawIdx>(first + static_cast<unsigned>(i)); };
    for (int i = 1; i + 1 < count; ++i) {
        list->PrimWriteIdx(idx(0));
        list->PrimWriteIdx(idx(i));
        list->PrimWriteIdx(idx(i + 1));
    }
}

// The shadow as a mesh of its own: a fan over the inner outline at the full
// colour, and a strip from it to the outer outline, where the same colour
// reaches alpha 0. Both outlines have the same points per corner, so the
// strip joins them point to point.
void shadow_mesh(ImDrawList* list, const Rect& base, CornerRadius radius, float half_blur, Color32 color) {
    const std::array<float, 4> base_radii = clamped_radii(radius, base);
    const Vec2 centre = base.center();
    const Rect inner{
        {std::min(base.min.x + half_blur, centre.x), std::min(base.min.y + half_blur, centre.y)},
        {std::max(base.max.x - half_blur, centre.x), std::max(base.max.y - half_blur, centre.y)}};
    const Rect outer = base.expand(half_blur);
    std::array<float, 4> inner_radii{};
    std::array<float, 4> outer_radii{};
    std::array<int, 4> segments{};
    const float inner_limit = std::min(inner.width(), inner.height()) / 2.0f;
    for (std::size_t k = 0; k < 4; ++k) {
        inner_radii[k] = std::min(std::max(0.0f, base_radii[k] - half_blur), inner_limit);
        outer_radii[k] = base_radii[k] + half_blur;
        segments[k] = quarter_segments(outer_radii[k]);
    }
    std::vector<ImVec2> inner_points;
    std::vector<ImVec2> outer_points;
    outline_points(inner_points, inner, inner_radii, segments);
    outline_points(outer_points, outer, outer_radii, segments);

    const ImU32 full = packed(color);
    const ImU32 clear = full & ~IM_COL32_A_MASK;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const int count = static_cast<int>(inner_points.size());
    list->PrimReserve(3 * (count - 2) + 6 * count, 2 * count);
    const auto first = static_cast<unsigned>(list->_VtxCurrentIdx);
    for (const ImVec2& p : inner_points)
        list->PrimWriteVtx(p, uv, full);
    for (const ImVec2& p : outer_points)
        list->PrimWriteVtx(p, uv, clear);
    fan_indices(list, first, count);
    const auto idx = [first](int i) { return static_cast<ImDrawIdx>(first + static_cast<unsigned>(i)); };
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        list->PrimWriteIdx(idx(i));
        list->PrimWriteIdx(idx(j));
        list->PrimWriteIdx(idx(count + j));
        list->PrimWriteIdx(idx(i));
        list->PrimWriteIdx(idx(count + j));
        list->PrimWriteIdx(idx(count + i));
    }
}

// The fade as a fan over the rounded outline, each point coloured by its
// height. The renderer blends straight alpha between the points, so the two
// ends are taken into straight alpha first; a transparent end takes the
// other end's hue, or the fade would darken on its way to nothing.
void fade_mesh(ImDrawList* list, const Rect& r, CornerRadius radius, Color32 top, Color32 bottom) {
    theme::StraightColor from = theme::to_straight(top);
    theme::StraightColor to = theme::to_straight(bottom);
    if (from.a == 0)
        from = {to.r, to.g, to.b, 0};
    if (to.a == 0)
        to = {from.r, from.g, from.b, 0};
    const auto at = [&](float t) {
        const auto channel = [t](std::uint8_t a, std::uint8_t b) {
            const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
            return static_cast<unsigned>(std::clamp(std::lround(v), 0L, 255L));
        };
        return IM_COL32(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
                        channel(from.a, to.a));
    };

    const std::array<float, 4> radii = clamped_radii(radius, r);
    std::array<int, 4> segments{};
    for (std::size_t k = 0; k < 4; ++k)
        segments[k] = quarter_segments(radii[k]);
    std::vector<ImVec2> points;
    outline_points(points, r, radii, segments);
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const int count = static_cast<int>(points.size());
    list->PrimReserve(3 * (count - 2), count);
    const auto first = static_cast<unsigned>(list->_VtxCurrentIdx);
    for (const ImVec2& p : points)
        list->PrimWriteVtx(p, uv, at(std::clamp((p.y - r.min.y) / r.height(), 0.0f, 1.0f)));
    fan_indices(list, first, count);
}

// Italic: glyph tops lean right by this much per point above the baseline.
constexpr float italic_shear = 0.2f;

TextLayout one_line(std::string_view text, const FontId& font, Color32 color) {
    TextFormat format;
    format.family = font.family;
    format.size = font.size;
    format.color = color;
    return TextLayout::single(std::string(text), std::move(format));
}

// Draws one run of glyphs, each a quad of the master's texture, on the
// row's baseline.
void draw_run(ImDrawList* list, const LaidOutText& text, const GlyphRun& run, Vec2 origin, float baseline,
              ImU32 colour) {
    const TextFormat& format = text.formats[run.section];
    const FontMaster m = FontService::current().master(format.family, format.size);
    if (m.font == nullptr || run.glyphs.empty())
        return;
    std::vector<std::pair<const LaidGlyph*, const ImFontGlyph*>> shown;
    shown.reserve(run.glyphs.size());
    for (const LaidGlyph& g : run.glyphs)
        if (const ImFontGlyph* glyph = FontService::glyph(m.font, g.code_point);
            glyph != nullptr && glyph->Visible)
            shown.emplace_back(&g, glyph);
    if (shown.empty())
        return;
    const ImTextureID texture = m.font->ContainerAtlas->TexID;
    const bool push = list->_CmdHeader.TextureId != texture;
    if (push)
        list->PushTextureID(texture);
    // The baked glyphs hang from the font's ascent, rounded as the toolkit
    // rounds it when baking.
    const float hang = static_cast<float>(static_cast<int>(m.font->Ascent + 0.5f));
    const float shear = format.italic ? italic_shear : 0.0f;
    const int count = static_cast<int>(shown.size());
    list->PrimReserve(6 * count, 4 * count);
    for (const auto& [laid, glyph] : shown) {
        const float x = origin.x + laid->x;
        const float x0 = x + glyph->X0 * m.scale;
        const float x1 = x + glyph->X1 * m.scale;
        const float y0 = baseline + (glyph->Y0 - hang) * m.scale;
        const float y1 = baseline + (glyph->Y1 - hang) * m.scale;
        const float lean0 = (baseline - y0) * shear;
        const float lean1 = (baseline - y1) * shear;
        list->PrimQuadUV({x0 + lean0, y0}, {x1 + lean0, y0}, {x1 + lean1, y1}, {x0 + lean1, y1},
                         {glyph->U0, glyph->V0}, {glyph->U1, glyph->V0}, {glyph->U1, glyph->V1},
                         {glyph->U0, glyph->V1}, colour);
    }
    if (push)
        list->PopTextureID();
}

PaintCall rect_call(const Rect& rect, CornerRadius radius, Color32 fill, const Stroke& stroke) {
    PaintCall call;
    call.kind = PaintKind::Rect;
    call.rect = rect;
    call.radius = radius;
    call.fill = fill;
    call.stroke = stroke;
    return call;
}

PaintCall circle_call(Vec2 center, float radius, Color32 fill, const Stroke& stroke) {
    PaintCall call;
    call.kind = PaintKind::Circle;
    call.fill = fill;
    call.stroke = stroke;
    call.center = center;
    call.circle_radius = radius;
    return call;
}

} // namespace

Painter::Painter(void* draw_list, Rect clip, float opacity, PaintLog* log, Ctx* ctx)
    : draw_list_(draw_list), clip_(clip), opacity_(opacity), log_(log), ctx_(ctx) {}

Painter Painter::with_clip_rect(const Rect& rect) const {
    return {draw_list_, clip_.intersect(rect), opacity_, log_, ctx_};
}

Painter Painter::multiplied_opacity(float factor) const {
    return {draw_list_, clip_, opacity_ * factor, log_, ctx_};
}

Color32 Painter::faded(Color32 c) const {
    return opacity_ < 1.0f ? scaled(c, opacity_) : c;
}

bool Painter::paints() const {
    return draw_list_ != nullptr && opacity_ > 0.0f;
}

void Painter::log(PaintCall call) const {
    if (log_ == nullptr)
        return;
    call.clip = clip_;
    call.target = draw_list_;
    log_->add(std::move(call));
}

void Painter::rect_filled(const Rect& rect, CornerRadius radius, Color32 fill) const {
    if (!paints())
        return;
    const Color32 f = faded(fill);
    {
        ClipScope scope(as_list(draw_list_), clip_);
        fill_rounded(as_list(draw_list_), rect, radius, f);
    }
    log(rect_call(rect, radius, f, Stroke{}));
}

void Painter::rect_stroke(const Rect& rect, CornerRadius radius, Stroke stroke) const {
    if (!paints())
        return;
    const Stroke s{stroke.width, faded(stroke.color)};
    {
        ClipScope scope(as_list(draw_list_), clip_);
        stroke_rounded(as_list(draw_list_), rect, radius, s);
    }
    log(rect_call(rect, radius, transparent, s));
}

void Painter::rect(const Rect& rect, CornerRadius radius, Color32 fill, Stroke stroke) const {
    if (!paints())
        return;
    const Color32 f = faded(fill);
    const Stroke s{stroke.width, faded(stroke.color)};
    {
        ClipScope scope(as_list(draw_list_), clip_);
        fill_rounded(as_list(draw_list_), rect, radius, f);
        stroke_rounded(as_list(draw_list_), rect, radius, s);
    }
    log(rect_call(rect, radius, f, s));
}

// A segment is a two-point polyline rather than the toolkit's own line,
// which moves both ends by half a pixel: a segment and a polyline through
// the same points then cover the same pixels.
void Painter::line_segment(Vec2 a, Vec2 b, Stroke stroke) const {
    const std::array<Vec2, 2> points{a, b};
    line(points, stroke);
}

void Painter::line(std::span<const Vec2> points, Stroke stroke) const {
    if (!paints())
        return;
    const Stroke s{stroke.width, faded(stroke.color)};
    {
        ClipScope scope(as_list(draw_list_), clip_);
        polyline(as_list(draw_list_), points, s);
    }
    PaintCall call;
    call.kind = PaintKind::Line;
    call.stroke = s;
    call.points.assign(points.begin(), points.end());
    log(std::move(call));
}

void Painter::dashed_line(std::span<const Vec2> points, Stroke stroke, float dash, float gap,
                          float offset) const {
    if (!paints())
        return;
    if (!(dash > 0.0f) || !(gap >= 0.0f) || !std::isfinite(dash + gap) ||
        polyline_length(points) / (dash + gap) > max_dashes) {
        line(points, stroke);
        return;
    }
    for (const std::vector<Vec2>& piece : dashes_of(points, dash, gap, offset))
        line(piece, stroke);
}

void Painter::circle_filled(Vec2 center, float radius, Color32 fill) const {
    if (!paints())
        return;
    const Color32 f = faded(fill);
    if (f.a != 0 && radius > 0.0f) {
        ClipScope scope(as_list(draw_list_), clip_);
        as_list(draw_list_)->AddCircleFilled(im(center), radius, packed(f), 0);
    }
    log(circle_call(center, radius, f, Stroke{}));
}

void Painter::circle_stroke(Vec2 center, float radius, Stroke stroke) const {
    if (!paints())
        return;
    const Stroke s{stroke.width, faded(stroke.color)};
    if (!s.is_empty() && radius > 0.0f) {
        ClipScope scope(as_list(draw_list_), clip_);
        as_list(draw_list_)->AddCircle(im(center), radius, packed(s.color), 0, s.width);
    }
    log(circle_call(center, radius, transparent, s));
}

void Painter::image(TextureId texture, const Rect& rect, const Rect& uv, Color32 tint) const {
    if (!paints() || !texture)
        return;
    const Color32 t = faded(tint);
    if (t.a != 0) {
        ClipScope scope(as_list(draw_list_), clip_);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the renderer names textures by pointer-sized ids
        const auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.value));
        as_list(draw_list_)->AddImage(id, im(rect.min), im(rect.max), im(uv.min), im(uv.max), packed(t));
    }
    PaintCall call;
    call.kind = PaintKind::Image;
    call.rect = rect;
    call.fill = t;
    call.texture = texture;
    call.uv = uv;
    log(std::move(call));
}

void Painter::shadow(const Rect& rect, CornerRadius radius, const Shadow& shadow) const {
    if (!paints())
        return;
    Shadow s = shadow;
    s.color = faded(shadow.color);
    const Rect base = rect.translate(s.offset).expand(s.spread);
    if (!s.is_empty() && has_area(base)) {
        ImDrawList* list = as_list(draw_list_);
        ClipScope scope(list, clip_);
        const float half_blur = s.blur > 0.0f ? s.blur / 2.0f : 0.0f;
        // The mesh needs the white pixel of the current context's font atlas;
        // without a current context the shadow stays unfeathered.
        if (half_blur == 0.0f || ImGui::GetCurrentContext() == nullptr)
            fill_rounded(list, base, radius, s.color);
        else
            shadow_mesh(list, base, radius, half_blur, s.color);
    }
    PaintCall call;
    call.kind = PaintKind::Shadow;
    call.rect = rect;
    call.radius = radius;
    call.shadow = s;
    log(std::move(call));
}

void Painter::fade_rect(const Rect& rect, CornerRadius radius, Color32 top, Color32 bottom) const {
    if (!paints())
        return;
    const Color32 t = faded(top);
    const Color32 b = faded(bottom);
    // The mesh needs the white pixel of the current context's font atlas.
    if ((t.a != 0 || b.a != 0) && has_area(rect) && ImGui::GetCurrentContext() != nullptr) {
        ClipScope scope(as_list(draw_list_), clip_);
        fade_mesh(as_list(draw_list_), rect, radius, t, b);
    }
    PaintCall call;
    call.kind = PaintKind::Fade;
    call.rect = rect;
    call.radius = radius;
    call.fill = t;
    call.fill_end = b;
    log(std::move(call));
}

Rect Painter::text(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color) const {
    return this->text(pos, anchor, one_line(text, font, color));
}

Rect Painter::text_fit(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color,
                       float width) const {
    TextLayout layout = one_line(text, font, color);
    layout.wrap_width = std::max(0.0f, width);
    layout.max_rows = 1;
    return this->text(pos, anchor, layout);
}

Rect Painter::text(Vec2 pos, Align2 anchor, const TextLayout& layout) const {
    const std::shared_ptr<const LaidOutText> laid = FontService::current().layout(layout);
    const Rect placed = anchor.anchor_size(pos, laid->size);
    galley(placed.min, *laid);
    return placed;
}

void Painter::galley(Vec2 pos, const LaidOutText& text) const {
    if (!paints())
        return;
    const Rect placed = Rect::from_min_size(pos, text.size);
    ImDrawList* list = as_list(draw_list_);
    {
        ClipScope scope(list, clip_);
        // Baselines on whole pixels keep the glyphs as sharp as they were
        // baked; across a row the advances stay exact.
        const float ppp = FontService::current().pixels_per_point();
        for (const TextRow& row : text.rows) {
            if (!row.rect.translate(pos).intersects(clip_))
                continue;
            const float baseline = std::round((pos.y + row.baseline) * ppp) / ppp;
            for (const GlyphRun& run : row.runs) {
                const Color32 c = faded(text.formats[run.section].color);
                if (c.a != 0)
                    draw_run(list, text, run, pos, baseline, packed(c));
            }
        }
    }
    PaintCall call;
    call.kind = PaintKind::Text;
    call.rect = placed;
    call.text = text.text;
    if (!text.formats.empty()) {
        call.fill = faded(text.formats.front().color);
        call.font_family = text.formats.front().family;
        call.font_size = text.formats.front().size;
    }
    log(std::move(call));
    if (ctx_ != nullptr && placed.intersects(clip_))
        ctx_->record_text(placed, text.text);
}

Vec2 Painter::text_size(std::string_view text, const FontId& font) {
    return text_size(one_line(text, font, white));
}

Vec2 Painter::text_size(const TextLayout& layout) {
    return FontService::current().layout(layout)->size;
}

} // namespace zevo::ui
