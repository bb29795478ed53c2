// The shortcut widgets through headless frames: chip widths and order, the
// combination's row, the capture button's three faces and its name for
// accessibility, hover that only changes the border, and the dark cap.
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/keys.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace keys_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Response;
using ui::Vec2;
using ui::testing::Harness;

// The order matters: it is the order of the chips, and joined with plus signs it is the name
// "Ctrl+Shift+K" that the capture button is found by.
const std::vector<std::string> ctrl_shift_k{"Ctrl", "Shift", "K"};

// Used to measure the expected widths, so it has to match the font the chips are painted in.
const ui::FontId chip_font{"inter-semibold", 12};

// The chips of a frame: rectangles of radius 5 in palette colour 3.
std::vector<PaintCall> chips_of(const ui::PaintLog& log) {
    // The fill colour alone could match other rectangles, so the corner radius narrows the search.
    // The order of painting is kept, which lets tests compare chips by index.
    std::vector<PaintCall> chips;
    for (const PaintCall& c : testing::calls_in(log, PaintKind::Rect, palette(3)))
        if (c.radius.nw == 5)
            chips.push_back(c);
    return chips;
}

TEST(KeyChip, WidthIsTheTextPlus10AndAtLeast20) {
    struct Case {
        std::string text;
        std::optional<float> width; // none: the text's width + 10
    };
    // The short texts have their width written out, which pins the minimum: an empty text would
    // give 0 + 10 and is raised to 20. The longer ones are measured, so the test does not depend
    // on exact glyph widths.
    const std::vector<Case> cases = {
        {"K", 20}, {"", 20}, {"Backspace", std::nullopt}, {"Ctrl", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Harness h;
        const float width = c.width.value_or(ui::Painter::text_size(c.text, chip_font).x + 10);
        EXPECT_GT(width, 0);
        EXPECT_FLOAT_EQ(key_chip_width(c.text), width);
        float painted = 0;
        // The arguments are the left edge and the vertical centre, so a chip 20 high at y = 50
        // spans 40 to 60. The width returned must be the width painted, since callers place the
        // next chip by it.
        h.frame([&](ui::Ui& ui) { painted = paint_key_chip(ui, 30, 50, c.text); });
        EXPECT_FLOAT_EQ(painted, width);
        const auto chips = chips_of(h.paint());
        ASSERT_EQ(chips.size(), 1u);
        EXPECT_EQ(chips[0].rect, (Rect{{30, 40}, {30 + width, 60}}));
        EXPECT_EQ(chips[0].stroke, (ui::Stroke{1, palette(7)}));
        // An empty chip still has its box but no text to look for.
        if (!c.text.empty()) {
            const PaintCall* text = testing::text_call(h.paint(), c.text);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->fill, palette(8));
            EXPECT_EQ(text->font_family, "inter-semibold");
            EXPECT_NEAR(text->rect.center().x, chips[0].rect.center().x, 0.01f);
            EXPECT_NEAR(text->rect.center().y, 50, 0.01f);
        }
    }
}

TEST(KeyCombo, ChipsInOrder4ApartInOneRow) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Shift+K", ctrl_shift_k},
        {"one key", {"F5"}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Response row;
        h.frame([&](ui::Ui& ui) { row = key_combo(ui, c.keys); });
        float expected = 0;
        for (const std::string& k : c.keys)
            expected += key_chip_width(k);
        // Gaps lie between chips, so three keys add 2 * 4 = 8 and one key adds none. The max with
        // 1 keeps the unsigned size from wrapping below zero when there are no keys.
        expected += 4.0f * static_cast<float>(std::max<std::size_t>(c.keys.size(), 1) - 1);
        EXPECT_FLOAT_EQ(row.rect.width(), expected);
        // The row keeps the height of a chip even when it has no keys.
        EXPECT_FLOAT_EQ(row.rect.height(), 20);
        EXPECT_FALSE(row.sense.click);
        const auto chips = chips_of(h.paint());
        ASSERT_EQ(chips.size(), c.keys.size());
        // x walks along the row: a chip must start there, and the next one starts 4 past its right
        // edge.
        float x = row.rect.min.x;
        for (std::size_t i = 0; i < chips.size(); ++i) {
            EXPECT_FLOAT_EQ(chips[i].rect.min.x, x) << c.keys[i];
            EXPECT_EQ(chips[i].rect.center().y, row.rect.center().y);
            x = chips[i].rect.max.x + 4;
        }
    }
}

// Holds the inputs of one capture button between frames. A test changes keys or armed, calls draw,
// and reads last, the response of the newest frame.
struct Capture {
    Harness h;
    std::vector<std::string> keys;
    bool armed = false;
    Response last;
    void draw() {
        h.frame([this](ui::Ui& ui) { last = key_capture(ui, keys, armed, 140); });
    }
};

TEST(KeyCapture, ShowsAndNamesTheArmedTextTheKeysOrTheUnboundText) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        bool armed;
        std::string label;
    };
    // Being armed wins over a binding: with keys set and armed true, the prompt is shown and named
    // in place of the combination.
    const std::vector<Case> cases = {
        {"unbound", {}, false, "set…"},
        {"armed, unbound", {}, true, "Press a key…"},
        {"armed over a binding", ctrl_shift_k, true, "Press a key…"},
        {"bound", ctrl_shift_k, false, "Ctrl+Shift+K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture cap;
        cap.keys = c.keys;
        cap.armed = c.armed;
        cap.draw();
        EXPECT_EQ(cap.last.rect.size(), (Vec2{140, 36}));
        // Looks the button up by its accessible name, so the bound face must be named as a whole
        // although it is painted as separate chips.
        const ui::TreeNode* node = cap.h.find(c.label, ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr);
        // Text and chips share one left edge, 10 inside the face, and one centre line.
        const float left = cap.last.rect.min.x + 10;
        const float cy = cap.last.rect.center().y;
        if (c.armed || c.keys.empty()) {
            const PaintCall* text = testing::text_call(cap.h.paint(), c.label);
            ASSERT_NE(text, nullptr);
            EXPECT_FLOAT_EQ(text->rect.min.x, left);
            EXPECT_NEAR(text->rect.center().y, cy, 0.01f);
            EXPECT_EQ(text->fill, c.armed ? palette(13) : palette(10));
            EXPECT_EQ(text->font_family, c.armed ? "inter-semibold" : "proportional");
            EXPECT_FLOAT_EQ(text->font_size, 13);
            // The prompt and the unbound text replace the chips; they are not painted over them.
            EXPECT_TRUE(chips_of(cap.h.paint()).empty());
        } else {
            const auto chips = chips_of(cap.h.paint());
            ASSERT_EQ(chips.size(), 3u);
            EXPECT_FLOAT_EQ(chips[0].rect.min.x, left);
            EXPECT_FLOAT_EQ(chips[1].rect.min.x, chips[0].rect.max.x + 4);
            EXPECT_FLOAT_EQ(chips[2].rect.min.x, chips[1].rect.max.x + 4);
            EXPECT_FLOAT_EQ(chips[2].rect.width(), 20) << "the single K";
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(chips[i].rect.center().y, cy);
                EXPECT_NE(testing::text_call(cap.h.paint(), c.keys[i]), nullptr);
            }
        }
    }
}

// The calls with the border colour of the button face left out.
std::vector<PaintCall> without_face_border(std::vector<PaintCall> calls, const Rect& face) {
    // Works on a copy, as the calls come in by value. A border is recognised by its rectangle
    // being exactly the face, so chips and an expanded halo keep their strokes.
    for (PaintCall& c : calls)
        if (c.kind == PaintKind::Rect && c.rect == face)
            c.stroke.color = {};
    return calls;
}

// Compares in painting order, so the same calls in another order count as a difference. Fonts are
// not compared.
bool same(const std::vector<PaintCall>& a, const std::vector<PaintCall>& b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](const PaintCall& x, const PaintCall& y) {
               return x.kind == y.kind && x.rect == y.rect && x.fill == y.fill && x.stroke == y.stroke &&
                      x.radius == y.radius && x.text == y.text;
           });
}

TEST(KeyCapture, HoverChangesOnlyTheBorderAndNothingWhileArmed) {
    for (const bool armed : {false, true}) {
        for (const bool bound : {false, true}) {
            SCOPED_TRACE(std::string(armed ? "armed" : "idle") + (bound ? ", bound" : ", unbound"));
            Capture cap;
            cap.armed = armed;
            if (bound)
                cap.keys = ctrl_shift_k;
            // The idle frame is drawn before the pointer is moved, to have a look without hover to
            // compare with.
            cap.draw();
            const Rect face = cap.last.rect;
            // Copied out of the log, because the next frame paints anew.
            const std::vector<PaintCall> idle = cap.h.paint().calls();
            cap.h.move_to(face.center());
            cap.draw();
            // Without this check the comparison below would also pass if the pointer had missed
            // the button.
            ASSERT_TRUE(cap.last.hovered);
            const std::vector<PaintCall> hovered = cap.h.paint().calls();

            // Takes the first rectangle that fills the face exactly. If there is none, the default
            // stroke comes back and the comparison with a border of width 1 shows it.
            const auto border_of = [&](const std::vector<PaintCall>& calls) {
                for (const PaintCall& c : calls)
                    if (c.kind == PaintKind::Rect && c.rect == face)
                        return c.stroke;
                return ui::Stroke{};
            };
            if (armed) {
                EXPECT_EQ(border_of(idle), (ui::Stroke{1, palette(12)}));
                EXPECT_EQ(border_of(hovered), (ui::Stroke{1, palette(12)}));
                EXPECT_TRUE(same(idle, hovered)) << "the armed face keeps its look";
                const auto halo = testing::calls_in(cap.h.paint(), PaintKind::Rect, palette(15));
                ASSERT_EQ(halo.size(), 1u);
                // The halo lies 2 outside the face on the four sides, so a 140 x 36 button has one
                // of 144 x 40.
                EXPECT_EQ(halo[0].rect, face.expand(2));
                EXPECT_FLOAT_EQ(halo[0].radius.nw, 10);
                EXPECT_FLOAT_EQ(halo[0].stroke.width, 3);
            } else {
                EXPECT_EQ(border_of(idle), (ui::Stroke{1, palette(6)}));
                EXPECT_EQ(border_of(hovered), (ui::Stroke{1, palette(7)}));
                // With the face's border colour blanked in both lists, whatever still differs was
                // changed by hover and fails the test.
                EXPECT_TRUE(same(without_face_border(idle, face), without_face_border(hovered, face)))
                    << "nothing else changes";
            }
        }
    }
}

TEST(KeyCapture, FocusRingAfterTab) {
    Capture cap;
    cap.draw();
    cap.h.tap(Key::Tab);
    // One frame takes the Tab, and the next one paints with the focus already on the button.
    cap.draw();
    cap.draw();
    EXPECT_TRUE(testing::one_focus_ring(cap.h.paint(), cap.last.rect, 10));
}

TEST(KeyCap, DarkWithWhiteTextInBothLooks) {
    struct Case {
        const theme::Theme* look;
        ui::Color32 fill;
    };
    // The caps stay dark in the light look as well, with a fill of its own, so both looks are
    // listed with their colours.
    const std::vector<Case> cases = {
        {&theme::DARK, ui::from_unmultiplied_linear(8, 9, 12, 200)},
        {&theme::LIGHT, ui::from_unmultiplied_linear(17, 20, 27, 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look->dark ? "dark" : "light");
        Harness h;
        // Declared after the harness and so destroyed before it, at the end of the round; the look
        // is in place before the frame is drawn.
        const testing::InstalledLook installed(h.ctx(), *c.look);
        Response cap;
        Response empty;
        h.frame([&](ui::Ui& ui) {
            cap = key_cap(ui, "Ctrl+K");
            empty = key_cap(ui, "");
        });
        const ui::FontId mono{"mono-semibold", 12};
        // The same rule as for the chips, the text's width + 10 and at least 20, but measured in
        // the mono font.
        EXPECT_FLOAT_EQ(cap.rect.width(), std::max(ui::Painter::text_size("Ctrl+K", mono).x + 10, 20.0f));
        EXPECT_FLOAT_EQ(cap.rect.height(), 20);
        EXPECT_EQ(empty.rect.size(), (Vec2{20, 20}));
        const auto fills = testing::calls_in(h.paint(), PaintKind::Rect, c.fill);
        // Both caps paint a box, the empty one too, and the first fill belongs to the cap drawn
        // first.
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].rect, cap.rect);
        EXPECT_FLOAT_EQ(fills[0].radius.nw, 6);
        EXPECT_FLOAT_EQ(fills[0].stroke.width, 0);
        const PaintCall* text = testing::text_call(h.paint(), "Ctrl+K");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fill, ui::white);
        EXPECT_EQ(text->font_family, "mono-semibold");
        EXPECT_NEAR(text->rect.center().x, cap.rect.center().x, 0.01f);
        EXPECT_EQ(h.paint().of_kind(PaintKind::Text).size(), 1u) << "an empty cap paints no text";
        EXPECT_FALSE(cap.sense.click);
    }
}

} // namespace keys_tests
} // namespace zevo::ui5
