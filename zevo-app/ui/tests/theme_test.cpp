/*
 * Checks the colour tables, the styles built from them and how a look reaches ImGui. The table
 * tests read DARK and LIGHT directly, and the style tests turn a table into a Style with no
 * context at all. The fixture tests go the whole way: a mode number and the desktop's answer pick
 * a table, and apply installs it into ImGui and the Ctx. The desktop preferences reader and
 * IS_LIGHT are process-wide, so tests that change them put them back before they end.
 */
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-platform/desktop_prefs.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

namespace {

using namespace zevo::theme;

TEST(ThemeTables, RolesByNumberAndNameAgree) {
    struct Case {
        std::size_t index;
        std::string_view name;
        Color32 dark, light;
    };
    const Case cases[] = {
        {0, "track", {8, 9, 12, 255}, {220, 223, 230, 255}},
        {5, "divider", {14, 14, 14, 14}, {0, 1, 1, 15}},
        {12, "accent", {124, 108, 255, 255}, {91, 75, 245, 255}},
        {15, "accent_soft", {19, 17, 41, 41}, {9, 8, 26, 28}},
        {19, "live", {224, 36, 63, 255}, {200, 16, 46, 255}},
        {25, "danger_line", {166, 38, 55, 166}, {109, 8, 25, 140}},
        {33, "signal_red", {255, 59, 85, 255}, {255, 59, 85, 255}},
        {35, "shade", {2, 3, 4, 158}, {10, 11, 16, 89}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DARK.role(c.index), c.dark) << c.name;
        EXPECT_EQ(LIGHT.role(c.index), c.light) << c.name;
        EXPECT_EQ(DARK.role(c.name), c.dark) << c.name;
        EXPECT_EQ(ROLE_NAMES[c.index], c.name);
    }
    // Index 35 still answers above, so 36 is the first number past the table. An unknown index or
    // name gives an empty result, not a default colour.
    EXPECT_FALSE(DARK.role(36));
    EXPECT_FALSE(DARK.role("nope"));
    EXPECT_TRUE(DARK.dark);
    EXPECT_FALSE(LIGHT.dark);
    // Premultiplied storage: no channel above its alpha in either table.
    for (const Theme* t : {&DARK, &LIGHT}) {
        for (std::size_t i = 0; i < role_count; ++i) {
            const Color32 v = *t->role(i);
            EXPECT_TRUE(v.r <= v.a && v.g <= v.a && v.b <= v.a) << ROLE_NAMES[i];
        }
    }
}

TEST(ThemeTables, PremultipliedTintsBecomeStraightColours) {
    // Each channel is divided by alpha: 14 * 255 / 14 gives white. In the next case 59 * 255 / 140
    // is 107.46, which rounds to 107. Alpha 0 must give plain zeros, with no division.
    EXPECT_EQ(to_straight({14, 14, 14, 14}), (StraightColor{255, 255, 255, 14}));
    EXPECT_EQ(to_straight({68, 59, 140, 140}), (StraightColor{124, 107, 255, 140}));
    EXPECT_EQ(to_straight({8, 9, 12, 255}), (StraightColor{8, 9, 12, 255}));
    EXPECT_EQ(to_straight({0, 0, 0, 0}), (StraightColor{}));
}

TEST(ThemeStyle, ValuesFollowTheTable) {
    const zevo::ui::Style dark = style_for(DARK, false);
    EXPECT_EQ(dark.hovered.fill, DARK.surface_hover);
    EXPECT_EQ(dark.hovered.text_width, 1.5f);
    EXPECT_EQ(dark.active.outline, DARK.focus);
    EXPECT_EQ(dark.active.outline_width, 2.0f);
    EXPECT_EQ(dark.noninteractive.outline, DARK.divider);
    EXPECT_EQ(dark.window_shadow.color, (Color32{0, 0, 0, 150}));
    EXPECT_EQ(dark.window_shadow.offset, (zevo::ui::Vec2{0, 20}));
    EXPECT_EQ(dark.window_shadow.blur, 48.0f);
    EXPECT_EQ(dark.animation_time, 0.16f);
    EXPECT_EQ(style_for(DARK, true).animation_time, 0.0f);
    // (20, 24, 40) at 55, given unmultiplied, premultiplied in linear light.
    EXPECT_EQ(style_for(LIGHT, false).popup_shadow.color, (Color32{5, 6, 14, 55}));
    EXPECT_EQ(dark.text_styles[6].name, "display");
    EXPECT_EQ(dark.text_styles[6].size, 28.0f);

    // Even from a light style the copy turns dark: the flag and these two fills come from DARK,
    // while the hover outline keeps its light value.
    const zevo::ui::Style forced = copy_style(style_for(LIGHT, false));
    EXPECT_TRUE(forced.dark);
    EXPECT_EQ(forced.panel_fill, DARK.track);
    EXPECT_EQ(forced.window_fill, DARK.bg);
    EXPECT_EQ(forced.hovered.outline, LIGHT.border_strong) << "values the copy does not set stay";

    // Mode 2 asks the desktop and falls back to dark without an answer. Mode 1 is light whatever
    // the desktop says, and an unknown mode such as 7 is dark even when the desktop prefers light.
    EXPECT_EQ(&table_for_mode(2, std::nullopt), &DARK);
    EXPECT_EQ(&table_for_mode(2, true), &LIGHT);
    EXPECT_EQ(&table_for_mode(1, std::nullopt), &LIGHT);
    EXPECT_EQ(&table_for_mode(7, true), &DARK);
    EXPECT_EQ(clear_color()[3], 180.0f / 255.0f);
}

TEST(ThemeStyle, MotionAndSystemLookFollowTheDesktop) {
    using zevo::platform::DesktopPreferences;
    struct Case {
        DesktopPreferences desktop;
        bool reduced;
    };
    const Case cases[] = {
        {{true, false}, true},
        {{false, true}, false},
        {{std::nullopt, std::nullopt}, false},
    };
    for (const Case& c : cases) {
        // The reader refers into `cases`, so it has to be removed before the array goes out of
        // scope. Only an explicit "animations off" reduces motion; no answer leaves motion on.
        zevo::platform::set_desktop_preferences_reader([&] { return c.desktop; });
        EXPECT_EQ(reduce_motion(), c.reduced);
        EXPECT_EQ(system_prefers_light(), c.desktop.prefers_light);
    }
    zevo::platform::set_desktop_preferences_reader(nullptr);
}

// The desktop gives no answer unless a test says otherwise.
struct ImGuiFixture : ::testing::Test {
    ImGuiContext* context = ImGui::CreateContext();
    std::unique_ptr<zevo::ui::Ctx> ctx = std::make_unique<zevo::ui::Ctx>(context);
    zevo::platform::DesktopPreferences desktop;
    ImGuiFixture() {
        zevo::platform::set_desktop_preferences_reader([this] { return desktop; });
    }
    // The order matters: the reader captures this fixture, and the Ctx was built on the ImGui
    // context, so both go before that context is destroyed. Left to member destruction, ctx would
    // outlive it.
    ~ImGuiFixture() override {
        zevo::platform::set_desktop_preferences_reader(nullptr);
        ctx.reset();
        ImGui::DestroyContext(context);
        IS_LIGHT.store(0);
    }
    // The answer is stored before the reader is registered again, so a read from then on sees the
    // new value.
    void desktop_says(zevo::platform::DesktopPreferences said) {
        desktop = said;
        zevo::platform::set_desktop_preferences_reader([this] { return desktop; });
    }
};

TEST_F(ImGuiFixture, ApplyInstallsOnlyWhenTheLookChanges) {
    install_style(*ctx, DARK);
    EXPECT_EQ(IS_LIGHT.load(), 0);
    EXPECT_TRUE(style_is_dark(ImGui::GetStyle()));
    EXPECT_EQ(ImGui::GetStyle().WindowRounding, 14.0f);

    // A mark that a new install would overwrite.
    ImGui::GetStyle().ItemSpacing = ImVec2(99, 99);
    // Modes 0 and 2 both resolve to dark here, since the desktop gives no answer.
    apply(*ctx, 0);
    apply(*ctx, 2);
    EXPECT_EQ(ImGui::GetStyle().ItemSpacing.x, 99.0f) << "same look: nothing installed";

    apply(*ctx, 1);
    EXPECT_EQ(IS_LIGHT.load(), 1);
    EXPECT_FALSE(style_is_dark(ImGui::GetStyle()));
    // The mark of 99 is gone, which proves that a full install ran and not just a change of
    // colours.
    EXPECT_EQ(ImGui::GetStyle().ItemSpacing.x, 8.0f);
    EXPECT_EQ(&active(), &LIGHT);

    // Someone else put a light style in while the flag says dark.
    apply(*ctx, 0);
    // This changes ImGui's colours but leaves IS_LIGHT at 0. The next apply must therefore look at
    // the live style too, as the flag alone would say there is nothing to do.
    ImGui::StyleColorsLight();
    apply(*ctx, 0);
    EXPECT_TRUE(style_is_dark(ImGui::GetStyle()));
    const ImVec4 window = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    EXPECT_FLOAT_EQ(window.x, 21 / 255.0f);
    EXPECT_FLOAT_EQ(window.w, 1.0f);
}

TEST_F(ImGuiFixture, SystemModeFollowsTheDesktopAndItsMotion) {
    apply(*ctx, 2);
    EXPECT_EQ(IS_LIGHT.load(), 0) << "no answer from the desktop: dark";
    EXPECT_TRUE(ctx->style().dark);

    // Prefers light, animations off: one answer drives both the table and the animation time.
    desktop_says({true, false});
    apply(*ctx, 2);
    EXPECT_EQ(IS_LIGHT.load(), 1);
    EXPECT_FALSE(ctx->style().dark) << "the context's style follows the installed look";
    EXPECT_EQ(ctx->style().animation_time, 0.0f) << "the desktop's animations are off";
    EXPECT_EQ(current_style().panel_fill, LIGHT.bg);

    desktop_says({false, true});
    apply(*ctx, 2);
    EXPECT_EQ(IS_LIGHT.load(), 0);
    EXPECT_EQ(ctx->style().animation_time, 0.16f);
}

} // namespace
