/*
 * Checks that a stream key survives encoding to protected base64 text and back, and that decoding
 * answers unusable text with an empty key instead of an error. The fixture points APPDATA at a
 * temporary folder, so the protection key file made along the way belongs to the test.
 */
#include "zevo-core/stream_key.hpp"

#include "testing/files.hpp"

#include "testing/scoped_env.hpp"
#include "zevo-core/base64.hpp"
#include "zevo-platform/protect.hpp"

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zevo;

namespace {

class StreamKeyTest : public ::testing::Test {
protected:
    void SetUp() override { env_.set("APPDATA", dir_.string()); }

    zevo::testing::ScopedEnv env_;
    zevo::testing::TempDir temp_;
    // Has to stay below temp_: members are initialised in the order of their declaration, and this
    // one reads temp_.
    const fs::path dir_ = temp_.path();
};

} // namespace

TEST_F(StreamKeyTest, KeyRoundTripsThroughTheStoredText) {
    const auto stored = stream_key::encode("live_abc123");
    ASSERT_TRUE(stored.has_value()) << stored.error();
    EXPECT_FALSE(stored->empty());
    EXPECT_EQ(stored->find("live_abc123"), std::string::npos);
    EXPECT_TRUE(base64::decode(*stored).has_value());
    EXPECT_EQ(stream_key::decode(*stored), "live_abc123");
}

TEST_F(StreamKeyTest, EmptyKeyIsAnEmptyTextAndNeedsNoProtection) {
    EXPECT_EQ(stream_key::encode("").value(), "");
    EXPECT_EQ(stream_key::decode(""), "");
    // Protecting something creates this file, so its absence shows that the empty key never got
    // that far.
    EXPECT_FALSE(fs::exists(platform::protect_key_path()));
}

TEST_F(StreamKeyTest, TextsThatCannotBeOpenedGiveNoKey) {
    const std::string stored = stream_key::encode("live_abc123").value();
    EXPECT_EQ(stream_key::decode("live_abc123"), "");    // a key pasted by hand
    EXPECT_EQ(stream_key::decode(stored.substr(1)), ""); // not base64 any more
    // Valid base64, but three bytes that protection never produced.
    EXPECT_EQ(stream_key::decode(base64::encode(std::vector<std::uint8_t>{1, 2, 3})), "");

    // A blob of valid protection over bytes that are not UTF-8.
    const auto latin1 = platform::protect(std::vector<std::uint8_t>{'c', 'a', 'f', 0xE9}).value();
    EXPECT_EQ(stream_key::decode(base64::encode(latin1)), "");

    // Another user's file: the key made here under another key file.
    fs::remove(platform::protect_key_path());
    EXPECT_EQ(stream_key::decode(stored), "");
}

TEST_F(StreamKeyTest, FailedProtectionIsReportedAndStoresNothing) {
    // /dev/null is no folder, so nothing can be created below it.
    env_.set("APPDATA", "/dev/null/not-a-folder");
    const auto stored = stream_key::encode("live_abc123");
    ASSERT_FALSE(stored.has_value());
    EXPECT_TRUE(stored.error().starts_with("Could not protect the stream key: ")) << stored.error();
}
