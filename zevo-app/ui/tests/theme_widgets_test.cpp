#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/imgui_bridge.hpp"
#include "zevo-app/ui/tests/ui_frame.hpp"
#include "zevo-app/ui/theme_widgets.hpp"

#include <cmath>
#include <map>

namespace {

using namespace zevo::theme;
using zevo::Response;
using zevo::testing::bounds;
using zevo::testing::Drawn;

struct ThemeWidgets : zevo::testing::UiFixture {};

// The window's margin puts the first item here.
constexpr float origin = 20.0f;

// An outline square (no texture for the icon) with its top-left corner at
// (left, top): vertices of the colour close to all four corners.
bool has_square(const Drawn& d, Color32 colour, float left, float top, float side) {
    const ImVec2 corners[] = {{left, top}, {left + side, top}, {left, top + side}, {left + side, top + side}};
    for (const ImVec2& corner : corners) {
        bool near = false;
        for (const ImVec2& p : d.of(colour))
            near = near || std::hypot(p.x - corner.x, p.y - corner.y) < 2.0f;
        if (!near)
            return false;
    }
    return true;
}

// The corner dot of a card: radius 3.5, centred 10.5 in from the top right.
bool has_dot(const Drawn& d, Color32 colour) {
    for (const ImVec2& p : d.of(colour))
        if (std::hypot(p.x - (d.max.x - 10.5f), p.y - (d.min.y + 10.5f)) <= 3.6f)
            return true;
    return false;
}

TEST_F(ThemeWidgets, FixedSizeItemsReserveTheirPoints) {
    struct Case {
        const char* what;
        std::function<void()> widget;
        float width, height;
    };
    const Case cases[] = {
        {"separator", [] { separator(); }, 76, 7},
        {"caption", [] { semibold_label("SCENES"); }, 76, 22},
        {"caption with a long text", [] { semibold_label("A caption far wider than the tile"); }, 76, 22},
        {"card", [] { card_title("camera", "Camera", card_look::Normal{}, false); }, 76, 44},
        {"compact card", [] { card_title("camera", "Camera", card_look::On{}, true); }, 76, 38},
    };
    for (const Case& c : cases) {
        const Drawn d = draw(c.widget);
        EXPECT_FLOAT_EQ(d.min.x, origin) << c.what;
        EXPECT_FLOAT_EQ(d.size().x, c.width) << c.what;
        EXPECT_FLOAT_EQ(d.size().y, c.height) << c.what;
    }
}

TEST_F(ThemeWidgets, SeparatorIsAHairlineInsetSixPoints) {
    const Drawn d = draw([] { separator(); });
    const auto line = d.of(DARK.divider);
    ASSERT_FALSE(line.empty());
    const auto b = bounds(line);
    // A 1-point line: its solid core lies within half a point of the middle.
    EXPECT_NEAR(b.min_x, origin + 6, 0.5f);
    EXPECT_NEAR(b.max_x, origin + 70, 0.5f);
    EXPECT_NEAR((b.min_y + b.max_y) / 2, origin + 3.5f, 0.5f);
    EXPECT_LE(b.max_y - b.min_y, 3.5f) << "a hairline and its smoothing";
}

TEST_F(ThemeWidgets, CaptionIsCentredJustBelowTheMiddleInMutedText) {
    const Drawn d = draw([] { semibold_label("LIVE"); });
    const auto glyphs = d.of(DARK.text_muted);
    ASSERT_FALSE(glyphs.empty());
    const auto b = bounds(glyphs);
    EXPECT_NEAR((b.min_x + b.max_x) / 2, origin + 38, 1.5f);
    EXPECT_GT((b.min_y + b.max_y) / 2, origin + 11) << "below the middle";
    EXPECT_LT((b.min_y + b.max_y) / 2, origin + 14.5f);
}

TEST_F(ThemeWidgets, ActivePillIsTheOnAirRedWithWhiteTextInBothLooks) {
    for (const Theme* table : {&DARK, &LIGHT}) {
        install_style(*ctx, *table);
        const Drawn d = draw([] { pill(true, "LIVE"); });
        const auto fill = d.of(StraightColor{224, 36, 63, 255});
        ASSERT_FALSE(fill.empty()) << table->dark;
        const auto glyphs = bounds(d.of(StraightColor{255, 255, 255, 255}));
        // The frame is the text plus 10 across and 3 down on each side.
        EXPECT_NEAR(d.size().y, 13 + 6, 0.01f);
        EXPECT_GE(glyphs.min_x, d.min.x + 10 - 0.01f);
        EXPECT_LE(glyphs.max_x, d.max.x - 10 + 1.0f);
        EXPECT_GE(glyphs.min_y, d.min.y + 3 - 0.01f);
        // Fully rounded ends: nothing of the fill reaches the item's corners.
        const auto f = bounds(fill);
        EXPECT_NEAR(f.min_x, d.min.x, 0.51f);
        EXPECT_NEAR(f.max_y, d.max.y, 0.51f);
        for (const ImVec2& p : fill)
            EXPECT_GT(std::hypot(p.x - d.min.x, p.y - d.min.y), 2.0f);
    }
}

TEST_F(ThemeWidgets, InactivePillTextReachesReadableContrast) {
    install_style(*ctx, LIGHT);
    const Drawn d = draw([] { pill(false, "OFF AIR"); });
    const Color32 weak{130, 132, 137, 255};
    EXPECT_TRUE(d.has(weak)) << "outline in the weak text colour";
    EXPECT_TRUE(d.has(Color32{109, 111, 116, 255})) << "text pulled darker until readable";
    EXPECT_FALSE(d.has(StraightColor{224, 36, 63, 255})) << "no fill";
}

TEST_F(ThemeWidgets, PillTextColourForPanelFills) {
    const auto with = [](const Theme& base, Color32 text, Color32 widget_fill, Color32 panel) {
        zevo::ui::Style s = style_for(base, false);
        s.noninteractive.text = text;
        s.noninteractive.fill = widget_fill;
        s.panel_fill = panel;
        return s;
    };
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* what;
        zevo::ui::Style style;
        Color32 weak;
        int direction; // 0 kept, -1 darker, +1 lighter
    };
    const Case cases[] = {
        {"dark look: readable as it is", style_for(DARK, false), {125, 127, 133, 255}, 0},
        {"light look: too faint", style_for(LIGHT, false), {130, 132, 137, 255}, -1},
        {"light text on a mid-grey panel",
         with(DARK, white, {40, 40, 40, 255}, {100, 100, 100, 255}),
         {147, 147, 147, 255},
         +1},
        {"dark text on a pale panel",
         with(LIGHT, black, {250, 250, 250, 255}, {225, 225, 225, 255}),
         {125, 125, 125, 255},
         -1},
        {"dark look again after a change", style_for(DARK, false), {125, 127, 133, 255}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style.weak_text(), c.weak) << c.what;
        const Color32 got = pill_text_colour(c.style);
        if (c.direction == 0) {
            EXPECT_EQ(got, c.weak) << c.what;
            continue;
        }
        EXPECT_GE(zevo::contrast::contrast_ratio(got, c.style.panel_fill), 4.5f) << c.what;
        EXPECT_LT(zevo::contrast::contrast_ratio(c.weak, c.style.panel_fill), 4.5f) << c.what;
        EXPECT_EQ(got.r > c.weak.r, c.direction > 0) << c.what;
        EXPECT_NE(got.r, c.weak.r) << c.what;
    }
    EXPECT_EQ(pill_text_colour(style_for(LIGHT, false)), (Color32{109, 111, 116, 255}));
}

struct LookCase {
    const char* what;
    CardLook look;
    std::optional<Color32> fill, outline;
    Color32 icon, title;
    std::optional<Color32> dot;
};

TEST_F(ThemeWidgets, CardLooksPickTheirColours) {
    for (const Theme* t : {&DARK, &LIGHT}) {
        install_style(*ctx, *t);
        const LookCase cases[] = {
            {"normal", card_look::Normal{}, std::nullopt, std::nullopt, t->text_secondary, t->text_secondary,
             std::nullopt},
            {"selected", card_look::Selected{}, t->surface_alt, t->border_strong, t->text_secondary,
             t->text_secondary, std::nullopt},
            {"alert", card_look::Alert{false}, t->danger_soft, t->danger, t->danger, t->text, t->danger},
            {"on", card_look::On{}, t->accent_soft, t->accent, t->accent_text, t->text, t->accent_text},
            {"locked", card_look::Locked{}, std::nullopt, std::nullopt, t->text_muted, t->text_muted,
             std::nullopt},
        };
        for (const LookCase& c : cases) {
            const Drawn d = draw([&] { card_title("camera", "Camera", c.look, false); });
            const std::string what = std::string(c.what) + (t->dark ? " dark" : " light");
            if (c.fill)
                EXPECT_TRUE(d.has(*c.fill)) << what;
            else
                EXPECT_FALSE(d.has(t->surface_alt)) << what << ": no fill while not hovered";
            if (c.outline)
                EXPECT_TRUE(d.has(*c.outline)) << what;
            // The icon set has no texture here: the icon is its outline square.
            EXPECT_TRUE(has_square(d, c.icon, origin + 28, origin + 3, 20)) << what;
            EXPECT_TRUE(d.has(c.title)) << what;
            EXPECT_EQ(has_dot(d, c.dot.value_or(t->danger)), c.dot.has_value()) << what;
        }
    }
}

TEST_F(ThemeWidgets, CardBlockIsCentredWithTheTitleBelowTheIcon) {
    for (const bool compact : {false, true}) {
        const Drawn d = draw([&] { card_title("camera", "Camera", card_look::Normal{}, compact); });
        const float gap = compact ? 2 : 3;
        const float top = origin + ((compact ? 38 : 44) - (20 + gap + 15)) / 2;
        // Outline square of the icon: 20 x 20 at the top of the block.
        EXPECT_TRUE(has_square(d, DARK.text_secondary, origin + 28, top, 20)) << compact;
        std::vector<ImVec2> title;
        for (const ImVec2& p : d.of(DARK.text_secondary))
            if (p.y > top + 22)
                title.push_back(p);
        ASSERT_FALSE(title.empty()) << compact;
        const auto b = bounds(title);
        EXPECT_NEAR((b.min_x + b.max_x) / 2, origin + 38, 1.5f) << compact;
        EXPECT_NEAR((b.min_y + b.max_y) / 2, top + 20 + gap + 7.5f, 2.5f) << compact;
        EXPECT_LE(b.max_y, origin + (compact ? 38 : 44)) << compact;
    }
}

TEST_F(ThemeWidgets, LockedCardShowsTheLockInItsCorner) {
    const Drawn d = draw([] { card_title("camera", "Camera", card_look::Locked{}, false); });
    // The 12-point square centred 11 points in from the top-right corner.
    EXPECT_TRUE(has_square(d, DARK.text_muted, origin + 76 - 11 - 6, origin + 11 - 6, 12));
}

TEST_F(ThemeWidgets, HoveredCardBrightensAndReportsClicks) {
    const ImVec2 inside(origin + 38, origin + 22);
    pointer(inside, false);
    frame([] {});
    std::vector<Response> responses;
    Drawn hovered;
    for (const bool down : {false, true, false, false}) {
        pointer(inside, down);
        frame([&] {
            hovered = capture(
                [&] { responses.push_back(card_title("camera", "Camera", card_look::Normal{}, false)); });
        });
    }
    EXPECT_TRUE(responses[0].hovered);
    EXPECT_FALSE(responses[0].clicked);
    EXPECT_FALSE(responses[1].clicked) << "a press alone is no click";
    EXPECT_TRUE(responses[2].clicked) << "clicked in the pass the press completes";
    EXPECT_FALSE(responses[3].clicked);
    EXPECT_TRUE(hovered.has(DARK.surface_alt));
    EXPECT_TRUE(hovered.has(DARK.text));
    EXPECT_FALSE(hovered.has(DARK.text_secondary));
    EXPECT_FALSE(responses[3].focused) << "the focus a click leaves is not shown";
}

TEST_F(ThemeWidgets, KeyboardFocusDrawsTheRing) {
    ImGuiID id = 0;
    frame([&] {
        card_title("camera", "Camera", card_look::Normal{}, false);
        id = zevo::ui::bridge::last_item_id();
    });
    Response response;
    const Drawn d = draw([&] {
        zevo::ui::bridge::focus_item(id);
        response = card_title("camera", "Camera", card_look::Normal{}, false);
    });
    EXPECT_TRUE(response.focused);
    const auto ring = bounds(d.of(DARK.focus));
    EXPECT_NEAR(ring.min_x, origin - 2, 1.6f);
    EXPECT_NEAR(ring.max_x, origin + 78, 1.6f);
    EXPECT_NEAR(ring.max_y, origin + 46, 1.6f);
}

TEST_F(ThemeWidgets, BlinkingAlertDotShowsInTheFirstHalfOfEveryPeriod) {
    ImGui::GetIO().DeltaTime = 0.25f;
    // The clock after each pass (starting at 0.25) and whether the dot shows.
    const std::map<double, bool> expected = {{0.25, true},  {0.5, true},  {0.75, true}, {1.0, false},
                                             {1.25, false}, {1.5, false}, {1.75, true}, {2.25, true},
                                             {2.5, false},  {3.0, false}};
    std::size_t checked = 0;
    for (int i = 0; i < 12; ++i) {
        Drawn blinking, steady;
        double now = 0;
        frame([&] {
            now = ImGui::GetTime();
            blinking = capture([] { card_title("camera", "Camera", card_look::Alert{true}, false); });
            steady = capture([] { card_title("camera", "Steady", card_look::Alert{false}, false); });
        });
        EXPECT_TRUE(has_dot(steady, DARK.danger)) << now;
        if (const auto e = expected.find(now); e != expected.end()) {
            EXPECT_EQ(has_dot(blinking, DARK.danger), e->second) << now;
            ++checked;
        }
    }
    EXPECT_EQ(checked, expected.size());
    EXPECT_FALSE(blink_on(0.8, 1.6));
    EXPECT_TRUE(blink_on(1.6, 1.6));
}

TEST_F(ThemeWidgets, SectionHeadingResetIsTrueOnlyInThePassOfTheClick) {
    // Find the button: with no guide topic it is the row's last item.
    ImVec2 centre;
    frame([&] {
        section_heading("the border", std::nullopt);
        centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                        (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
    });
    EXPECT_GT(centre.x, 300) << "the tools sit at the right end of the row";
    struct Pass {
        ImVec2 at;
        bool down;
        bool reset;
    };
    const ImVec2 away(centre.x - 200, centre.y);
    const Pass passes[] = {
        {centre, false, false},
        {centre, true, false},
        {centre, false, true},
        {centre, false, false},
        // A press that ends away from the button is no click.
        {centre, true, false},
        {away, false, false},
    };
    for (std::size_t i = 0; i < std::size(passes); ++i) {
        pointer(passes[i].at, passes[i].down);
        bool reset = false;
        frame([&] { reset = section_heading("the border", std::nullopt); });
        EXPECT_EQ(reset, passes[i].reset) << "pass " << i;
    }
}

TEST_F(ThemeWidgets, SectionHeadingShowsOnlyTheToolsItIsGiven) {
    const auto row = [&](std::optional<std::string_view> what, std::optional<std::string_view> topic) {
        Drawn d;
        float below = 0, row_height = 0;
        frame([&] {
            row_height = ImGui::GetFrameHeight();
            const ImVec2 start = ImGui::GetCursorScreenPos();
            d = capture([&] { section_heading(what, topic); });
            below = ImGui::GetCursorScreenPos().y - start.y;
        });
        EXPECT_FLOAT_EQ(below, row_height + 8) << "one row, then the item spacing";
        return d;
    };
    const auto link = current_style().hyperlink;
    const auto text = current_style().inactive.text;
    EXPECT_TRUE(row(std::nullopt, std::nullopt).vertices.empty());
    const Drawn reset_only = row("the border", std::nullopt);
    EXPECT_TRUE(reset_only.has(text));
    EXPECT_FALSE(reset_only.has(link));
    const Drawn link_only = row(std::nullopt, "border");
    EXPECT_FALSE(link_only.has(text));
    EXPECT_NEAR(bounds(link_only.of(link)).max_x, 380, 1.5f) << "flush with the right edge";
    const Drawn both = row("the border", "border");
    EXPECT_LT(bounds(both.of(text)).max_x, bounds(both.of(link)).min_x) << "Reset left of the link";
}

TEST_F(ThemeWidgets, ResetTipNamesWhatIsPutBack) {
    EXPECT_EQ(reset_hint("the pointer halo"), "Put the pointer halo back to how it started");
    // The tip waits for the style's delay before it shows.
    ImVec2 centre;
    frame([&] {
        section_heading("the transition", std::nullopt);
        centre = ImVec2(ImGui::GetItemRectMin().x + 2, ImGui::GetItemRectMin().y + 4);
    });
    ImGui::GetIO().DeltaTime = 0.1f;
    pointer(centre, false);
    const auto tip_shown = [&] {
        frame([&] { section_heading("the transition", std::nullopt); });
        return zevo::ui::bridge::window_active("##Tooltip_00");
    };
    EXPECT_FALSE(tip_shown());
    EXPECT_FALSE(tip_shown());
    bool shown = false;
    for (int i = 0; i < 5 && !shown; ++i)
        shown = tip_shown();
    EXPECT_TRUE(shown);
}

} // namespace
