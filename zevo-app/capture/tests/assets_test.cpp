#include "deck_builder.hpp"

#include "zevo-app/capture/assets.hpp"

#include <gtest/gtest.h>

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
    test::TempDir dir;
};

TEST_F(PictureFile, LoadsAtItsOwnSizeWhateverTheFileIsCalled) {
    RgbaImage picture = test::solid(7, 3, 10, 200, 30, 128);
    auto png = assets::load_image(write("photo.jpg", test::png_bytes(picture)));
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, picture);
    auto bmp = assets::load_image(write("scan.png", test::bmp_bytes(test::solid(5, 4, 1, 2, 3))));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 5u);
    EXPECT_EQ(bmp->height, 4u);
    auto jpeg = assets::load_image(write("camera.bmp", test::jpeg_bytes(test::solid(16, 8, 0, 0, 0))));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16u);
}

TEST_F(PictureFile, FilesThatAreNotWhatTheyClaimGiveNone) {
    std::string png = test::png_bytes(test::solid(8, 8, 1, 2, 3));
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

TEST(DeckEntry, KeepsTheErrorTextOfADeckThatFailed) {
    test::TempDir dir;
    DeckEntry missing = assets::load_deck(dir.file("none.pptx").string());
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_EQ(std::get<std::string>(missing), "couldn't open the file: No such file or directory");

    test::write_zip(dir.file("empty.pptx"), {{"ppt/presentation.xml", test::presentation_xml("")}});
    DeckEntry empty = assets::load_deck(dir.file("empty.pptx").string());
    ASSERT_TRUE(std::holds_alternative<std::string>(empty));
    EXPECT_EQ(std::get<std::string>(empty), "no slides found inside that file");
}

} // namespace
