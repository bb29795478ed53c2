// The element palette's pieces through headless frames: the kinds' names
// and glyphs, the two-to-a-row grid, a click that names its kind and a drag
// that only carries it, the tool toggle's fills in both looks, the float
// button and the section rule.
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-app/ui5/toolbars.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::toolbars {
namespace toolbars_tests {

using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Decodes a three-byte UTF-8 sequence by joining 4, 6 and 6 payload bits. For U+F030 the bytes are
// EF 80 B0: 0x0F << 12 gives 0xF000, 0x00 << 6 adds nothing and 0x30 completes 0xF030. Text of
// another length gives 0, which equals no glyph in the table below, so the comparison fails
// instead of reading past the end.
char32_t code_point(std::string_view utf8) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 3)
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return 0;
}

TEST(ToolbarsPalette, KindsHaveTheirNamesAndGlyphsInOrder) {
    struct Row {
        const char* name;
        char32_t glyph;
    };
    // The rows must stay in the enum's order: the loop uses one index for the row, the entry of
    // all_palette_elements() and the enum's numeric value.
    const Row rows[palette_element_count] = {
        {"Camera", 0xF030},       {"Remote Camera", 0xF7C0}, {"Screen", 0xF390},      {"Window", 0xF2D0},
        {"Video", 0xF008},        {"Sketchpad", 0xF303},     {"Border", 0xF0C8},      {"Name cards", 0xF2C1},
        {"Clock", 0xF017},        {"Countdown", 0xF252},     {"Temperature", 0xF2C9}, {"Text", 0xF031},
        {"Elapsed time", 0xF2F2}, {"Image", 0xF03E},         {"Web page", 0xF0AC},    {"PowerPoint", 0xF1C4},
        {"Note", 0xF249},
    };
    const auto all = all_palette_elements();
    for (std::size_t i = 0; i < palette_element_count; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(static_cast<std::size_t>(all[i]), i);
        EXPECT_EQ(element_name(all[i]), rows[i].name);
        EXPECT_EQ(code_point(element_glyph(all[i])), rows[i].glyph);
    }
    EXPECT_EQ(element_name(PaletteElement::Note), "Note");
}

const std::vector<PaletteItem> five{{PaletteElement::Camera, "Your webcam"},
                                    {PaletteElement::Screen, "A whole display"},
                                    {PaletteElement::Window, "One app window"},
                                    {PaletteElement::Video, "A video file"},
                                    {PaletteElement::Image, "A picture"}};

// A grid at (20, 20), what it returned and the extent it took.
struct Grid {
    // One harness serves all of a test's frames, so a press made before one draw() is still held
    // in the next.
    Harness h;
    std::vector<PaletteItem> items = five;
    // Each run of the frame body appends one entry, nullopt included, so a test can count the
    // clicks and also prove that the other frames reported none.
    std::vector<std::optional<PaletteElement>> returned;
    Rect extent;

    // The extent is the rect of a scope around the grid alone, not of the 300 x 400 child, so it
    // shows the room the tiles really took. The body captures this, so a Grid has to stay where it
    // is while its harness can still run frames.
    void draw() {
        h.frame([this](ui::Ui& ui) {
            ui.child_at(
                Rect::from_min_size({20, 20}, {300, 400}), ui::Layout::top_down(), [this](ui::Ui& in) {
                    extent =
                        in.scope([this](ui::Ui& grid) { returned.push_back(tile_grid(grid, items)); }).rect;
                });
        });
    }
    Rect tile(std::string_view name, std::string_view description) const {
        // A tile is named as its hover text reads: name, dash, description.
        const std::string label = std::string(name) + " \u2014 " + std::string(description);
        const ui::TreeNode* node = h.find(label, ui::WidgetRole::Button);
        EXPECT_NE(node, nullptr) << label;
        // A missing tile is reported by the EXPECT above and gives an empty rect. ASSERT_NE can't
        // be used here, because it returns without a value and this function must return one.
        return node != nullptr ? node->rect : Rect{};
    }
    int clicks_of(PaletteElement kind) const {
        return static_cast<int>(std::count(returned.begin(), returned.end(), std::optional(kind)));
    }
};

TEST(ToolbarsPalette, FiveItemsMakeThreeRowsAndAnEmptyPlace) {
    Grid g;
    g.draw();
    g.draw();
    const Rect camera = g.tile("Camera", "Your webcam");
    const Rect screen = g.tile("Screen", "A whole display");
    const Rect window = g.tile("Window", "One app window");
    const Rect video = g.tile("Video", "A video file");
    const Rect image = g.tile("Image", "A picture");
    for (const Rect& r : {camera, screen, window, video, image}) {
        EXPECT_FLOAT_EQ(r.width(), 34);
        EXPECT_FLOAT_EQ(r.height(), 34);
    }
    // Items fill a row from left to right before the next row starts: indices 0 and 1 share a top
    // edge, 2 and 3 lie below them, and 4 opens the third row.
    EXPECT_FLOAT_EQ(camera.min.y, screen.min.y);
    EXPECT_GT(screen.min.x, camera.max.x);
    EXPECT_FLOAT_EQ(window.min.y, video.min.y);
    EXPECT_GT(window.min.y, camera.max.y);
    EXPECT_GT(image.min.y, window.max.y);
    EXPECT_FLOAT_EQ(image.min.x, camera.min.x);
    // With five items the last row holds one tile and a reserved blank of the same size, so it
    // measures the same as the full second row.
    EXPECT_FLOAT_EQ(g.extent.width(), video.max.x - window.min.x) << "the last row is as wide as a full one";

    // A single item is the strictest case, since no full row widens the grid. Without the reserved
    // blank the extent would shrink to one tile's 34 points.
    g.items.resize(1);
    g.draw();
    EXPECT_FLOAT_EQ(g.extent.width(), video.max.x - window.min.x) << "one tile and the empty place";

    // The tile's look: a 34-point button rounded 8 with the glyph in "fa" 17.
    const ui::PaintCall* glyph = ui5::testing::text_call(g.h.paint(), element_glyph(PaletteElement::Camera));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->font_family, "fa");
    EXPECT_FLOAT_EQ(glyph->font_size, 17);
}

TEST(ToolbarsPalette, AClickNamesItsKindAndADragAddsNothing) {
    Grid g;
    g.draw();
    g.draw();
    const Rect video = g.tile("Video", "A video file");
    // Drops the entries of the two layout frames, so the counts below cover only the frames the
    // click runs.
    g.returned.clear();
    g.h.click_at(video.center());
    EXPECT_EQ(g.clicks_of(PaletteElement::Video), 1);
    // Exactly one entry may name a kind, however many frames the click took: with three entries,
    // two have to be nullopt.
    EXPECT_EQ(std::count(g.returned.begin(), g.returned.end(), std::nullopt),
              static_cast<long>(g.returned.size()) - 1);

    g.returned.clear();
    // The pointer rests on the tile for a frame before the press, then moves in two steps with a
    // frame after each, so the widget sees hover, press and movement in that order.
    g.h.move_to(video.center());
    g.draw();
    g.h.press();
    g.draw();
    g.h.move_to(video.center() + Vec2{40, 60});
    g.draw();
    g.h.move_to(video.center() + Vec2{80, 120});
    g.draw();
    // The payload is looked at while the button is still down, because element_tile() sets it only
    // in frames where the tile is being dragged.
    ASSERT_NE(ui::payload<PaletteElement>(g.h.ctx()), nullptr) << "the drag carries the kind";
    EXPECT_EQ(*ui::payload<PaletteElement>(g.h.ctx()), PaletteElement::Video);
    // The tile follows the pointer, its centre on it.
    const ui::PaintCall* glyph = ui5::testing::text_call(g.h.paint(), element_glyph(PaletteElement::Video));
    ASSERT_NE(glyph, nullptr);
    // The pointer ended 80 right of and 120 below the tile's centre. The dragged copy is placed by
    // its corner, half a tile up and left of the pointer, so its centred glyph lands on the
    // pointer again.
    EXPECT_NEAR(glyph->rect.center().x, video.center().x + 80, 1.0);
    EXPECT_NEAR(glyph->rect.center().y, video.center().y + 120, 1.0);
    g.h.release();
    g.draw();
    g.draw();
    // The frames after the release are counted too: letting go at the end of a drag must not come
    // back as a click on the tile.
    EXPECT_EQ(std::count(g.returned.begin(), g.returned.end(), std::nullopt),
              static_cast<long>(g.returned.size()))
        << "a drag is no click";
}

TEST(ToolbarsPalette, AKindKeepsOneIdWhereverItsTileIsShown) {
    std::vector<ui::Id> ids;
    // Each place gets its own harness and its own pushed id. An id built from the surrounding
    // scope would differ between the two, while one built from the kind's name alone does not.
    for (const char* place : {"palette", "drawer"}) {
        Harness h;
        h.frame([&](ui::Ui& ui) {
            ui.push_id(std::string(place),
                       [](ui::Ui& in) { element_tile(in, PaletteElement::Clock, "A clock"); });
        });
        const ui::TreeNode* node = h.find("Clock \u2014 A clock", ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr);
        ids.push_back(node->id);
    }
    // Both entries exist here, since a tile that was not found ends the test at the assertion in
    // the loop.
    EXPECT_EQ(ids[0], ids[1]);
}

TEST(ToolbarsPalette, ToolToggleFillsFollowTheStateAndTheLook) {
    struct Case {
        const char* name;
        const theme::Theme* look;
        bool active;
        ui::Color32 fill;
        float stroke;
    };
    // An active button has a translucent accent fill and an outline. An idle one has the plain
    // fill of palette entry 3 and no outline, hence the stroke of 0.
    const Case cases[] = {
        {"dark, active", &theme::DARK, true, {22, 19, 46, 46}, 1.2f},
        {"light, active", &theme::LIGHT, true, {16, 14, 44, 46}, 1.2f},
        {"dark, off", &theme::DARK, false, theme::DARK[3], 0},
        {"light, off", &theme::LIGHT, false, theme::LIGHT[3], 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ui5::testing::InstalledLook look(h.ctx(), *c.look);
        bool clicked = false;
        h.frame([&](ui::Ui& ui) {
            // The call stands to the left of ||, so the button is still drawn in frames after the
            // click. The other way round, short-circuiting would skip it once clicked is true.
            clicked =
                tool_toggle_button(ui, c.active, "\uF304", "Annotate", "Draw on the live output") || clicked;
        });
        const std::vector<ui::PaintCall> rects = h.paint().of_kind(PaintKind::Rect);
        ASSERT_FALSE(rects.empty());
        // The button's background is the first rect painted, so index 0 stays right even if a
        // focus ring follows it.
        EXPECT_EQ(rects[0].fill, c.fill);
        EXPECT_FLOAT_EQ(rects[0].stroke.width, c.stroke);
        if (c.active)
            EXPECT_EQ(rects[0].stroke.color, (*c.look)[12]);
        EXPECT_FLOAT_EQ(rects[0].rect.width(), 34);
        EXPECT_EQ(rects[0].radius, ui::CornerRadius(8));
        const ui::TreeNode* node = h.find("Annotate \u2014 Draw on the live output", ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr);
        // An idle toggle must report selected as false, which differs from a plain button that
        // reports no selected state at all.
        EXPECT_EQ(node->selected, std::optional(c.active));
        h.click_at(node->rect.center());
        EXPECT_TRUE(clicked);
    }
    EXPECT_EQ(active_tool_fill(true), (ui::Color32{22, 19, 46, 46}));
    EXPECT_EQ(active_tool_fill(false), (ui::Color32{16, 14, 44, 46}));
}

TEST(ToolbarsPalette, FloatButtonFlipsTheFlagAndTheRuleSpansTheRoom) {
    Harness h;
    bool floated = false;
    h.frame([&](ui::Ui& ui) {
        ui.child_at(Rect::from_min_size({10, 10}, {200, 300}), ui::Layout::top_down(), [&](ui::Ui& in) {
            float_dock_button(in, floated);
            section_label(in, "Capture");
            section_separator(in);
        });
    });
    h.frame();
    const ui::TreeNode* button = h.find("Float this panel, or dock it back", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    const Rect at = button->rect; // the node goes with the next frame
    EXPECT_EQ(at.size(), (Vec2{20, 16}));
    // The flag is captured by reference and kept between frames, so the second click at the same
    // spot has to undo the first.
    h.click_at(at.center());
    EXPECT_TRUE(floated);
    h.click_at(at.center());
    EXPECT_FALSE(floated);

    const std::vector<ui::PaintCall> lines = h.paint().of_kind(PaintKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    // The child starts at x = 10 and is 200 wide, so a rule across all the available width runs
    // from 10 to 210.
    EXPECT_FLOAT_EQ(lines[0].points[0].x, 10);
    EXPECT_FLOAT_EQ(lines[0].points[1].x, 210);
    EXPECT_FLOAT_EQ(lines[0].stroke.width, 1);
    const ui::PaintCall* caption = ui5::testing::text_call(h.paint(), "Capture");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->fill, h.ctx().style().weak_text());
    EXPECT_EQ(lines[0].stroke.color, h.ctx().style().weak_text());
}

} // namespace toolbars_tests
} // namespace zevo::toolbars
