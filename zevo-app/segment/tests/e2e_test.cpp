// The embedded person-segmentation model under the runtime library.
#include "ort_model_util.hpp"

#include "testing/scoped_env.hpp"
#include "zevo-app/segment/segmenter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace zevo;
using namespace zevo::segment;
using namespace std::chrono_literals;

namespace {

// Bytes past the last whole float are dropped by the integer division, so a truncated file shows
// up as a wrong element count, which callers must check. Copying with memcpy avoids reading floats
// through a char pointer, and takes them in the machine's own byte order.
std::vector<float> read_floats(const std::filesystem::path& path) {
    const std::string bytes = zevo::testing::read_file(path);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// A synthetic camera frame: a skin-toned head and shoulders in front of a
// green wall.
RgbaImage synthetic_frame(std::uint32_t w, std::uint32_t h) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // Stretching x by 16/9 measures both axes in frame heights, so the head is a true
            // circle in a 16:9 frame. At 640 x 360 its radius of 0.2 is 72 pixels either way.
            const float fx = (static_cast<float>(x) / static_cast<float>(w) - 0.5f) * 16.0f / 9.0f;
            const float fy = static_cast<float>(y) / static_cast<float>(h);
            const bool head = fx * fx + (fy - 0.4f) * (fy - 0.4f) < 0.04f;
            const bool body = fy > 0.6f && std::abs(fx) < 0.45f;
            std::uint8_t* p = img.pixel(x, y);
            p[0] = head ? 224 : body ? 40 : 60;
            p[1] = head ? 172 : body ? 60 : 150;
            p[2] = head ? 140 : body ? 120 : 70;
            p[3] = 255;
        }
    }
    return img;
}

} // namespace

TEST(SegmentationModel, EmbeddedModelKeepsTheContract) {
    ASSERT_GT(embedded_model().size(), 100'000u);
    auto lib = zevo::testing::runtime();
    ASSERT_TRUE(lib);
    auto session = segment::InferenceSession::make(lib, embedded_model(), 2);
    // A failed session has to stop the test here, because the name checks dereference it.
    ASSERT_TRUE(session) << session.error().text;
    EXPECT_EQ(session->input_names(), std::vector<std::string>{"input"});
    EXPECT_EQ(session->output_names(), std::vector<std::string>{"output"});
}

TEST(SegmentationModel, ConversionAgreesWithTheReferenceInterpreter) {
    zevo::testing::TempDir dir;
    const auto inputs_file = dir.file("inputs.f32");
    const auto outputs_file = dir.file("outputs.f32");
    // The converter runs the reference model and writes both its inputs and its outputs, so the
    // two sides are compared on identical data. The single quotes keep paths with spaces in one
    // shell argument.
    const std::string command = std::string("/usr/bin/python3 ") + ZEVO_CONVERTER + " reference '" +
                                ZEVO_SEGMENTATION_TFLITE + "' '" + inputs_file.string() + "' '" +
                                outputs_file.string() + "' 2 7";
    // A non-zero status covers both a missing interpreter and a failing script, and ends the test
    // before absent files are read.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<float> inputs = read_floats(inputs_file);
    const std::vector<float> expected = read_floats(outputs_file);
    // These sizes guard the subspan and the index arithmetic below, which do no checks of their
    // own.
    ASSERT_EQ(inputs.size(), 2u * 3 * 65536);
    ASSERT_EQ(expected.size(), 2u * 65536);

    auto session = segment::InferenceSession::make(zevo::testing::runtime(), embedded_model(), 2);
    ASSERT_TRUE(session);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::int64_t shape[] = {1, 3, 256, 256};
        // Each input is three planes of 65,536 floats laid end to end, so the second one starts at
        // element 196,608.
        auto tensor = session->make_tensor(std::span<float>(inputs).subspan(k * 3 * 65536, 3 * 65536), shape);
        ASSERT_TRUE(tensor);
        auto output = session->run("input", *tensor);
        // The tensor is released before the result is checked, since a failing ASSERT returns at
        // once and would skip the release.
        session->release(*tensor);
        ASSERT_TRUE(output) << output.error().text;
        EXPECT_EQ(output->shape, (std::vector<std::int64_t>{1, 1, 256, 256}));
        ASSERT_EQ(output->values.size(), 65536u);
        float worst = 0.0f;
        for (std::size_t i = 0; i < 65536; ++i)
            worst = std::max(worst, std::abs(output->values[i] - expected[k * 65536 + i]));
        EXPECT_LT(worst, 1e-4f) << "input " << k;
    }
}

TEST(SegmentationModel, PipelineSegmentsASyntheticFrame) {
    auto camera = std::make_shared<CameraFrameSlot>();
    // The frame is in the slot before the segmenter starts, so a single stored picture is enough
    // to produce a mask.
    camera->store(synthetic_frame(640, 360));
    auto handle = spawn_camera_segmenter(camera);
    handle->set_enabled(true);
    SharedMask mask;
    // The deadline turns a model that never delivers into a failed assertion instead of a hang.
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Reads that waited for the model would take as long as an inference;
    // on a busy machine a read or two can lose the processor for longer
    // than a copy of handles takes.
    int reads = 0;
    int slow_reads = 0;
    while (!mask && std::chrono::steady_clock::now() < until) {
        const auto before = std::chrono::steady_clock::now();
        mask = handle->latest_mask();
        (void)handle->error();
        (void)handle->person_box();
        ++reads;
        // The time covers all three reads together, without the sleep that follows.
        if (std::chrono::steady_clock::now() - before >= 20ms)
            ++slow_reads;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(mask) << handle->error().value_or("no error");
    EXPECT_FALSE(handle->error());
    ASSERT_EQ(mask->size(), mask_values);
    for (float v : *mask) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // The reads copy handles only; they never wait for the model.
    EXPECT_LE(slow_reads * 4, reads) << slow_reads << " of " << reads << " reads took 20 ms or more";
}

TEST(SegmentationModel, DebugSwitchPrintsOneLinePerInference) {
    // The model is loaded before the variable is touched and then serves both blocks, so the
    // switch has to act on each run and not be remembered from loading.
    auto model = load_model();
    ASSERT_TRUE(model) << model.error();
    const RgbaImage small = RgbaImage::make(256, 256);
    {
        zevo::testing::ScopedEnv env;
        env.set("ZEVO_SEG_DEBUG", "");
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE((*model)->run(small));
        const std::string printed = ::testing::internal::GetCapturedStderr();
        // The comparison stops at "min=" because the numbers after it depend on the inference.
        EXPECT_TRUE(printed.starts_with("seg: outputs=1 shape=[1, 1, 256, 256] len=65536 min=")) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    }
    {
        zevo::testing::ScopedEnv env;
        env.set("ZEVO_SEG_DEBUG", std::nullopt);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE((*model)->run(small));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}
