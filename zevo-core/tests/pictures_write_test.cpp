/*
 * Writes a picture as PNG into a temporary folder and reads the file back through format detection
 * and decoding, so that writer and reader are checked against each other.
 */
#include "zevo-core/pictures.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zevo::RgbaImage;
namespace pictures = zevo::pictures;

TEST(PicturesWrite, APngReadsBackAsTheSamePixels) {
    zevo::testing::TempDir dir;
    RgbaImage picture = RgbaImage::make(5, 3);
    // The alpha bytes vary too, so a writer that dropped or premultiplied alpha would change the
    // pixels.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i * 17);
    const auto file = dir.file("still.png");
    ASSERT_TRUE(pictures::write_png(file, picture));

    const std::string bytes = zevo::testing::read_file(file);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    EXPECT_EQ(pictures::sniff_format(data), pictures::Format::Png);
    const auto back = pictures::decode(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5u);
    EXPECT_EQ(back->height, 3u);
    EXPECT_EQ(back->pixels, picture.pixels);
}

TEST(PicturesWrite, AFolderThatIsNotThereFails) {
    zevo::testing::TempDir dir;
    // The writer reports failure rather than creating the missing folder.
    EXPECT_FALSE(pictures::write_png(dir.path() / "missing" / "still.png", RgbaImage::make(2, 2)));
}

} // namespace
