// The notice banner's layout, colours and button, the success line, the
// blink and pulse clocks with and without animations, and the text styles.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-platform/desktop_prefs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui5 {
namespace notices_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::testing::Harness;
using ui5::testing::calls_in;
using ui5::testing::text_call;

// The desktop's answer about animations for one test.
class Animations {
public:
    // Installs a reader in the platform layer that outlives this object's scope unless it is
    // removed, so a test keeps the object alive across the frames it draws. The first preference
    // is left unset; the tests here depend on the second alone.
    explicit Animations(bool enabled) {
        platform::set_desktop_preferences_reader([enabled] {
            return platform::DesktopPreferences{std::nullopt, enabled};
        });
    }
    // Takes the reader out again, so this answer doesn't carry over into the next test or the next
    // case of a loop.
    ~Animations() { platform::set_desktop_preferences_reader(nullptr); }
    // A copy's destructor would remove the reader while the first object still counts on it.
    Animations(const Animations&) = delete;
    Animations& operator=(const Animations&) = delete;
};

// What one frame's clocks gave: `on` from blink, `strength` from pulse, and `repaint`, the wait in
// seconds that the context holds after the frame, empty when neither clock asked for another one.
struct Clocked {
    bool on = false;
    float strength = 0;
    std::optional<double> repaint;
};

// One frame at input time `t` (a fresh context, whose clock starts at 0).
Clocked at_time(double t, double period, bool frozen = false) {
    Harness h;
    // The freeze comes before the frame because both clocks read the context while it is drawn. A
    // frozen context is still advanced by `t`, so a result as at the start comes from the freeze
    // and not from a time of 0.
    h.ctx().freeze_cycles(frozen);
    Clocked out;
    h.advance(t);
    h.frame([&](ui::Ui& ui) {
        // Both clocks run in the same frame with the same period, so `repaint` is one wait for the
        // two of them together.
        out.on = blink(ui.ctx(), period);
        out.strength = pulse(ui.ctx(), period);
    });
    out.repaint = h.ctx().repaint_after();
    return out;
}

// The light is on while the time within the period is below its half. With 1.6 the half is 0.8:
// 0.79 is on, exactly 0.8 is already off, 1.61 is 0.01 into the second period and on again, and
// 2.41 is 0.81 into it and off.
TEST(Blink, IsOnInTheFirstHalfOfEveryPeriod) {
    const Animations animations(true);
    const struct {
        double t;
        bool on;
    } cases[] = {{0.01, true},  {0.4, true},  {0.79, true}, {0.8, false}, {1.2, false},
                 {1.59, false}, {1.61, true}, {2.39, true}, {2.41, false}};
    for (const auto& c : cases)
        EXPECT_EQ(at_time(c.t, 1.6).on, c.on) << c.t;
}

// The expected values fit 0.55 + 0.45 * |sin(2 * pi * t / period)|. With a period of 1.8, t =
// 0.225 is an eighth of a turn, where the sine is sqrt(0.5), and 0.45 is a quarter turn, where it
// is 1. As the sign is dropped, the strength peaks twice in a period, at 0.45 and at 1.35.
TEST(Pulse, SwingsBetweenItsFloorAndFullStrength) {
    const Animations animations(true);
    const struct {
        double t;
        float strength;
    } cases[] = {
        {0.45, 1.0f}, {0.9, 0.55f}, {1.35, 1.0f}, {1.8, 0.55f}, {0.225, 0.55f + 0.45f * std::sqrt(0.5f)}};
    for (const auto& c : cases)
        EXPECT_NEAR(at_time(c.t, 1.8).strength, c.strength, 1e-5f) << c.t;
}

// The time is 1.0 throughout. In a period of 1.6 that is past the half, so the moving blink is
// off, and the pulse is at 225 degrees: 0.55 + 0.45 * 0.7071 = 0.8682. The cases that stand still
// expect no repaint request, so that an idle window isn't redrawn for nothing.
TEST(BlinkAndPulse, AskForTheNextFrameOnlyWhileTheyMove) {
    const struct {
        std::string_view name;
        bool animations;
        bool frozen;
        double period;
        bool on;
        float strength;
        std::optional<double> repaint;
    } cases[] = {
        {"moving: the blink's 100 ms wins over the pulse's 60", true, false, 1.6, false, 0.8682f, 0.06},
        {"animations off: always on, full strength", false, false, 1.6, true, 1.0f, std::nullopt},
        {"a gallery's frozen clock: as at the start", true, true, 1.6, true, 0.55f, std::nullopt},
        {"no period: on and full strength", true, false, 0.0, true, 1.0f, std::nullopt},
        {"a negative period: the same", true, false, -1.0, true, 1.0f, std::nullopt},
    };
    for (const auto& c : cases) {
        // Built before at_time, because the reader has to be in place when the clocks are drawn.
        const Animations animations(c.animations);
        const Clocked got = at_time(1.0, c.period, c.frozen);
        EXPECT_EQ(got.on, c.on) << c.name;
        EXPECT_NEAR(got.strength, c.strength, 1e-3f) << c.name;
        // Ends the test on a mismatch, because the comparison below reads *got.repaint whenever a
        // wait is expected.
        ASSERT_EQ(got.repaint.has_value(), c.repaint.has_value()) << c.name;
        if (c.repaint)
            EXPECT_NEAR(*got.repaint, *c.repaint, 1e-9) << c.name;
    }
}

// NaN compares false with every number, so a guard such as `period <= 0` lets it through, and a
// sine of it is NaN again. The exact comparison with 1 would catch that, because NaN equals
// nothing.
TEST(Pulse, APeriodThatIsNoNumberStaysAtFullStrength) {
    const Animations animations(true);
    EXPECT_EQ(at_time(1.0, std::numeric_limits<double>::quiet_NaN()).strength, 1.0f);
}

// With animations on, 0.8, 1.2 and 1.59 would lie in the dark half of a 1.6 period.
TEST(Blink, WithAnimationsOffNeverGoesOut) {
    const Animations animations(false);
    for (const double t : {0.01, 0.8, 1.2, 1.59})
        EXPECT_TRUE(at_time(t, 1.6).on) << t;
}

// A banner drawn `width` points wide at the top left of the window.
struct Banner {
    // `clicked` is what notice_banner returned for the frame; `area` is what the column had taken
    // up once the banner was in it.
    bool clicked = false;
    Rect area;
};

// The drawing refers to the local `b`, which is gone after the return. A caller may look at the
// tree and the paint afterwards but must not run the same drawing again; a test that clicks passes
// its own drawing first.
Banner draw_banner(Harness& h, float width, NoticeKind kind, std::optional<std::string_view> title,
                   std::string_view body, std::optional<std::string_view> label) {
    Banner b;
    h.frame([&, width](ui::Ui& ui) {
        ui.child_at(Rect{{0, 0}, {width, 500}}, ui::Layout::top_down(), [&](ui::Ui& column) {
            b.clicked = notice_banner(column, kind, "info", title, body, label);
            b.area = column.min_rect();
        });
    });
    return b;
}

// Words of one letter with single spaces between them and none at the ends: 3 gives "x x x". Words
// this short let a wrapped line come close to its limit.
std::string many_words(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += i == 0 ? "x" : " x";
    return text;
}

// The format expected for a plain body, with the family left at its default. The wrap test lays
// the text out with it apart from the banner, so a change to the banner's body style has to be
// made here as well.
ui::TextFormat body_format() {
    ui::TextFormat f;
    f.size = 13;
    f.color = palette(9);
    f.line_height = 19;
    return f;
}

// 12 points of margin and the 18-point icon with 10 after it come off the
// banner's width before the text: a banner 352 wide has 300 left for it.
TEST(NoticeBanner, TheTextWrapsBeforeTheButtonButAtNoLessThan80) {
    const std::string body = many_words(80);
    const std::string_view label = "Open settings";
    const struct {
        std::string_view name;
        float width;
        std::optional<std::string_view> label;
        float left; // after the icon
        bool floored;
    } cases[] = {
        {"300 left, a button", 352, label, 300, false},
        {"150 left, a button", 202, label, 150, true},
        {"300 left, no button", 352, std::nullopt, 300, false},
    };
    for (const auto& c : cases) {
        Harness h;
        draw_banner(h, c.width, NoticeKind::Info, std::nullopt, body, c.label);
        // The button takes its semibold label's width plus 32 points; without a label nothing is
        // held back.
        const float reserved =
            c.label ? ui::Painter::text_size(*c.label, ui::FontId{"inter-semibold", 13}).x + 32 : 0;
        // Checks the table rather than the banner: a case must really fall on the side of the
        // floor it claims. With 150 left the floor applies once the label is wider than 38 points,
        // since 150 - 38 - 32 = 80.
        EXPECT_EQ(c.left - reserved < 80, c.floored) << c.name;
        const float wrap = std::max(c.left - reserved, 80.0f);
        ui::TextLayout expected = ui::TextLayout::single(body, body_format());
        expected.wrap_width = wrap;
        const ui::Vec2 expected_size = ui::Painter::text_size(expected);

        const PaintCall* text = text_call(h.paint(), body);
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_FLOAT_EQ(text->rect.min.x, 12 + 18 + 10) << c.name;
        EXPECT_FLOAT_EQ(text->rect.width(), expected_size.x) << c.name;
        EXPECT_FLOAT_EQ(text->rect.height(), expected_size.y) << c.name;
        // These bounds show that the limit was really at work: the text stays within it and misses
        // it by less than 12 points, which a text too short to wrap would not.
        EXPECT_LE(text->rect.width(), wrap) << c.name;
        EXPECT_GT(text->rect.width(), wrap - 12) << c.name;
    }
}

// Title and body are looked up as one string, so they must arrive in a single paint call, whose
// family and fill are those of its leading piece. The height of 19 holds for both cases, so the
// title doesn't make the line taller.
TEST(NoticeBanner, TheTitleLeadsTheBodyAfterOneSpace) {
    const struct {
        std::optional<std::string_view> title;
        std::string_view shown;
        std::string_view first_family;
        ui::Color32 first_colour;
    } cases[] = {
        {"Heads up", "Heads up Check the cable.", "inter-semibold", palette(8)},
        {std::nullopt, "Check the cable.", "proportional", palette(9)},
    };
    for (const auto& c : cases) {
        Harness h;
        draw_banner(h, 600, NoticeKind::Warning, c.title, "Check the cable.", std::nullopt);
        const PaintCall* text = text_call(h.paint(), c.shown);
        ASSERT_NE(text, nullptr) << c.shown;
        EXPECT_EQ(text->font_family, c.first_family) << c.shown;
        EXPECT_EQ(text->fill, c.first_colour) << c.shown;
        EXPECT_EQ(text->font_size, 13) << c.shown;
        EXPECT_FLOAT_EQ(text->rect.height(), 19) << c.shown;
    }
}

TEST(NoticeBanner, EachKindHasItsFillBorderAndIconColour) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        // Installed before the table below is built, so that its palette numbers are looked up
        // under the look being tested.
        const ui5::testing::InstalledLook installed(h.ctx(), *look);
        const struct {
            NoticeKind kind;
            ui::Color32 fill, border, icon;
        } cases[] = {
            {NoticeKind::Info, palette(2), palette(5), palette(13)},
            {NoticeKind::Warning, palette(20), palette(21), palette(29)},
        };
        for (const auto& c : cases) {
            const Banner b = draw_banner(h, 400, c.kind, std::nullopt, "Body", std::nullopt);
            const auto frames = calls_in(h.paint(), PaintKind::Rect, c.fill);
            // The harness is reused for both kinds, so one match also means that nothing with this
            // fill is drawn twice; the index below needs it.
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].stroke.color, c.border);
            EXPECT_EQ(frames[0].stroke.width, 1);
            EXPECT_EQ(frames[0].radius.nw, 10);
            // The whole width, whatever the text's.
            EXPECT_FLOAT_EQ(frames[0].rect.min.x, 0);
            EXPECT_FLOAT_EQ(frames[0].rect.max.x, 400);
            EXPECT_EQ(b.area.width(), 400);
            const auto icons = h.paint().of_kind(PaintKind::Image);
            ASSERT_EQ(icons.size(), 1u);
            EXPECT_EQ(icons[0].fill, c.icon);
            // The 18-point icon area, one point down.
            EXPECT_EQ(icons[0].rect, (Rect{{12, 13}, {30, 31}}));
        }
    }
}

TEST(NoticeBanner, TheButtonFollowsTheTextAndReportsItsClick) {
    Harness h;
    const Banner first =
        draw_banner(h, 600, NoticeKind::Info, "Update ready", "Restart to finish.", "Restart");
    EXPECT_FALSE(first.clicked);
    const PaintCall* text = text_call(h.paint(), "Update ready Restart to finish.");
    ASSERT_NE(text, nullptr);
    const ui::TreeNode* node = h.find("Restart", ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->rect.min.x, text->rect.max.x + 8);
    EXPECT_FLOAT_EQ(node->rect.height(), 32);
    // The button is 32 points high and the text one line of 19, so they are lined up by their
    // centres and not by their tops.
    EXPECT_FLOAT_EQ(node->rect.center().y, text->rect.center().y);

    // Set to true and not cleared, because a click can span several frames and a later one would
    // otherwise wipe out the report.
    bool clicked = false;
    // The same banner is drawn again with captures that are still alive during h.click, which runs
    // this drawing once more.
    h.frame([&](ui::Ui& ui) {
        ui.child_at(Rect{{0, 0}, {600, 500}}, ui::Layout::top_down(), [&](ui::Ui& column) {
            if (notice_banner(column, NoticeKind::Info, "info", "Update ready", "Restart to finish.",
                              "Restart"))
                clicked = true;
        });
    });
    ASSERT_TRUE(h.click("Restart"));
    EXPECT_TRUE(clicked);
}

TEST(NoticeBanner, WithoutALabelThereIsNoButton) {
    Harness h;
    draw_banner(h, 600, NoticeKind::Info, std::nullopt, "Nothing to do.", std::nullopt);
    // Nodes without info are passed over by the &&. The message may read node.info because it is
    // evaluated on failure alone, when info is known to be there.
    for (const ui::TreeNode& node : h.tree())
        EXPECT_FALSE(node.info && node.info->role == ui::WidgetRole::Button) << node.info->label;
    // Only the banner's own frame is a rectangle.
    EXPECT_EQ(h.paint().of_kind(PaintKind::Rect).size(), 1u);
}

TEST(OkLine, AGreenDotAndSemiboldText) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        const ui5::testing::InstalledLook installed(h.ctx(), *look);
        ui::Response line;
        h.frame([&](ui::Ui& ui) {
            ui.child_at(Rect{{0, 0}, {400, 100}}, ui::Layout::top_down(),
                        [&](ui::Ui& column) { line = ok_line(column, "Up to date"); });
        });
        const auto dots = h.paint().of_kind(PaintKind::Circle);
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0].fill, palette(26));
        EXPECT_EQ(dots[0].circle_radius, 4);
        // A radius of 4 around x = 4 makes the dot span 0 to 8; the text starts 6 points later, at
        // 14.
        EXPECT_FLOAT_EQ(dots[0].center.x, 4);
        EXPECT_FLOAT_EQ(dots[0].center.y, line.rect.center().y);
        const PaintCall* text = text_call(h.paint(), "Up to date");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fill, palette(26));
        EXPECT_EQ(text->font_family, "inter-semibold");
        EXPECT_EQ(text->font_size, 13);
        EXPECT_FLOAT_EQ(text->rect.min.x, 8 + 6);
        EXPECT_FLOAT_EQ(line.rect.max.x, text->rect.max.x);
    }
}

// The std::string temporaries are gone by the time the loop compares, so bold_owned and
// mono_semibold must hold their text themselves. An empty text still keeps its family and size.
TEST(TextStyles, KeepTheirTextInTheirFamilyAtTheirSize) {
    const struct {
        RichText got;
        RichText expected;
    } cases[] = {
        {sized("Scene", 12), {"Scene", {"proportional", 12}}},
        {bold("Live", 16), {"Live", {"inter-bold", 16}}},
        {bold_owned(std::string("Live"), 18), {"Live", {"inter-bold", 18}}},
        {mono_semibold(std::string("00:42"), 13), {"00:42", {"mono-semibold", 13}}},
        {sized("", 9), {"", {"proportional", 9}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.expected.text << " " << c.expected.font.family;
}

} // namespace notices_tests
} // namespace zevo::ui5
