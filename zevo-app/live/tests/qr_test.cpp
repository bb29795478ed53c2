// QR codes: the encoder's matrix, the module size, and the phone code as
// painted.
#include "zevo-app/live/qr.hpp"

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace zevo::qr {
namespace qr_tests {

// Follows a phone link from encoder to screen: the size and finder patterns of the matrix, the
// whole-point module size, then the rectangles actually painted. The paint tests encode the link
// themselves and read the modules back from black rectangles, so a shifted, missing or extra
// module shows up as a difference between two sets. Links that cannot be encoded and absent links
// are checked to keep the same outer area.
constexpr ui::Color32 black{0, 0, 0, 255};

// A link of the usual length: a 15-character address, port 9000 and a
// 26-character token.
const std::string typical_link = "http://192.168.100.200:9000/?t=abcdefghijkmnpqrstuvwxyz23";

// The seven-module finder pattern with its corner at (row, column).
bool finder_at(const Code& code, int row, int column) {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            // The outer ring and the 3 by 3 centre are dark and the band between them is light.
            // Row 1, column 1 is in neither, so a dark module there fails the match just as a
            // light one in the ring does.
            const bool ring = r == 0 || r == 6 || c == 0 || c == 6;
            const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
            if (code.at(row + r, column + c) != (ring || centre))
                return false;
        }
    return true;
}

TEST(QrModuleSize, WholePointsWithTheQuietZone) {
    struct Case {
        int width;
        float size;
        float side;
    };
    // The side is the code plus eight quiet modules, times the size. 33 modules give 41 * 3 = 123,
    // since 4 points would make 164. 177 modules still get one whole point each, and the side
    // grows to 185.
    const Case cases[] = {{21, 5, 145}, {29, 4, 148}, {33, 3, 123}, {144, 1, 152}, {177, 1, 185}};
    for (const Case& c : cases) {
        EXPECT_EQ(module_size(c.width), c.size) << c.width;
        EXPECT_EQ(static_cast<float>(c.width + 8) * module_size(c.width), c.side) << c.width;
    }
}

TEST(QrEncode, ALinkBecomesTheSmallestCodeAtLevelM) {
    const std::optional<Code> code = encode(typical_link);
    ASSERT_TRUE(code);
    // 57 bytes need version 4 (33 modules) at level M.
    EXPECT_EQ(code->width, 33);
    // A hard stop, because the finder checks below read modules through `at` and need the full
    // matrix.
    ASSERT_EQ(code->dark.size(), 33u * 33u);
    EXPECT_TRUE(finder_at(*code, 0, 0));
    EXPECT_TRUE(finder_at(*code, 0, code->width - 7));
    EXPECT_TRUE(finder_at(*code, code->width - 7, 0));
    EXPECT_LE(static_cast<float>(code->width + 8) * module_size(code->width), target_side);

    const std::optional<Code> short_text = encode("http://10.0.0.2:9000/");
    ASSERT_TRUE(short_text);
    EXPECT_EQ(short_text->width, 25); // 21 bytes: version 2
}

TEST(QrEncode, TextsNoCodeCanCarryFailCleanly) {
    // The largest QR code holds 2953 bytes at its lowest correction level, so 3000 fit in none.
    EXPECT_FALSE(encode(std::string(3000, 'a')));
    EXPECT_FALSE(encode(""));
    // The explicit length of 11 keeps the zero byte and the `b` after it. Built from the literal
    // alone, the string would end after nine characters.
    EXPECT_FALSE(encode(std::string("http://a/\0b", 11)));
}

// The dark modules as painted: (row, column) from each black square's
// place in the white square.
std::set<std::pair<int, int>> painted_modules(const ui::PaintLog& log, const ui::Rect& square, float size) {
    std::set<std::pair<int, int>> found;
    for (const ui::PaintCall& c : ui5::testing::calls_in(log, ui::PaintKind::Rect, black)) {
        // The size is checked here because the division below truncates: a rectangle of the wrong
        // size could still land on the right row and column.
        EXPECT_EQ(c.rect.width(), size);
        EXPECT_EQ(c.rect.height(), size);
        EXPECT_EQ(c.radius, ui::CornerRadius(0));
        // With 3-point modules, a rectangle 12 points from the white edge is module 4 counted from
        // that edge. Taking off `quiet_zone` turns this into a matrix column.
        const int column = static_cast<int>((c.rect.min.x - square.min.x) / size) - quiet_zone;
        const int row = static_cast<int>((c.rect.min.y - square.min.y) / size) - quiet_zone;
        found.emplace(row, column);
    }
    return found;
}

TEST(QrPaint, TheBlackSquaresAreTheEncodersMatrixOnWhiteInBothThemes) {
    const Code code = *encode(typical_link);
    std::set<std::pair<int, int>> expected;
    for (int r = 0; r < code.width; ++r)
        for (int c = 0; c < code.width; ++c)
            if (code.at(r, c))
                expected.emplace(r, c);
    const float s = module_size(code.width);

    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        ui::testing::Harness h;
        // Declared after the harness, so it is destroyed before the context it was given.
        const ui5::testing::InstalledLook installed(h.ctx(), *look);
        std::optional<std::string> link = typical_link;
        h.frame([&](ui::Ui& ui) { remote_ui::code_column(ui, *look, link); });
        h.frame();
        const ui::PaintLog& log = h.paint();

        // The code's own white square, and the white frame around it.
        const auto whites = ui5::testing::calls_in(log, ui::PaintKind::Rect, ui::white);
        // For the 33-module link this is 41 * 3 = 123 points each way. Size and radius together
        // tell this square from the other white rectangles.
        const ui::Vec2 side{(code.width + 8) * s, (code.width + 8) * s};
        const auto square = std::ranges::find_if(whites, [&](const ui::PaintCall& c) {
            return c.rect.size() == side && c.radius == ui::CornerRadius(2);
        });
        ASSERT_NE(square, whites.end()) << look->dark;
        const auto frame = std::ranges::find_if(whites, [&](const ui::PaintCall& c) {
            return c.radius == ui::CornerRadius(8) && c.rect == square->rect.expand(8);
        });
        EXPECT_NE(frame, whites.end()) << look->dark;

        EXPECT_EQ(painted_modules(log, square->rect, s), expected) << look->dark;
        EXPECT_TRUE(ui5::testing::text_call(log, "Scan with your phone camera")) << look->dark;
    }
}

TEST(QrPaint, ALinkTooLongForAnyCodeLeavesAnEmptySpace) {
    ui::testing::Harness h;
    std::optional<std::string> link = "http://10.0.0.2:9000/?t=" + std::string(3000, 'x');
    float top = 0;
    h.frame([&](ui::Ui& ui) {
        // Taken inside the frame, before the panel moves the cursor, so that the caption's
        // position can be measured from the panel's top.
        top = ui.cursor().y;
        remote_ui::code_panel(ui, theme::DARK, link);
    });
    h.frame();
    EXPECT_TRUE(ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, black).empty());
    // The white frame holds the 152-point space and its 8-point margins.
    const auto whites = ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, ui::white);
    ASSERT_EQ(whites.size(), 1u);
    // 152 + 8 + 8 = 168, the same size the placeholder has below, so the area does not change
    // between the two states.
    EXPECT_EQ(whites[0].rect.size(), (ui::Vec2{168, 168}));
    const ui::PaintCall* caption = ui5::testing::text_call(h.paint(), "Scan with your phone camera");
    ASSERT_TRUE(caption);
    // The caption starts below the frame and a 10-point gap, with half a point allowed for
    // rounding.
    EXPECT_GE(caption->rect.min.y, top + 168 + 10 - 0.5f);
}

TEST(QrPaint, NoLinkShowsThePlaceholder) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        ui::testing::Harness h;
        const ui5::testing::InstalledLook installed(h.ctx(), *look);
        h.frame([&](ui::Ui& ui) { remote_ui::code_panel(ui, *look, std::nullopt); });
        h.frame();
        const auto insets = ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, look->surface_alt);
        ASSERT_EQ(insets.size(), 1u) << look->dark;
        EXPECT_EQ(insets[0].rect.size(), (ui::Vec2{168, 168}));
        EXPECT_EQ(insets[0].radius, ui::CornerRadius(8));
        EXPECT_TRUE(ui5::testing::calls_in(h.paint(), ui::PaintKind::Rect, black).empty());
        const ui::PaintCall* caption =
            ui5::testing::text_call(h.paint(), "The code appears once remote control is on");
        ASSERT_TRUE(caption) << look->dark;
        EXPECT_EQ(caption->fill, look->text_muted);
    }
}

} // namespace qr_tests
} // namespace zevo::qr
