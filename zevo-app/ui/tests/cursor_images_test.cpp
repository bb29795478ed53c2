// The cursors drawn for the window library: which shapes are drawn, their
// size and hot spot, a closed outline, and the two diagonals as mirrors.
#include "zevo-app/ui/cursor_images.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace zevo::ui {
namespace {

enum class Ink { Clear, Outline, Fill };

// Outside the image is clear.
Ink ink_at(const RgbaImage& image, int x, int y) {
    // Lets callers look one pixel past the edge. A white pixel on the border then counts as
    // touching clear, so a shape cut off by the image fails the outline check.
    if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height))
        return Ink::Clear;
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    if (p[3] == 0)
        return Ink::Clear;
    EXPECT_EQ(p[3], 255) << "opaque or clear, nothing between";
    // Only pure white is fill; an opaque pixel of another colour counts as outline.
    return p[0] == 255 && p[1] == 255 && p[2] == 255 ? Ink::Fill : Ink::Outline;
}

TEST(CursorImages, OnlyTheShapesTheWindowLibraryLacksAreDrawn) {
    const struct {
        Cursor cursor;
        bool drawn;
    } cases[] = {
        {Cursor::Default, false},        {Cursor::Text, false},
        {Cursor::Hand, false},           {Cursor::Grab, true},
        {Cursor::Grabbing, true},        {Cursor::ResizeHorizontal, false},
        {Cursor::ResizeVertical, false}, {Cursor::ResizeNeSw, true},
        {Cursor::ResizeNwSe, true},      {Cursor::Crosshair, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn_cursor(c.cursor).has_value(), c.drawn) << static_cast<int>(c.cursor);
}

TEST(CursorImages, EachIsAWhiteShapeInAClosedBlackOutlineAroundItsHotSpot) {
    for (const Cursor cursor : {Cursor::Grab, Cursor::Grabbing, Cursor::ResizeNeSw, Cursor::ResizeNwSe}) {
        const auto drawn = drawn_cursor(cursor);
        // The fatal checks come first because the code below dereferences the result and indexes
        // pixels by the expected size.
        ASSERT_TRUE(drawn);
        const RgbaImage& image = drawn->image;
        ASSERT_EQ(image.width, static_cast<std::uint32_t>(cursor_image_size));
        ASSERT_EQ(image.height, static_cast<std::uint32_t>(cursor_image_size));
        ASSERT_EQ(image.pixels.size(), image.width * image.height * 4);
        EXPECT_EQ(ink_at(image, drawn->hot_x, drawn->hot_y), Ink::Fill) << "the hot spot is on the shape";
        int fill = 0;
        int outline = 0;
        const int n = cursor_image_size;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Ink ink = ink_at(image, x, y);
                fill += ink == Ink::Fill;
                outline += ink == Ink::Outline;
                if (ink != Ink::Fill)
                    continue;
                // All eight neighbours are tested, so the outline may not have a gap even at a
                // diagonal step. The centre is included too and passes, being fill itself.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        EXPECT_NE(ink_at(image, x + dx, y + dy), Ink::Clear)
                            << static_cast<int>(cursor) << " at " << x << ", " << y;
            }
        // An image without fill would pass the neighbour loop untested, so a minimum amount of
        // each ink is required.
        EXPECT_GT(fill, 60) << static_cast<int>(cursor);
        EXPECT_GT(outline, 40) << static_cast<int>(cursor);
    }
}

TEST(CursorImages, TheDiagonalsMirrorEachOtherAndAreSymmetric) {
    const auto rising = drawn_cursor(Cursor::ResizeNeSw);
    const auto falling = drawn_cursor(Cursor::ResizeNwSe);
    ASSERT_TRUE(rising && falling);
    const int n = cursor_image_size;
    int filled_corner_to_corner = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Column x in one image is column n - 1 - x in the other, a left-to-right mirror.
            EXPECT_EQ(ink_at(rising->image, x, y), ink_at(falling->image, n - 1 - x, y));
            // This maps pixels with x + y == n - 1 onto themselves and swaps the two sides of that
            // diagonal, so the arrow must be the same on both sides of its own axis.
            EXPECT_EQ(ink_at(rising->image, x, y), ink_at(rising->image, n - 1 - y, n - 1 - x))
                << "end for end the same arrow";
            // With row 0 at the top, x + y == n - 1 runs from the bottom left to the top right.
            // Counting fill there tells the rising arrow from the falling one, which the symmetry
            // checks alone would not.
            filled_corner_to_corner += x + y == n - 1 && ink_at(rising->image, x, y) == Ink::Fill;
        }
    EXPECT_GT(filled_corner_to_corner, 20) << "it runs from the bottom left to the top right";
}

} // namespace
} // namespace zevo::ui
