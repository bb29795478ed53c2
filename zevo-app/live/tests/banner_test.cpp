// The preview notice banner in both looks and both colour sets: its frame,
// icon, text and fonts, the one-line cut with its tooltip, its buttons and
// what it reports, and its pieces at narrow widths.
#include "zevo-app/live/banner.hpp"
#include "zevo-app/ui/font_service.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::notices {
namespace banner_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::testing::Harness;

// Away from zero on both axes, and different on each, so a position measured from the window's
// corner or with x and y swapped does not pass by accident.
constexpr ui::Vec2 origin{16, 12};

// The four bytes are stored as given, with no multiplication by alpha, so the colour tables below
// hold final channel values.
ui::Color32 rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return ui::Color32{r, g, b, a};
}

// The banner `width` wide at `origin`, drawn again every frame; what each
// frame reported, and the frame's rectangle in the last one.
class Banner {
public:
    // Keeps a reference to the harness and, inside the inputs, a pointer to the theme; both must
    // outlive this object.
    Banner(Harness& h, BannerInputs in, float width) : h_(h), in_(std::move(in)), width_(width) {}

    // The function given to the harness captures `this`, so the Banner must stay in place while
    // the harness may run it. The area is 300 points high, more than the banner needs, so the
    // height measured afterwards is the banner's own.
    void frame() {
        h_.frame([this](ui::Ui& ui) {
            ui.child_at(Rect::from_min_size(origin, {width_, 300}), ui::Layout::top_down(),
                        [this](ui::Ui& area) {
                            notice_frame(area, in_.colours, [this](ui::Ui& content) {
                                // Read before the banner places anything, so it is the full width
                                // inside the frame's margins.
                                content_width_ = content.available_size().x;
                                results_.push_back(camera_update_banner(content, in_));
                            });
                            // Read after notice_frame() returns, when the area's used rectangle
                            // covers the finished frame.
                            outer_ = area.min_rect();
                        });
        });
    }

    const std::vector<BannerResult>& results() const { return results_; }
    const Rect& outer() const { return outer_; }
    float content_width() const { return content_width_; }

private:
    Harness& h_;
    BannerInputs in_;
    float width_;
    std::vector<BannerResult> results_;
    Rect outer_;
    float content_width_ = 0;
};

// Builds inputs whose colours and lead flag agree with each other. The action number differs
// between the two forms, and the click test expects the 1 of the accent form back. `look` is kept
// as a pointer, so pass a theme that lives on, such as theme::DARK.
BannerInputs inputs(bool stale, const theme::Theme& look, std::string message,
                    std::optional<std::string> button) {
    BannerInputs in;
    in.colours = banner_colours(stale, look);
    in.camera_update = stale;
    in.message = std::move(message);
    in.button = std::move(button);
    in.action = stale ? 8 : 1;
    in.theme = &look;
    return in;
}

// Returns the first match. Button labels are measured in inter-semibold 14 too, so a test that
// looks for the stale form's text beside a button relies on the message being painted before it.
// The pointer leads into the log and is good until the next frame.
const PaintCall* text_with_family(const ui::PaintLog& log, std::string_view family) {
    for (const PaintCall& c : log.calls())
        if (c.kind == PaintKind::Text && c.font_family == family && c.font_size == 14)
            return &c;
    return nullptr;
}

bool inside(const Rect& outer, const Rect& r) {
    // A hundredth of a point absorbs float rounding in the layout sums.
    constexpr float slack = 0.01f;
    return r.min.x >= outer.min.x - slack && r.min.y >= outer.min.y - slack &&
           r.max.x <= outer.max.x + slack && r.max.y <= outer.max.y + slack;
}

// Nodes without widget information are skipped. The pointers lead into the harness's tree, so use
// them before another frame is drawn.
std::vector<const ui::TreeNode*> buttons_in(const Harness& h) {
    std::vector<const ui::TreeNode*> found;
    for (const ui::TreeNode& node : h.tree())
        if (node.info && node.info->role == ui::WidgetRole::Button)
            found.push_back(&node);
    return found;
}

TEST(BannerColours, AreTheAmberAndAccentSetsOfBothLooks) {
    // In all four sets the first two colours are translucent and the third is opaque. The
    // comparison is exact, so a change of a single step in any channel fails.
    const struct {
        std::string_view name;
        const theme::Theme* look;
        bool stale;
        BannerColours colours;
    } cases[] = {
        {"amber, light",
         &theme::LIGHT,
         true,
         {rgba(26, 16, 2, 31), rgba(61, 36, 0, 102), rgba(154, 91, 0, 255)}},
        {"amber, dark",
         &theme::DARK,
         true,
         {rgba(31, 22, 8, 31), rgba(115, 81, 32, 115), rgba(255, 181, 71, 255)}},
        {"accent, light",
         &theme::LIGHT,
         false,
         {rgba(9, 8, 26, 28), rgba(45, 37, 122, 128), rgba(110, 95, 255, 255)}},
        {"accent, dark",
         &theme::DARK,
         false,
         {rgba(19, 17, 41, 41), rgba(68, 59, 140, 140), rgba(156, 144, 255, 255)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(banner_colours(c.stale, *c.look), c.colours) << c.name;
}

TEST(Banner, PaintsItsFrameIconAndTextInTheColoursOfItsForm) {
    const struct {
        std::string_view name;
        const theme::Theme* look;
        bool stale;
        ui::Color32 text;
    } cases[] = {
        {"amber, light", &theme::LIGHT, true, rgba(17, 20, 27, 255)},
        {"amber, dark", &theme::DARK, true, rgba(237, 239, 244, 255)},
        {"accent, light", &theme::LIGHT, false, rgba(17, 20, 27, 255)},
        {"accent, dark", &theme::DARK, false, rgba(237, 239, 244, 255)},
    };
    for (const auto& c : cases) {
        // A new harness for each case, with the look installed on its context. The look is
        // declared after the harness, so it is destroyed first, while the context still exists.
        Harness h({1000, 400});
        const ui5::testing::InstalledLook installed(h.ctx(), *c.look);
        const BannerInputs in = inputs(c.stale, *c.look, "Short message.", "Reinstall");
        Banner banner(h, in, 800);
        banner.frame();
        banner.frame();
        const ui::PaintLog& log = h.paint();

        const auto frames = ui5::testing::calls_in(log, PaintKind::Rect, in.colours.fill);
        // Exactly one after two frames, so the log holds the last frame alone and the frame is
        // painted in one call, fill and border together.
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0].rect, banner.outer()) << c.name;
        EXPECT_EQ(frames[0].stroke.width, 1.0f) << c.name;
        EXPECT_EQ(frames[0].stroke.color, in.colours.border) << c.name;
        EXPECT_EQ(frames[0].radius, ui::CornerRadius(12)) << c.name;
        EXPECT_EQ(banner.outer().width(), 800) << c.name;
        // The frame takes 14 points on each side, which leaves 772 of 800.
        EXPECT_EQ(banner.content_width(), 800 - 28) << c.name;

        const auto icons = ui5::testing::calls_in(log, PaintKind::Image, in.colours.icon);
        ASSERT_EQ(icons.size(), 1u) << c.name;
        // The row is 32 high and the icon 20, so 6 points above centre it: x is 16 + 14 = 30 and y
        // is 12 + 10 + 6 = 28.
        EXPECT_EQ(icons[0].rect, Rect::from_min_size({origin.x + 14, origin.y + 10 + 6}, {20, 20})) << c.name;

        const PaintCall* text = text_with_family(log, c.stale ? "inter-semibold" : "proportional");
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->fill, c.text) << c.name;
        // The text follows the icon after a gap of 12 points: 16 + 14 + 20 + 12 = 62.
        EXPECT_EQ(text->rect.min.x, origin.x + 14 + 20 + 12) << c.name;
    }
}

TEST(Banner, LeadsOnlyTheStaleFormWithTheSemiboldSentence) {
    Harness h({1000, 400});
    for (const bool stale : {true, false}) {
        // No action button here: its label is in inter-semibold as well and would be found in the
        // accent form, where no semibold text is expected.
        Banner banner(h, inputs(stale, theme::DARK, "The message.", std::nullopt), 800);
        banner.frame();
        banner.frame();
        const PaintCall* semibold = text_with_family(h.paint(), "inter-semibold");
        const PaintCall* regular = text_with_family(h.paint(), "proportional");
        if (stale) {
            ASSERT_NE(semibold, nullptr);
            // Lead and message are one text in one font, joined by a space, so the stale form
            // paints nothing in the regular font.
            EXPECT_EQ(semibold->text, "Your camera needs a quick update. The message.");
            EXPECT_EQ(regular, nullptr);
        } else {
            EXPECT_EQ(semibold, nullptr);
            ASSERT_NE(regular, nullptr);
            EXPECT_EQ(regular->text, "The message.");
        }
    }
}

// More than 1,600 characters, far wider than the widest banner tested. The different ending makes
// sure that a comparison with the whole text notices a lost tail.
std::string long_message() {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "The camera backend is out of date again. ";
    text += "End.";
    return text;
}

// The label's width plus 28 points. It measures with the real fonts, so the tests call it after
// the harness has drawn.
float button_width(std::string_view label) {
    return ui::Painter::text_size(label, ui::FontId{"inter-semibold", 14}).x + 28;
}

TEST(Banner, CutsALongMessageToOneRowWithTheWholeOfItInItsTooltip) {
    Harness h({1000, 400});
    const std::string message = long_message();
    const BannerInputs in = inputs(true, theme::DARK, message, "Reinstall");
    Banner banner(h, in, 700);
    banner.frame();
    banner.frame();
    const PaintCall* text = text_with_family(h.paint(), "inter-semibold");
    ASSERT_NE(text, nullptr);
    // The paint call carries the whole string even when the picture shows a cut one, so this does
    // not prove a cut; the layout below does.
    EXPECT_EQ(text->text, "Your camera needs a quick update. " + message);
    // What is left for the text: the margins (28), the icon (20), a gap of 12 on each side of the
    // text, and the buttons (close 32, gap 8 and the action). That is 588 points less the width of
    // "Reinstall".
    const float room = 700 - 28 - 20 - 12 - 12 - (32 + 8 + button_width("Reinstall"));
    // Lays out the same text in the same room as the banner should, so the painted size can be
    // held against it.
    const auto laid = ui::FontService::current().layout(banner_text(in, room));
    EXPECT_EQ(laid->rows.size(), 1u);
    EXPECT_TRUE(laid->elided);
    EXPECT_LE(laid->size.x, room);
    EXPECT_NEAR(text->rect.width(), laid->size.x, 0.01f);
    EXPECT_NEAR(text->rect.height(), laid->size.y, 0.01f);
    EXPECT_LE(text->rect.height(), 20.0f);
    // The buttons' 32 points set the height of the row, giving 52 in all; a message that wrapped
    // would make it taller.
    EXPECT_EQ(banner.outer().height(), 10 + 32 + 10);
    // Copied, because `text` points into a log that the frames below replace.
    const Rect text_rect = text->rect;
    const std::vector<const ui::TreeNode*> buttons = buttons_in(h);
    ASSERT_EQ(buttons.size(), 2u);
    for (const ui::TreeNode* button : buttons)
        EXPECT_LE(text_rect.max.x + 12, button->rect.min.x + 0.01f) << button->info->label;

    // The pointer has to rest before a tooltip opens: one frame notices it, the clock moves on by
    // a second, and two more frames let the tooltip appear and be painted.
    h.move_to(text_rect.center());
    banner.frame();
    h.advance(1.0);
    banner.frame();
    banner.frame();
    // The banner's own text starts with the lead sentence, so a text equal to the bare message
    // must come from the tooltip.
    const PaintCall* tip = ui5::testing::text_call(h.paint(), message);
    ASSERT_NE(tip, nullptr) << "the tooltip shows the whole message, without the lead sentence";
}

TEST(Banner, WithoutAnActionShowsOnlyTheCloseButtonAtTheRight) {
    Harness h({1000, 400});
    Banner banner(h, inputs(false, theme::DARK, "Not published yet.", std::nullopt), 800);
    banner.frame();
    banner.frame();
    const std::vector<const ui::TreeNode*> buttons = buttons_in(h);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->info->label, "Dismiss");
    const Rect close = buttons[0]->rect;
    EXPECT_EQ(close.size(), (ui::Vec2{32, 32}));
    // The button touches the frame's inner margin: 14 points in from the right edge, and 10 down
    // from the top on the next line.
    EXPECT_EQ(close.max.x, banner.outer().max.x - 14);
    EXPECT_EQ(close.min.y, banner.outer().min.y + 10);
}

TEST(Banner, PutsTheTranslatedActionButtonLeftOfCloseWithEightPointsBetween) {
    Harness h({1000, 400});
    Banner banner(h, inputs(false, theme::DARK, "Two boxes are empty.", "Fill them"), 800);
    banner.frame();
    banner.frame();
    const ui::TreeNode* action = h.find("Fill them", ui::WidgetRole::Button);
    const ui::TreeNode* close = h.find("Dismiss", ui::WidgetRole::Button);
    ASSERT_NE(action, nullptr);
    ASSERT_NE(close, nullptr);
    // Close keeps its place at the right edge and the action goes before it, so adding an action
    // does not move Close.
    EXPECT_EQ(action->rect.max.x + 8, close->rect.min.x);
    EXPECT_EQ(action->rect.height(), 32);
    EXPECT_EQ(action->rect.min.y, close->rect.min.y);
}

TEST(Banner, ReportsTheActionOnceAndNoDismissal) {
    Harness h({1000, 400});
    Banner banner(h, inputs(false, theme::DARK, "Two boxes are empty.", "Fill them"), 800);
    banner.frame();
    banner.frame();
    // click() draws frames of its own. The report falls into one of those, which is why the frame
    // after it must already be empty.
    ASSERT_TRUE(h.click("Fill them"));
    banner.frame();
    int chosen = 0;
    // All frames are counted, from before the click to after it, so an early or repeated report
    // fails as well as a missing one.
    for (const BannerResult& r : banner.results()) {
        EXPECT_FALSE(r.dismissed);
        if (r.chosen_action) {
            // The number that inputs() gives the accent form, handed back unchanged.
            EXPECT_EQ(*r.chosen_action, 1);
            ++chosen;
        }
    }
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(banner.results().back().chosen_action);
}

TEST(Banner, ReportsDismissalOnceInTheFrameOfTheClick) {
    Harness h({1000, 400});
    Banner banner(h, inputs(true, theme::LIGHT, "Old build.", "Reinstall"), 800);
    banner.frame();
    banner.frame();
    ASSERT_TRUE(h.click("Dismiss"));
    banner.frame();
    int dismissed = 0;
    for (const BannerResult& r : banner.results()) {
        EXPECT_FALSE(r.chosen_action);
        // Summed over all frames: a dismissal that stayed set after the click would count more
        // than once.
        dismissed += r.dismissed ? 1 : 0;
    }
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(banner.results().back().dismissed);
}

TEST(Banner, ANarrowBannerShrinksTheTextNeverTheButtons) {
    // Goes down to zero width, where subtracting margins and buttons from the room could turn
    // negative.
    const float widths[] = {800, 420, 300, 200, 120, 40, 0};
    for (const float width : widths) {
        Harness h({1000, 400});
        Banner banner(h, inputs(false, theme::DARK, long_message(), "Choose a source"), width);
        banner.frame();
        banner.frame();
        const ui::TreeNode* action = h.find("Choose a source", ui::WidgetRole::Button);
        const ui::TreeNode* close = h.find("Dismiss", ui::WidgetRole::Button);
        ASSERT_NE(action, nullptr) << width;
        ASSERT_NE(close, nullptr) << width;
        EXPECT_EQ(close->rect.size(), (ui::Vec2{32, 32})) << width;
        const float action_width = button_width("Choose a source");
        EXPECT_FLOAT_EQ(action->rect.width(), action_width) << width;
        // When the room runs out, the buttons may pass the right edge but not move left over the
        // icon, which ends at 16 + 14 + 20 = 50.
        EXPECT_GE(action->rect.min.x, banner.outer().min.x + 14 + 20) << width << ": never over the icon";
        EXPECT_GE(banner.content_width(), 0.0f) << width;
        // A size below zero would mean that a width was subtracted without a floor.
        for (const PaintCall& c : h.paint().calls()) {
            EXPECT_GE(c.rect.width(), 0.0f) << width;
            EXPECT_GE(c.rect.height(), 0.0f) << width;
        }
        // With room for its buttons, everything stays inside the frame.
        const float needed = 28 + 20 + 12 + 12 + action_width + 8 + 32;
        // The fixed parts come to 112 points and the action button is at least 28 more, so the
        // widths 120, 40 and 0 stop here. For those, the checks above are the whole test.
        if (width < needed)
            continue;
        const Rect frame = banner.outer();
        for (const PaintCall& c : h.paint().calls()) {
            // Text squeezed to no width shows nothing, so its position does not matter.
            if (c.kind == PaintKind::Text && c.rect.width() == 0)
                continue;
            EXPECT_TRUE(inside(frame, c.rect)) << width << " " << c.text;
        }
    }
}

} // namespace banner_tests
} // namespace zevo::notices
