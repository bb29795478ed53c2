// The program's small drawings through headless frames: their sizes, the
// colours of every look, the badge's readable text, the tiles' clicks,
// focus ring and blinking dot, and the section tools row.
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zevo::theme {
namespace {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Installs a look and puts the dark one back afterwards: the light flag is
// process-wide and other tests expect the dark look.
class InstalledLook {
public:
    InstalledLook(ui::Ctx& ctx, const Theme& look) : ctx_(ctx) { install_style(ctx_, look); }
    // Declare this after the Harness whose context it refers to. Locals are destroyed in reverse
    // order, so the context is still there when the dark look goes back in.
    ~InstalledLook() { install_style(ctx_, DARK); }
    // A copy would put the dark look back as soon as the first of the two was destroyed, in the
    // middle of a test.
    InstalledLook(const InstalledLook&) = delete;
    InstalledLook& operator=(const InstalledLook&) = delete;

private:
    ui::Ctx& ctx_;
};

// What one widget painted in a frame, and the place it took.
struct Drawn {
    ui::Response response;
    std::vector<PaintCall> calls;

    // Copies of the calls of one kind that use the colour as fill or as stroke, in the order they
    // were painted. A stroke of width 0 draws nothing, so its colour does not count.
    std::vector<PaintCall> of(PaintKind kind, Color32 colour) const {
        std::vector<PaintCall> found;
        for (const PaintCall& c : calls)
            if (c.kind == kind && (c.fill == colour || (c.stroke.width > 0 && c.stroke.color == colour)))
                found.push_back(c);
        return found;
    }
    // Looks at calls of any kind. A line is judged by its stroke alone, since its fill is not
    // something it shows.
    bool has(Color32 colour) const {
        return std::ranges::any_of(calls, [&](const PaintCall& c) {
            return (c.fill == colour && c.kind != PaintKind::Line) ||
                   (c.stroke.width > 0 && c.stroke.color == colour);
        });
    }
    // The first text call that matches exactly, or null. The pointer leads into `calls`, so it is
    // good only while this Drawn lives and its calls are unchanged.
    const PaintCall* text(std::string_view t) const {
        for (const PaintCall& c : calls)
            if (c.kind == PaintKind::Text && c.text == t)
                return &c;
        return nullptr;
    }
};

using Widget = std::function<ui::Response(ui::Ui&)>;

// Runs a frame (with the last frame's input) in which `widget` is drawn,
// keeping the calls it painted.
Drawn draw(Harness& h, const Widget& widget) {
    // The log can already hold calls when the widget starts, so its size is noted first and only
    // what follows is kept. The calls are copied out, so a Drawn can be compared with those of
    // later frames.
    Drawn d;
    h.frame([&](ui::Ui& ui) {
        const std::size_t from = ui.ctx().paint_log()->size();
        d.response = widget(ui);
        const auto& calls = ui.ctx().paint_log()->calls();
        d.calls.assign(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
    });
    return d;
}

// An outline square (no texture for the icon) with its top-left corner at
// `corner`: vertices of the colour close to all four corners. Icons are
// drawn straight into the renderer's lists, so they are found there.
bool has_square(const Harness& h, Color32 colour, Vec2 corner, float side) {
    // The vertices carry straight colours, hence the conversion from the premultiplied table
    // value. Each corner may be matched by a different vertex within 2 points, as the edges of a
    // stroked outline lie beside the corner and not on it. The answer is about the harness's
    // current draw data, not about an earlier Drawn, so call it before the next frame.
    const auto points = h.draw_data().positions_of(to_straight(colour));
    const Vec2 corners[] = {corner, corner + Vec2{side, 0}, corner + Vec2{0, side},
                            corner + Vec2{side, side}};
    return std::ranges::all_of(corners, [&](Vec2 c) {
        return std::ranges::any_of(points, [&](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y) < 2.0f; });
    });
}

// The corner dot of a tile: radius 3.5, centred 10.5 in from the top right.
bool has_dot(const Drawn& d, Color32 colour) {
    // On a tile 76 wide with its corner at (0, 0) the dot is centred at (65.5, 10.5).
    const Vec2 centre{d.response.rect.max.x - 10.5f, d.response.rect.min.y + 10.5f};
    return std::ranges::any_of(d.of(PaintKind::Circle, colour), [&](const PaintCall& c) {
        return std::hypot(c.center.x - centre.x, c.center.y - centre.y) < 0.01f &&
               std::abs(c.circle_radius - 3.5f) < 0.01f;
    });
}

ui::Response camera(ui::Ui& ui, const CardLook& look, bool compact = false) {
    return card_title(ui, "camera", "Camera", look, compact);
}

TEST(ThemeWidgets, FixedSizeItemsReserveTheirPoints) {
    struct Case {
        const char* what;
        Widget widget;
        float width, height;
    };
    const Case cases[] = {
        {"separator", [](ui::Ui& ui) { return separator(ui); }, 76, 7},
        {"caption", [](ui::Ui& ui) { return semibold_label(ui, "SCENES"); }, 76, 22},
        {"caption with a long text",
         [](ui::Ui& ui) { return semibold_label(ui, "A caption far wider than the tile"); }, 76, 22},
        {"card", [](ui::Ui& ui) { return camera(ui, card_look::Normal{}); }, 76, 44},
        {"compact card", [](ui::Ui& ui) { return camera(ui, card_look::On{}, true); }, 76, 38},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so that no layout or input state carries over from the one
        // before.
        Harness h;
        float taken = 0;
        const Drawn d = draw(h, [&](ui::Ui& ui) {
            const float top = ui.cursor().y;
            const ui::Response r = c.widget(ui);
            // Measured from the layout and not from the response: a widget could return the right
            // rectangle and still reserve a different height, which would shift whatever follows
            // it.
            taken = ui.min_rect().max.y - top;
            return r;
        });
        EXPECT_FLOAT_EQ(d.response.rect.width(), c.width) << c.what;
        EXPECT_FLOAT_EQ(d.response.rect.height(), c.height) << c.what;
        EXPECT_FLOAT_EQ(taken, c.height) << c.what << ": the layout moves on by the item";
    }
}

TEST(ThemeWidgets, SeparatorIsAHairlineInsetSixPoints) {
    Harness h;
    const Drawn d = draw(h, [](ui::Ui& ui) { return separator(ui); });
    const auto lines = d.of(PaintKind::Line, DARK.divider);
    ASSERT_EQ(lines.size(), 1u);
    const Rect& r = d.response.rect;
    ASSERT_EQ(lines[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].stroke.width, 1.0f);
    // The tile is 76 wide, so an inset of 6 on both sides runs the line from 6 to 70. Its height
    // of 7 puts the middle at 3.5.
    EXPECT_FLOAT_EQ(lines[0].points[0].x, r.min.x + 6);
    EXPECT_FLOAT_EQ(lines[0].points[1].x, r.min.x + 70);
    EXPECT_FLOAT_EQ(lines[0].points[0].y, r.min.y + 3.5f);
    EXPECT_FLOAT_EQ(lines[0].points[1].y, r.min.y + 3.5f);
}

TEST(ThemeWidgets, CaptionIsCentredJustBelowTheMiddleInMutedText) {
    Harness h;
    const Drawn d = draw(h, [](ui::Ui& ui) { return semibold_label(ui, "LIVE"); });
    const PaintCall* text = d.text("LIVE");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fill, DARK.text_muted);
    EXPECT_EQ(text->font_family, "inter-semibold");
    EXPECT_FLOAT_EQ(text->font_size, 13);
    const Rect& r = d.response.rect;
    // Half of 76 is 38. The item is 22 high, so its middle is at 11, and the text centre has to
    // lie between 11 and 14.5.
    EXPECT_NEAR(text->rect.center().x, r.min.x + 38, 0.01f);
    EXPECT_GT(text->rect.center().y, r.min.y + 11) << "below the middle";
    EXPECT_LT(text->rect.center().y, r.min.y + 14.5f);
    // The caption must also be in the widget tree as a label, which the paint log cannot show.
    const ui::TreeNode* node = h.find("LIVE", ui::WidgetRole::Label);
    ASSERT_NE(node, nullptr);
}

TEST(ThemeWidgets, ActivePillIsTheOnAirRedWithWhiteTextInBothLooks) {
    // Written out and not read from the table, because the pill keeps this red in both looks while
    // the light table's `live` is {200, 16, 46, 255}.
    const Color32 red{224, 36, 63, 255}, white{255, 255, 255, 255};
    for (const Theme* table : {&DARK, &LIGHT}) {
        Harness h;
        InstalledLook look(h.ctx(), *table);
        const Drawn d = draw(h, [](ui::Ui& ui) { return pill(ui, true, "LIVE"); });
        const Rect& r = d.response.rect;
        const auto fill = d.of(PaintKind::Rect, red);
        ASSERT_EQ(fill.size(), 1u) << table->dark;
        // With text 13 high and 3 of padding above and below, the pill is 19 high, so the radius
        // checked next is 9.5.
        EXPECT_EQ(fill[0].rect, r) << "the fill is the whole item";
        // Fully rounded ends.
        EXPECT_EQ(fill[0].radius, ui::CornerRadius(r.height() / 2)) << table->dark;
        const PaintCall* text = d.text("LIVE");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fill, white);
        // The frame is the text plus 10 across and 3 down on each side.
        EXPECT_FLOAT_EQ(r.height(), 13 + 6);
        EXPECT_FLOAT_EQ(text->rect.min.x, r.min.x + 10);
        EXPECT_FLOAT_EQ(text->rect.min.y, r.min.y + 3);
        EXPECT_NEAR(text->rect.max.x, r.max.x - 10, 0.01f);
    }
}

TEST(ThemeWidgets, InactivePillTextReachesReadableContrast) {
    Harness h;
    InstalledLook look(h.ctx(), LIGHT);
    const Drawn d = draw(h, [](ui::Ui& ui) { return pill(ui, false, "OFF AIR"); });
    // The outline keeps this weak colour, while the text must be darker: each channel expected
    // below is 21 lower, for example 109 against 130.
    const Color32 weak{130, 132, 137, 255};
    const auto outline = d.of(PaintKind::Rect, weak);
    ASSERT_EQ(outline.size(), 1u) << "outline in the weak text colour";
    EXPECT_FLOAT_EQ(outline[0].stroke.width, 1.0f);
    const PaintCall* text = d.text("OFF AIR");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fill, (Color32{109, 111, 116, 255})) << "text pulled darker until readable";
    // Guards the rule behind the exact colour above: whatever shade is picked has to reach a ratio
    // of 4.5 against the panel fill it stands on.
    EXPECT_GE(contrast::contrast_ratio(text->fill, h.ctx().style().panel_fill), 4.5f);
    EXPECT_FALSE(d.has(Color32{224, 36, 63, 255})) << "no fill";
}

// What one look has to paint. An empty fill, outline or dot means that the part must be absent,
// not that it goes unchecked.
struct LookCase {
    const char* what;
    CardLook look;
    std::optional<Color32> fill;
    std::optional<ui::Stroke> outline;
    Color32 icon, title;
    std::optional<Color32> dot;
    const char* title_font;
};

TEST(ThemeWidgets, CardLooksPickTheirColours) {
    for (const Theme* t : {&DARK, &LIGHT}) {
        Harness h;
        // Comes after the harness so that it is destroyed first, while the context still exists.
        InstalledLook installed(h.ctx(), *t);
        // Built inside the loop because the expected colours come from the table under test.
        const LookCase cases[] = {
            {"normal", card_look::Normal{}, std::nullopt, std::nullopt, t->text_secondary, t->text_secondary,
             std::nullopt, "inter-medium"},
            {"selected", card_look::Selected{}, t->surface_alt, ui::Stroke{1.0f, t->border_strong},
             t->text_secondary, t->text_secondary, std::nullopt, "inter-medium"},
            {"alert", card_look::Alert{false}, t->danger_soft, ui::Stroke{1.5f, t->danger}, t->danger,
             t->text, t->danger, "inter-bold"},
            {"on", card_look::On{}, t->accent_soft, ui::Stroke{1.5f, t->accent}, t->accent_text, t->text,
             t->accent_text, "inter-bold"},
            {"locked", card_look::Locked{}, std::nullopt, std::nullopt, t->text_muted, t->text_muted,
             std::nullopt, "inter-medium"},
        };
        for (const LookCase& c : cases) {
            const Drawn d = draw(h, [&](ui::Ui& ui) { return camera(ui, c.look); });
            const std::string what = std::string(c.what) + (t->dark ? " dark" : " light");
            const Rect& r = d.response.rect;
            std::optional<Color32> fill;
            std::optional<ui::Stroke> outline;
            // Only rectangles that cover the tile exactly count as its fill or outline. The two
            // may come from one call or from separate ones, so they are gathered apart, and a
            // later call replaces an earlier one.
            for (const PaintCall& call : d.calls) {
                if (call.kind != PaintKind::Rect || call.rect != r)
                    continue;
                // A fully transparent fill counts as none; otherwise a call that draws just the
                // outline would look like a fill.
                if (call.fill.a > 0)
                    fill = call.fill;
                if (!call.stroke.is_empty())
                    outline = call.stroke;
                EXPECT_FLOAT_EQ(call.radius.nw, 10) << what;
            }
            EXPECT_EQ(fill, c.fill) << what << ": no fill while not hovered";
            EXPECT_EQ(outline, c.outline) << what;
            // The icon set has no texture here: the icon is its outline square.
            EXPECT_TRUE(has_square(h, c.icon, r.min + Vec2{28, 3}, 20)) << what;
            const PaintCall* title = d.text("Camera");
            ASSERT_NE(title, nullptr) << what;
            EXPECT_EQ(title->fill, c.title) << what;
            EXPECT_EQ(title->font_family, c.title_font) << what;
            EXPECT_FLOAT_EQ(title->font_size, 13) << what;
            // For a look without a dot the search still needs a colour, so it uses the danger
            // colour and expects to find nothing.
            EXPECT_EQ(has_dot(d, c.dot.value_or(t->danger)), c.dot.has_value()) << what;
        }
    }
}

TEST(ThemeWidgets, CardBlockIsCentredWithTheTitleBelowTheIcon) {
    for (const bool compact : {false, true}) {
        Harness h;
        const Drawn d = draw(h, [&](ui::Ui& ui) { return camera(ui, card_look::Normal{}, compact); });
        const Rect& r = d.response.rect;
        const float gap = compact ? 2 : 3;
        // The block is the 20-point icon, the gap and a 15-point title line, centred in the tile.
        // Normal: (44 - 38) / 2 = 3. Compact: (38 - 37) / 2 = 0.5.
        const float top = r.min.y + ((compact ? 38 : 44) - (20 + gap + 15)) / 2;
        // Outline square of the icon: 20 x 20 at the top of the block.
        EXPECT_TRUE(has_square(h, DARK.text_secondary, {r.min.x + 28, top}, 20)) << compact;
        const PaintCall* title = d.text("Camera");
        ASSERT_NE(title, nullptr) << compact;
        EXPECT_NEAR(title->rect.center().x, r.min.x + 38, 0.01f) << compact;
        // 7.5 is half the title line. The centre is at 3 + 20 + 3 + 7.5 = 33.5 in a normal tile
        // and at 0.5 + 20 + 2 + 7.5 = 30 in a compact one.
        EXPECT_NEAR(title->rect.center().y, top + 20 + gap + 7.5f, 0.01f) << compact;
        EXPECT_LE(title->rect.max.y, r.max.y) << compact;
    }
}

TEST(ThemeWidgets, CardTitleShrinksToFitItsTileButNotBelowAFloor) {
    struct Case {
        const char* title;
        CardLook look;
        bool shrinks, at_floor;
    };
    const Case cases[] = {
        {"Camera", card_look::Normal{}, false, false},
        {"Stummschalten", card_look::Normal{}, true, false},
        {"Stummschalten", card_look::On{}, true, false}, // the bold face is wider still
        {"Compte à rebours", card_look::Normal{}, true, false},
        {"A title far too long for any tile to hold", card_look::Normal{}, true, true},
    };
    for (const Case& c : cases) {
        Harness h;
        const Drawn d = draw(h, [&](ui::Ui& ui) { return card_tile(ui, "camera", c.title, c.look, false); });
        const Rect& r = d.response.rect;
        const PaintCall* title = d.text(c.title);
        ASSERT_NE(title, nullptr) << c.title;
        // Holds for all the titles, including one that is too wide at the smallest size: it spills
        // evenly on both sides.
        EXPECT_NEAR(title->rect.center().x, r.center().x, 0.01f) << c.title;
        if (!c.shrinks) {
            EXPECT_FLOAT_EQ(title->font_size, 13) << c.title << ": a title that fits keeps its size";
            continue;
        }
        EXPECT_LT(title->font_size, 13) << c.title;
        // At the floor the size wins over the fit, so the width is not checked for this case.
        if (c.at_floor) {
            EXPECT_FLOAT_EQ(title->font_size, 8.5f) << c.title;
            continue;
        }
        EXPECT_GE(title->font_size, 8.5f) << c.title;
        // For a tile 76 wide the title may take up to 68 points and must take more than 65. The
        // lower bound catches a title that was shrunk further than needed.
        EXPECT_LE(title->rect.width(), r.width() - 8) << c.title << ": inside the tile's inner margin";
        EXPECT_GT(title->rect.width(), r.width() - 8 - 3) << c.title << ": no smaller than it must be";
    }
}

TEST(ThemeWidgets, LockedCardShowsTheLockInItsCorner) {
    Harness h;
    const Drawn d = draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Locked{}); });
    // The 12-point square centred 11 points in from the top-right corner.
    const Rect& r = d.response.rect;
    // The centre is 11 in from both edges and half the side is 6. On a tile 76 wide at (0, 0) the
    // square runs from 59 to 71 across and from 5 to 17 down.
    EXPECT_TRUE(has_square(h, DARK.text_muted, {r.max.x - 11 - 6, r.min.y + 11 - 6}, 12));
}

TEST(ThemeWidgets, HoveredCardBrightensAndReportsClicks) {
    Harness h;
    // A first frame is needed to learn where the tile is before the pointer can be moved onto it.
    const Drawn first = draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Normal{}); });
    const Vec2 inside = first.response.rect.center();
    // Queues the input and then draws one frame that takes it in, so each result below belongs to
    // exactly one step. The pointer and the button keep their state between passes, so the order
    // of the steps matters.
    const auto pass = [&](const std::function<void()>& input) {
        input();
        return draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Normal{}); });
    };
    const Drawn hovered = pass([&] { h.move_to(inside); });
    const Drawn pressed = pass([&] { h.press(); });
    const Drawn released = pass([&] { h.release(); });
    const Drawn after = pass([] {});
    EXPECT_TRUE(hovered.response.hovered);
    EXPECT_FALSE(hovered.response.clicked);
    EXPECT_FALSE(pressed.response.clicked) << "a press alone is no click";
    EXPECT_TRUE(released.response.clicked) << "clicked in the pass the press completes";
    EXPECT_FALSE(after.response.clicked);
    EXPECT_TRUE(hovered.has(DARK.surface_alt));
    EXPECT_EQ(hovered.text("Camera")->fill, DARK.text);
    EXPECT_FALSE(hovered.has(DARK.text_secondary));
    // This reads the draw data of the last pass, `after`. The pointer has not moved since, so the
    // tile is still hovered and its icon still bright.
    EXPECT_TRUE(has_square(h, DARK.text, first.response.rect.min + Vec2{28, 3}, 20)) << "the icon brightens";
    // The ring is for keyboard focus, so a mouse click must not bring it up.
    EXPECT_FALSE(after.response.has_focus) << "a click leaves no focus ring";
    EXPECT_FALSE(after.has(DARK.focus));
    const ui::TreeNode* node = h.find("Camera", ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
}

TEST(ThemeWidgets, KeyboardFocusDrawsTheRing) {
    Harness h;
    const Drawn unfocused = draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Normal{}); });
    EXPECT_FALSE(unfocused.has(DARK.focus));
    h.tap(ui::Key::Tab);
    // This frame takes in the Tab key; its result is dropped and the ring is checked in the frame
    // that follows.
    draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Normal{}); });
    const Drawn d = draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Normal{}); });
    EXPECT_TRUE(d.response.has_focus);
    const auto ring = d.of(PaintKind::Rect, DARK.focus);
    ASSERT_EQ(ring.size(), 1u);
    // The ring lies 2 points outside the tile, so its corner radius is the tile's 10 plus 2, which
    // keeps the two curves parallel.
    EXPECT_EQ(ring[0].rect, d.response.rect.expand(2));
    EXPECT_FLOAT_EQ(ring[0].stroke.width, 2);
    EXPECT_FLOAT_EQ(ring[0].radius.nw, 12);
}

// The period is 1.6 seconds, with the dot on for the first 0.8. At 1.75 the clock is 0.15 into the
// second period, so the dot shows again; at 2.5 it is 0.9 in, so it does not.
TEST(ThemeWidgets, BlinkingAlertDotShowsInTheFirstHalfOfEveryPeriod) {
    // The clock of each pass and whether the dot shows.
    const std::map<double, bool> expected = {{0.25, true},  {0.5, true},  {0.75, true}, {1.0, false},
                                             {1.25, false}, {1.5, false}, {1.75, true}, {2.25, true},
                                             {2.5, false},  {3.0, false}};
    Harness h;
    std::size_t checked = 0;
    for (int i = 0; i < 12; ++i) {
        h.advance(0.25);
        Drawn blinking, steady;
        double now = 0;
        h.frame([&](ui::Ui& ui) {
            now = ui.ctx().cycle_time();
            // Does what `draw` does, but inside a frame that is already running, so the blinking
            // and the steady tile are painted at the same clock value.
            const auto capture = [&](const Widget& widget) {
                Drawn d;
                const std::size_t from = ui.ctx().paint_log()->size();
                d.response = widget(ui);
                const auto& calls = ui.ctx().paint_log()->calls();
                d.calls.assign(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
                return d;
            };
            blinking = capture([](ui::Ui& u) { return camera(u, card_look::Alert{true}); });
            steady = capture(
                [](ui::Ui& u) { return card_title(u, "camera", "Steady", card_look::Alert{false}, false); });
        });
        EXPECT_TRUE(has_dot(steady, DARK.danger)) << now;
        // The map is searched for the exact clock value. That works because steps of 0.25 add up
        // without rounding in a double; a step such as 0.1 would miss the keys. Times that are not
        // listed are passed over.
        if (const auto e = expected.find(now); e != expected.end()) {
            EXPECT_EQ(has_dot(blinking, DARK.danger), e->second) << now;
            ++checked;
        }
    }
    // Without this count the test would pass even if the clock never hit a listed time.
    EXPECT_EQ(checked, expected.size());
    // The edges of the period: exactly half way the dot is already off, and at a full period it is
    // on again.
    EXPECT_FALSE(blink_on(0.8, 1.6));
    EXPECT_TRUE(blink_on(1.6, 1.6));

    // A gallery that holds its cycles still shows the dot as at the start.
    h.ctx().freeze_cycles(true);
    h.advance(0.1);
    const Drawn frozen = draw(h, [](ui::Ui& ui) { return camera(ui, card_look::Alert{true}); });
    // Makes sure the next check means something: the clock is now about 3.1, which is 1.5 into its
    // period, so a dot that still followed it would be hidden.
    ASSERT_FALSE(blink_on(h.ctx().time(), 1.6)) << "the input clock is in the dark half";
    EXPECT_TRUE(has_dot(frozen, DARK.danger));
    h.ctx().freeze_cycles(false);
}

// The row of `section_heading` and where it ends on the right.
struct Heading {
    bool reset = false;
    Rect row;
};

// Runs one frame with the section heading alone. An empty `what` leaves out the Reset button and
// an empty `topic` leaves out the link.
Heading heading(Harness& h, std::optional<std::string_view> what, std::optional<std::string_view> topic) {
    Heading out;
    h.frame([&](ui::Ui& ui) {
        const Vec2 start = ui.cursor();
        out.reset = section_heading(ui, what, topic);
        // The right edge is the end of the space on offer, not of what was drawn, so tests can
        // tell whether the tools really reach it. The bottom is that of the laid-out content.
        out.row = Rect{start, {ui.max_rect().max.x, ui.min_rect().max.y}};
    });
    return out;
}

TEST(ThemeWidgets, SectionHeadingResetIsTrueOnlyInThePassOfTheClick) {
    Harness h;
    // Lays the row out once so that the button can be found and aimed at.
    const Heading first = heading(h, "the border", std::nullopt);
    const ui::TreeNode* button = h.find("Reset", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    const Vec2 centre = button->rect.center();
    EXPECT_NEAR(button->rect.max.x, first.row.max.x, 0.01f) << "the tools sit at the right end of the row";
    // Same height but 200 points to the left, well clear of the button.
    const Vec2 away{centre.x - 200, centre.y};
    struct Pass {
        std::function<void()> input;
        bool reset;
    };
    // The passes form one sequence and depend on each other. The second press needs no move first,
    // since the pointer is still on the button after the click.
    const Pass passes[] = {
        {[&] { h.move_to(centre); }, false},
        {[&] { h.press(); }, false},
        {[&] { h.release(); }, true},
        {[] {}, false},
        // A press that ends away from the button is no click.
        {[&] { h.press(); }, false},
        {[&] { h.move_to(away); }, false},
        {[&] { h.release(); }, false},
    };
    for (std::size_t i = 0; i < std::size(passes); ++i) {
        // The input is given before the frame that is checked, so the release and the result of
        // true fall in the same pass.
        passes[i].input();
        EXPECT_EQ(heading(h, "the border", std::nullopt).reset, passes[i].reset) << "pass " << i;
    }
}

TEST(ThemeWidgets, SectionHeadingShowsOnlyTheToolsItIsGiven) {
    struct Case {
        const char* what;
        std::optional<std::string_view> reset, topic;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt},
        {"reset only", "the border", std::nullopt},
        {"link only", std::nullopt, "border"},
        {"both", "the border", "border"},
    };
    for (const Case& c : cases) {
        Harness h;
        const Heading row = heading(h, c.reset, c.topic);
        // This holds for "neither" as well: an empty row keeps its height, so a heading does not
        // jump when its tools come and go.
        EXPECT_FLOAT_EQ(row.row.height(), h.ctx().style().interact_y)
            << c.what << ": one row as tall as a button";
        const ui::TreeNode* reset = h.find("Reset", ui::WidgetRole::Button);
        const ui::TreeNode* link = h.find("Learn more", ui::WidgetRole::Link);
        EXPECT_EQ(reset != nullptr, c.reset.has_value()) << c.what;
        EXPECT_EQ(link != nullptr, c.topic.has_value()) << c.what;
        // Whichever tool comes last touches the right edge: the link when there is one, otherwise
        // Reset. With neither there is nothing to measure.
        if (link)
            EXPECT_NEAR(link->rect.max.x, row.row.max.x, 0.01f) << c.what << ": flush with the right edge";
        else if (reset)
            EXPECT_NEAR(reset->rect.max.x, row.row.max.x, 0.01f) << c.what;
        if (reset && link)
            EXPECT_LT(reset->rect.max.x, link->rect.min.x) << "Reset left of the link";
        // The tree lookups above settle whether a tool is there; this pass over the paint log only
        // checks the colour of the text that was painted.
        for (const PaintCall& call : h.paint().calls()) {
            if (call.kind != PaintKind::Text)
                continue;
            if (call.text == "Reset")
                EXPECT_EQ(call.fill, h.ctx().style().inactive.text) << c.what;
            if (call.text == "Learn more")
                EXPECT_EQ(call.fill, h.ctx().style().hyperlink) << c.what;
        }
    }
}

TEST(ThemeWidgets, ResetTipNamesWhatIsPutBack) {
    EXPECT_EQ(reset_hint("the pointer halo"), "Put the pointer halo back to how it started");
    // The tip waits for the style's delay before it shows.
    Harness h;
    heading(h, "the transition", std::nullopt);
    const ui::TreeNode* button = h.find("Reset", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    const std::string tip = reset_hint("the transition");
    h.move_to(button->rect.center());
    // The pointer reaches the button in this frame, and the wait for the tip counts from here.
    heading(h, "the transition", std::nullopt);
    const float delay = h.ctx().style().tooltip_delay;
    // Keeps the first wait below clearly above zero. With a delay of 0.1 or less it would be 0.05
    // at most and show little about waiting.
    ASSERT_GT(delay, 0.1f);
    h.advance(delay - 0.05);
    heading(h, "the transition", std::nullopt);
    EXPECT_EQ(h.find(tip), nullptr) << "not before the delay";
    // The two waits add up to exactly the delay, so the tip has to appear when the delay is
    // reached, not some time after it.
    h.advance(0.05);
    heading(h, "the transition", std::nullopt);
    EXPECT_NE(h.find(tip), nullptr);
}
TEST(ThemeWidgets, ResetTipNamesWhatIsPutBackInTheInterfaceLanguage) {
    struct Case {
        const char* code;
        const char* tip;
    };
    // The sentence and the name it takes are both translated.
    const Case cases[] = {
        {"de", "den Rahmen auf den Ausgangszustand zur\u00fccksetzen"},
        {"fr", "Remettre la bordure dans son \u00e9tat d\u2019origine"},
        {"ja", "\u300c\u67a0\u7dda\u300d\u3092\u6700\u521d\u306e\u72b6\u614b\u306b\u623b\u3059"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set before the harness is made, so all of its frames are drawn in this language.
        i18n::LANGUAGE.store(i18n::language_index(c.code));
        // The name comes first in German and in the middle in French, so it has to be placed by
        // each language's own sentence and cannot simply be added at the end.
        EXPECT_EQ(reset_hint("the border"), c.tip);
        Harness h;
        heading(h, "the border", std::nullopt);
        // The label is translated too, so a search for the English word would not find the button.
        const ui::TreeNode* button = h.find(i18n::tr("Reset"), ui::WidgetRole::Button);
        ASSERT_NE(button, nullptr);
        h.move_to(button->rect.center());
        heading(h, "the border", std::nullopt);
        // Goes 0.05 past the delay, as this test is about the words of the tip and not about its
        // exact timing.
        h.advance(h.ctx().style().tooltip_delay + 0.05);
        heading(h, "the border", std::nullopt);
        EXPECT_NE(h.find(c.tip), nullptr) << "the hover text";
    }
    // The language is process-wide, and the other tests here look for English labels such as
    // "Reset" and "Learn more".
    i18n::LANGUAGE.store(0);
}


} // namespace
} // namespace zevo::theme
