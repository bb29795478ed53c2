// The window shell: the looks of every floating surface in both themes, the
// surfaces' layers and places, the transient message's position, and on
// headless frames the backdrop, passive surfaces, stacking, the standard
// header and its close button, the drawer's shadow and theme switches.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace shell_tests {

using ui::Color32;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;
using ui5::testing::InstalledLook;

// Sets the process-wide light flag for a pure test and puts the dark look
// back afterwards.
class LightFlag {
public:
    explicit LightFlag(bool light) { theme::IS_LIGHT = light ? 1 : 0; }
    // Sets dark rather than the value found before, so these scopes must not be nested: an inner
    // one would end the outer one's light look early.
    ~LightFlag() { theme::IS_LIGHT = 0; }
    // Not copyable, because a copy's destructor would clear the flag while the first object still
    // needs it.
    LightFlag(const LightFlag&) = delete;
    LightFlag& operator=(const LightFlag&) = delete;
};

enum class ShadowKind { None, Standard, Toolbar, Drawer };

// The fields are offset, blur, spread and colour. The standard and toolbar shadows change colour
// with the theme but not shape; the drawer's is the same in both and falls to the right instead of
// downwards.
std::optional<ui::Shadow> expected_shadow(ShadowKind kind, bool light) {
    switch (kind) {
    case ShadowKind::None:
        return std::nullopt;
    case ShadowKind::Standard:
        return ui::Shadow{{0, 20}, 48, 0, light ? Color32{5, 6, 14, 55} : Color32{0, 0, 0, 150}};
    case ShadowKind::Toolbar:
        return ui::Shadow{{0, 8}, 24, 0, light ? Color32{3, 4, 8, 30} : Color32{0, 0, 0, 115}};
    case ShadowKind::Drawer:
        return ui::Shadow{{24, 0}, 48, 0, Color32{0, 0, 0, 90}};
    }
    // Reached only by a value outside the enumerators; it gives each path through the function a
    // result.
    return std::nullopt;
}

using Slot = std::optional<Color32> (*)(const theme::Theme&);

TEST(Ui2Shell, EachLookHasItsBoxInBothThemes) {
    struct Case {
        const char* name;
        // A plain function pointer. The looks that need a stage width are wrapped in lambdas
        // without captures, which convert to it.
        ShellStyle (*make)();
        // A slot picks its colour from the theme it is given, so one row of the table serves both
        // themes. The loop dereferences the fill's result, so a fill slot must return a colour; a
        // border slot may return nothing.
        Slot fill;
        Slot border;
        float radius;
        // In the order left, right, top, bottom: the drawer's {14, 14, 18, 18} adds 28 to the
        // width and 36 to the height of its contents.
        ShellMargin margin;
        ShadowKind shadow;
        std::optional<float> max_width;
        std::optional<float> widening;
    };
    constexpr Slot colour1 = [](const theme::Theme& t) -> std::optional<Color32> { return t[1]; };
    constexpr Slot colour2 = [](const theme::Theme& t) -> std::optional<Color32> { return t[2]; };
    constexpr Slot colour6 = [](const theme::Theme& t) -> std::optional<Color32> { return t[6]; };
    constexpr Slot colour15 = [](const theme::Theme& t) -> std::optional<Color32> { return t[15]; };
    constexpr Slot colour16 = [](const theme::Theme& t) -> std::optional<Color32> { return t[16]; };
    constexpr Slot none = [](const theme::Theme&) -> std::optional<Color32> { return std::nullopt; };
    // Takes no notice of the theme: the toolbar keeps the same fill and border in light and dark,
    // and only its shadow changes.
    constexpr Slot toolbar_fill = [](const theme::Theme&) -> std::optional<Color32> {
        return Color32{14, 16, 21, 240};
    };
    constexpr Slot toolbar_border = [](const theme::Theme&) -> std::optional<Color32> {
        return Color32{25, 25, 25, 25};
    };
    // Two looks are made for a stage 1000 wide. The transient message leaves 80 of it free, giving
    // 920, and the banner leaves 32, giving 968.
    const Case cases[] = {
        {"modal window",
         modal_window_style,
         colour1,
         colour6,
         14,
         {0, 0, 0, 0},
         ShadowKind::Standard,
         {},
         {}},
        {"new-scene window",
         new_scene_style,
         colour2,
         colour6,
         14,
         {0, 0, 0, 0},
         ShadowKind::Standard,
         {},
         {}},
        {"rename window", rename_style, colour1, colour6, 14, {20, 20, 20, 20}, ShadowKind::Standard, {}, {}},
        {"dialog card",
         dialog_card_style,
         colour2,
         colour6,
         14,
         {24, 24, 24, 24},
         ShadowKind::Standard,
         {},
         {}},
        {"transient message",
         [] { return transient_message_style(1000); },
         colour2,
         colour6,
         10,
         {14, 14, 10, 10},
         ShadowKind::Standard,
         920.0f,
         {}},
        {"tip bubble",
         tip_bubble_style,
         colour2,
         colour6,
         12,
         {14, 8, 10, 10},
         ShadowKind::Standard,
         640.0f,
         {}},
        {"toolbar",
         toolbar_style,
         toolbar_fill,
         toolbar_border,
         12,
         {4, 4, 4, 4},
         ShadowKind::Toolbar,
         {},
         {}},
        {"drawer", drawer_style, colour2, colour6, 0, {14, 14, 18, 18}, ShadowKind::Drawer, {}, 60.0f},
        {"banner",
         [] { return banner_style(1000); },
         colour1,
         none,
         12,
         {0, 0, 0, 0},
         ShadowKind::Standard,
         968.0f,
         {}},
        {"menu", menu_style, colour2, colour6, 12, {6, 6, 6, 6}, ShadowKind::Standard, {}, {}},
        {"drag chip", drag_chip_style, colour15, colour16, 8, {10, 10, 6, 6}, ShadowKind::None, {}, {}},
        {"column",
         column_style,
         [](const theme::Theme&) -> std::optional<Color32> { return Color32{}; },
         none,
         0,
         {0, 0, 0, 0},
         ShadowKind::None,
         {},
         {}},
    };
    for (const bool light : {false, true}) {
        // Must be set before make() is called: the makers take no theme, so the process-wide flag
        // is what tells them which look to use.
        const LightFlag flag(light);
        const theme::Theme& look = light ? theme::LIGHT : theme::DARK;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (light ? ", light" : ", dark"));
            const ShellStyle s = c.make();
            EXPECT_EQ(s.fill, *c.fill(look));
            EXPECT_EQ(s.border, c.border(look));
            EXPECT_EQ(s.border_width, 1.0f);
            EXPECT_EQ(s.radius, c.radius);
            EXPECT_EQ(s.margin, c.margin);
            EXPECT_EQ(s.shadow, expected_shadow(c.shadow, light));
            EXPECT_EQ(s.max_content_width, c.max_width);
            EXPECT_EQ(s.clip_widening, c.widening);
            // None of these looks restyles its contents. The popover does, and has a test of its
            // own.
            EXPECT_FALSE(s.contents_style);
        }
    }
}

TEST(Ui2Shell, StageWideLooksNeverGetANegativeWidth) {
    // A stage of 50 less 80 would be -30, and one of 20 less 32 would be -12; both are held at 0.
    EXPECT_EQ(transient_message_style(50).max_content_width, 0.0f);
    EXPECT_EQ(banner_style(20).max_content_width, 0.0f);
}

TEST(Ui2Shell, ThePopoverIsThePopupBoxOfTheDarkCopy) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        const ui::Style current = theme::style_for(*look, false);
        // The result mixes two sources: the fill and the contents' style come from the dark theme
        // whatever the look, while outline, rounding and shadow are taken from the style passed
        // in.
        const ShellStyle s = popover_style(current);
        EXPECT_EQ(s.fill, theme::DARK.bg) << look->dark;
        EXPECT_EQ(s.border, current.window_outline);
        EXPECT_EQ(s.border_width, current.window_outline_width);
        EXPECT_EQ(s.radius, current.menu_rounding);
        EXPECT_EQ(s.margin, (ShellMargin{6, 6, 6, 6}));
        EXPECT_EQ(s.shadow, current.popup_shadow);
        ASSERT_TRUE(s.contents_style);
        EXPECT_TRUE(s.contents_style->dark);
        EXPECT_EQ(s.contents_style->inactive.fill, theme::DARK.surface_alt);
    }
}

TEST(Ui2Shell, EverySurfaceNamesItsLayerPlaceAndLook) {
    using L = ShellLayer;
    using K = ShellLook;
    struct Case {
        Surface surface;
        // Compared as a whole, so a row must list its values in exactly this order; three flags in
        // a row are easy to swap unnoticed.
        SurfaceTraits traits; // layer, centred, interactive, backdrop, look
    };
    const Case cases[] = {
        {Surface::NewScene, {L::Foreground, true, true, true, K::NewSceneWindow}},
        {Surface::SceneSets, {L::Foreground, true, true, true, K::ModalWindow}},
        {Surface::RenameScene, {L::Foreground, true, true, true, K::RenameWindow}},
        {Surface::LiveStreaming, {L::Foreground, true, true, true, K::ModalWindow}},
        {Surface::RemoteControl, {L::Foreground, true, true, true, K::ModalWindow}},
        {Surface::ReportProblem, {L::Foreground, true, true, true, K::ModalWindow}},
        {Surface::UpdateDialog, {L::Dialog, true, true, true, K::DialogCard}},
        {Surface::ConfirmDialog, {L::Dialog, true, true, true, K::DialogCard}},
        {Surface::TransientMessage, {L::Toast, false, false, false, K::TransientMessage}},
        {Surface::CanvasToolbar, {L::Overlay, false, true, false, K::Toolbar}},
        {Surface::TipBubble, {L::Overlay, false, true, false, K::TipBubble}},
        {Surface::ElementDrawer, {L::Overlay, false, true, false, K::Drawer}},
        {Surface::StageBanner, {L::Overlay, false, true, false, K::Banner}},
        {Surface::InspectorColumn, {L::Overlay, false, true, false, K::Column}},
        {Surface::AddSourceMenu, {L::Popup, false, true, false, K::Menu}},
        {Surface::DragChip, {L::Topmost, false, false, false, K::DragChip}},
        {Surface::AlignPopover, {L::Overlay, false, true, false, K::Popover}},
    };
    const ui::Id id = ui::Id::root("surface");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        EXPECT_EQ(surface_traits(c.surface), c.traits);
        // The same point is given to every surface. Centred ones must ignore it and leave fixed_at
        // empty; the others must keep it exactly.
        const ShellPlacement p = surface_placement(c.surface, id, {30, 40});
        EXPECT_EQ(p.id, id);
        EXPECT_EQ(p.layer, c.traits.layer);
        EXPECT_EQ(p.interactive, c.traits.interactive);
        EXPECT_EQ(p.fixed_at, c.traits.centred ? std::nullopt : std::optional<Vec2>(Vec2{30, 40}));
        // The inspector column alone has a default width; the other surfaces take theirs from
        // elsewhere.
        EXPECT_EQ(p.default_width,
                  c.surface == Surface::InspectorColumn ? std::optional<float>(360) : std::nullopt);
    }
    // The one stacking, bottom to top.
    const ui::Order stacking[] = {ui::Order::Middle, ui::Order::Toast, ui::Order::Foreground,
                                  ui::Order::Dialog, ui::Order::Popup, ui::Order::Tooltip};
    // Paired by index with the orders above, so both arrays must keep the same length and
    // sequence. The names differ at the two ends: Overlay maps to Middle and Topmost to Tooltip.
    const L layers[] = {L::Overlay, L::Toast, L::Foreground, L::Dialog, L::Popup, L::Topmost};
    for (std::size_t i = 0; i < std::size(layers); ++i)
        EXPECT_EQ(order_of(layers[i]), stacking[i]);
}

TEST(Ui2Shell, TheMessageIsPlacedAs360WideUntilItHasAWidth) {
    const Rect stage{{100, 50}, {1100, 650}};
    // The stage's centre is at x = 600, so half of 360 to the left gives 420, and half of 500
    // gives 350. The top is 72 above the stage's bottom edge, 650 - 72 = 578, whatever the width.
    EXPECT_EQ(toast_position(stage, std::nullopt), (Vec2{420, 578}));
    EXPECT_EQ(toast_position(stage, 500.0f), (Vec2{350, 578}));
}

// Headless frames. A surface fades in over the style's animation time:
// frames are run past it before anything is measured, and from the second
// frame on, when the glyphs met in the first are baked.
void settle(Harness& h) {
    h.frame();
    // Half a second is well past the fade, which the last test in this file finds complete after
    // 0.28 seconds.
    h.advance(0.5);
    h.frame();
    // A normal frame's step before the last run, so that the frame being measured does not itself
    // follow a long jump in time.
    h.advance(1.0 / 60.0);
    h.frame();
}

// Points into the context's own list, or is null when no area has this id. Callers finish with the
// pointer, or copy the rectangle, before they run another frame.
const ui::AreaInfo* area_of(const ui::Ctx& ctx, ui::Id id) {
    for (const ui::AreaInfo& a : ui::areas(ctx))
        if (a.id == id)
            return &a;
    return nullptr;
}

// The index is the area's place in the stack, where a lower number lies beneath a higher one; -1
// means that the area is not there.
int stack_index(const ui::Ctx& ctx, ui::Id id) {
    const std::vector<ui::AreaInfo>& all = ui::areas(ctx);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Equal to within the 1/64 of a point an area's size is settled to.
bool same_rect(const Rect& a, const Rect& b) {
    const auto near = [](float x, float y) { return std::abs(x - y) <= 1.0f / 64.0f; };
    return near(a.min.x, b.min.x) && near(a.min.y, b.min.y) && near(a.max.x, b.max.x) &&
           near(a.max.y, b.max.y);
}

// The first call painting the rectangle `rect`, or none.
std::optional<std::size_t> rect_call(const ui::PaintLog& log, const Rect& rect,
                                     std::optional<Color32> fill = {}) {
    // Returns the position in the log rather than the call itself, because the log is in painting
    // order and a test can compare two positions to see which was painted first.
    for (std::size_t i = 0; i < log.calls().size(); ++i) {
        const PaintCall& c = log.calls()[i];
        if (c.kind == PaintKind::Rect && same_rect(c.rect, rect) && (!fill || c.fill == *fill))
            return i;
    }
    return std::nullopt;
}

// Looks for the box's own rectangle: a shadow call carries the unmoved box, with the offset kept
// separately in its shadow.
std::optional<PaintCall> shadow_call(const ui::PaintLog& log, const Rect& rect) {
    for (const PaintCall& c : log.of_kind(PaintKind::Shadow))
        if (c.rect == rect)
            return c;
    return std::nullopt;
}

// A clickable block labelled for the tree.
ui::Response block(ui::Ui& ui, std::string_view label, Vec2 size) {
    const ui::Response r = ui.allocate_exact(size, ui::Sense::click_only());
    // Gives the bare block a role and a label, without which the harness could not find it by
    // name.
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, true, std::string(label)); });
    return r;
}

// A modal window of `surface` over its backdrop, with the standard header
// and a body, drawn while `open`; a close request clears `open`.
struct Modal {
    Surface surface = Surface::SceneSets;
    ui::Id id = ui::Id::root("sets");
    HeaderSettings header = scene_sets_header();
    bool open = true;
    int close_requests = 0;

    void draw(ui::Ui& ui) {
        // Once closed, neither backdrop nor window is submitted, so both areas are gone from the
        // next frame.
        if (!open)
            return;
        ui::Ctx& ctx = ui.ctx();
        // Submitted before the window and given the window's id, from which the backdrop's own,
        // different id is made.
        modal_backdrop(ctx, id, theme::active());
        bool close = false;
        window_shell(ctx, surface_placement(surface, id), surface_style(surface, ctx.style(), 0),
                     [&](ui::Ui& w) {
                         window_header(w, theme::active(), header, close);
                         block(w, "Body", {header.width, 100});
                     });
        // Acted on only after the shell has returned, so the window is drawn to the end in the
        // frame that closes it. Each request is counted once, since the next draw stops at the
        // check of open.
        if (close) {
            ++close_requests;
            open = false;
        }
    }
};

TEST(Ui2Shell, ABackdropPressReachesNothingBeneathAndClosesNothing) {
    Harness h({1000, 700});
    Modal modal;
    int beneath = 0;
    h.frame([&](ui::Ui& ui) {
        beneath += block(ui, "Beneath", {200, 60}).clicked ? 1 : 0;
        modal.draw(ui);
    });
    settle(h);

    const ui::Id backdrop = backdrop_id(modal.id);
    EXPECT_NE(backdrop, modal.id);
    const ui::AreaInfo* dim = area_of(h.ctx(), backdrop);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->rect, (Rect{{0, 0}, {1000, 700}}));
    // The same order as the window itself, so what keeps the window on top is their sequence
    // within that order and not the order alone.
    EXPECT_EQ(dim->order, ui::Order::Foreground);
    EXPECT_TRUE(rect_call(h.paint(), dim->rect, theme::active()[35]));

    // The block's centre is about (100, 30), outside the window: 640 wide and centred in 1000, it
    // begins at x = 180. The click therefore meets only the backdrop and the block under it.
    const Vec2 below = h.find("Beneath", ui::WidgetRole::Button)->rect.center();
    h.click_at(below);
    h.frame();
    EXPECT_EQ(beneath, 0) << "the backdrop took the click";
    EXPECT_TRUE(modal.open);
    EXPECT_EQ(modal.close_requests, 0);
    EXPECT_EQ(ui::layer_at(h.ctx(), below), backdrop);
    EXPECT_NE(h.find("Close", ui::WidgetRole::Button), nullptr);
}

TEST(Ui2Shell, PassiveSurfacesLetClicksThrough) {
    for (const Surface surface : {Surface::TransientMessage, Surface::DragChip}) {
        SCOPED_TRACE(static_cast<int>(surface));
        Harness h;
        const ui::Id id = ui::Id::root("passive");
        int beneath = 0;
        h.frame([&](ui::Ui& ui) {
            beneath += block(ui, "Beneath", {300, 100}).clicked ? 1 : 0;
            window_shell(ui.ctx(), surface_placement(surface, id, {20, 20}),
                         surface_style(surface, ui.ctx().style(), 800),
                         [](ui::Ui& s) { message_body(s, "Over the block"); });
        });
        settle(h);
        const ui::AreaInfo* over = area_of(h.ctx(), id);
        ASSERT_NE(over, nullptr);
        EXPECT_FALSE(over->interactive);
        EXPECT_EQ(over->order, order_of(surface_traits(surface).layer));
        const Vec2 centre = over->rect.center();
        // A condition for the rest of the test: if the surface's centre were not over the block,
        // the click would say nothing about passing through.
        ASSERT_TRUE((Rect{{0, 0}, {300, 100}}.contains(centre)));
        h.click_at(centre);
        EXPECT_EQ(beneath, 1);
        // A passive surface is painted on top but is not what the pointer meets, so the lookup
        // must name something else at its own centre.
        EXPECT_NE(ui::layer_at(h.ctx(), centre), id);
    }
}

TEST(Ui2Shell, AWindowStaysAboveItsBackdropAfterAPressOnEither) {
    for (const Surface surface : {Surface::SceneSets, Surface::NewScene}) {
        SCOPED_TRACE(static_cast<int>(surface));
        Harness h({1200, 800});
        Modal modal;
        modal.surface = surface;
        h.frame([&](ui::Ui& ui) { modal.draw(ui); });
        settle(h);
        const Rect window = area_of(h.ctx(), modal.id)->rect;
        // The two surfaces have different fills, so the window's colour is taken from its style
        // rather than fixed.
        const Color32 fill = surface_style(surface, h.ctx().style(), 0).fill;
        // The middle press, at (10, 10), lands on the backdrop. Both areas share one order, so a
        // press that raised the backdrop would cover the window; the last press checks the window
        // once more after that.
        for (const Vec2 at : {window.center(), Vec2{10, 10}, window.center()}) {
            h.move_to(at);
            h.frame();
            h.press();
            h.frame();
            // Checked while the button is still held, when a raise caused by the press would show.
            // The stack and the painted order are checked separately.
            EXPECT_LT(stack_index(h.ctx(), backdrop_id(modal.id)), stack_index(h.ctx(), modal.id));
            const auto dim = rect_call(h.paint(), Rect{{0, 0}, {1200, 800}}, theme::active()[35]);
            const auto box = rect_call(h.paint(), window, fill);
            ASSERT_TRUE(dim && box);
            EXPECT_LT(*dim, *box) << "the window is painted over its backdrop";
            h.release();
            h.frame();
            EXPECT_EQ(ui::layer_at(h.ctx(), window.center()), modal.id);
        }
        EXPECT_TRUE(modal.open);
    }
}

// The paint call of an 18 × 18 or `size` square icon centred at `centre`
// in `tint`: a picture, or the outline square of an icon not in the set.
bool icon_at(const ui::PaintLog& log, Vec2 centre, float size, Color32 tint) {
    const Rect square = Rect::from_center_size(centre, {size, size});
    for (const PaintCall& c : log.calls()) {
        // A picture carries its tint as the fill, an outline square as the stroke colour with a
        // clear fill, so each form is matched by its own field.
        const bool image = c.kind == PaintKind::Image && c.fill == tint;
        const bool outline = c.kind == PaintKind::Rect && c.stroke.color == tint && c.fill.a == 0;
        if ((image || outline) && std::abs(c.rect.min.x - square.min.x) < 0.01f &&
            std::abs(c.rect.min.y - square.min.y) < 0.01f && std::abs(c.rect.width() - size) < 0.01f)
            return true;
    }
    return false;
}

TEST(Ui2Shell, TheHeaderLaysOutItsStripIconTitleCloseAndHairline) {
    struct Case {
        HeaderSettings settings;
        const char* title;
        // icon_x is the icon's centre and title_x the text's left edge, both from the strip's
        // left; close_from_right is the close button's centre from its right edge. At 44 high the
        // icon spans 15 to 33 and the title starts at 42.
        float width, height, icon_x, title_x, close_from_right, title_size, close_icon;
    };
    const Case cases[] = {
        {scene_sets_header(), "Scene sets", 640, 44, 24, 42, 22, 14.5f, 16},
        {new_scene_header(), "New scene", 860, 52, 30, 46, 24, 16, 18},
        {new_scene_header("Intro"), "Start “Intro”", 860, 52, 30, 46, 24, 16, 18},
        {live_streaming_header(), "Live streaming", 620, 44, 24, 42, 22, 14.5f, 16},
        {remote_control_header(), "Remote Control", 800, 44, 24, 42, 22, 16, 18},
        {report_problem_header(), "Report a problem", 600, 44, 24, 42, 22, 14.5f, 16},
        {settings_header(), "Settings", 1080, 44, 24, 42, 22, 16, 18},
    };
    const theme::Theme& t = theme::active();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Harness h({1400, 900});
        const ui::Id id = ui::Id::root("window");
        bool close = false;
        h.frame([&](ui::Ui& ui) {
            // This window has no margin and nothing but the header in it, so the area's rectangle
            // is the strip itself and can be measured directly.
            window_shell(ui.ctx(), surface_placement(Surface::SceneSets, id), modal_window_style(),
                         [&](ui::Ui& w) { window_header(w, t, c.settings, close); });
        });
        settle(h);
        const Rect strip = area_of(h.ctx(), id)->rect;
        EXPECT_EQ(strip.size(), (Vec2{c.width, c.height}));
        const float cy = strip.center().y;

        EXPECT_TRUE(icon_at(h.paint(), {strip.min.x + c.icon_x, cy}, 18, t[9]));

        const PaintCall* title = ui5::testing::text_call(h.paint(), c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font_family, "inter-semibold");
        EXPECT_EQ(title->font_size, c.title_size);
        EXPECT_EQ(title->fill, t[8]);
        EXPECT_FLOAT_EQ(title->rect.min.x, strip.min.x + c.title_x);
        EXPECT_NEAR(title->rect.center().y, cy, 0.01f);

        const ui::TreeNode* button = h.find("Close", ui::WidgetRole::Button);
        ASSERT_NE(button, nullptr);
        // The button is 32 square however large its icon is. In a strip 44 high, a centre 22 from
        // the right leaves 6 points free at the right, above and below.
        const Vec2 close_centre{strip.max.x - c.close_from_right, cy};
        EXPECT_EQ(button->rect, Rect::from_center_size(close_centre, {32, 32}));
        EXPECT_TRUE(icon_at(h.paint(), close_centre, c.close_icon, t[9]));

        // The only line in this colour. It runs half a point above the bottom edge, so that a
        // stroke 1 wide fills the strip's last row instead of straddling the edge.
        const std::vector<PaintCall> lines = ui5::testing::calls_in(h.paint(), PaintKind::Line, t[5]);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].stroke.width, 1.0f);
        EXPECT_EQ(lines[0].points,
                  (std::vector<Vec2>{{strip.min.x, strip.max.y - 0.5f}, {strip.max.x, strip.max.y - 0.5f}}));
        EXPECT_FALSE(close);
    }
}

TEST(Ui2Shell, TheCloseButtonClosesByPointerAndByTabThenEnter) {
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "pointer");
        Harness h({1000, 700});
        Modal modal;
        h.frame([&](ui::Ui& ui) { modal.draw(ui); });
        settle(h);
        const ui::TreeNode* node = h.find("Close", ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->enabled);
        EXPECT_EQ(node->path, "sets/sets-close");
        // Copied, because the hover checks use the rectangle after more frames have run.
        const Rect close = node->rect;
        if (keyboard) {
            // One press is enough: the header is drawn before the body, so its close button comes
            // first in the focus order.
            h.tap(ui::Key::Tab);
            h.frame();
            h.frame();
            ASSERT_TRUE(h.find("Close", ui::WidgetRole::Button)->focused);
            EXPECT_FALSE(ui5::testing::calls_in(h.paint(), PaintKind::Rect, theme::active()[22]).empty())
                << "the focus ring";
            h.tap(ui::Key::Enter);
            h.frame();
        } else {
            // Hovering is checked before the click, as the click closes the window and takes the
            // button with it.
            h.move_to(close.center());
            h.frame();
            h.frame();
            EXPECT_TRUE(rect_call(h.paint(), close, theme::active()[3])) << "the hover square";
            EXPECT_EQ(h.paint().calls()[*rect_call(h.paint(), close, theme::active()[3])].radius,
                      ui::CornerRadius(8));
            ASSERT_TRUE(h.click("Close"));
        }
        EXPECT_EQ(modal.close_requests, 1);
        EXPECT_FALSE(modal.open);
        h.frame();
        EXPECT_EQ(h.find("Close", ui::WidgetRole::Button), nullptr) << "gone from the next frame on";
        EXPECT_EQ(area_of(h.ctx(), backdrop_id(modal.id)), nullptr);
    }
}

// The title is translated once and the name put into the translated
// pattern as given; the close label follows the language from the next
// frame on.
TEST(Ui2Shell, TheHeaderTranslatesItsTextsOnce) {
    struct Case {
        HeaderSettings settings;
        const char* title;
    };
    // The titles as German shows them: the pattern translated, the name as
    // typed even where it is a text of the catalogue or holds a "{}".
    const Case cases[] = {
        {scene_sets_header(), "Szenengruppen"},
        {new_scene_header("Close"), "„Close“ starten"},
        {new_scene_header("A{}"), "„A{}“ starten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Harness h({1400, 900});
        bool close = false;
        h.frame([&](ui::Ui& ui) {
            window_shell(ui.ctx(), surface_placement(Surface::SceneSets, ui::Id::root("w")),
                         modal_window_style(),
                         [&](ui::Ui& w) { window_header(w, theme::active(), c.settings, close); });
        });
        settle(h);
        // Checked in English first, and before the language is changed, so that a failure leaving
        // the test here cannot leave German set for the tests after it.
        ASSERT_NE(h.find("Close", ui::WidgetRole::Button), nullptr);
        // The settings were built while English was set. A German title now shows that the
        // translation happens when the header is drawn and not when its settings are made.
        i18n::LANGUAGE = i18n::language_index("de");
        h.frame();
        h.frame();
        const ui::TreeNode* german = h.find("Schließen", ui::WidgetRole::Button);
        const PaintCall* title = ui5::testing::text_call(h.paint(), c.title);
        // The language is process-wide, so it is put back as soon as both lookups are done. The
        // results are only compared with null afterwards.
        i18n::LANGUAGE = 0;
        EXPECT_NE(german, nullptr);
        EXPECT_NE(title, nullptr);
    }
}

TEST(Ui2Shell, TheDrawersShadowPaintsBeyondItsRightEdge) {
    Harness h({1200, 700});
    const ui::Id id = ui::Id::root("drawer");
    h.frame([&](ui::Ui& ui) {
        window_shell(ui.ctx(), surface_placement(Surface::ElementDrawer, id, {100, 0}), drawer_style(),
                     [](ui::Ui& d) {
                         d.allocate_space({220, 400});
                     });
    });
    settle(h);
    const Rect box = area_of(h.ctx(), id)->rect;
    // The contents are 220 by 400; margins of 14 on either side make the width 248, and 18 above
    // and below make the height 436.
    EXPECT_EQ(box, (Rect{{100, 0}, {100 + 220 + 28, 436}}));
    const std::optional<PaintCall> shadow = shadow_call(h.paint(), box);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->shadow.offset, (Vec2{24, 0}));
    EXPECT_EQ(shadow->shadow.color, (Color32{0, 0, 0, 90}));
    // The feathered edge reaches blur / 2 past the moved box, and nothing
    // clips it there.
    const Vec2 far{box.max.x + 24 + 20, box.center().y};
    // The box ends at 348. Moved by 24, its shadow's edge is at 372 and the feather, half the blur
    // of 48, reaches 396; the point tested is at 392, just inside that.
    EXPECT_TRUE(shadow->clip.contains(far));
    bool drawn_beyond = false;
    // Looks at the vertices themselves, between x = 378 and 428, to see that the feather becomes
    // geometry and is not merely recorded as a call.
    for (const ui::testing::DrawVertex& v : h.draw_data().vertices)
        drawn_beyond = drawn_beyond || (v.pos.x > box.max.x + 30 && v.pos.x < box.max.x + 80);
    EXPECT_TRUE(drawn_beyond);
}

TEST(Ui2Shell, ASwitchOfThemeChangesFillsAndShadowsOnTheNextFrame) {
    struct Case {
        Surface surface;
        Color32 dark_fill, light_fill, dark_shadow, light_shadow;
    };
    const Case cases[] = {
        {Surface::SceneSets, theme::DARK[1], theme::LIGHT[1], {0, 0, 0, 150}, {5, 6, 14, 55}},
        {Surface::CanvasToolbar, {14, 16, 21, 240}, {14, 16, 21, 240}, {0, 0, 0, 115}, {3, 4, 8, 30}},
        {Surface::AddSourceMenu, theme::DARK[2], theme::LIGHT[2], {0, 0, 0, 150}, {5, 6, 14, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        Harness h;
        const ui::Id id = ui::Id::root("surface");
        h.frame([&](ui::Ui& ui) {
            // The style is made anew inside the closure from the context's current style, which is
            // how a change of theme reaches the surface without the test doing anything more.
            window_shell(ui.ctx(), surface_placement(c.surface, id, {50, 50}),
                         surface_style(c.surface, ui.ctx().style(), 800), [](ui::Ui& s) {
                             s.allocate_space({200, 80});
                         });
        });
        settle(h);
        // True only when the box is painted in this fill and also casts a shadow of this colour.
        // For the toolbar the fill is the same in both themes, so the shadow alone tells them
        // apart.
        const auto box_of = [&](Color32 fill, Color32 shadow) {
            const Rect box = area_of(h.ctx(), id)->rect;
            const auto painted = rect_call(h.paint(), box, fill);
            const auto cast = shadow_call(h.paint(), box);
            return painted && cast && cast->shadow.color == shadow;
        };
        EXPECT_TRUE(box_of(c.dark_fill, c.dark_shadow));
        {
            // Light lasts for this block only. Its end puts the earlier look back, and the single
            // frame after it must already be dark again.
            const InstalledLook light(h.ctx(), theme::LIGHT);
            h.frame();
            EXPECT_TRUE(box_of(c.light_fill, c.light_shadow));
        }
        h.frame();
        EXPECT_TRUE(box_of(c.dark_fill, c.dark_shadow));
    }
}

TEST(Ui2Shell, ALongMessageWrapsWithinTheStageAndIsCentredFromItsSecondFrame) {
    Harness h({1000, 700});
    const Rect stage{{100, 100}, {500, 600}};
    const ui::Id id = ui::Id::root("message");
    // Carries the measured width from one frame into the next and is captured by reference for
    // that. It is empty in the first frame, when toast_position() falls back on 360.
    std::optional<float> width;
    const std::string words = "The scene could not be saved because the disk is full. Free some room on it, "
                              "then save again, or save the scene somewhere else.";
    h.frame([&](ui::Ui& ui) {
        const Rect covered = window_shell(
            ui.ctx(), surface_placement(Surface::TransientMessage, id, toast_position(stage, width)),
            transient_message_style(stage.width()), [&](ui::Ui& m) { message_body(m, words); });
        width = covered.width();
    });
    // The stage runs from 100 to 500, so its centre is 300 and the first frame places the message
    // at 120, whatever width it turns out to have.
    EXPECT_FLOAT_EQ(area_of(h.ctx(), id)->rect.min.x, 300 - 180) << "as if 360 wide";
    settle(h);
    const Rect box = area_of(h.ctx(), id)->rect;
    EXPECT_FLOAT_EQ(box.center().x, 300);
    EXPECT_FLOAT_EQ(box.min.y, 600 - 72);
    // The text may take the stage's 400 less 80, that is 320; the side margins of 14 each bring
    // the box to at most 348.
    EXPECT_LE(box.width(), 400 - 80 + 28);
    std::optional<PaintCall> body;
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Text))
        if (c.font_size == 14 && c.fill == theme::active()[8])
            body = c;
    ASSERT_TRUE(body);
    // Two rows of 14 and the margins of 10 above and below come to 48, so a taller box must hold
    // more than one row of text.
    EXPECT_GT(box.height(), 2 * 14 + 20) << "wrapped onto several rows";
    EXPECT_LE(body->rect.width(), 400 - 80);
}

TEST(Ui2Shell, TheColumnHasNoBoxAndItsDefaultWidth) {
    Harness h({1000, 700});
    const ui::Id id = ui::Id::root("column");
    h.frame([&](ui::Ui& ui) {
        window_shell(ui.ctx(), surface_placement(Surface::InspectorColumn, id, {600, 20}), column_style(),
                     [](ui::Ui& c) {
                         c.allocate_space({120, 300});
                     });
    });
    settle(h);
    const Rect column = area_of(h.ctx(), id)->rect;
    // The contents are only 120 wide, yet the column spans 600 to 960: the default width of 360
    // decides, while the height of 300 follows the contents.
    EXPECT_EQ(column, (Rect{{600, 20}, {960, 320}}));
    EXPECT_FALSE(rect_call(h.paint(), column));
    EXPECT_FALSE(shadow_call(h.paint(), column));
}

TEST(Ui2Shell, ThePopoversContentsAreDrawnUnderTheDarkCopy) {
    Harness h;
    // The light look is in force for the whole test, so the dark colours found below can only come
    // from the popover's own style.
    const InstalledLook light(h.ctx(), theme::LIGHT);
    const ui::Id id = ui::Id::root("popover");
    h.frame([&](ui::Ui& ui) {
        window_shell(ui.ctx(), surface_placement(Surface::AlignPopover, id, {40, 40}),
                     popover_style(ui.ctx().style()), [](ui::Ui& p) { ui::button(p, "Align left"); });
    });
    settle(h);
    EXPECT_TRUE(rect_call(h.paint(), area_of(h.ctx(), id)->rect, theme::DARK.bg));
    const ui::TreeNode* button = h.find("Align left", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    // The button is given no colours of its own. Its dark fill shows that the contents' style was
    // applied inside the shell, not just to the box around it.
    EXPECT_TRUE(rect_call(h.paint(), button->rect, theme::DARK.surface_alt));
}

TEST(Ui2Shell, ASurfaceFadesInWhenItFirstAppears) {
    Harness h;
    const ui::Id id = ui::Id::root("menu");
    bool shown = true;
    h.frame([&](ui::Ui& ui) {
        // Reads shown through the reference at each run, so the test can take the menu away and
        // bring it back without a new closure.
        if (shown)
            window_shell(ui.ctx(), surface_placement(Surface::AddSourceMenu, id, {40, 40}), menu_style(),
                         [](ui::Ui& m) {
                             m.allocate_space({100, 60});
                         });
    });
    // Gives -1 when the menu has no area, 0 when it has one but no box is painted for it, and
    // otherwise the alpha of the box, where 255 is fully faded in.
    const auto box_alpha = [&]() -> int {
        const ui::AreaInfo* a = area_of(h.ctx(), id);
        if (a == nullptr)
            return -1;
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
            if (c.rect == a->rect)
                return c.fill.a;
        return 0;
    };
    EXPECT_EQ(box_alpha(), 0) << "nothing shows in its first frame";
    h.advance(0.08);
    h.frame();
    EXPECT_GT(box_alpha(), 0);
    EXPECT_LT(box_alpha(), 255);
    // Together with the 0.08 before it, 0.28 seconds have gone by, enough for the fade to end.
    h.advance(0.2);
    h.frame();
    EXPECT_EQ(box_alpha(), 255);
    // Gone for a frame, it fades in again.
    shown = false;
    // One frame without the menu is enough to forget it. The next appearance counts as a first
    // one, so a sixtieth of a second later the box is still short of full alpha.
    h.frame();
    shown = true;
    h.advance(1.0 / 60.0);
    h.frame();
    EXPECT_LT(box_alpha(), 255);
}

} // namespace shell_tests
} // namespace zevo::ui2_widgets
