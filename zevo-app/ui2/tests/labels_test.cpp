// Headings, hints and the help button on headless frames: their fonts and
// colours in both looks, a long hint wrapping inside its room, and the help
// button's size, hover tint, tip, description and the guide it opens by
// pointer and keyboard, with a failure handed to the status line's slot.
#include "testing/files.hpp"
#include "testing/scoped_env.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace labels_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::testing::Harness;

// Serves as both the button's name and its tip's text. Searches must give the role too: Button for
// the one, Text for the other.
const std::string guide_text = "Open the guide for this section";

TEST(Ui2Labels, HeadingAndHintTakeTheirFontAndColourFromTheLook) {
    // The expected colours are read from the look or the style, not written as numbers, so one
    // body serves dark and light.
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        ui5::testing::InstalledLook installed(h.ctx(), *look);
        const auto body = [](ui::Ui& ui) {
            heading_label(ui, "Position & size");
            hint_label(ui, "No layers yet.");
        };
        h.frame(body);
        // Glyphs first met in one frame are ready in the next, so sizes and texts are read after
        // the second.
        h.frame(body);
        const PaintCall* heading = ui5::testing::text_call(h.paint(), "Position & size");
        ASSERT_NE(heading, nullptr) << "shown as passed, no change of case";
        EXPECT_EQ(heading->font_family, "heading");
        EXPECT_FLOAT_EQ(heading->font_size, 13);
        EXPECT_EQ(heading->fill, contrast::readable_text_colour(h.ctx().style()));
        // Equality with the helper's colour would not show that it can be read, so the contrast
        // against the panel behind it is measured as well.
        EXPECT_GE(contrast::contrast_ratio(heading->fill, h.ctx().style().panel_fill),
                  contrast::minimum_ratio);

        const PaintCall* hint = ui5::testing::text_call(h.paint(), "No layers yet.");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->font_family, "proportional");
        EXPECT_FLOAT_EQ(hint->font_size, 13.5f);
        EXPECT_EQ(hint->fill, (*look)[9]);
        EXPECT_NE(h.find("Position & size", ui::WidgetRole::Label), nullptr);
        EXPECT_NE(h.find("No layers yet.", ui::WidgetRole::Label), nullptr);
    }
}

TEST(Ui2Labels, ALongHintAndALongHeadingWrapAtTheRoom) {
    const std::string hint =
        "The code changes each time the app starts, so an old link stops working rather than lingering.";
    const std::string heading = "OR SOMETHING NEW, WITH A HEADING FAR TOO LONG FOR ITS NARROW ROOM";
    Harness h;
    // The room runs from x = 20 to x = 200. Text that did not wrap would run on past 200.
    const ui::Rect room = ui::Rect::from_min_size({20, 20}, {180, 400});
    const auto body = [&](ui::Ui& ui) {
        ui.child_at(room, ui::Layout::top_down(), [&](ui::Ui& column) {
            // The hint goes first so that the heading's position tells whether the layout gave the
            // hint its full wrapped height.
            hint_label(column, hint);
            heading_label(column, heading);
        });
    };
    h.frame(body);
    h.frame(body);
    const PaintCall* wrapped = ui5::testing::text_call(h.paint(), hint);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->rect.max.x, room.max.x);
    // At 13.5 points this asks for at least 40.5 of height, about three rows; the heading below
    // needs at least 26, two rows of 13.
    EXPECT_GE(wrapped->rect.height(), 3 * 13.5f) << "several rows, not a wider panel";
    const PaintCall* long_heading = ui5::testing::text_call(h.paint(), heading);
    ASSERT_NE(long_heading, nullptr) << "the whole heading, nothing cut";
    EXPECT_LE(long_heading->rect.max.x, room.max.x);
    EXPECT_GE(long_heading->rect.height(), 2 * 13.0f) << "on more rows";
    EXPECT_GE(long_heading->rect.min.y, wrapped->rect.max.y) << "below the whole hint";
}

// The help button with its own guide folder and a fake opener that records
// what it was asked to open, or fails.
struct Ui2HelpButton : ::testing::Test {
    zevo::testing::TempDir folder;
    // Declared after the folder and so destroyed before it: the override of the variable goes
    // while the folder it names still exists.
    zevo::testing::ScopedEnv env;
    Harness h;
    std::vector<std::string> opened;
    // An empty string lets the opener succeed; any other text is the error it returns.
    std::shared_ptr<std::string> failure = std::make_shared<std::string>();

    Ui2HelpButton() {
        // The guide is placed below this folder, as the opened address shows, so the test stays
        // out of the user's own data.
        env.set("APPDATA", folder.path().string());
        // The slot is shared by the whole process. Taking it here drops a message another test may
        // have left, which would otherwise be read as this one's.
        help_doc::take_failure();
    }

    // A row 40 points high: the heading, a tall neighbour and the button.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            ui.horizontal([&](ui::Ui& row) {
                // Senses hovering only, so it takes no keyboard focus and a single Tab reaches the
                // button.
                row.allocate_exact({60, 40}, ui::Sense::hover());
                help_button(row, "split", [this](const std::string& address) -> Result<void> {
                    // A failing call returns before it records, so `opened` lists successful
                    // openings only.
                    if (!failure->empty())
                        return fail(*failure);
                    opened.push_back(address);
                    return {};
                });
            });
        });
    }
    // Refers to the tree of the last frame, so copy what is needed from it before drawing again.
    const ui::TreeNode& node() {
        const ui::TreeNode* found = h.find(guide_text, ui::WidgetRole::Button);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // The icon painted this frame.
    PaintCall icon() {
        const auto images = h.paint().of_kind(PaintKind::Image);
        EXPECT_EQ(images.size(), 1u);
        // An empty call stands in when nothing was painted, so the caller's comparison fails
        // instead of reading past the end.
        return images.empty() ? PaintCall{} : images.front();
    }
    void activate_by_keyboard() {
        h.tap(ui::Key::Tab);
        frame();
        frame();
        // Enter goes to whatever has the focus, so this must hold before the key is sent. On
        // failure it leaves this helper only, and the test goes on to its own checks.
        ASSERT_TRUE(node().focused);
        h.tap(ui::Key::Enter);
        frame();
        frame();
    }
};

TEST_F(Ui2HelpButton, KeepsItsSquareAndTurnsToTheAccentWhileHovered) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        ui5::testing::InstalledLook installed(h.ctx(), *look);
        // The pointer still stands where the first look's pass left it; moving it away starts the
        // second pass without a hover.
        h.move_away();
        frame();
        frame();
        // A copy, because the frames below replace the node it comes from.
        const ui::Rect rect = node().rect;
        EXPECT_EQ(rect.size(), (ui::Vec2{18, 18})) << "whatever the row's height";
        // The 16-point icon is centred in the 18-point square, which leaves 1 point on each side.
        EXPECT_EQ(icon().rect, ui::Rect::from_center_size(rect.center(), {16, 16}));
        EXPECT_EQ(icon().fill, h.ctx().style().weak_text());

        h.move_to(rect.center());
        frame();
        EXPECT_EQ(icon().fill, look->accent);
        // Entry 12 of the look and its accent must be the same colour, whichever of the two is
        // read.
        EXPECT_EQ(icon().fill, (*look)[12]);

        h.move_to(rect.max + ui::Vec2{30, 30});
        frame();
        EXPECT_EQ(icon().fill, h.ctx().style().weak_text()) << "back when the pointer leaves";
    }
}

TEST_F(Ui2HelpButton, ShowsTheGuideLabelAsItsTip) {
    frame();
    h.move_to(node().rect.center());
    frame();
    // The button itself carries this label, so only the search by the Text role shows that the tip
    // is not there yet.
    EXPECT_EQ(h.find(guide_text, ui::WidgetRole::Text), nullptr) << "the tip waits";
    h.advance(h.ctx().style().tooltip_delay);
    frame();
    frame();
    EXPECT_NE(h.find(guide_text, ui::WidgetRole::Text), nullptr);
}

TEST_F(Ui2HelpButton, ClickAndKeyboardActivationOpenTheGuideAtTheAnchor) {
    frame();
    h.click_at(node().rect.center());
    ASSERT_EQ(opened.size(), 1u) << "once, in the frame of the click";
    // The guide is opened as a local file, and the name given to help_button, "split", becomes the
    // fragment at its end.
    EXPECT_TRUE(opened[0].starts_with("file://" + folder.path().string()));
    EXPECT_TRUE(opened[0].ends_with(".html#split"));

    h.move_away();
    activate_by_keyboard();
    ASSERT_EQ(opened.size(), 2u) << "Enter on the focused button opens it as a click does";
    EXPECT_EQ(opened[1], opened[0]);
    // A successful opening must leave the slot empty, or the status line would show an error after
    // a click that worked.
    EXPECT_EQ(help_doc::take_failure(), std::nullopt);
    // The harness records addresses opened through the context. None there means that the button
    // used the function it was handed and nothing else.
    EXPECT_TRUE(h.opened_urls().empty()) << "through the opener given";
}

TEST_F(Ui2HelpButton, AFailureGoesToTheStatusLineSlot) {
    *failure = "no browser";
    frame();
    activate_by_keyboard();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(help_doc::take_failure(), "Could not open the guide: no browser");
    // Taking the message also empties the slot, so a failure is shown once.
    EXPECT_EQ(help_doc::take_failure(), std::nullopt);
}

} // namespace labels_tests
} // namespace zevo::ui2_widgets
