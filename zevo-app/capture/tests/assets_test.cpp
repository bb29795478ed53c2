/*
 * Writes generated bytes into a temporary folder and loads them by path, checking the pictures,
 * the empty results and the exact error texts. File names often contradict their contents, which
 * shows that the bytes decide the format.
 */
#include "deck_builder.hpp"

#include "zevo-app/capture/assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zevo;

namespace {

class PictureFile : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        auto path = dir.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // The framework builds a new fixture for each test, so tests share no files.
    test::TempDir dir;
};

TEST_F(PictureFile, LoadsAtItsOwnSizeWhateverTheFileIsCalled) {
    RgbaImage picture = test::solid(7, 3, 10, 200, 30, 128);
    auto png = assets::load_image(write("photo.jpg", test::png_bytes(picture)));
    ASSERT_TRUE(png);
    // PNG is lossless, so the whole picture is compared, the alpha of 128 included.
    EXPECT_EQ(*png, picture);
    auto bmp = assets::load_image(write("scan.png", test::bmp_bytes(test::solid(5, 4, 1, 2, 3))));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 5u);
    EXPECT_EQ(bmp->height, 4u);
    auto jpeg = assets::load_image(write("camera.bmp", test::jpeg_bytes(test::solid(16, 8, 0, 0, 0))));
    ASSERT_TRUE(jpeg);
    // JPEG is lossy, so the check is on size, not pixels.
    EXPECT_EQ(jpeg->width, 16u);
}

TEST_F(PictureFile, FilesThatAreNotWhatTheyClaimGiveNone) {
    std::string png = test::png_bytes(test::solid(8, 8, 1, 2, 3));
    // Each name has a picture's extension, but the contents are text, nothing, a PNG cut in half,
    // the start of a GIF or a zip signature.
    const std::pair<const char*, std::string> files[] = {
        {"notes.png", "just some text"},
        {"empty.png", ""},
        {"half.png", png.substr(0, png.size() / 2)},
        {"anim.gif", "GIF89a\x01\x00\x01\x00\x80\x00\x00"},
        {"deck.jpg", "PK\x03\x04 a zip archive"},
    };
    for (const auto& [name, bytes] : files)
        EXPECT_FALSE(assets::load_image(write(name, bytes))) << name;
    EXPECT_FALSE(assets::load_image(dir.file("missing.png").string()));
    EXPECT_FALSE(assets::load_image(dir.file("").string())); // a folder
}

// Judged from the file's size and the picture's header: a refused file is
// never read whole or decoded, and says why.
TEST_F(PictureFile, FilesPastTheLimitsAreRefusedWithTheReason) {
    // The header alone declares 400,000,000 pixels; the next file declares 8192 * 8192 =
    // 67,108,864, exactly the limit, which still passes.
    const std::string huge = write("huge.png", test::png_header_bytes(20000, 20000));
    const std::string at_limit = write("limit.png", test::png_header_bytes(8192, 8192));
    const std::string large = write("large.png", test::png_header_bytes(10, 10));
    // One byte past the limit, with a header of only 10 x 10 pixels, so the file size must be the
    // reason for the refusal.
    std::filesystem::resize_file(large, assets::max_picture_file_bytes + 1); // sparse: costs no disk

    const auto refused = assets::open_picture(huge);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "the picture is 20000 x 20000 pixels, more than the 64 megapixels a picture may have");
    // load_image gives the same refusal as a plain empty result, without the text.
    EXPECT_FALSE(assets::load_image(huge));
    const auto too_long = assets::open_picture(large);
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error(), "the file is larger than 256 MB");

    // 64 megapixels pass the check; a header without picture data then
    // fails as any damaged file does, without a reason.
    const auto damaged = assets::open_picture(at_limit);
    // Two levels are checked: the outer result holds no error, while the pointer inside is null.
    ASSERT_TRUE(damaged) << damaged.error();
    EXPECT_EQ(*damaged, nullptr);
    const auto missing = assets::open_picture(dir.file("missing.png").string());
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, nullptr);
}

TEST(DeckEntry, KeepsTheErrorTextOfADeckThatFailed) {
    test::TempDir dir;
    DeckEntry missing = assets::load_deck(dir.file("none.pptx").string());
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    // The words after the colon are the system's own message for a missing file.
    EXPECT_EQ(std::get<std::string>(missing), "couldn't open the file: No such file or directory");

    // This archive can be opened, so the failure comes from the later search for slides and has
    // its own text.
    test::write_zip(dir.file("empty.pptx"), {{"ppt/presentation.xml", test::presentation_xml("")}});
    DeckEntry empty = assets::load_deck(dir.file("empty.pptx").string());
    ASSERT_TRUE(std::holds_alternative<std::string>(empty));
    EXPECT_EQ(std::get<std::string>(empty), "no slides found inside that file");
}

} // namespace
