// The settings window's page rows on headless frames: their size, the
// fill, icon and text colours of each state in both looks, where icon and
// texts sit, how a row describes itself and reports its clicks; and the
// colour words of the summary lines.
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/nav_row.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace nav_row_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Where the column of rows sits in the window.
const Rect column{{20, 30}, {340, 400}};

// `clicked` is overwritten by each frame, while `clicks` adds up over all of them. Tests compare
// the sum, which also shows a click that is reported twice.
struct Drawn {
    bool clicked = false;
    int clicks = 0;
};

// Row `index` alone in the column; `drawn` outlives the frames the
// harness runs for its clicks.
void draw(Harness& h, std::size_t index, bool selected, const std::shared_ptr<Drawn>& drawn) {
    // Captures by value, so the frame's body holds its own share of `drawn` and its own index and
    // state, and stays valid after this function has returned.
    h.frame([=](ui::Ui& ui) {
        ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& inner) {
            drawn->clicked = settings_nav_row(inner, index, selected);
            drawn->clicks += drawn->clicked ? 1 : 0;
        });
    });
}

// Finds rectangles with exactly the given bounds. For the row's rectangle that is its background;
// anything smaller painted inside the row is left out.
std::vector<PaintCall> rects_over(const Harness& h, const Rect& rect) {
    std::vector<PaintCall> found;
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
        if (c.rect == rect)
            found.push_back(c);
    return found;
}

// From (20, 30) to (340, 82). It is computed from `column`, which must stay defined above it, as
// constants like these are initialised in the order they appear.
const Rect row_rect{column.min, {column.max.x, column.min.y + 52}};

TEST(Ui5NavRow, EachStateHasItsLookAndSelectedIgnoresTheHover) {
    struct Case {
        bool selected, hovered;
        bool fill, outline;
        // Palette indices rather than colours, so one table serves both looks and palette() turns
        // them into colours once the look is installed.
        int icon, title;
    };
    // The two selected rows expect the same values, which is how the table states that hovering
    // changes nothing on a selected row. On an unselected row the hover adds the fill and moves
    // the title from 9 to 8, but leaves the icon at 9.
    const Case cases[] = {
        {false, false, false, false, 9, 9},
        {false, true, true, false, 9, 8},
        {true, false, true, true, 13, 8},
        {true, true, true, true, 13, 8},
    };
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        for (const Case& c : cases) {
            const std::string what = std::string(look == &theme::DARK ? "dark " : "light ") +
                                     (c.selected ? "selected" : "unselected") + (c.hovered ? " hovered" : "");
            Harness h;
            testing::InstalledLook installed(h.ctx(), *look);
            const auto drawn = std::make_shared<Drawn>();
            // The row is drawn once before the pointer moves onto it and twice after, and the
            // checks read the last frame. In the cases without hover the pointer is not moved at
            // all.
            draw(h, 0, c.selected, drawn);
            if (c.hovered)
                h.move_to(row_rect.center());
            draw(h, 0, c.selected, drawn);
            draw(h, 0, c.selected, drawn);

            const std::vector<PaintCall> background = rects_over(h, row_rect);
            // Asserted even when zero is expected, so a background on an unselected row at rest is
            // an error. The fill is the same for hovered and selected rows; the outline tells them
            // apart.
            ASSERT_EQ(background.size(), c.fill ? 1u : 0u) << what;
            if (c.fill) {
                EXPECT_EQ(background[0].fill, palette(3)) << what;
                EXPECT_EQ(background[0].radius, ui::CornerRadius(8)) << what;
                if (c.outline)
                    EXPECT_EQ(background[0].stroke, (ui::Stroke{1, palette(6)})) << what;
                else
                    EXPECT_EQ(background[0].stroke.width, 0) << what;
            }
            const std::vector<PaintCall> icon = h.paint().of_kind(PaintKind::Image);
            ASSERT_EQ(icon.size(), 1u) << what;
            EXPECT_EQ(icon[0].fill, palette(c.icon)) << what;
            // 18 points square, from (32, 40) to (50, 58) in the window. The texts start 12 points
            // after it, at 62, with the title's top at 38 and the summary's at 56.
            EXPECT_EQ(icon[0].rect, (Rect{column.min + Vec2{12, 10}, column.min + Vec2{30, 28}})) << what;

            const PaintCall* title = testing::text_call(h.paint(), "Scene");
            ASSERT_NE(title, nullptr) << what;
            EXPECT_EQ(title->fill, palette(c.title)) << what;
            EXPECT_EQ(title->rect.min, column.min + Vec2(42, 8)) << what;
            EXPECT_EQ(title->font_family, "inter-semibold") << what;
            EXPECT_EQ(title->font_size, 14) << what;
            const PaintCall* summary = testing::text_call(h.paint(), "Source, layers, look");
            ASSERT_NE(summary, nullptr) << what;
            // The summary keeps this colour in all four states, so it has no column in the table.
            EXPECT_EQ(summary->fill, palette(10)) << what;
            EXPECT_EQ(summary->rect.min, column.min + Vec2(42, 26)) << what;
            EXPECT_EQ(summary->font_family, "inter-medium") << what;
            EXPECT_EQ(summary->font_size, 13) << what;
        }
    }
}

TEST(Ui5NavRow, TheSixPagesShowTheirIconsTitlesAndSummaries) {
    struct Page {
        std::string_view icon, title, summary;
    };
    const Page pages[] = {
        {"scene", "Scene", "Source, layers, look"},
        {"breakic", "Break", "Countdown screen, message"},
        {"namecard", "Name cards", "People and card style"},
        {"zevo", "Camera & sound", "What other apps receive"},
        {"hotkey", "Shortcuts", "Keys for every action"},
        {"settings", "General", "Recordings, start-up, look"},
    };
    // Checked before anything is drawn; a page added to the product code needs a row in this
    // table, in the same order.
    ASSERT_EQ(std::size(pages), NAV_PAGE_COUNT);
    Harness h;
    h.frame([&](ui::Ui& ui) {
        ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& inner) {
            for (std::size_t i = 0; i < NAV_PAGE_COUNT; ++i)
                settings_nav_row(inner, i, i == 2);
        });
    });
    for (const Page& page : pages) {
        // The texture's name carries the icon's name and its size of 18 points, so this shows that
        // the right icon was loaded at the right size, which the painted image alone would not
        // tell.
        EXPECT_NE(h.textures().find("icon:" + std::string(page.icon) + "@18"), nullptr) << page.icon;
        EXPECT_NE(testing::text_call(h.paint(), page.title), nullptr) << page.title;
        const ui::TreeNode* node =
            h.find(std::string(page.title) + ", " + std::string(page.summary), ui::WidgetRole::Selectable);
        ASSERT_NE(node, nullptr) << page.title;
        // Compared with a filled optional: the five other pages must say that they are not
        // selected, and a node that says nothing about selection would fail.
        EXPECT_EQ(node->selected, std::optional(page.title == "Name cards")) << page.title;
        EXPECT_EQ(node->rect.size(), (Vec2{column.width(), 52})) << "the full width by 52";
    }
}

TEST(Ui5NavRow, ClicksAndEnterOnTheFocusedRowReportAClick) {
    Harness h;
    const auto drawn = std::make_shared<Drawn>();
    draw(h, 4, false, drawn);
    EXPECT_EQ(drawn->clicks, 0);
    h.click_at(row_rect.center());
    EXPECT_EQ(drawn->clicks, 1);

    // With the pointer gone from the row, the next click can come from the keyboard alone.
    h.move_away();
    h.tap(ui::Key::Tab);
    // The focus moved by Tab is given two frames before the ring is looked for.
    draw(h, 4, false, drawn);
    draw(h, 4, false, drawn);
    EXPECT_TRUE(testing::one_focus_ring(h.paint(), row_rect, 10));
    h.tap(ui::Key::Enter);
    draw(h, 4, false, drawn);
    // One click from the pointer and one from Enter, counted by the same `drawn` across all
    // frames.
    EXPECT_EQ(drawn->clicks, 2);
}

// A row narrower than its texts (a long translation) ends them in "…"
// before its edge instead of cutting them there.
TEST(Ui5NavRow, TextsLongerThanTheRowEndInAnEllipsisInsideIt) {
    Harness h;
    // The row runs from 20 to 150. Texts start at 62 and have to end by 140, 10 before the edge,
    // which leaves them 78 points.
    const Rect narrow{column.min, {column.min.x + 130, column.max.y}};
    const auto body = [&](ui::Ui& ui) {
        ui.child_at(narrow, ui::Layout::top_down(), [&](ui::Ui& inner) {
            for (std::size_t i = 0; i < NAV_PAGE_COUNT; ++i)
                settings_nav_row(inner, i, false);
        });
    };
    h.frame(body);
    h.frame(body);
    int cut = 0;
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Text)) {
        EXPECT_LE(c.rect.max.x, narrow.max.x - 10 + 0.5f) << c.text;
        // Whole, the text would run further.
        const float whole = ui::Painter::text_size(c.text, ui::FontId{c.font_family, c.font_size}).x;
        // Counts texts whose full width would not have fitted: starting at 62, anything wider than
        // 78.5. The half point is the same allowance as in the check above.
        cut += c.rect.min.x + whole > narrow.max.x - 10 + 0.5f ? 1 : 0;
    }
    // Guards the loop itself. If all texts happened to fit, the width check would pass without a
    // single text having been shortened.
    EXPECT_GT(cut, 0) << "the long summaries are cut to the row";
}

TEST(Ui5NavRow, AnIndexOutsideTheListKeepsItsRoomAndDoesNothing) {
    Harness h;
    const auto drawn = std::make_shared<Drawn>();
    // NAV_PAGE_COUNT is the first index past the list. The row is even passed as selected, which
    // would give a real page its fill and outline, and still nothing of any kind is painted.
    draw(h, NAV_PAGE_COUNT, true, drawn);
    EXPECT_EQ(h.paint().size(), 0u);
    h.click_at(row_rect.center());
    EXPECT_EQ(drawn->clicks, 0);
}

TEST(Ui5ColourName, NamedPresetsMatchExactlyAndOthersAreHex) {
    struct Case {
        Rgb colour;
        std::string_view name;
    };
    // Each name needs all three channels to match: one step away from yellow or white gives hex.
    // Plain zero is not "black", which is 17, 20, 27 here. Hex uses capitals and keeps leading
    // zeros, so 1, 2, 171 becomes #0102AB.
    const Case cases[] = {
        {{255, 255, 255}, "white"},   {{255, 209, 102}, "yellow"}, {{156, 144, 255}, "violet"},
        {{31, 208, 138}, "green"},    {{255, 77, 100}, "red"},     {{17, 20, 27}, "black"},
        {{255, 209, 103}, "#FFD167"}, {{0, 0, 0}, "#000000"},      {{1, 2, 171}, "#0102AB"},
        {{254, 255, 255}, "#FEFFFF"},
    };
    // The channels are cast to int for the failure message so that they are printed as numbers.
    for (const Case& c : cases)
        EXPECT_EQ(colour_name(c.colour), c.name)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
}

} // namespace nav_row_tests
} // namespace zevo::ui5
