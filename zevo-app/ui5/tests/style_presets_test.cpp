// The two window presets through headless frames: every value of both
// columns in both looks, nothing left behind for the next scope or the next
// frame, and a theme switch picked up on the very next frame.
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace zevo::ui5 {
namespace style_presets_tests {

using ui::Color32;
using ui::FontFamily;
using ui::testing::Harness;
using ui5::testing::InstalledLook;

// Shortens the colour tables below. The channels are taken as they are, in the order red, green,
// blue, alpha.
constexpr Color32 c(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r, g, b, a};
}

// The style a preset leaves in a scope of its own.
ui::Style styled(Harness& h, void (*preset)(ui::Ui&)) {
    // A copy, because the scope's own style is gone once the frame is over. It is taken right
    // after the preset, inside the scope, where the preset's changes can be seen.
    ui::Style seen;
    h.frame([&](ui::Ui& ui) {
        ui.scope([&](ui::Ui& scope) {
            preset(scope);
            seen = scope.style();
        });
    });
    return seen;
}

// Returns null for an unknown name. The pointer leads into the given style, so it is good only as
// long as that style lives.
const ui::TextStyle* text_style(const ui::Style& style, std::string_view name) {
    const auto found = std::ranges::find(style.text_styles, name, &ui::TextStyle::name);
    return found == style.text_styles.end() ? nullptr : &*found;
}

struct Column {
    // One preset's expected values. The tables fill it by position and most of its fields are
    // floats, so a new field must go to the same place here and in both tables, or the values
    // shift without an error from the compiler.
    const char* name;
    void (*preset)(ui::Ui&);
    float spacing_x, spacing_y, padding_x, padding_y, interact_x, interact_y, slider_width, rail, combo, text;
    float heading_size;                 // the application's 18 where the preset leaves it
    Color32 inactive, hovered, extreme; // extreme: the application's where the preset leaves it
};

// Values that depend only on the look, or on neither look nor preset, are written out here, and
// the rest come from the column. The outlines, for example, are the same for both presets and
// differ only between dark and light.
void expect_column(const ui::Style& s, const Column& col, const theme::Theme& look) {
    SCOPED_TRACE(::testing::Message() << col.name << (look.dark ? " dark" : " light"));
    EXPECT_EQ(s.item_spacing_x, col.spacing_x);
    EXPECT_EQ(s.item_spacing_y, col.spacing_y);
    EXPECT_EQ(s.button_padding_x, col.padding_x);
    EXPECT_EQ(s.button_padding_y, col.padding_y);
    EXPECT_EQ(s.interact_x, col.interact_x);
    EXPECT_EQ(s.interact_y, col.interact_y);
    EXPECT_EQ(s.slider_width, col.slider_width);
    EXPECT_EQ(s.slider_rail_height, col.rail);
    EXPECT_EQ(s.combo_width, col.combo);
    EXPECT_EQ(s.text_edit_width, col.text);
    struct Text {
        std::string_view name;
        FontFamily family;
        float size;
    };
    for (const Text t :
         {Text{"Body", FontFamily::Proportional, 14}, Text{"Button", FontFamily::InterMedium, 14},
          Text{"Small", FontFamily::Proportional, 13},
          Text{"Heading", FontFamily::InterSemibold, col.heading_size}}) {
        const ui::TextStyle* found = text_style(s, t.name);
        // Stops at a missing text style, since the lines below read through the pointer.
        ASSERT_NE(found, nullptr) << t.name;
        EXPECT_EQ(found->family, t.family) << t.name;
        EXPECT_EQ(found->size, t.size) << t.name;
    }
    EXPECT_EQ(s.inactive.fill, col.inactive);
    EXPECT_EQ(s.inactive.outline_width, 1);
    EXPECT_EQ(s.inactive.outline, look.dark ? c(23, 23, 23, 23) : c(1, 1, 3, 26));
    EXPECT_EQ(s.hovered.fill, col.hovered);
    EXPECT_EQ(s.hovered.outline_width, 1);
    EXPECT_EQ(s.hovered.outline, look.dark ? c(38, 38, 38, 38) : c(2, 3, 5, 43));
    EXPECT_EQ(s.extreme_bg, col.extreme);
}

TEST(StylePresets, WriteTheirTableInBothLooks) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        // Declared after the harness and so destroyed before it, while the context is still there
        // to take the dark look back. This happens at the end of each round.
        InstalledLook installed(h.ctx(), *look);
        const bool dark = look->dark;
        const Color32 c2 = dark ? c(21, 24, 33, 255) : c(255, 255, 255, 255);
        const Color32 c3 = dark ? c(28, 32, 41, 255) : c(236, 238, 242, 255);
        const Color32 c4 = dark ? c(37, 42, 53, 255) : c(225, 228, 234, 255);
        // Read after the look is installed, so it is that look's own colour. The palette preset
        // must leave it unchanged.
        const Color32 app_extreme = h.ctx().style().extreme_bg;
        const Column compact{
            "compact", &apply_compact_style, 8, 0, 10, 0, 60, 34, 190, 4, 400, 300, 16, c3, c4, c2};
        // Both fills are c2 here, so hovering changes only the outline. The compact preset goes
        // from c3 to c4 instead.
        const Column palette{"palette", &apply_palette_style, 8, 10, 12, 8, 60, 22, 248, 4, 324, 324, 18, c2,
                             c2,        app_extreme};
        expect_column(styled(h, compact.preset), compact, *look);
        expect_column(styled(h, palette.preset), palette, *look);
    }
}

// Measures the effect on layout and not just the stored number: a first block from 0 to 10 must be
// followed by one that starts at 10.
TEST(StylePresets, CompactLeavesNoVerticalSpacingBetweenRows) {
    Harness h;
    // Starts at a value the check refuses, so the test can't pass if the body never runs.
    float gap = -1;
    h.frame([&](ui::Ui& ui) {
        ui.scope([&](ui::Ui& body) {
            apply_compact_style(body);
            const ui::Rect first = body.allocate_space({10, 10});
            const ui::Rect second = body.allocate_space({10, 10});
            gap = second.min.y - first.max.y;
        });
    });
    EXPECT_EQ(gap, 0);
}

TEST(StylePresets, StayInsideTheScopeTheyAreGiven) {
    Harness h;
    // A copy from before any preset has run, to compare with later.
    const ui::Style app = h.ctx().style();
    ui::Style next_window, parent_after, next_frame;
    h.frame([&](ui::Ui& ui) {
        ui.scope([&](ui::Ui& first) { apply_compact_style(first); });
        // A scope opened after the compact one, in the same parent, must start from the
        // application's style.
        ui.scope([&](ui::Ui& second) { next_window = second.style(); });
        parent_after = ui.style();
    });
    h.frame([&](ui::Ui& ui) { next_frame = ui.style(); });
    // The three places a change could leak to: the next scope, the parent itself and the following
    // frame. The compact preset alters each of the values compared, so a leak would show.
    for (const ui::Style* s : {&next_window, &parent_after, &next_frame}) {
        EXPECT_EQ(s->item_spacing_y, app.item_spacing_y);
        EXPECT_EQ(s->interact_y, app.interact_y);
        EXPECT_EQ(s->combo_width, app.combo_width);
        EXPECT_EQ(s->inactive.fill, app.inactive.fill);
        EXPECT_EQ(s->extreme_bg, app.extreme_bg);
        EXPECT_EQ(text_style(*s, "Heading")->size, text_style(app, "Heading")->size);
    }
}

TEST(StylePresets, AThemeSwitchShowsOnTheNextFrame) {
    Harness h;
    EXPECT_EQ(styled(h, &apply_compact_style).inactive.fill, c(28, 32, 41, 255));
    // Only the global flag moves, as a switch between two frames leaves it.
    theme::IS_LIGHT.store(1);
    // Same harness and no new install of a look, so the light colour can only come from the preset
    // reading the flag when it is applied.
    const Color32 after = styled(h, &apply_compact_style).inactive.fill;
    // Put back before the check, as the flag is shared by the whole process and other tests count
    // on the dark look.
    theme::IS_LIGHT.store(0);
    EXPECT_EQ(after, c(236, 238, 242, 255));
}

} // namespace style_presets_tests
} // namespace zevo::ui5
