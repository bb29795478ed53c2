/*
 * Exercises the wrapper around the ONNX Runtime library against the real library, from opening it
 * up to running small generated models. The lower calls on Library return a status pointer, null
 * meaning success, and hand out raw objects that the test releases itself. InferenceSession sits
 * above them: it is made from model bytes and a thread count, turns a buffer into a tensor and
 * runs it by input name. Failures are checked for the stage they report as well as for their text.
 */
#include "ort_model_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace zevo;
using namespace zevo::segment;

namespace {

// Linux keeps one entry per live thread of the process in this folder, so threads started inside
// the library are counted too.
std::size_t thread_count() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The tests expect the model's output to be sigmoid(2x + 0.5), and this supplies the outer part.
float sigmoid(float x) {
    return 1.0f / (1.0f + std::exp(-x));
}

class OrtTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use lib without
    // checking it for null.
    void SetUp() override {
        lib = zevo::testing::runtime();
        ASSERT_TRUE(lib);
    }
    std::shared_ptr<const Library> lib;
    zevo::testing::TempDir dir;
};

} // namespace

TEST(OrtLibrary, OpenReportsMissingAndForeignFiles) {
    auto missing = Library::open("/nonexistent/libonnxruntime.so.1");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("/nonexistent/libonnxruntime.so.1"), std::string::npos);
    auto foreign = Library::open("libm.so.6");
    ASSERT_FALSE(foreign);
    // This file does load; what is missing is the entry point, and the error has to name it.
    EXPECT_NE(foreign.error().find("OrtGetApiBase"), std::string::npos) << foreign.error();
}

TEST_F(OrtTest, VersionAndStatusRoundTrip) {
    EXPECT_EQ(lib->version(), "1.30.0");
    Status* status = lib->create_status(2, "broken thing");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(lib->error_code(status), 2);
    EXPECT_STREQ(lib->error_message(status), "broken thing");
    // The message belongs to the status, so it must be read before this release.
    lib->release_status(status);
    EXPECT_EQ(lib->take_error(lib->create_status(6, "again")), "again");
    // Null is the library's success value, which therefore reads as an empty text.
    EXPECT_EQ(lib->take_error(nullptr), "");
}

TEST_F(OrtTest, IntraOpThreadsStartThatManyMinusOneWorkers) {
    const auto model = zevo::testing::make_model(dir, "tiny");
    // The first session of the process also starts the library's own thread.
    auto first = InferenceSession::make(lib, model, 1);
    ASSERT_TRUE(first);
    for (int threads : {1, 2, 4}) {
        // Counted afresh in each round, as the session of the previous round has ended with its
        // scope. The calling thread does a share of the work itself, so a setting of 4 starts 3
        // workers and a setting of 1 starts none.
        const std::size_t before = thread_count();
        auto session = InferenceSession::make(lib, model, threads);
        ASSERT_TRUE(session) << session.error().text;
        EXPECT_EQ(thread_count() - before, static_cast<std::size_t>(threads - 1)) << threads;
    }
}

TEST_F(OrtTest, SessionOptionsAndConfigEntries) {
    SessionOptions* options = nullptr;
    ASSERT_EQ(lib->create_session_options(&options), nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(lib->add_session_config_entry(options, "session.intra_op.allow_spinning", "0"), nullptr);
    // An empty key is refused, which shows that a non-null status from this call carries a text.
    const std::string refused = lib->take_error(lib->add_session_config_entry(options, "", "0"));
    EXPECT_FALSE(refused.empty());
    EXPECT_EQ(lib->set_intra_op_threads(options, 3), nullptr);
    lib->release_session_options(options);
}

TEST_F(OrtTest, TinyModelRunsWithItsNamesAndShape) {
    auto session = InferenceSession::make(lib, zevo::testing::make_model(dir, "tiny"), 2);
    ASSERT_TRUE(session) << session.error().text;
    EXPECT_EQ(session->input_names(), std::vector<std::string>{"x"});
    EXPECT_EQ(session->output_names(), std::vector<std::string>{"y"});

    // This buffer must outlive the tensor and must not be resized meanwhile, because the tensor
    // points into it.
    std::vector<float> input = {0.0f, 1.0f, -1.0f, 0.25f};
    const std::int64_t shape[] = {1, 1, 2, 2};
    auto tensor = session->make_tensor(input, shape);
    ASSERT_TRUE(tensor) << tensor.error();
    // The tensor reads our buffer in place.
    void* data = nullptr;
    ASSERT_EQ(lib->tensor_mutable_data(*tensor, &data), nullptr);
    EXPECT_EQ(data, input.data());

    auto output = session->run("x", *tensor);
    // Released before the result is checked: a failed ASSERT leaves the test at once and would
    // skip a later release.
    session->release(*tensor);
    ASSERT_TRUE(output) << output.error().text;
    EXPECT_EQ(output->output_count, 1u);
    EXPECT_EQ(output->shape, (std::vector<std::int64_t>{1, 1, 2, 2}));
    ASSERT_EQ(output->values.size(), 4u);
    // For the input 0.25 the model computes 2 * 0.25 + 0.5 = 1, whose sigmoid is about 0.731.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(output->values[i], sigmoid(2.0f * input[i] + 0.5f), 1e-6f) << i;
}

TEST_F(OrtTest, TensorInfoOfAnInput) {
    auto session = InferenceSession::make(lib, zevo::testing::make_model(dir, "tiny"), 1);
    ASSERT_TRUE(session);
    std::vector<float> input(6, 0.0f);
    const std::int64_t shape[] = {2, 3};
    // Two dimensions are accepted although the model is run with four elsewhere: the shape is
    // compared with the buffer here, and with the model only in run.
    auto tensor = session->make_tensor(input, shape);
    ASSERT_TRUE(tensor);
    TensorInfo* info = nullptr;
    ASSERT_EQ(lib->tensor_type_and_shape(*tensor, &info), nullptr);
    int type = 0;
    std::size_t rank = 0;
    std::size_t count = 0;
    EXPECT_EQ(lib->tensor_element_type(info, &type), nullptr);
    EXPECT_EQ(type, element_float);
    EXPECT_EQ(lib->dimensions_count(info, &rank), nullptr);
    EXPECT_EQ(rank, 2u);
    std::int64_t dims[2] = {};
    EXPECT_EQ(lib->dimensions(info, dims, 2), nullptr);
    EXPECT_EQ(dims[0], 2);
    EXPECT_EQ(dims[1], 3);
    EXPECT_EQ(lib->shape_element_count(info, &count), nullptr);
    EXPECT_EQ(count, 6u);
    // The info is an object of its own, released separately from the tensor it describes.
    lib->release_tensor_info(info);
    session->release(*tensor);

    // A buffer too small for its shape is refused.
    const std::int64_t too_big[] = {4, 4};
    // 4 * 4 asks for 16 values and the buffer holds 6.
    EXPECT_FALSE(session->make_tensor(input, too_big));
}

TEST_F(OrtTest, OutputCountsAndNamesOfSeveralOutputs) {
    auto session = InferenceSession::make(lib, zevo::testing::make_model(dir, "two-outputs"), 1);
    ASSERT_TRUE(session) << session.error().text;
    EXPECT_EQ(session->output_names(), (std::vector<std::string>{"y", "z"}));
    std::vector<float> input = {1.0f, 2.0f, 3.0f, 4.0f};
    const std::int64_t shape[] = {1, 1, 2, 2};
    auto tensor = session->make_tensor(input, shape);
    ASSERT_TRUE(tensor);
    auto output = session->run("x", *tensor);
    session->release(*tensor);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->output_count, 2u);
    // The count covers both outputs, while values holds the numbers of one. Its fourth element
    // comes from the input 4: 2 * 4 + 0.5 = 8.5.
    EXPECT_NEAR(output->values[3], sigmoid(8.5f), 1e-6f);
}

TEST_F(OrtTest, RunAndModelFailuresCarryTheLibraryText) {
    auto bad = InferenceSession::make(lib, std::vector<std::uint8_t>{1, 2, 3, 4}, 1);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().step, SessionStep::Model);
    EXPECT_FALSE(bad.error().text.empty());

    auto none = InferenceSession::make(lib, zevo::testing::make_model(dir, "no-inputs"), 1);
    // A model without inputs still makes a session with an empty name list; it is load_model_from
    // that turns this into an error.
    ASSERT_TRUE(none) << none.error().text;
    EXPECT_TRUE(none->input_names().empty());

    auto session = InferenceSession::make(lib, zevo::testing::make_model(dir, "tiny"), 1);
    ASSERT_TRUE(session);
    std::vector<float> input(12, 0.0f);
    const std::int64_t wrong_shape[] = {1, 3, 2, 2};
    auto tensor = session->make_tensor(input, wrong_shape);
    ASSERT_TRUE(tensor);
    auto wrong = session->run("x", *tensor);
    ASSERT_FALSE(wrong);
    // Making the tensor succeeded with three channels, so the mismatch surfaces in the run, and
    // in_run records that.
    EXPECT_TRUE(wrong.error().in_run);
    EXPECT_FALSE(wrong.error().text.empty());
    // The tensor is still the test's own after a failed run, so it can be used again and is
    // released once at the end.
    auto unknown = session->run("nope", *tensor);
    ASSERT_FALSE(unknown);
    EXPECT_TRUE(unknown.error().in_run);
    session->release(*tensor);
}
