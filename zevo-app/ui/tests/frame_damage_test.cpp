// The part of a window a frame changed, from two frames' draw lists, and the
// scissors that draw just that part as a whole frame would.
#include "zevo-app/ui/frame_damage.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

// A frame of one list: two triangles (0 1 2 at the left, 3 4 5 at the
// right) in one command clipped to the display, 200 × 100 points at 0, 0.
struct Frame {
    // Made without ImGui's shared data, so the buffers are filled by hand and not through the
    // list's drawing calls.
    ImDrawList list{nullptr};
    // Points at a member of the same object, and data.CmdLists points at this array. A copied or
    // moved Frame would still refer to the old one, so a Frame has to stay where it was built.
    ImDrawList* lists[1] = {&list};
    ImDrawData data;

    Frame() {
        const ImU32 white = IM_COL32(255, 255, 255, 255);
        for (const ImVec2 p : {ImVec2{10, 10}, ImVec2{30, 10}, ImVec2{10, 30}, ImVec2{150, 50},
                               ImVec2{170, 50}, ImVec2{150, 70}})
            list.VtxBuffer.push_back(ImDrawVert{p, ImVec2{0, 0}, white});
        for (ImDrawIdx i = 0; i < 6; ++i)
            list.IdxBuffer.push_back(i);
        ImDrawCmd cmd;
        cmd.ClipRect = ImVec4{0, 0, 200, 100};
        // One command covers all six indices, so both triangles share its clip and texture.
        cmd.ElemCount = 6;
        list.CmdBuffer.push_back(cmd);
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplayPos = ImVec2{0, 0};
        data.DisplaySize = ImVec2{200, 100};
        data.FramebufferScale = ImVec2{1, 1};
    }
};

// Gives the three outcomes distinct words: no value means the whole window, an empty rectangle
// means nothing changed, and others print as "min_x,min_y max_x,max_y" with fractions cut off.
std::string text(const std::optional<DamageRect>& r) {
    if (!r)
        return "whole";
    if (r->empty())
        return "none";
    return std::to_string(static_cast<int>(r->min_x)) + "," + std::to_string(static_cast<int>(r->min_y)) +
           " " + std::to_string(static_cast<int>(r->max_x)) + "," +
           std::to_string(static_cast<int>(r->max_y));
}

TEST(FrameDamage, ChangedTrianglesAndNewTexturesCountAndAnyOtherChangeAsksForTheWholeWindow) {
    const struct {
        const char* change;
        std::function<void(Frame&)> apply;
        // The far edges lie one point beyond the vertices. The right triangle spans 150..170 by
        // 50..70, so recolouring its vertex 4 gives "150,50 171,71", even though the other two
        // vertices kept their colour.
        const char* damage;
    } cases[] = {
        {"nothing", [](Frame&) {}, "none"},
        {"a colour", [](Frame& f) { f.list.VtxBuffer[4].col = IM_COL32(255, 0, 0, 255); }, "150,50 171,71"},
        {"a texture place",
         [](Frame& f) {
             f.list.VtxBuffer[0].uv = ImVec2{0.5f, 0.5f};
         },
         "10,10 31,31"},
        // The pixels it left and the pixels it covers now.
        {"a move",
         [](Frame& f) {
             // The left triangle covered 10..30 both ways and now starts at 0, so the union of old
             // and new is 0..30, plus the extra point.
             f.list.VtxBuffer[0].pos = ImVec2{0, 0};
         },
         "0,0 31,31"},
        {"a move out of the clip",
         [](Frame& f) {
             // The triangle now reaches down to y = 150, but the command's clip ends at 100, so
             // the damage stops there.
             f.list.VtxBuffer[3].pos = ImVec2{150, 150};
         },
         "150,50 171,100"},
        {"both triangles",
         [](Frame& f) {
             // Vertex 2 belongs to the left triangle and vertex 5 to the right one. The result is
             // a single rectangle, so it also spans the unchanged gap between them.
             f.list.VtxBuffer[2].col = 0;
             f.list.VtxBuffer[5].col = 0;
         },
         "10,10 171,71"},
        {"a vertex more", [](Frame& f) { f.list.VtxBuffer.push_back(f.list.VtxBuffer[0]); }, "whole"},
        {"other indices", [](Frame& f) { f.list.IdxBuffer[0] = 1; }, "whole"},
        {"another clip", [](Frame& f) { f.list.CmdBuffer[0].ClipRect.z = 199; }, "whole"},
        {"another texture",
         [](Frame& f) { f.list.CmdBuffer[0].TextureId = reinterpret_cast<ImTextureID>(std::uintptr_t{7}); },
         "whole"},
        {"a moved display",
         [](Frame& f) {
             f.data.DisplayPos = ImVec2{1, 0};
         },
         "whole"},
        {"another scale",
         [](Frame& f) {
             f.data.FramebufferScale = ImVec2{2, 2};
         },
         "whole"},
    };
    for (const auto& c : cases) {
        // A fresh tracker for each case has no earlier frame to compare with, hence "whole" on its
        // first update. The second frame is a separate object with equal contents, so "nothing"
        // also shows that the comparison goes by contents and not by address.
        FrameDamage damage;
        Frame before;
        EXPECT_EQ(text(damage.update(before.data)), "whole") << "the first frame";
        Frame after;
        c.apply(after);
        EXPECT_EQ(text(damage.update(after.data)), c.damage) << c.change;
    }

    // New pixels of a texture show wherever it is drawn.
    FrameDamage damage;
    Frame frame;
    frame.list.CmdBuffer[0].TextureId = reinterpret_cast<ImTextureID>(std::uintptr_t{7});
    damage.update(frame.data);
    // Texture 8 is not used by any command, so its new pixels can't show.
    const TextureChange other[] = {{8, std::nullopt, 0, 0}};
    EXPECT_EQ(text(damage.update(frame.data, other)), "none");
    // The vertices are the same as before, but the one command draws with texture 7, so both
    // triangles count as changed.
    const TextureChange drawn[] = {{8, std::nullopt, 0, 0}, {7, std::nullopt, 0, 0}};
    EXPECT_EQ(text(damage.update(frame.data, drawn)), "10,10 171,71");

    // Forgetting puts the tracker back to its first-frame state for one update; the update after
    // that compares as usual.
    damage.forget();
    EXPECT_EQ(text(damage.update(frame.data)), "whole") << "pixels forgotten";
    EXPECT_EQ(text(damage.update(frame.data)), "none");
}

// A picture of 100 × 50 texels drawn straight at 20, 10 (100 × 50 points):
// new pixels in a part of it count only where that part shows, one texel
// and one pixel wider all round for the blending at its edges.
TEST(FrameDamage, APictureChangedInPartCountsOnlyWhereThatPartIsShown) {
    const auto picture = [](bool straight) {
        // Held by pointer because a Frame refers to its own members and must not move.
        auto frame = std::make_unique<Frame>();
        ImDrawList& list = frame->list;
        // The command from the constructor is kept: its six elements match the two triangles built
        // below, which share the diagonal from corner 0 to corner 2.
        list.VtxBuffer.clear();
        list.IdxBuffer.clear();
        const ImU32 white = IM_COL32(255, 255, 255, 255);
        const ImVec2 corners[] = {{20, 10}, {120, 10}, {120, 60}, {20, 60}};
        const ImVec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // When not straight, each corner takes the texture place of the next one, so corner 0 gets
        // (1, 0). The picture then fills the same rectangle, turned a quarter.
        for (int k = 0; k < 4; ++k)
            list.VtxBuffer.push_back(ImDrawVert{corners[k], uvs[straight ? k : (k + 1) % 4], white});
        for (const ImDrawIdx i : {0, 1, 2, 0, 2, 3})
            list.IdxBuffer.push_back(i);
        list.CmdBuffer[0].TextureId = reinterpret_cast<ImTextureID>(std::uintptr_t{7});
        return frame;
    };
    // For "a part", texels 10,5 to 20,10 show at 30,15 to 40,20; one texel and one pixel more on
    // each side give 28,13 to 42,22. For "a corner" the widened box would start at 18,8, but it is
    // cut to the picture's edge at 20,10. The turned picture counts in full, because its texture
    // axes do not run along the screen's.
    const struct {
        const char* change;
        bool straight;
        TextureChange texture;
        const char* damage;
    } cases[] = {
        {"a part", true, {7, TexelBox{10, 5, 20, 10}, 100, 50}, "28,13 42,22"},
        {"a corner", true, {7, TexelBox{0, 0, 1, 1}, 100, 50}, "20,10 23,13"},
        {"all of it", true, {7, std::nullopt, 100, 50}, "20,10 121,61"},
        {"turned a quarter", false, {7, TexelBox{10, 5, 20, 10}, 100, 50}, "20,10 121,61"},
    };
    for (const auto& c : cases) {
        FrameDamage damage;
        // This picture is destroyed at the end of the statement, so the next update has to compare
        // with what the tracker kept for itself.
        damage.update(picture(c.straight)->data);
        const TextureChange changes[] = {c.texture};
        EXPECT_EQ(text(damage.update(picture(c.straight)->data, changes)), c.damage) << c.change;
    }
}

// Edges round outward, so a pixel covered in part is included. At scale 1, x 10.5..30.5 becomes
// 10..31. Rows are flipped in a height of 100: y 20.25..40.75 becomes 59.25..79.75, then 59..80.
TEST(FrameDamage, PixelsCountFromTheBottomAndOnlyExactScalesGiveThem) {
    Frame frame;
    const DamageRect rect{10.5f, 20.25f, 30.5f, 40.75f};
    const std::optional<PixelRect> at_one = damage_pixels(frame.data, rect, 200, 100);
    ASSERT_TRUE(at_one);
    EXPECT_EQ((std::array{at_one->x0, at_one->y0, at_one->x1, at_one->y1}), (std::array{10, 59, 31, 80}));

    frame.data.FramebufferScale = ImVec2{2, 2};
    const std::optional<PixelRect> at_two = damage_pixels(frame.data, rect, 400, 200);
    ASSERT_TRUE(at_two);
    EXPECT_EQ((std::array{at_two->x0, at_two->y0, at_two->x1, at_two->y1}), (std::array{21, 118, 61, 160}));

    // At scale 2 the rectangle would run from -10 to 1000 across and from 160 to 210 in flipped
    // rows; it is cut to 400 by 200.
    const std::optional<PixelRect> cut = damage_pixels(frame.data, DamageRect{-5, -5, 500, 20}, 400, 200);
    ASSERT_TRUE(cut);
    EXPECT_EQ((std::array{cut->x0, cut->y0, cut->x1, cut->y1}), (std::array{0, 160, 400, 200}))
        << "within the framebuffer";

    // At one and a half pixels per point there is no result, even though this framebuffer size
    // matches the scale. The same holds below for a display that starts at half a point.
    frame.data.FramebufferScale = ImVec2{1.5f, 1.5f};
    EXPECT_FALSE(damage_pixels(frame.data, rect, 300, 150));
    frame.data.FramebufferScale = ImVec2{1, 1};
    frame.data.DisplayPos = ImVec2{0.5f, 0};
    EXPECT_FALSE(damage_pixels(frame.data, rect, 200, 100));
}

// The scissor the renderer makes of a clip rectangle, as it computes it.
std::array<int, 4> scissor(const ImDrawData& data, const ImVec4& clip, int fb_height) {
    const ImVec2 min{(clip.x - data.DisplayPos.x) * data.FramebufferScale.x,
                     (clip.y - data.DisplayPos.y) * data.FramebufferScale.y};
    const ImVec2 max{(clip.z - data.DisplayPos.x) * data.FramebufferScale.x,
                     (clip.w - data.DisplayPos.y) * data.FramebufferScale.y};
    if (max.x <= min.x || max.y <= min.y)
        return {0, 0, 0, 0};
    // The y is flipped so that rows count from the bottom. Origin and size are truncated
    // separately, so fractions can shorten the far side: 10.5 to 30 starts at 10 with width 19 and
    // ends before 29, not 30.
    return {static_cast<int>(min.x), static_cast<int>(static_cast<float>(fb_height) - max.y),
            static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y)};
}

TEST(FrameDamage, ClippedCommandsDrawThePartAsTheWholeFrameWould) {
    const struct {
        const char* name;
        ImVec4 clip;
        float scale;
        std::array<int, 4> scissor; // x, y, width, height
    } cases[] = {
        // The whole frame's scissor is 10..28 × 50..89 (GL rows): cut to
        // the damage 20..40 × 60..80.
        {"a clip of half points", ImVec4{10.5f, 10.5f, 30.0f, 50.0f}, 1, {20, 60, 9, 20}},
        {"a clip inside the damage", ImVec4{22, 25, 30, 35}, 1, {22, 65, 8, 10}},
        {"a clip beside it", ImVec4{100, 0, 120, 20}, 1, {0, 0, 0, 0}},
        {"at twice the pixels", ImVec4{5.25f, 55.25f, 25, 75}, 2, {20, 60, 20, 20}},
    };
    for (const auto& c : cases) {
        Frame frame;
        frame.data.FramebufferScale = ImVec2{c.scale, c.scale};
        const int fb_height = static_cast<int>(100 * c.scale);
        frame.list.CmdBuffer[0].ClipRect = c.clip;
        // Rewrites the clip rectangles in place, in points. They must still give the intended
        // pixels after the truncation in scissor. In the first case columns 10 up to 29 meet 20 up
        // to 40, which leaves 9 from 20.
        clip_commands(frame.data, PixelRect{20, 60, 40, 80}, fb_height);
        EXPECT_EQ(scissor(frame.data, frame.list.CmdBuffer[0].ClipRect, fb_height), c.scissor) << c.name;
    }
}

} // namespace
} // namespace zevo::ui
