/*
 * Checks how a segmentation model is looked up, loaded and run, along with two helpers: the
 * conversion of a picture into float planes and the text of the debug line. The loading tests
 * follow the chain from lookup result to load_model_from to run, and assert which text or prefix
 * an error has at each stop. Models for real sessions are written by a script into a temporary
 * folder, so these tests need the runtime library beside the test program.
 */
#include "ort_model_util.hpp"

#include "zevo-app/segment/model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace zevo;
using namespace zevo::segment;

namespace {

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(SegmentModel, LookupFindsTheLibraryOnlyInTheGivenFolder) {
    zevo::testing::TempDir dir;
    std::filesystem::create_directories(dir.file("bin"));
    write_file(dir.file(runtime_file_name), "parent");
    // The parent folder already holds a file of the right name, so a lookup that also climbed
    // upwards would be caught here.
    EXPECT_FALSE(find_onnxruntime_in(dir.file("bin")));
    write_file(dir.file("bin") / runtime_file_name, "own");
    EXPECT_EQ(find_onnxruntime_in(dir.file("bin")), dir.file("bin") / runtime_file_name);
    // The test program has the library beside it.
    EXPECT_TRUE(find_onnxruntime());
}

TEST(SegmentModel, MissingLibraryGivesTheKeptText) {
    const auto lookup = runtime_lookup(std::nullopt);
    ASSERT_FALSE(lookup);
    EXPECT_EQ(
        lookup.error(),
        "libonnxruntime.so.1 was not found next to the app. Background blur needs it; copy it alongside "
        "zevo-app.");
    // The model bytes can be empty: a failed lookup ends the load first, and its error comes out
    // word for word.
    auto model = load_model_from(lookup, {});
    ASSERT_FALSE(model);
    EXPECT_EQ(model.error(), lookup.error());
}

TEST(SegmentModel, LoadErrorsNameTheirStep) {
    zevo::testing::TempDir dir;
    const auto library = runtime_lookup(find_onnxruntime());
    ASSERT_TRUE(library);
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    auto bad = load_model_from(library, junk);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().starts_with("could not load the segmentation model: ")) << bad.error();

    auto none = load_model_from(library, zevo::testing::make_model(dir, "no-inputs"));
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "the model declares no inputs");

    // libm.so.6 can be opened but has no OrtGetApiBase, so the same junk bytes now fail at the
    // session step instead of the model step.
    auto foreign = load_model_from(std::filesystem::path("libm.so.6"), junk);
    ASSERT_FALSE(foreign);
    EXPECT_TRUE(foreign.error().starts_with("could not create an inference session: ")) << foreign.error();
}

TEST(SegmentModel, RunChecksThePictureAndPrefixesRunFailures) {
    zevo::testing::TempDir dir;
    auto model = load_model_from(runtime_lookup(find_onnxruntime()), zevo::testing::make_model(dir, "tiny"));
    ASSERT_TRUE(model) << model.error();
    // One missing column is enough to be refused, and the text lacks the "segmentation failed: "
    // prefix that marks errors of the run itself.
    auto wrong_size = (*model)->run(RgbaImage::make(255, 256));
    ASSERT_FALSE(wrong_size);
    EXPECT_EQ(wrong_size.error(), "frame handed to the segmenter is the wrong size");
    // The tiny model wants another shape: the run itself fails.
    auto failed = (*model)->run(RgbaImage::make(256, 256));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("segmentation failed: ")) << failed.error();
}

TEST(SegmentModel, InputPlanesAreScaledToMinusOneToOne) {
    RgbaImage picture = RgbaImage::make(256, 256);
    std::uint8_t* p = picture.pixel(1, 0);
    p[0] = 255;
    p[1] = 0;
    p[2] = 128;
    p[3] = 7;
    // Three planes of 256 * 256 = 65536 floats follow one another. The 9.0 lies outside -1 to 1,
    // so an element left unwritten would show.
    std::vector<float> planes(3 * 65536, 9.0f);
    fill_input_planes(picture, planes);
    EXPECT_FLOAT_EQ(planes[1], 1.0f);
    EXPECT_FLOAT_EQ(planes[65536 + 1], -1.0f);
    // 128 / 255 is about 0.502, which becomes about 0.004. The fourth byte, 7, has no plane.
    EXPECT_FLOAT_EQ(planes[131072 + 1], (128.0f / 255.0f - 0.5f) * 2.0f);
    EXPECT_FLOAT_EQ(planes[0], -1.0f);
    EXPECT_FLOAT_EQ(planes[131072 + 65535], -1.0f);
}

TEST(SegmentModel, DebugLineSkipsNanForTheRange) {
    const std::int64_t shape[] = {1, 1, 2, 2};
    const float values[] = {0.25f, std::nanf(""), 0.75f, 0.5f};
    // The span stops before 0.5, so len=3 counts the NaN while min and max come from 0.25 and
    // 0.75.
    const std::string with_nan = debug_line(1, shape, std::span<const float>(values, 3));
    EXPECT_TRUE(
        with_nan.starts_with("seg: outputs=1 shape=[1, 1, 2, 2] len=3 min=0.250000 max=0.750000 mean="))
        << with_nan;
    const float clean[] = {0.25f, 0.75f};
    EXPECT_EQ(debug_line(2, std::span<const std::int64_t>(shape, 2), clean),
              "seg: outputs=2 shape=[1, 1] len=2 min=0.250000 max=0.750000 mean=0.500000\n");
    // Without values the range keeps its starting ends, the largest float as min and the lowest as
    // max, and the mean is printed as 0.
    EXPECT_EQ(debug_line(1, {}, {}),
              "seg: outputs=1 shape=[] len=0 min=340282346638528859811704183484516925440.000000 "
              "max=-340282346638528859811704183484516925440.000000 mean=0.000000\n");
}
