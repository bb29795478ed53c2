/*
 * Finds which part of the screen differs from the last frame and limits drawing to it.
 * FrameDamage::update copies the frame's draw lists, compares them with the kept copy and returns
 * one rectangle around the changed triangles, or nothing when the two frames cannot be matched.
 * damage_pixels turns that rectangle into framebuffer pixels counted from the bottom, and
 * clip_commands cuts every draw command to them. Since clip_commands edits the draw data in place,
 * update has to see a frame first, or the narrowed clips would be kept and compared with the next
 * frame's.
 */
#include "zevo-app/ui/frame_damage.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zevo::ui {

namespace {

using Vertex = FrameDamage::Vertex;
using Command = FrameDamage::Command;
using List = FrameDamage::List;

Vertex vertex_of(const ImDrawVert& v) {
    return {v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.col};
}

// Exact comparison on purpose: the smallest shift in position, texture coordinate or colour
// changes what is drawn.
bool same(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.colour == b.colour;
}

Command command_of(const ImDrawCmd& cmd) {
    Command c;
    c.clip[0] = cmd.ClipRect.x;
    c.clip[1] = cmd.ClipRect.y;
    c.clip[2] = cmd.ClipRect.z;
    c.clip[3] = cmd.ClipRect.w;
    c.texture = reinterpret_cast<std::uintptr_t>(cmd.TextureId);
    c.vertex_offset = cmd.VtxOffset;
    c.index_offset = cmd.IdxOffset;
    c.elements = cmd.ElemCount;
    c.callback = cmd.UserCallback != nullptr;
    return c;
}

// A command with a callback equals nothing, not even itself, because what the callback draws
// cannot be compared; its list then never yields a rectangle.
bool same(const Command& a, const Command& b) {
    return std::memcmp(a.clip, b.clip, sizeof a.clip) == 0 && a.texture == b.texture &&
           a.vertex_offset == b.vertex_offset && a.index_offset == b.index_offset &&
           a.elements == b.elements && !a.callback && !b.callback;
}

// A deep copy, because the toolkit reuses its buffers for the next frame.
List list_of(const ImDrawList& list) {
    List out;
    out.vertices.reserve(static_cast<std::size_t>(list.VtxBuffer.Size));
    for (const ImDrawVert& v : list.VtxBuffer)
        out.vertices.push_back(vertex_of(v));
    out.indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
    out.commands.reserve(static_cast<std::size_t>(list.CmdBuffer.Size));
    for (const ImDrawCmd& cmd : list.CmdBuffer)
        out.commands.push_back(command_of(cmd));
    return out;
}

void grow(DamageRect& r, float x, float y) {
    r.min_x = std::min(r.min_x, x);
    r.min_y = std::min(r.min_y, y);
    r.max_x = std::max(r.max_x, x);
    r.max_y = std::max(r.max_y, y);
}

// `add` joined to `into` (an empty `into` becomes `add`).
void join(DamageRect& into, const DamageRect& add) {
    // The corners of an empty box must not reach grow, which would stretch the result out to them.
    if (add.empty())
        return;
    if (into.empty()) {
        into = add;
        return;
    }
    grow(into, add.min_x, add.min_y);
    grow(into, add.max_x, add.max_y);
}

DamageRect triangle_box(const std::vector<Vertex>& vertices, const std::uint32_t (&corner)[3]) {
    DamageRect r{vertices[corner[0]].x, vertices[corner[0]].y, vertices[corner[0]].x, vertices[corner[0]].y};
    grow(r, vertices[corner[1]].x, vertices[corner[1]].y);
    grow(r, vertices[corner[2]].x, vertices[corner[2]].y);
    // A point or a line still covers the pixels around it.
    r.max_x += 1;
    // Only the far sides grow: corners (10,10), (20,10) and (10,30) give 10 to 21 across and 10 to
    // 31 down.
    r.max_y += 1;
    return r;
}

// A box outside the clip comes out inverted: 0 to 10 cut to 20 to 40 gives min 20, max 10.
DamageRect clipped(DamageRect r, const float (&clip)[4]) {
    r.min_x = std::max(r.min_x, clip[0]);
    r.min_y = std::max(r.min_y, clip[1]);
    r.max_x = std::min(r.max_x, clip[2]);
    r.max_y = std::min(r.max_y, clip[3]);
    return r;
}

// One coordinate of a triangle that follows one of its texture's: the
// screen span of [t0, t1] in texture coordinates, if the corners follow it
// exactly (a picture drawn straight: a picture's quad, or a part of it).
std::optional<std::pair<float, float>> mapped_span(const float (&screen)[3], const float (&texture)[3],
                                                   float t0, float t1) {
    // Two corners with different texture coordinates are needed to divide by their distance; if
    // corner 0 matches both others, there is no scale to find.
    int a = 0;
    int b = 1;
    if (texture[a] == texture[b])
        b = 2;
    if (texture[a] == texture[b])
        return std::nullopt;
    // Screen 100, 200, 100 with texture 0, 1, 0 gives scale 100 and offset 100, so the span 0.25
    // to 0.5 lands on 125 to 150.
    const float scale = (screen[b] - screen[a]) / (texture[b] - texture[a]);
    const float offset = screen[a] - scale * texture[a];
    // Two corners fit by construction; the remaining one shows whether the axis is straight. In a
    // rotated picture, corners with equal texture coordinates lie at different screen positions
    // and fail here.
    for (int k = 0; k < 3; ++k)
        if (std::fabs(scale * texture[k] + offset - screen[k]) > 0.01f)
            return std::nullopt;
    const float from = scale * t0 + offset;
    const float to = scale * t1 + offset;
    // A mirrored picture has a negative scale, which swaps the ends.
    return std::pair{std::min(from, to), std::max(from, to)};
}

// What a triangle drawing a changed texture shows of its changed part:
// the triangle's box cut to the part's screen rectangle (one texel wider
// all round, which blended sampling reaches), or the whole box where the
// triangle does not show the texture straight.
DamageRect shown_change(const std::vector<Vertex>& vertices, const std::uint32_t (&corner)[3],
                        const TextureChange& change) {
    const DamageRect box = triangle_box(vertices, corner);
    if (!change.part || change.width <= 0 || change.height <= 0)
        return box;
    const TexelBox& part = *change.part;
    const auto w = static_cast<float>(change.width);
    const auto h = static_cast<float>(change.height);
    float x[3];
    float y[3];
    float u[3];
    float v[3];
    for (int k = 0; k < 3; ++k) {
        const Vertex& c = vertices[corner[k]];
        x[k] = c.x;
        y[k] = c.y;
        u[k] = c.u;
        v[k] = c.v;
    }
    // For a texture 64 wide drawn from x 100 to 228, a part from 4 to 8 widens to 3/64 and 9/64,
    // which map to 106 and 118; the extra pixel below makes that 105 to 119.
    const auto across =
        mapped_span(x, u, static_cast<float>(part.x0 - 1) / w, static_cast<float>(part.x1 + 1) / w);
    const auto down =
        mapped_span(y, v, static_cast<float>(part.y0 - 1) / h, static_cast<float>(part.y1 + 1) / h);
    if (!across || !down)
        return box;
    // A pixel more each way: the screen pixels that blend the edge texels.
    DamageRect r{std::max(box.min_x, across->first - 1), std::max(box.min_y, down->first - 1),
                 std::min(box.max_x, across->second + 1), std::min(box.max_y, down->second + 1)};
    // The changed part lies outside what this triangle shows, for example in another region of a
    // shared texture.
    if (r.empty())
        return DamageRect{};
    return r;
}

// The pixels the changed triangles of one list (and those drawing a new
// texture's pixels) covered and cover now; nothing when the list changed
// more than its vertices.
std::optional<DamageRect> list_damage(const List& before, const List& now,
                                      std::span<const TextureChange> new_textures) {
    // Equal counts and indices mean that vertex i plays the same role in both frames, so the
    // current indices can also address the old vertices below.
    if (before.vertices.size() != now.vertices.size() || before.indices != now.indices ||
        before.commands.size() != now.commands.size())
        return std::nullopt;
    // Matching commands also share their clip, which lets one clip cut both the old and the new
    // boxes.
    for (std::size_t c = 0; c < now.commands.size(); ++c)
        if (!same(before.commands[c], now.commands[c]))
            return std::nullopt;
    std::vector<bool> changed(now.vertices.size());
    bool any = false;
    for (std::size_t i = 0; i < now.vertices.size(); ++i) {
        changed[i] = !same(before.vertices[i], now.vertices[i]);
        any = any || changed[i];
    }
    const auto fresh = [&](const Command& cmd) -> const TextureChange* {
        const auto found =
            std::ranges::find(new_textures, std::uint64_t{cmd.texture}, &TextureChange::texture);
        return found != new_textures.end() ? &*found : nullptr;
    };
    DamageRect damage;
    // An empty rectangle, unlike nothing, says that the list was compared and needs no redraw.
    if (!any && std::ranges::none_of(now.commands, fresh))
        return damage;
    for (const Command& cmd : now.commands) {
        const TextureChange* change = fresh(cmd);
        const std::size_t end = std::size_t{cmd.index_offset} + cmd.elements;
        if (end > now.indices.size())
            return std::nullopt;
        for (std::size_t at = cmd.index_offset; at + 3 <= end; at += 3) {
            std::uint32_t corner[3];
            for (int k = 0; k < 3; ++k) {
                // Indices are relative to the command's vertex offset. The bound checked here
                // holds for the old vertices too, as both counts are equal.
                corner[k] = now.indices[at + static_cast<std::size_t>(k)] + cmd.vertex_offset;
                if (corner[k] >= now.vertices.size())
                    return std::nullopt;
            }
            const bool moved = changed[corner[0]] || changed[corner[1]] || changed[corner[2]];
            if (moved) {
                // The old place needs redrawing as well as the new one, or the triangle's previous
                // image would stay behind. These whole boxes also cover any texture change.
                join(damage, clipped(triangle_box(before.vertices, corner), cmd.clip));
                join(damage, clipped(triangle_box(now.vertices, corner), cmd.clip));
            } else if (change != nullptr) {
                join(damage, clipped(shown_change(now.vertices, corner, *change), cmd.clip));
            }
        }
    }
    return damage;
}

} // namespace

std::optional<DamageRect> FrameDamage::update(const ImDrawData& data,
                                              std::span<const TextureChange> new_textures) {
    const float display[6] = {data.DisplayPos.x,  data.DisplayPos.y,       data.DisplaySize.x,
                              data.DisplaySize.y, data.FramebufferScale.x, data.FramebufferScale.y};
    std::vector<List> lists;
    lists.reserve(static_cast<std::size_t>(std::max(0, data.CmdListsCount)));
    for (int n = 0; n < data.CmdListsCount; ++n)
        lists.push_back(list_of(*data.CmdLists[n]));

    std::optional<DamageRect> damage;
    // Lists are paired by position. The first call, a moved, resized or rescaled display, or
    // another number of lists leaves the result at nothing.
    if (kept_ && std::memcmp(display, display_, sizeof display) == 0 && lists.size() == lists_.size()) {
        damage = DamageRect{};
        for (std::size_t n = 0; n < lists.size() && damage; ++n) {
            const std::optional<DamageRect> part = list_damage(lists_[n], lists[n], new_textures);
            if (part)
                join(*damage, *part);
            else
                damage.reset();
        }
    }
    // Kept whatever the outcome, so after a frame that could not be compared the next one can be.
    // It has to follow the comparison, which reads the old copy.
    kept_ = true;
    std::memcpy(display_, display, sizeof display);
    lists_ = std::move(lists);
    return damage;
}

namespace {

// Dividing whole pixels by these scales is exact in floats, which clip_commands relies on when it
// converts back.
bool exact_scale(float scale) {
    return scale == 1.0f || scale == 2.0f;
}

bool whole(float value) {
    return std::floor(value) == value;
}

} // namespace

std::optional<PixelRect> damage_pixels(const ImDrawData& data, const DamageRect& rect, int framebuffer_width,
                                       int framebuffer_height) {
    const ImVec2 scale = data.FramebufferScale;
    if (!exact_scale(scale.x) || !exact_scale(scale.y) || !whole(data.DisplayPos.x) ||
        !whole(data.DisplayPos.y))
        return std::nullopt;
    const auto at = [](float value, float origin, float s) { return (value - origin) * s; };
    // Rounded outwards, so a partly touched pixel is included, then held inside the framebuffer.
    const int left = std::max(0, static_cast<int>(std::floor(at(rect.min_x, data.DisplayPos.x, scale.x))));
    const int right =
        std::min(framebuffer_width, static_cast<int>(std::ceil(at(rect.max_x, data.DisplayPos.x, scale.x))));
    const int top = std::max(0, static_cast<int>(std::floor(at(rect.min_y, data.DisplayPos.y, scale.y))));
    const int bottom =
        std::min(framebuffer_height, static_cast<int>(std::ceil(at(rect.max_y, data.DisplayPos.y, scale.y))));
    if (right <= left || bottom <= top)
        return PixelRect{};
    // Rows are flipped to count from the bottom. At scale 2, height 1200 and origin 0, y from 10.2
    // to 30.3 becomes rows 20 to 61 from the top, then 1139 to 1180.
    return PixelRect{left, framebuffer_height - bottom, right, framebuffer_height - top};
}

void clip_commands(ImDrawData& data, const PixelRect& pixels, int framebuffer_height) {
    const ImVec2 origin = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    const auto fb_height = static_cast<float>(framebuffer_height);
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (ImDrawCmd& cmd : data.CmdLists[n]->CmdBuffer) {
            ImVec4& clip = cmd.ClipRect;
            // The scissor the renderer makes of the clip, to the pixel.
            const ImVec2 min{(clip.x - origin.x) * scale.x, (clip.y - origin.y) * scale.y};
            const ImVec2 max{(clip.z - origin.x) * scale.x, (clip.w - origin.y) * scale.y};
            // A clip without area keeps these zeros, and the cut below then always finds it empty.
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            if (max.x > min.x && max.y > min.y) {
                // The width is truncated on its own, not taken from a truncated right edge: 10.6
                // to 20.4 starts at 10 with width 9 and ends at 19, not 20.
                x0 = static_cast<int>(min.x);
                y0 = static_cast<int>(fb_height - max.y);
                x1 = x0 + static_cast<int>(max.x - min.x);
                y1 = y0 + static_cast<int>(max.y - min.y);
            }
            x0 = std::max(x0, pixels.x0);
            y0 = std::max(y0, pixels.y0);
            x1 = std::min(x1, pixels.x1);
            y1 = std::min(y1, pixels.y1);
            if (x1 <= x0 || y1 <= y0) {
                // The command stays in its list with a clip of no area, so it draws nothing.
                clip = ImVec4{origin.x, origin.y, origin.x, origin.y};
                continue;
            }
            // Whole pixels at a scale of 1 or 2 come back exactly.
            clip.x = origin.x + static_cast<float>(x0) / scale.x;
            clip.z = origin.x + static_cast<float>(x1) / scale.x;
            // The flip is undone, so the upper row y1 gives the top edge: at height 1200, scale 2
            // and origin 0, rows 1139 to 1180 return as y 10 to 30.5.
            clip.y = origin.y + (fb_height - static_cast<float>(y1)) / scale.y;
            clip.w = origin.y + (fb_height - static_cast<float>(y0)) / scale.y;
        }
}

} // namespace zevo::ui
