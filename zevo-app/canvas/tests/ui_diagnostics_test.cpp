// The interface diagnostics: the pointer log's line and its once-a-second
// clock, and the icon grid window with its cells, colours and close button.
#include "zevo-app/canvas/ui_diagnostics.hpp"

#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/log.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zevo::ui_diagnostics {
namespace ui_diagnostics_tests {

// Each area is written as its corner and its size, not as two corners: the picker from (460.5,
// 200) to (820, 512.3) gives 359.5 by 312.3. Only the area under the pointer is named by its id,
// in eight hex digits.
TEST(PointerLine, PointerLayerAndEveryAreaWithItsOrderCornerAndSize) {
    const ui::AreaInfo panel{ui::Id::from_value(0x1A2B), ui::Order::Background, {{0, 0}, {1280, 800}}};
    const ui::AreaInfo picker{
        ui::Id::from_value(0xBEEF), ui::Order::Foreground, {{460.5f, 200}, {820, 512.3f}}};
    const std::vector<ui::AreaInfo> areas = {panel, picker};
    EXPECT_EQ(pointer_line({500, 240.3f}, &picker, areas),
              "pointer [500.0 240.3] layer Foreground 0000BEEF areas [Background@[0.0 0.0]:[1280.0 800.0], "
              "Foreground@[460.5 200.0]:[359.5 312.3]]");
    // With no area under the pointer the layer is "none", and an empty list still prints its
    // brackets.
    EXPECT_EQ(pointer_line({-3, 7}, nullptr, {}), "pointer [-3.0 7.0] layer none areas []");
}

// The pointer log's lines, as the log receives them.
class PointerLogTest : public ::testing::Test {
protected:
    PointerLogTest() : h({400, 300}) {
        // The sink is shared by the whole process and holds this fixture's address, so the
        // destructor must take it out. Lines of other categories are dropped, which keeps the
        // counts exact.
        log::set_test_sink([this](std::string_view category, std::string_view message) {
            if (category == "hit")
                lines.emplace_back(message);
        });
    }
    ~PointerLogTest() override { log::set_test_sink(nullptr); }

    // A quarter of a second later.
    void frame(const Switches& on = {.pointer_log = true, .icon_grid = false}) {
        // Four frames make one second, and a quarter is exact in binary, so the sums in the tests
        // meet the one-second limit without rounding.
        h.advance(0.25);
        h.frame([&](ui::Ui& ui) { run(ui.ctx(), on); });
    }

    ui::testing::Harness h;
    std::vector<std::string> lines;
};

TEST_F(PointerLogTest, AtMostOneLineASecondAndOnlyWithThePointerInTheWindow) {
    h.move_to({120, 80});
    for (int i = 0; i < 4; ++i)
        frame(); // 1.0 s: not more than a second yet
    EXPECT_TRUE(lines.empty());
    // The fifth frame brings the total to 1.25 s, the first one above a second.
    frame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("pointer [120.0 80.0] layer Background ")) << lines[0];
    // Again exactly 1.0 s since the line, so nothing new may appear.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(lines.size(), 1u);

    // Away: nothing is written, but the clock starts again.
    h.move_away();
    // This frame is the fifth since the line, so a tick falls due; without a pointer it passes in
    // silence.
    frame();
    EXPECT_EQ(lines.size(), 1u);
    h.move_to({10, 10});
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(lines.size(), 1u) << "a second from the silent tick, not from the last line";
    frame();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("pointer [10.0 10.0] ")) << lines[1];
}

TEST_F(PointerLogTest, OffWritesNothing) {
    h.move_to({120, 80});
    // Three seconds, enough for two lines if the log were on.
    for (int i = 0; i < 12; ++i)
        frame({});
    EXPECT_TRUE(lines.empty());
}

// ---- The icon grid --------------------------------------------------------------

class IconGridTest : public ::testing::Test {
protected:
    IconGridTest() : h({1280, 1000}) {}

    // Frames far enough apart that the window has faded in.
    void frame(int n = 2) {
        for (int i = 0; i < n; ++i) {
            h.advance(0.5);
            // The icon grid's switch stays on in every frame, so a window that is missing later
            // was closed by its button.
            h.frame([](ui::Ui& ui) { run(ui.ctx(), {.pointer_log = false, .icon_grid = true}); });
        }
    }

    // The painted name of every icon, by name.
    std::map<std::string, ui::PaintCall> names() const {
        std::set<std::string> set;
        for (const icons::IconEntry& icon : icons::icon_set())
            set.emplace(icon.name);
        std::map<std::string, ui::PaintCall> found;
        // Names are told from other text, such as the title, by comparing with the icon set. A
        // text painted twice keeps its first place.
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
            if (set.contains(call.text))
                found.emplace(call.text, call);
        return found;
    }

    ui::testing::Harness h;
};

TEST_F(IconGridTest, EveryIconOfTheSetInRowsOfEight) {
    frame();
    EXPECT_NE(h.find("Icon grid"), nullptr);
    const std::map<std::string, ui::PaintCall> cells = names();
    // 124 icons fill 15 rows of eight and leave four for the last: 15 * 8 + 4.
    ASSERT_EQ(cells.size(), 124u);
    std::vector<float> rows;
    std::map<float, int> per_row;
    std::vector<float> column_x;
    int i = 0;
    for (const icons::IconEntry& icon : icons::icon_set()) {
        const ui::Rect& r = cells.at(std::string(icon.name)).rect;
        ++per_row[r.min.y];
        // The first eight icons set the columns; each later one must stand under the column of its
        // index modulo 8, so icon 9 belongs under column 1.
        if (i < 8)
            column_x.push_back(r.min.x);
        else
            EXPECT_FLOAT_EQ(r.min.x, column_x[i % 8]) << icon.name;
        ++i;
    }
    ASSERT_EQ(per_row.size(), 16u);
    int row = 0;
    // The map is ordered by the rows' y, so this counts from top to bottom. The counter goes up
    // inside the comparison, so the message names the row just checked, from 1 to 16.
    for (const auto& [y, count] : per_row)
        EXPECT_EQ(count, ++row < 16 ? 8 : 4) << "row " << row;
    for (int c = 1; c < 8; ++c)
        EXPECT_FLOAT_EQ(column_x[c] - column_x[c - 1], 94) << "84 wide and 10 apart";
    EXPECT_EQ(cells.begin()->second.font_size, 13);
}

TEST_F(IconGridTest, SamplesAndNamesInTheThemesColours) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        theme::apply(h.ctx(), look->dark ? 0 : 1);
        frame();
        // A copy, because names() returns a temporary map.
        const ui::PaintCall name = names().at("camera");
        EXPECT_EQ(name.fill, look->text_muted);
        std::vector<ui::PaintCall> samples;
        // Samples belong to a cell when they lie within its width of 84 and in the 45 points above
        // its name, which keeps out the icons of neighbouring cells and of the row above.
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Image))
            if (call.rect.min.x >= name.rect.min.x && call.rect.max.x <= name.rect.min.x + 84 &&
                call.rect.max.y <= name.rect.min.y && call.rect.min.y >= name.rect.min.y - 45)
                samples.push_back(call);
        ASSERT_EQ(samples.size(), 2u) << look->dark;
        // In painting order, the small sample in the text colour comes before the large one in the
        // accent colour.
        EXPECT_EQ(samples[0].rect.size(), (ui::Vec2{20, 20}));
        EXPECT_EQ(samples[0].fill, look->text);
        EXPECT_EQ(samples[1].rect.size(), (ui::Vec2{40, 40}));
        EXPECT_EQ(samples[1].fill, look->accent_text);
    }
    theme::apply(h.ctx(), 0);
}

TEST_F(IconGridTest, TheWindowIsFixedInSizeAndClosingHidesItForTheRun) {
    frame();
    const ui::TreeNode* close = h.find("Close", ui::WidgetRole::Button);
    ASSERT_NE(close, nullptr);
    const std::vector<ui::AreaInfo>& shown = ui::areas(h.ctx());
    // The window is looked up by its id, since other areas may be listed as well.
    const auto window = std::ranges::find(shown, ui::Id::root("icon-grid"), &ui::AreaInfo::id);
    ASSERT_NE(window, shown.end());
    EXPECT_EQ(window->rect.size(), (ui::Vec2{780, 900}));

    ASSERT_TRUE(h.click("Close"));
    // A second and a half lets a closing fade run out. The switch is still on, so the window must
    // stay away because it was closed.
    frame(3);
    EXPECT_EQ(h.find("Icon grid"), nullptr);
    EXPECT_TRUE(names().empty());
}

} // namespace ui_diagnostics_tests
} // namespace zevo::ui_diagnostics
