/*
 * Drives the painter against a real ImGui draw list and checks two results of each call: the entry
 * in the paint log and the vertices and commands that reached the list. The fixture sets up one
 * ImGui frame with a full-screen window, hands out painters that share one log, and measures what
 * a piece of painting added by comparing buffer sizes before and after. Colours go in
 * premultiplied and are expected in the vertices in straight form, so the helpers can pack a
 * colour either way. The log grows over a test, so cases clear it before they count its entries.
 * Once a test has rendered the frame, it must not paint any more.
 */
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace zevo::ui {
namespace {

// Gives the colour as the draw list should hold it: divided back by its alpha and packed in
// ImGui's byte order.
ImU32 straight_of(Color32 premultiplied) {
    const theme::StraightColor s = theme::to_straight(premultiplied);
    return IM_COL32(s.r, s.g, s.b, s.a);
}

// Packs the premultiplied bytes as they are, the form that must not turn up in a vertex. For an
// opaque colour both forms are equal, which is why the tests skip that check when alpha is 255.
ImU32 bytes_of(Color32 premultiplied) {
    return IM_COL32(premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a);
}

// What one painting step added to the draw list: its vertices and the draw
// commands that draw its indices.
struct Added {
    std::vector<ImDrawVert> vertices;
    // These are copies of whole commands. One of them may also cover indices from earlier
    // painting, because ImGui joins calls that share a clip and a texture.
    std::vector<ImDrawCmd> commands;

    bool has_colour(ImU32 colour) const {
        return std::any_of(vertices.begin(), vertices.end(),
                           [colour](const ImDrawVert& v) { return v.col == colour; });
    }
    // The distance is taken on each axis by itself, so the tolerance describes a square around the
    // point and not a circle.
    bool has_vertex_near(Vec2 p, float within) const {
        return std::any_of(vertices.begin(), vertices.end(), [&](const ImDrawVert& v) {
            return std::abs(v.pos.x - p.x) <= within && std::abs(v.pos.y - p.y) <= within;
        });
    }
    // Compares exactly, for sharp corners whose coordinates pass through unchanged.
    bool has_vertex_at(Vec2 p) const {
        return std::any_of(vertices.begin(), vertices.end(),
                           [&](const ImDrawVert& v) { return v.pos.x == p.x && v.pos.y == p.y; });
    }
    // The bounds of the vertices of one colour.
    Rect bounds_of(ImU32 colour) const {
        // Starting from the empty rectangle lets the first matching vertex set the bounds. If no
        // vertex has the colour, the result stays empty.
        Rect b = Rect::nothing();
        for (const ImDrawVert& v : vertices)
            if (v.col == colour)
                b = b.union_with({{v.pos.x, v.pos.y}, {v.pos.x, v.pos.y}});
        return b;
    }
    std::size_t count_of(ImU32 colour) const {
        return static_cast<std::size_t>(std::count_if(
            vertices.begin(), vertices.end(), [colour](const ImDrawVert& v) { return v.col == colour; }));
    }
};

// One toolkit frame with the default font atlas and one full-screen window
// whose draw list the painter paints into; rendered when the test ends
// unless the test renders itself.
class PainterFixture : public ::testing::Test {
protected:
    // Builds what a platform backend would otherwise supply: a display size, a time step and a
    // font atlas. All three must be in place before the frame begins.
    PainterFixture() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its settings file, so runs do not
        // affect one another.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the pixels builds the atlas, which NewFrame needs; the pixels themselves are
        // not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        // The window has no background or decoration, so what the tests find in its list comes
        // from the painter.
        ImGui::Begin("painter", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBackground);
        // The list belongs to the window, and it still takes vertices after End, up to the moment
        // the frame is rendered.
        list_ = ImGui::GetWindowDrawList();
        ImGui::End();
    }
    // A frame that was begun is finished before its context goes away, unless the test has already
    // rendered it.
    ~PainterFixture() override {
        if (!rendered_)
            ImGui::Render();
        ImGui::DestroyContext(context_);
    }
    // The fixture owns its context, and a copy would destroy it a second time.
    PainterFixture(const PainterFixture&) = delete;
    PainterFixture& operator=(const PainterFixture&) = delete;

    // The same size as the display, so with this clip nothing on the display is cut.
    static constexpr Rect screen{{0, 0}, {800, 600}};

    // Each call makes a new painter on the same list and log. The defaults suit tests that care
    // about neither opacity nor clipping.
    Painter painter(float opacity = 1.0f, Rect clip = screen) { return {list_, clip, opacity, &log_}; }

    // Runs the painting and returns what the buffers gained. Sizes are remembered rather than
    // pointers, because a growing buffer may move its memory.
    Added added_by(const std::function<void()>& paint) const {
        const int first_vertex = list_->VtxBuffer.Size;
        const unsigned first_index = static_cast<unsigned>(list_->IdxBuffer.Size);
        paint();
        Added a;
        a.vertices.assign(list_->VtxBuffer.Data + first_vertex,
                          list_->VtxBuffer.Data + list_->VtxBuffer.Size);
        const auto last_index = static_cast<unsigned>(list_->IdxBuffer.Size);
        // A command counts if its range of indices overlaps the new ones. If the painting added
        // indices 600 to 899, a command that covers 300 to 749 is kept, since part of what it
        // draws is new; one that ends at 599 is not.
        for (const ImDrawCmd& cmd : list_->CmdBuffer)
            if (cmd.ElemCount > 0 && cmd.IdxOffset < last_index &&
                cmd.IdxOffset + cmd.ElemCount > first_index)
                a.commands.push_back(cmd);
        return a;
    }

    // Every vertex colour of the frame's draw data.
    std::set<ImU32> rendered_colours() {
        // Rendering closes the frame and fills the draw data. The flag set next keeps the
        // destructor from rendering a second time.
        ImGui::Render();
        rendered_ = true;
        std::set<ImU32> colours;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i)
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
                colours.insert(v.col);
        return colours;
    }

    // Exact outlines: without anti-aliased fringes the vertices of a fill are
    // the points of its path, and those of a stroke lie half its width off it.
    void without_fringes() const {
        // The flags are cleared on the list itself, so this holds for whatever the test paints
        // afterwards and has to be called first.
        list_->Flags &= ~(ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AntiAliasedLines |
                          ImDrawListFlags_AntiAliasedLinesUseTex);
    }

    ImGuiContext* context_;
    // Owned by the ImGui window and valid as long as the context; the fixture does not free it.
    ImDrawList* list_ = nullptr;
    // Shared by the painters of one test. Tests clear it between cases so that indices start again
    // from 0.
    PaintLog log_;
    bool rendered_ = false;
};

// A thousandth of a point allows for rounding in the arithmetic without hiding a misplaced edge.
void expect_near(Vec2 got, Vec2 want, std::string_view what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

void expect_near(const Rect& got, const Rect& want, std::string_view what) {
    expect_near(got.min, want.min, what);
    expect_near(got.max, want.max, what);
}

// One rectangle with the radii asked for and the radii expected on screen.
struct CornerCase {
    std::string_view name;
    Rect rect;
    CornerRadius radius;
    // The radii the outline draws: the given ones, at most half the smaller side.
    CornerRadius drawn;
};

// Each corner is checked by its vertices: a sharp one has a vertex exactly on the corner, and a
// rounded one has none near it but two where its arc meets the edges.
TEST_F(PainterFixture, RectanglesKeepEachCornerRadiusAndTheirOutlineHugsIt) {
    without_fringes();
    const Color32 fill = theme::DARK.surface;
    // Radii are given in the order north-west, north-east, south-west, south-east. In the last
    // case the rectangle is 40 by 20, so a radius of 30 is cut to half the smaller side, 10.
    const CornerCase cases[] = {
        {"only the north-east corner rounded", {{100, 100}, {200, 160}}, {0, 10, 0, 0}, {0, 10, 0, 0}},
        {"four different corners", {{300, 100}, {420, 200}}, {4, 8, 12, 16}, {4, 8, 12, 16}},
        {"only the south corners rounded", {{100, 300}, {180, 340}}, {0, 0, 12, 12}, {0, 0, 12, 12}},
        {"radii beyond half the side", {{300, 300}, {340, 320}}, {30, 0, 0, 30}, {10, 0, 0, 10}},
    };
    for (const CornerCase& c : cases) {
        log_.clear();
        const Added a = added_by([&] { painter().rect_filled(c.rect, c.radius, fill); });

        ASSERT_EQ(log_.size(), 1u) << c.name;
        const PaintCall& call = log_.calls()[0];
        EXPECT_EQ(call.kind, PaintKind::Rect) << c.name;
        EXPECT_EQ(call.rect, c.rect) << c.name;
        // The log keeps the radius as it was asked for, 30 in the last case, although 10 is drawn.
        EXPECT_EQ(call.radius, c.radius) << c.name;
        EXPECT_EQ(call.fill, fill) << c.name;
        EXPECT_TRUE(call.stroke.is_empty()) << c.name;
        EXPECT_EQ(call.clip, screen) << c.name;

        // Clockwise from the north-west corner, with the directions along
        // the two edges that meet there.
        const struct {
            std::string_view corner;
            Vec2 point;
            float radius;
            // Unit steps from the corner into the rectangle. For the north-east corner at (200,
            // 100) with radius 10 they lead to (190, 100) and (200, 110), the two ends of its arc.
            Vec2 along_x, along_y;
        } corners[] = {
            {"north-west", c.rect.left_top(), c.drawn.nw, {1, 0}, {0, 1}},
            {"north-east", c.rect.right_top(), c.drawn.ne, {-1, 0}, {0, 1}},
            {"south-west", c.rect.left_bottom(), c.drawn.sw, {1, 0}, {0, -1}},
            {"south-east", c.rect.right_bottom(), c.drawn.se, {-1, 0}, {0, -1}},
        };
        for (const auto& k : corners) {
            // A radius of zero has no arc to look for, so the remaining checks do not apply.
            if (k.radius == 0.0f) {
                EXPECT_TRUE(a.has_vertex_at(k.point)) << c.name << ": sharp " << k.corner;
                continue;
            }
            // The middle of a quarter circle lies about 0.29 of the radius from the corner on both
            // axes. A quarter of the radius stays just below that, so an arc of the right size has
            // no vertex this near, while a sharp or much too tight corner would.
            EXPECT_FALSE(a.has_vertex_near(k.point, k.radius * 0.25f)) << c.name << ": rounded " << k.corner;
            // The arc meets both edges where the radius says.
            EXPECT_TRUE(a.has_vertex_near(k.point + k.along_x * k.radius, 1e-3f))
                << c.name << ": " << k.corner;
            EXPECT_TRUE(a.has_vertex_near(k.point + k.along_y * k.radius, 1e-3f))
                << c.name << ": " << k.corner;
        }
        // Nothing strays outside the rectangle.
        const Rect b = a.bounds_of(straight_of(fill));
        // Fringes are off, so the fill's own vertices must end at the rectangle's edges, apart
        // from rounding.
        EXPECT_GE(b.min.x, c.rect.min.x - 1e-3f) << c.name;
        EXPECT_GE(b.min.y, c.rect.min.y - 1e-3f) << c.name;
        EXPECT_LE(b.max.x, c.rect.max.x + 1e-3f) << c.name;
        EXPECT_LE(b.max.y, c.rect.max.y + 1e-3f) << c.name;
    }
}

// Filling and stroking in one call must give one entry that carries both, and leaving one of them
// out must log it as empty and draw none of its colour.
TEST_F(PainterFixture, EachRectangleCallLogsOneCallWithItsFillAndStroke) {
    without_fringes();
    const Rect r{{100, 100}, {200, 150}};
    const Color32 fill = theme::DARK.surface_alt;
    // Half of the width, 0.75, lies outside the edge, so the stroke's vertices should reach from
    // (99.25, 99.25) to (200.75, 150.75).
    const Stroke stroke{1.5f, theme::DARK.focus};
    const struct {
        std::string_view name;
        std::function<void(const Painter&)> paint;
        Color32 fill;
        Stroke stroke;
    } cases[] = {
        {"fill and stroke", [&](const Painter& p) { p.rect(r, 8, fill, stroke); }, fill, stroke},
        {"fill only", [&](const Painter& p) { p.rect_filled(r, 8, fill); }, fill, Stroke{}},
        {"stroke only", [&](const Painter& p) { p.rect_stroke(r, 8, stroke); }, transparent, stroke},
    };
    for (const auto& c : cases) {
        log_.clear();
        const Added a = added_by([&] { c.paint(painter()); });
        ASSERT_EQ(log_.size(), 1u) << c.name;
        EXPECT_EQ(log_.calls()[0].fill, c.fill) << c.name;
        EXPECT_EQ(log_.calls()[0].stroke, c.stroke) << c.name;
        // The vertices are searched for the test's fill colour in each case, so the stroke-only
        // case proves that it is absent.
        EXPECT_EQ(a.has_colour(straight_of(fill)), c.fill.a != 0) << c.name;
        EXPECT_EQ(a.has_colour(straight_of(stroke.color)), !c.stroke.is_empty()) << c.name;
        // The stroke is centred on the edge.
        if (!c.stroke.is_empty())
            expect_near(a.bounds_of(straight_of(stroke.color)), r.expand(stroke.width / 2.0f), c.name);
    }
}

// A path, its dash pattern and the pieces it should be cut into.
struct DashCase {
    std::string_view name;
    std::vector<Vec2> points;
    // The offset says how far into the pattern, a dash followed by a gap, the path begins.
    float dash, gap, offset;
    // One list of points for each dash; a dash that bends has the path's vertex among its points.
    std::vector<std::vector<Vec2>> expected;
};

// Lengths are measured along the path and carry on round its corners. Each dash becomes a line
// entry of its own, so the number of entries is the number of dashes.
TEST_F(PainterFixture, DashedLinesAreCutByArcLengthIntoOneLinePerDash) {
    const std::vector<Vec2> straight{{0, 50}, {100, 50}};
    const std::vector<Vec2> corner{{0, 0}, {10, 0}, {10, 10}};
    // Builds a dash on the straight path, whose points lie at y = 50.
    const auto x = [](float from, float to) { return std::vector<Vec2>{{from, 50}, {to, 50}}; };
    // With a dash of 10 and a gap of 5 the period is 15. An offset of 35 leaves 35 - 2 * 15 = 5,
    // half a dash. An offset of 12 falls in the gap with 3 of it left, so the first dash starts at
    // 3 and the last, from 93, is cut at the end, 100. On the corner path a dash of 12 takes 10 to
    // the vertex and 2 beyond it, and the gap of 4 then ends at y = 6.
    const DashCase cases[] = {
        {"no offset: the last dash ends at the line's end",
         straight,
         10,
         5,
         0,
         {x(0, 10), x(15, 25), x(30, 40), x(45, 55), x(60, 70), x(75, 85), x(90, 100)}},
        {"an offset of 5 starts half-way into the first dash",
         straight,
         10,
         5,
         5,
         {x(0, 5), x(10, 20), x(25, 35), x(40, 50), x(55, 65), x(70, 80), x(85, 95)}},
        {"an offset past the period is taken modulo it",
         straight,
         10,
         5,
         35,
         {x(0, 5), x(10, 20), x(25, 35), x(40, 50), x(55, 65), x(70, 80), x(85, 95)}},
        {"an offset inside the gap starts with the gap",
         straight,
         10,
         5,
         12,
         {x(3, 13), x(18, 28), x(33, 43), x(48, 58), x(63, 73), x(78, 88), x(93, 100)}},
        {"a dash bends over a right-angle vertex",
         corner,
         12,
         4,
         0,
         {{{0, 0}, {10, 0}, {10, 2}}, {{10, 6}, {10, 10}}}},
        {"a dash ending on the vertex does not bend",
         corner,
         10,
         4,
         0,
         {{{0, 0}, {10, 0}}, {{10, 4}, {10, 10}}}},
        {"no dash length draws the plain line", corner, 0, 4, 0, {corner}},
        {"a negative gap draws the plain line", straight, 10, -1, 0, {straight}},
    };
    const Stroke stroke{1.0f, theme::DARK.accent_line};
    for (const DashCase& c : cases) {
        log_.clear();
        painter().dashed_line(c.points, stroke, c.dash, c.gap, c.offset);
        // Stops the test if the count is wrong, since the loop below indexes the log by the
        // expected dashes.
        ASSERT_EQ(log_.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const PaintCall& call = log_.calls()[i];
            EXPECT_EQ(call.kind, PaintKind::Line) << c.name;
            EXPECT_EQ(call.stroke, stroke) << c.name;
            // The number of points matters as well: a dash that ends on a vertex must not repeat
            // it, and one that bends over it must include it.
            ASSERT_EQ(call.points.size(), c.expected[i].size()) << c.name << ", dash " << i;
            for (std::size_t j = 0; j < call.points.size(); ++j)
                expect_near(call.points[j], c.expected[i][j], c.name);
        }
    }
}

// A vertex's colour should follow from its height alone, by a straight line from the top colour to
// the bottom one, whatever corner it belongs to.
TEST_F(PainterFixture, FadesTakeEachPointsColourFromItsHeight) {
    struct FadeCase {
        std::string_view name;
        Rect rect;
        CornerRadius radius;
        Color32 top;
        Color32 bottom;
    };
    // Scaling an opaque colour by 26 / 255 gives its premultiplied form with an alpha of 26.
    const Color32 tint = scaled({106, 90, 240, 255}, 26.0f / 255.0f);
    const FadeCase cases[] = {
        {"a tint thinning out to nothing", {{100, 100}, {500, 420}}, {14, 0, 0, 0}, tint, transparent},
        {"two opaque colours", {{50, 450}, {250, 550}}, 0, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"from nothing to a colour", {{300, 450}, {400, 500}}, 10, transparent, {0, 128, 0, 128}},
    };
    for (const FadeCase& c : cases) {
        log_.clear();
        const Added a = added_by([&] { painter().fade_rect(c.rect, c.radius, c.top, c.bottom); });
        ASSERT_EQ(log_.size(), 1u) << c.name;
        const PaintCall& call = log_.calls()[0];
        EXPECT_EQ(call.kind, PaintKind::Fade) << c.name;
        EXPECT_EQ(call.rect, c.rect) << c.name;
        EXPECT_EQ(call.radius, c.radius) << c.name;
        // The log keeps both ends as they were given, a transparent one included; the replaced hue
        // concerns the vertices.
        EXPECT_EQ(call.fill, c.top) << c.name;
        EXPECT_EQ(call.fill_end, c.bottom) << c.name;

        // A transparent end keeps the other end's hue: nothing darkens on
        // the way.
        theme::StraightColor from = theme::to_straight(c.top);
        // Both ends are compared in straight form, because that is what the vertices hold and what
        // the renderer blends between.
        theme::StraightColor to = theme::to_straight(c.bottom);
        if (from.a == 0)
            from = {to.r, to.g, to.b, 0};
        if (to.a == 0)
            to = {from.r, from.g, from.b, 0};
        ASSERT_GE(a.vertices.size(), 4u) << c.name;
        for (const ImDrawVert& v : a.vertices) {
            // No tolerance is given here: a fade has no fringe reaching above or below its
            // rectangle.
            EXPECT_GE(v.pos.y, c.rect.min.y) << c.name;
            EXPECT_LE(v.pos.y, c.rect.max.y) << c.name;
            // Runs from 0 at the top edge to 1 at the bottom.
            const float t = (v.pos.y - c.rect.min.y) / c.rect.height();
            // Checks one channel, picked out of the packed colour by its shift. From red at y =
            // 450 to blue at y = 550, a vertex at y = 475 has t = 0.25 and should hold a red of
            // about 191 and a blue of about 64. One step of tolerance covers the rounding to
            // bytes.
            const auto near = [&](unsigned shift, std::uint8_t lo, std::uint8_t hi) {
                const float want =
                    static_cast<float>(lo) + (static_cast<float>(hi) - static_cast<float>(lo)) * t;
                EXPECT_NEAR(static_cast<float>((v.col >> shift) & 0xFF), want, 1.0f)
                    << c.name << " at " << v.pos.y;
            };
            near(IM_COL32_R_SHIFT, from.r, to.r);
            near(IM_COL32_G_SHIFT, from.g, to.g);
            near(IM_COL32_B_SHIFT, from.b, to.b);
            near(IM_COL32_A_SHIFT, from.a, to.a);
        }
        // The mesh covers the rectangle, its rounded corners cut off.
        Rect covered = Rect::nothing();
        for (const ImDrawVert& v : a.vertices)
            covered = covered.union_with({{v.pos.x, v.pos.y}, {v.pos.x, v.pos.y}});
        expect_near(covered.min, c.rect.min, c.name);
        expect_near(covered.max, c.rect.max, c.name);
        // A vertex on the rectangle's north-west corner is expected exactly when that corner is
        // sharp.
        EXPECT_EQ(a.has_vertex_near(c.rect.left_top(), 1e-3f), c.radius.nw == 0) << c.name;
    }

    // A faded painter fades both ends; an invisible one paints nothing.
    log_.clear();
    // The logged colour is the one after the painter's opacity, so it is compared with the scaled
    // colour and not with the one passed in.
    painter(0.5f).fade_rect({{0, 0}, {10, 10}}, 0, {200, 0, 0, 200}, transparent);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_.calls()[0].fill, scaled({200, 0, 0, 200}, 0.5f));
    log_.clear();
    const Added none = added_by([&] { painter(0.0f).fade_rect({{0, 0}, {10, 10}}, 0, black, white); });
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_EQ(log_.size(), 0u);
}

// The shadow's fields are given in the order offset, blur, spread and colour.
struct ShadowCase {
    std::string_view name;
    Rect rect;
    CornerRadius radius;
    Shadow shadow;
};

// The mesh is expected as two rings with equally many vertices: an inner one in the full colour
// and an outer one with no alpha. The blur is the band between them.
TEST_F(PainterFixture, ShadowsFadeFromTheFullColourToNothingOverTheBlur) {
    const ShadowCase cases[] = {
        {"standard window shadow", {{100, 100}, {400, 300}}, 14, {{0, 20}, 48, 0, {5, 6, 14, 55}}},
        {"toolbar shadow", {{450, 100}, {700, 150}}, 12, {{0, 8}, 24, 0, {3, 4, 8, 30}}},
        {"spread and mixed corners",
         {{100, 400}, {300, 500}},
         {0, 10, 4, 20},
         {{6, -4}, 10, 5, {0, 0, 0, 150}}},
        {"blur wider than the rectangle", {{500, 400}, {540, 420}}, 4, {{0, 0}, 60, 0, {2, 3, 4, 158}}},
    };
    for (const ShadowCase& c : cases) {
        log_.clear();
        const Added a = added_by([&] { painter().shadow(c.rect, c.radius, c.shadow); });

        ASSERT_EQ(log_.size(), 1u) << c.name;
        const PaintCall& call = log_.calls()[0];
        EXPECT_EQ(call.kind, PaintKind::Shadow) << c.name;
        EXPECT_EQ(call.rect, c.rect) << c.name;
        EXPECT_EQ(call.radius, c.radius) << c.name;
        EXPECT_EQ(call.shadow, c.shadow) << c.name;

        const ImU32 full = straight_of(c.shadow.color);
        // The same red, green and blue with no alpha. In straight form the colour has to stay the
        // same across the band, or the shadow would change hue as it fades.
        const ImU32 clear = full & ~IM_COL32_A_MASK;
        const std::size_t inner = a.count_of(full);
        // More than four vertices in the ring means that at least some corners are rounded.
        EXPECT_GT(inner, 4u) << c.name;
        EXPECT_EQ(a.count_of(clear), inner) << c.name;
        // The two rings account for the whole mesh, so no vertex has a colour in between.
        EXPECT_EQ(a.vertices.size(), 2 * inner) << c.name;

        // The rectangle is first moved by the offset and then grown by the spread. In the
        // mixed-corner case (100, 400) to (300, 500) moves by (6, -4) and grows by 5, to (101,
        // 391) and (311, 501). Half the blur, 5, then puts the outer ring at (96, 386) and (316,
        // 506) and the inner one at (106, 396) and (306, 496).
        const Rect base = c.rect.translate(c.shadow.offset).expand(c.shadow.spread);
        const float half = c.shadow.blur / 2.0f;
        expect_near(a.bounds_of(clear), base.expand(half), c.name);
        const Vec2 centre = base.center();
        // The inner ring may not pass the centre. With a blur of 60 on a rectangle of 40 by 20 it
        // would shrink by 30 on each side, so both its corners stop at the centre, (520, 410), and
        // the ring becomes a single point.
        const Rect inner_rect{{std::min(base.min.x + half, centre.x), std::min(base.min.y + half, centre.y)},
                              {std::max(base.max.x - half, centre.x), std::max(base.max.y - half, centre.y)}};
        expect_near(a.bounds_of(full), inner_rect, c.name);
    }
}

// Offset 4 and spread 2 turn (100, 100) to (200, 200) into (102, 102) to (206, 206). The fringe
// lies half a point to either side of that edge. This test leaves anti-aliasing on, since the
// fringe is what it measures.
TEST_F(PainterFixture, AShadowWithoutBlurIsTheFilledRoundedRectangle) {
    const Shadow hard{{4, 4}, 0, 2, {0, 0, 0, 150}};
    const Added a = added_by([&] { painter().shadow({{100, 100}, {200, 200}}, 8, hard); });
    // Only the anti-aliased fringe, half a point wide, fades out.
    expect_near(a.bounds_of(straight_of(hard.color)), Rect{{102.5f, 102.5f}, {205.5f, 205.5f}}, "solid part");
    expect_near(a.bounds_of(straight_of(hard.color) & ~IM_COL32_A_MASK),
                Rect{{101.5f, 101.5f}, {206.5f, 206.5f}}, "fringe");
}

// One call of each kind is painted at full, partial and zero opacity. The log must hold the scaled
// premultiplied colours and the vertices their straight form.
TEST_F(PainterFixture, OpacityScalesEveryLoggedColourAndTheDrawDataHoldsItsStraightForm) {
    const Color32 fill = theme::DARK.accent_soft;
    const Stroke outline{2.0f, theme::DARK.border_strong};
    const Stroke rule{3.0f, theme::DARK.accent_line};
    const Color32 dot = theme::DARK.success;
    const Shadow shadow{{0, 4}, 12, 0, {5, 6, 14, 55}};
    const Color32 tint{128, 128, 128, 128};
    const Color32 label = theme::DARK.text;

    // Collects the colours of the visible rounds for the last check, which looks at the rendered
    // frame as a whole.
    std::vector<Color32> painted;
    for (const float opacity : {1.0f, 0.45f, 0.0f}) {
        SCOPED_TRACE(opacity);
        log_.clear();
        // At full opacity the colour is passed on as it is, so the expected value does not depend
        // on the scaling at all.
        const auto fade = [opacity](Color32 c) { return opacity < 1.0f ? scaled(c, opacity) : c; };
        const Added a = added_by([&] {
            // Half of 0.9, to show that opacities multiply.
            const Painter p = opacity == 0.45f ? painter(0.9f).multiplied_opacity(0.5f) : painter(opacity);
            EXPECT_FLOAT_EQ(p.opacity(), opacity);
            p.rect({{10, 10}, {110, 60}}, 6, fill, outline);
            p.line_segment({10, 100}, {200, 100}, rule);
            p.circle_filled({300, 100}, 10, dot);
            p.shadow({{400, 50}, {500, 100}}, 8, shadow);
            p.image(TextureId{3}, {{10, 200}, {74, 264}}, {{0, 0}, {1, 1}}, tint);
            p.text({10, 300}, Align2::left_top(), "Fades", {"no-such-family", 13}, label);
            p.dashed_line(std::vector<Vec2>{{0, 400}, {100, 400}}, rule, 4, 4);
        });
        // An invisible painter leaves neither entries nor vertices, so there are no colours to
        // compare in this round.
        if (opacity == 0.0f) {
            EXPECT_EQ(log_.size(), 0u);
            EXPECT_TRUE(a.vertices.empty());
            continue;
        }
        // The first six calls log one entry each, the rectangle with both its fill and its
        // outline. The dashed line of 100 with a period of 8 starts a dash at 0, 8 and so on up to
        // 96, which makes 13.
        ASSERT_EQ(log_.size(), 6u + 13u);
        const std::vector<PaintCall>& calls = log_.calls();
        EXPECT_EQ(calls[0].fill, fade(fill));
        EXPECT_EQ(calls[0].stroke, (Stroke{outline.width, fade(outline.color)}));
        EXPECT_EQ(calls[1].stroke, (Stroke{rule.width, fade(rule.color)}));
        EXPECT_EQ(calls[2].fill, fade(dot));
        EXPECT_EQ(calls[2].center, (Vec2{300, 100}));
        EXPECT_EQ(calls[2].circle_radius, 10.0f);
        EXPECT_EQ(calls[3].shadow.color, fade(shadow.color));
        EXPECT_EQ(calls[4].fill, fade(tint));
        EXPECT_EQ(calls[5].fill, fade(label));
        for (std::size_t i = 6; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].stroke, (Stroke{rule.width, fade(rule.color)})) << "dash " << i - 6;

        for (const Color32 c : {fill, outline.color, rule.color, dot, shadow.color, tint, label}) {
            const Color32 p = fade(c);
            EXPECT_TRUE(a.has_colour(straight_of(p)))
                << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a);
            // With an alpha of 255 the two forms have the same bytes, so finding them would prove
            // nothing.
            if (p.a != 255)
                EXPECT_FALSE(a.has_colour(bytes_of(p))) << "premultiplied bytes reached the renderer";
            painted.push_back(p);
        }
    }
    // Rendering comes last because it ends the frame. It checks that the colours survive from the
    // window's list into the final draw data.
    const std::set<ImU32> drawn = rendered_colours();
    for (const Color32 p : painted)
        EXPECT_TRUE(drawn.contains(straight_of(p)));
}

// Covers translucent and opaque colours from both themes through one plain fill.
TEST_F(PainterFixture, TheRendererGetsTheStraightFormOfEachPremultipliedColour) {
    const struct {
        std::string_view name;
        Color32 colour;
    } cases[] = {
        {"accent tint, dark", theme::DARK.accent_soft},
        {"accent tint, strong, light", theme::LIGHT.accent_line},
        {"hairline, dark", theme::DARK.divider},
        {"backdrop shade, light", theme::LIGHT.shade},
        {"opaque accent", theme::DARK.accent},
    };
    for (const auto& c : cases) {
        const Added a = added_by([&] { painter().rect_filled({{100, 100}, {200, 200}}, 8, c.colour); });
        EXPECT_TRUE(a.has_colour(straight_of(c.colour))) << c.name;
        if (c.colour.a != 255)
            EXPECT_FALSE(a.has_colour(bytes_of(c.colour))) << c.name;
    }
    // The checks above take their expected values from the theme's own conversion. This one is
    // written out as bytes, so an error in that conversion cannot cancel itself out.
    EXPECT_EQ(straight_of(theme::DARK.accent_soft), IM_COL32(118, 106, 255, 41));
}

// A painter may be made without a list, and its calls then do nothing. The log is still passed in,
// to show that skipped painting is not recorded either.
TEST_F(PainterFixture, WithoutADrawListNothingIsPaintedOrLogged) {
    const Painter p(nullptr, screen, 1.0f, &log_);
    const Added a = added_by([&] {
        p.rect({{10, 10}, {110, 60}}, 6, theme::DARK.accent, {1, theme::DARK.border});
        p.rect_filled({{10, 10}, {110, 60}}, 6, theme::DARK.accent);
        p.rect_stroke({{10, 10}, {110, 60}}, 6, {1, theme::DARK.border});
        p.line_segment({0, 0}, {10, 10}, {1, theme::DARK.text});
        p.dashed_line(std::vector<Vec2>{{0, 0}, {100, 0}}, {1, theme::DARK.text}, 4, 4);
        p.circle_filled({50, 50}, 10, theme::DARK.text);
        // The texture is a real id, so the missing list is the reason that nothing is drawn.
        p.image(TextureId{5}, {{0, 0}, {10, 10}});
        p.shadow({{10, 10}, {110, 60}}, 6, {{0, 4}, 12, 0, {0, 0, 0, 150}});
        const FontId font{"no-such-family", 13};
        // Text still returns the rectangle it would take up, anchored and measured as usual, so a
        // caller can go on with its layout.
        const Rect placed = p.text({100, 100}, Align2::center_center(), "Unseen", font, theme::DARK.text);
        EXPECT_EQ(placed,
                  Align2::center_center().anchor_size({100, 100}, Painter::text_size("Unseen", font)));
    });
    EXPECT_EQ(log_.size(), 0u);
    EXPECT_TRUE(a.vertices.empty());
}

// An image with a default texture id is dropped before it reaches the log. The second half paints
// the same rectangle with an id, to show that the id made the difference.
TEST_F(PainterFixture, AnImageWithoutATextureDrawsNothing) {
    const Rect where{{10, 10}, {74, 42}};
    const Rect uv{{0, 0.5f}, {1, 1}};
    const Added none = added_by([&] { painter().image(TextureId{}, where, uv); });
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_EQ(log_.size(), 0u);

    const Added some = added_by([&] { painter().image(TextureId{7}, where, uv, theme::DARK.accent_soft); });
    ASSERT_EQ(log_.size(), 1u);
    const PaintCall& call = log_.calls()[0];
    EXPECT_EQ(call.kind, PaintKind::Image);
    EXPECT_EQ(call.texture, TextureId{7});
    EXPECT_EQ(call.rect, where);
    EXPECT_EQ(call.uv, uv);
    EXPECT_EQ(call.fill, theme::DARK.accent_soft);
    // The tint is treated like other colours: logged premultiplied and written to the vertices in
    // straight form.
    EXPECT_TRUE(some.has_colour(straight_of(theme::DARK.accent_soft)));
    ASSERT_FALSE(some.commands.empty());
    // The number of the texture id is handed to ImGui unchanged as its texture handle.
    EXPECT_EQ(some.commands.back().TextureId, reinterpret_cast<ImTextureID>(std::uintptr_t{7}));
}

// The painter does not cull by itself: a rectangle outside the clip is still logged and still adds
// a command, and the command's scissor is what hides it.
TEST_F(PainterFixture, CallsOutsideTheClipAreLoggedAndClippedByTheDrawList) {
    const Rect clip{{0, 0}, {100, 100}};
    const struct {
        std::string_view name;
        Rect rect;
        bool visible;
    } cases[] = {
        {"inside the clip", {{10, 10}, {60, 40}}, true},
        {"outside the clip", {{200, 200}, {260, 240}}, false},
    };
    for (const auto& c : cases) {
        log_.clear();
        const Added a = added_by([&] { painter(1.0f, clip).rect_filled(c.rect, 4, theme::DARK.surface); });
        ASSERT_EQ(log_.size(), 1u) << c.name;
        EXPECT_EQ(log_.calls()[0].clip, clip) << c.name;
        ASSERT_FALSE(a.commands.empty()) << c.name;
        for (const ImDrawCmd& cmd : a.commands) {
            const Rect scissor{{cmd.ClipRect.x, cmd.ClipRect.y}, {cmd.ClipRect.z, cmd.ClipRect.w}};
            // Intersecting with the clip changes nothing exactly when the scissor already lies
            // within it.
            EXPECT_EQ(scissor.intersect(clip), scissor) << c.name << ": the scissor stays inside the clip";
            EXPECT_EQ(scissor.intersects(c.rect), c.visible) << c.name;
        }
    }

    // A new clip can narrow the old one but not widen it: (50, 50) to (300, 300) within a clip
    // that ends at (100, 100) ends there as well.
    const Painter narrowed = painter(1.0f, clip).with_clip_rect({{50, 50}, {300, 300}});
    EXPECT_EQ(narrowed.clip_rect(), (Rect{{50, 50}, {100, 100}}));
    log_.clear();
    narrowed.circle_stroke({75, 75}, 10, {1, theme::DARK.focus});
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_.calls()[0].clip, narrowed.clip_rect());
}

// The family name is not a known font, so the text is drawn and measured with ImGui's current font
// at the size asked for.
TEST_F(PainterFixture, TextIsPlacedAtItsAnchorAndLogged) {
    const FontId font{"no-such-family", 13};
    // Measured through ImGui directly and without wrapping, so the painter's own measurement has
    // something independent to agree with.
    const ImVec2 measured = ImGui::GetFont()->CalcTextSizeA(13, FLT_MAX, 0, "Hello");
    const Vec2 size{measured.x, measured.y};
    // A width of zero would let the anchors agree by accident, so the test stops here if nothing
    // was measured.
    ASSERT_GT(size.x, 0.0f);
    EXPECT_EQ(Painter::text_size("Hello", font), size);

    // The point (400, 300) stays the same and the anchor says which part of the text lies on it.
    // For the right centre the text starts its full width to the left and half its height above.
    const struct {
        std::string_view name;
        Align2 anchor;
        Rect expected;
    } cases[] = {
        {"left top", Align2::left_top(), Rect::from_min_size({400, 300}, size)},
        {"centre", Align2::center_center(), Rect::from_center_size({400, 300}, size)},
        {"right centre", Align2::right_center(), Rect::from_min_size({400 - size.x, 300 - size.y / 2}, size)},
    };
    for (const auto& c : cases) {
        log_.clear();
        Rect placed;
        const Added a = added_by([&] {
            placed = painter().text({400, 300}, c.anchor, "Hello", font, theme::DARK.text);
        });
        EXPECT_EQ(placed, c.expected) << c.name;
        ASSERT_EQ(log_.size(), 1u) << c.name;
        const PaintCall& call = log_.calls()[0];
        EXPECT_EQ(call.kind, PaintKind::Text) << c.name;
        EXPECT_EQ(call.rect, c.expected) << c.name;
        EXPECT_EQ(call.text, "Hello") << c.name;
        EXPECT_EQ(call.font_family, "no-such-family") << c.name;
        EXPECT_EQ(call.font_size, 13.0f) << c.name;
        EXPECT_EQ(call.fill, theme::DARK.text) << c.name;
        EXPECT_TRUE(a.has_colour(straight_of(theme::DARK.text))) << c.name;
        // The glyphs are held to the placed rectangle across its width, which would show text
        // drawn at one anchor and reported at another.
        const Rect glyphs = a.bounds_of(straight_of(theme::DARK.text));
        EXPECT_GE(glyphs.min.x, c.expected.min.x - 1e-3f) << c.name;
        EXPECT_LE(glyphs.max.x, c.expected.max.x + 1e-3f) << c.name;
    }
}

// This test does without the fixture, because it needs a state in which ImGui has no current
// context at all.
TEST(PainterText, WithoutAFontTextHasNoWidthAndTheFontsHeight) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(nullptr);
    // With no font to measure, the width is 0 and the height is the size asked for, 17.
    EXPECT_EQ(Painter::text_size("Hello", {"no-such-family", 17}), (Vec2{0, 17}));
    // The context that was current before is put back, so tests that run later find ImGui as it
    // was.
    ImGui::SetCurrentContext(previous);
}

} // namespace
} // namespace zevo::ui
