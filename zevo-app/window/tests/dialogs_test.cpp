// The two dialogs' contents on headless frames: the tile and texts of each
// kind in both themes, the text columns' widths, the buttons with their
// kinds and right-to-left order, and the choice each button writes.
#include "zevo-app/window/dialogs.hpp"

#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zevo::dialogs {
namespace {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::palette;
using ui5::testing::InstalledLook;
using ui5::testing::text_call;

constexpr std::string_view title = "Stop publishing?";
constexpr std::string_view body = "Other apps will see a blank camera until you press Go live again.";

// The helpers read the paint calls and widget tree that `h` holds after a frame, so a test must
// run `h.frame` before it calls one of them.
class Dialogs : public ::testing::Test {
protected:
    // The tile the frame painted: its box and the icon's texture and tint.
    struct Tile {
        Rect rect;
        ui::Color32 fill, stroke;
        std::string icon;
        ui::Color32 tint;
    };
    // The tile is known by its shape, not by a label: a 40 by 40 box with corner radius 10 and a
    // border 1 wide, holding a 20 by 20 image whose centre lies inside it. A box without such an
    // icon is passed over, and nullopt means no pair was found. A change to any of these sizes in
    // the dialogs makes the tile tests stop at their `ASSERT_TRUE`.
    std::optional<Tile> tile() {
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
            if (c.rect.size() == ui::Vec2{40, 40} && c.radius == ui::CornerRadius(10) && c.stroke.width == 1)
                for (const PaintCall& i : h.paint().of_kind(PaintKind::Image))
                    if (c.rect.contains(i.rect.center()) && i.rect.size() == ui::Vec2{20, 20}) {
                        // A texture without an entry gives an empty icon name, so the caller's
                        // comparison fails instead of an empty result being read.
                        const auto info = h.textures().info(i.texture);
                        return Tile{c.rect, c.fill, c.stroke.color, info ? info->name : "", i.fill};
                    }
        return std::nullopt;
    }
    // A button's kind as its body shows it at rest.
    std::string kind_of(std::string_view label) const {
        // The widget tree gives the button's rectangle, and the painted box with exactly that
        // rectangle is taken as its body. "missing" is returned when no button has the label,
        // which keeps it apart from a button painted in unexpected colours.
        const ui::TreeNode* node = h.find(label, WidgetRole::Button);
        if (!node)
            return "missing";
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
            if (c.rect == node->rect) {
                if (c.fill == palette(18))
                    return "Primary";
                if (c.fill == palette(19))
                    return "Danger";
                // Primary and Danger are told by their fill alone, while Secondary needs the
                // border colour to match as well.
                if (c.fill == palette(3) && c.stroke.color == palette(6))
                    return "Secondary";
            }
        // A Ghost has no body in one of the colours above, so it is recognised last, by the colour
        // of its label. If the label was not painted, or has another colour, the answer is
        // "unknown".
        const PaintCall* text = text_call(h.paint(), label);
        return text && text->fill == palette(9) ? "Ghost" : "unknown";
    }
    // The buttons' labels from right to left.
    std::vector<std::string> buttons_right_to_left() const {
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Button)
                found.push_back(&n);
        // Sorting by the left edge, largest first, puts the rightmost button at the front. The
        // order of the tree itself plays no part in the result.
        std::ranges::sort(found, [](auto* a, auto* b) { return a->rect.min.x > b->rect.min.x; });
        std::vector<std::string> labels;
        for (const ui::TreeNode* n : found) {
            // Every button that a test lists is also checked here to be 34 high. It has to be an
            // EXPECT: the ASSERT macros return without a value, which a function returning a
            // vector cannot do.
            EXPECT_EQ(n->rect.height(), 34) << n->info->label;
            labels.push_back(n->info->label);
        }
        return labels;
    }

    // The frame's width of 800 is what the test of the confirmation buttons compares their right
    // edge with.
    Harness h{{800, 600}};
};

TEST_F(Dialogs, TheConfirmationTileAndTextsFollowTheDangerFlagInBothThemes) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT})
        for (const bool danger : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (look == &theme::LIGHT ? "light " : "dark ") << danger);
            // The look is installed on the context for this round of the loop and is also passed
            // to `confirm_header`, so the expected colours can be read straight from `*look`.
            InstalledLook installed(h.ctx(), *look);
            Rect header;
            h.frame([&](ui::Ui& ui) {
                header = ui.vertical([&](ui::Ui& v) { confirm_header(v, title, body, danger, *look); }).rect;
            });
            const std::optional<Tile> t = tile();
            // The checks below read through `t`, so a missing tile has to end the test here.
            ASSERT_TRUE(t);
            // The flag moves three palette entries together: with danger the fill, border and icon
            // tint are 24, 25 and 23, without it they are 15, 16 and 13. The title and body
            // colours, 8 and 9, are the same in both cases.
            EXPECT_EQ(t->fill, (*look)[danger ? 24 : 15]);
            EXPECT_EQ(t->stroke, (*look)[danger ? 25 : 16]);
            EXPECT_EQ(t->tint, (*look)[danger ? 23 : 13]);
            EXPECT_EQ(t->icon, danger ? "icon:stop@20" : "icon:update@20");

            const PaintCall* shown_title = text_call(h.paint(), title);
            ASSERT_TRUE(shown_title);
            EXPECT_EQ(shown_title->font_family, "inter-semibold");
            EXPECT_EQ(shown_title->font_size, 18);
            EXPECT_EQ(shown_title->fill, (*look)[8]);
            EXPECT_EQ(shown_title->rect.min.x, t->rect.max.x + 16) << "16 points after the tile";
            const PaintCall* shown_body = text_call(h.paint(), body);
            ASSERT_TRUE(shown_body);
            EXPECT_EQ(shown_body->font_size, 14);
            EXPECT_EQ(shown_body->fill, (*look)[9]);
            EXPECT_EQ(shown_body->rect.min.y, shown_title->rect.max.y + 8);
            // The column is 384 wide whatever the texts take: 40 + 16 + 384.
            EXPECT_EQ(header.width(), 440);
        }
}

TEST_F(Dialogs, ALongBodyWrapsWithinItsColumn) {
    // Sixty times "word " makes 300 characters, far more than one line of a 384 wide column holds
    // at this size.
    const std::string words = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "word ";
        return s;
    }();
    Rect header;
    h.frame([&](ui::Ui& ui) {
        header = ui.vertical([&](ui::Ui& v) { confirm_header(v, title, words, true, theme::active()); }).rect;
    });
    // The lookup uses the whole unwrapped string, so a wrapped text is expected as one paint call
    // whose rectangle spans its lines.
    const PaintCall* shown = text_call(h.paint(), words);
    ASSERT_TRUE(shown);
    // 440 is the tile, the gap and the column again, 40 + 16 + 384, so the text may not pass the
    // column's right edge.
    EXPECT_LE(shown->rect.max.x, header.min.x + 440);
    EXPECT_GT(shown->rect.height(), 14 * 2) << "wrapped onto several lines";
    EXPECT_EQ(header.width(), 440);
}

TEST_F(Dialogs, ANameInTheTitleIsFilledOnceAsTyped) {
    h.frame([&](ui::Ui& ui) {
        // The title's `{}` is the place for the name, and the name holds a `{}` of its own.
        // Filling the title a second time would alter the name, so the expected text still shows
        // the inner braces.
        confirm_header(ui, "Delete “{}”?", body, true, theme::active(), std::string_view("Intro {} take 2"));
    });
    EXPECT_TRUE(text_call(h.paint(), "Delete “Intro {} take 2”?"));
}

TEST_F(Dialogs, ConfirmationButtonsRunRightToLeftInTheirKinds) {
    struct Case {
        bool danger;
        std::optional<std::string_view> alternative;
        std::vector<std::string> order;
        std::string confirm_kind;
    };
    // The danger flag changes only the confirming button, Danger or Primary, and Cancel is
    // Secondary in each case. An alternative goes to the far left as a Ghost and leaves the order
    // of the other two alone.
    for (const Case& c : {Case{true, std::nullopt, {"Delete", "Cancel"}, "Danger"},
                          Case{false, std::nullopt, {"Delete", "Cancel"}, "Primary"},
                          Case{true, "Hide instead", {"Delete", "Cancel", "Hide instead"}, "Danger"}}) {
        SCOPED_TRACE(c.order.size());
        std::optional<ConfirmChoice> choice;
        h.frame([&](ui::Ui& ui) { confirm_buttons(ui, "Delete", c.alternative, c.danger, choice); });
        EXPECT_EQ(buttons_right_to_left(), c.order);
        EXPECT_EQ(kind_of("Delete"), c.confirm_kind);
        EXPECT_EQ(kind_of("Cancel"), "Secondary");
        if (c.alternative)
            EXPECT_EQ(kind_of("Hide instead"), "Ghost");
        EXPECT_EQ(choice, std::nullopt) << "no input, no answer";
        // Right-aligned in the room.
        EXPECT_EQ(h.find("Delete", WidgetRole::Button)->rect.max.x, 800);
    }
}

TEST_F(Dialogs, EachButtonWritesItsChoiceInOnePass) {
    struct Case {
        std::string_view label;
        ConfirmChoice choice;
    };
    for (const Case c : {Case{"Quit", ConfirmChoice::Confirm}, Case{"Cancel", ConfirmChoice::Cancel},
                         Case{"Minimise instead", ConfirmChoice::Alternative}}) {
        SCOPED_TRACE(c.label);
        // The closure below runs again during the click, so the answers are gathered outside it. A
        // choice reported in two passes would leave two entries and fail the comparison with a
        // single one.
        std::vector<ConfirmChoice> answers;
        h.frame([&](ui::Ui& ui) {
            // The choice starts empty in each pass, so an entry in `answers` was written by the
            // buttons in that very pass.
            std::optional<ConfirmChoice> choice;
            confirm_buttons(ui, "Quit", std::string_view("Minimise instead"), true, choice);
            if (choice)
                answers.push_back(*choice);
        });
        ASSERT_TRUE(h.click(c.label));
        EXPECT_EQ(answers, std::vector{c.choice});
        // The pointer leaves and one more frame runs with the same contents, so that hovering from
        // this case does not reach the next one.
        h.move_away();
        h.frame();
    }
}

TEST_F(Dialogs, TheUpdateTextsSayReadyOrRequiredWithNotesAndTheLastProgressLine) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        InstalledLook installed(h.ctx(), *look);
        // Two lines are given so that the checks below can tell the last one, which must be
        // painted, from the earlier one, which must not.
        const std::vector<std::string> progress{"Downloading…", "Checking the installer…"};
        Rect header;
        h.frame([&](ui::Ui& ui) {
            header = ui.vertical([&](ui::Ui& v) {
                           update_header(v, false, "0.4.0", "  Faster start.\n", progress, *look);
                       }).rect;
        });
        const std::optional<Tile> t = tile();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->icon, "icon:update@20");
        EXPECT_EQ(t->fill, (*look)[15]);
        EXPECT_EQ(t->stroke, (*look)[16]);
        EXPECT_EQ(t->tint, (*look)[13]);
        // This comes to 480: the update's text column is 424 wide, 40 more than the confirmation's
        // 384.
        EXPECT_EQ(header.width(), 40 + 16 + 424);
        const PaintCall* shown_title = text_call(h.paint(), "Version 0.4.0 is ready");
        ASSERT_TRUE(shown_title);
        EXPECT_EQ(shown_title->font_size, 18);
        EXPECT_EQ(shown_title->fill, (*look)[8]);
        // The call passes only 0.4.0. The 0.3.1 comes from the code under test, so this string and
        // the one for the required update have to follow when that version changes.
        const PaintCall* shown_body = text_call(
            h.paint(), "You have 0.3.1. The installer downloads, checks itself, then replaces this app.");
        ASSERT_TRUE(shown_body);
        EXPECT_EQ(shown_body->fill, (*look)[9]);
        const PaintCall* notes = text_call(h.paint(), "Faster start.");
        ASSERT_TRUE(notes) << "trimmed";
        EXPECT_EQ(notes->font_size, 13);
        EXPECT_EQ(notes->fill, (*look)[10]);
        EXPECT_FALSE(text_call(h.paint(), "Downloading…")) << "only the last line";
        const PaintCall* line = text_call(h.paint(), "Checking the installer…");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->font_size, 13);
        EXPECT_EQ(line->fill, (*look)[13]);
    }

    // `update_texts` is called directly here, without the header's tile, and with the required
    // flag set. The notes hold nothing but spaces, a tab and line breaks, so trimming leaves them
    // empty.
    h.frame([&](ui::Ui& ui) { update_texts(ui, true, "0.5.0", " \n\t\n ", {}, theme::active()); });
    EXPECT_TRUE(text_call(h.paint(), "Version 0.5.0 is required"));
    EXPECT_TRUE(text_call(h.paint(),
                          "This build (0.3.1) is older than the publisher still supports. Update to "
                          "carry on; your scenes and settings are kept."));
    // Title and body only: white-space notes and no progress add no line.
    EXPECT_EQ(h.paint().of_kind(PaintKind::Text).size(), 2);
}

TEST_F(Dialogs, UpdateButtonsOfferQuitWhenRequiredAndHideTheUpdateWhileBusy) {
    struct Case {
        bool busy, required;
        std::vector<std::string> order;
    };
    // The required flag decides the second button, Quit or Later, and the busy flag removes the
    // update button. While busy a single button is left, which is then both the first and the last
    // of `order`.
    for (const Case& c : {Case{false, false, {"Update and restart", "Later"}},
                          Case{false, true, {"Update and restart", "Quit"}}, Case{true, false, {"Later"}},
                          Case{true, true, {"Quit"}}}) {
        SCOPED_TRACE(::testing::Message() << c.busy << c.required);
        std::vector<UpdateChoice> answers;
        h.frame([&](ui::Ui& ui) {
            std::optional<UpdateChoice> choice;
            update_buttons(ui, c.busy, c.required, choice);
            if (choice)
                answers.push_back(*choice);
        });
        EXPECT_EQ(buttons_right_to_left(), c.order);
        if (!c.busy)
            EXPECT_EQ(kind_of("Update and restart"), "Primary");
        // The last entry of `order` is the leftmost button, Later or Quit, and it stays Secondary
        // even when it stands alone.
        EXPECT_EQ(kind_of(c.order.back()), "Secondary");
        EXPECT_TRUE(answers.empty());

        ASSERT_TRUE(h.click(c.order.back()));
        EXPECT_EQ(answers, std::vector{c.required ? UpdateChoice::Quit : UpdateChoice::Later});
        if (!c.busy) {
            // The list keeps growing over the passes, so the answer of the first click is cleared
            // before the second one is checked.
            answers.clear();
            ASSERT_TRUE(h.click("Update and restart"));
            EXPECT_EQ(answers, std::vector{UpdateChoice::UpdateAndRestart});
        }
        h.move_away();
        h.frame();
    }
}

} // namespace
} // namespace zevo::dialogs
