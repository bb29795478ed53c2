/*
 * Checks how picture bytes become pixels: decoding by content, stretching to a frame, rendering
 * SVG, and turning by right angles. Input is encoded in memory or written out as raw bytes, and
 * the tests probe a few pixels whose source position is easy to work out. Bytes that can't be used
 * give an empty result, not an exception. The colours that come back are straight, not multiplied
 * by alpha.
 */
#include "deck_builder.hpp"

#include "zevo-core/pictures.hpp"
#include "zevo-core/pptx/picture.hpp"
#include "zevo-core/pptx/rotate.hpp"

#include <gtest/gtest.h>

using namespace zevo;

namespace {

// The span only refers to the string. A temporary string is fine inside a single call, since it
// lives until the end of that statement, but the span must not be kept longer.
std::span<const std::uint8_t> span_of(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::array<std::uint8_t, 4> at(const RgbaImage& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(Pictures, FormatIsTakenFromTheContent) {
    RgbaImage red = test::solid(3, 2, 255, 0, 0);
    // No file name or type is passed along, so the bytes alone must tell the three formats apart.
    for (const std::string& bytes : {test::png_bytes(red), test::bmp_bytes(red), test::jpeg_bytes(red)}) {
        auto picture = pictures::decode(span_of(bytes));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 3u);
        EXPECT_EQ(picture->height, 2u);
        auto pixel = at(*picture, 1, 1);
        // The bounds leave room for JPEG, which doesn't keep colours exactly.
        EXPECT_GE(pixel[0], 250);
        EXPECT_LE(pixel[1], 5);
        EXPECT_EQ(pixel[3], 255);
    }
}

TEST(Pictures, BytesThatAreNotWhatTheyClaimAreRefused) {
    std::string png = test::png_bytes(test::solid(4, 4, 1, 2, 3));
    // GIF, TGA and the like would decode, but are not picture files for us.
    std::string gif =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    std::string text = "this is a text file named picture.png";
    std::string truncated = png.substr(0, png.size() / 2);
    // Eight bytes are just the PNG signature, with no header chunk after it.
    std::string header_only = png.substr(0, 8);
    // This text and the next start with the right marker for their format, so recognising the
    // marker must not be enough.
    std::string bmp_magic_only = "BM this is no bitmap";
    std::string jpeg_magic_only = "\xFF\xD8\xFF\xE0 garbage";
    for (const std::string* bytes :
         {&gif, &text, &truncated, &header_only, &bmp_magic_only, &jpeg_magic_only})
        EXPECT_FALSE(pictures::decode(span_of(*bytes))) << bytes->substr(0, 8);
    EXPECT_FALSE(pictures::decode({}));
}

TEST(Pictures, HugeStatedSizeIsRefusedBeforeDecoding) {
    // A valid PNG header claiming 100000 x 100000 pixels (40 GB of RGBA).
    std::string png = test::png_bytes(test::solid(1, 1, 0, 0, 0));
    std::string huge = png;
    // PNG stores its numbers with the highest byte first.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        huge[at] = static_cast<char>(v >> 24);
        huge[at + 1] = static_cast<char>(v >> 16);
        huge[at + 2] = static_cast<char>(v >> 8);
        huge[at + 3] = static_cast<char>(v);
    };
    // Width and height are the first fields of the header chunk, at 16 and 20: 8 bytes of
    // signature, 4 of chunk length and 4 of chunk type come before them.
    put32(16, 100000);
    put32(20, 100000);
    EXPECT_FALSE(pictures::decode(span_of(huge)));
}

TEST(LoadPicture, RasterPicturesAreStretchedToTheirFrame) {
    RgbaImage picture = test::solid(100, 50, 0, 0, 255);
    for (std::uint32_t x = 0; x < 50; ++x)
        for (std::uint32_t y = 0; y < 50; ++y)
            picture.pixel(x, y)[0] = 255, picture.pixel(x, y)[2] = 0; // left half red
    // The width doubles and the height grows fourfold, so the aspect isn't kept. Column 10 comes
    // from around source column 5, in the red half, and column 190 from around 95, in the blue
    // one.
    auto loaded = pptx::load_picture(span_of(test::png_bytes(picture)), 200, 200);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 200u);
    EXPECT_EQ(loaded->height, 200u);
    EXPECT_EQ(at(*loaded, 10, 150), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(*loaded, 190, 10), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
}

TEST(LoadPicture, TransparentPixelsDoNotBleedIntoTheirNeighbours) {
    RgbaImage picture = test::solid(4, 1, 0, 255, 0);
    picture.pixel(0, 0)[3] = 0; // transparent black-less green...
    picture.pixel(0, 0)[0] = 255;
    picture.pixel(0, 0)[1] = 0;
    // Halving the width makes the left output pixel out of source pixels 0 and 1.
    auto loaded = pptx::load_picture(span_of(test::png_bytes(picture)), 2, 1);
    ASSERT_TRUE(loaded);
    // The left output pixel mixes a transparent red with opaque green: its
    // colour stays green, only its alpha drops.
    auto left = at(*loaded, 0, 0);
    // A plain average of the channels would bring in red from the transparent pixel, so colours
    // have to be weighted by their alpha.
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[1], 255);
    EXPECT_LT(left[3], 255);
}

TEST(LoadPicture, SvgIsStretchedAndGivenStraightAlpha) {
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
        R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000" fill-opacity="0.5"/></svg>)";
    // The frame is half as wide and twice as high as the drawing.
    auto loaded = pptx::load_picture(span_of(svg), 50, 200);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 50u);
    EXPECT_EQ(loaded->height, 200u);
    // Squeezed to half the width: the rectangle covers the left 25 columns.
    auto inside = at(*loaded, 12, 150);
    EXPECT_EQ(inside[0], 255); // straight, not the premultiplied 128
    EXPECT_EQ(inside[1], 0);
    // Half of 255 is 127.5, so either way of rounding is accepted.
    EXPECT_NEAR(inside[3], 128, 1);
    EXPECT_EQ(at(*loaded, 40, 100)[3], 0);

    // Without width and height the size comes from the viewBox. Stretched from 10x10 to 20x20, the
    // rectangle covers the upper 10 rows: row 4 is blue and row 15 transparent.
    std::string viewbox_only = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                               R"(<rect width="10" height="5" fill="#0000ff"/></svg>)";
    auto boxed = pptx::load_picture(span_of(viewbox_only), 20, 20);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(at(*boxed, 10, 4), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(at(*boxed, 10, 15)[3], 0);
}

TEST(LoadPicture, OtherFormatsGiveNone) {
    std::string metafile = std::string("\xD7\xCD\xC6\x9A\x00\x00", 6) + std::string(40, '\x01');
    std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
    EXPECT_FALSE(pptx::load_picture(span_of(metafile), 10, 10));
    EXPECT_FALSE(pptx::load_picture(span_of(gif), 10, 10));
    // Begins like an SVG but doesn't parse.
    EXPECT_FALSE(pptx::load_picture(span_of("<svg broken"), 10, 10));
    // A frame no slide needs is refused before anything is allocated.
    EXPECT_FALSE(pptx::load_picture(span_of(test::png_bytes(test::solid(1, 1, 0, 0, 0))), 100000, 100000));
}

RgbaImage numbered(std::uint32_t width, std::uint32_t height) {
    RgbaImage picture = RgbaImage::make(width, height);
    // Red holds the pixel's index in reading order, so a corner tells where it came from. The
    // index wraps past 255, so pictures should have at most 256 pixels.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            picture.pixel(x, y)[0] = static_cast<std::uint8_t>(y * width + x);
    return picture;
}

TEST(RotateRightAngle, TurnsOnlyNearRightAngles) {
    RgbaImage source = numbered(4, 2);
    struct Case {
        std::int32_t degrees;
        std::uint32_t width, height;
        std::uint8_t top_left, top_right;
    };
    // 4x2 numbered 0..7 row by row.
    const Case cases[] = {
        {0, 4, 2, 0, 3},   {88, 2, 4, 4, 0},  {92, 2, 4, 4, 0}, {450, 2, 4, 4, 0}, {180, 4, 2, 7, 4},
        {270, 2, 4, 3, 7}, {-90, 2, 4, 3, 7}, {94, 4, 2, 0, 3}, {45, 4, 2, 0, 3},  {-3, 4, 2, 0, 3},
    };
    // At 90 degrees clockwise the lower left pixel, 4, moves to the top left and pixel 0 to the
    // top right; at 270 it is 3 and 7. An angle 2 degrees off still counts as a right angle, while
    // 3 or 4 degrees off returns the picture unturned. Full turns and negative angles are reduced
    // first, so 450 acts as 90 and -90 as 270.
    for (const Case& c : cases) {
        RgbaImage turned = overlay::rotate_right_angle(source, c.degrees);
        // The size is asserted first because the corner lookup below depends on it.
        ASSERT_EQ(turned.width, c.width) << c.degrees;
        ASSERT_EQ(turned.height, c.height) << c.degrees;
        EXPECT_EQ(turned.pixel(0, 0)[0], c.top_left) << c.degrees;
        EXPECT_EQ(turned.pixel(turned.width - 1, 0)[0], c.top_right) << c.degrees;
    }
}

} // namespace
