/*
 * Checks that sealed data opens again only with the key it was sealed with, and that the key file
 * stays private. The key lies beneath APPDATA, which the fixture points at a fresh temporary
 * folder, so a test starts without a key and does not touch the user's own. Sealing makes a
 * missing key, opening does not, and both refuse a key file that others can read.
 */
#include "zevo-platform/protect.hpp"

#include "testing/files.hpp"

#include "testing/scoped_env.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zevo::platform;

namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

class ProtectTest : public ::testing::Test {
protected:
    void SetUp() override { env_.set("APPDATA", dir_.string()); }

    zevo::testing::ScopedEnv env_;
    zevo::testing::TempDir temp_;
    const fs::path dir_ = temp_.path();
};

} // namespace

TEST_F(ProtectTest, RoundTripMakesAPrivateKeyOnFirstUse) {
    ASSERT_FALSE(fs::exists(protect_key_path()));
    const auto secret = bytes_of("live_12345_abcdef");
    const auto blob = protect(secret);
    ASSERT_TRUE(blob.has_value()) << blob.error();
    EXPECT_EQ(protect_key_path(), dir_ / "Zevox2" / "protect.key");

    struct stat info {};
    ASSERT_EQ(stat(protect_key_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    // The secret is not readable in the blob, and two seals of it differ.
    EXPECT_EQ(std::search(blob->begin(), blob->end(), secret.begin(), secret.end()), blob->end());
    // The key file already exists at this second call, so the difference does not come from a new
    // key.
    EXPECT_NE(*blob, protect(secret).value());

    const auto plain = unprotect(*blob);
    ASSERT_TRUE(plain.has_value()) << plain.error();
    EXPECT_EQ(*plain, secret);
}

TEST_F(ProtectTest, EmptyDataRoundTrips) {
    const auto blob = protect({});
    ASSERT_TRUE(blob.has_value());
    // Success with no bytes, which is not the same as a failure to open.
    EXPECT_EQ(unprotect(*blob).value(), std::vector<std::uint8_t>{});
}

TEST_F(ProtectTest, BlobOfAnotherKeyOrTamperedBlobDoesNotOpen) {
    const auto blob = protect(bytes_of("secret")).value();

    auto tampered = blob;
    // Flips a single bit in the middle of the blob; that alone must be enough to refuse it.
    tampered[tampered.size() / 2] ^= 1;
    EXPECT_FALSE(unprotect(tampered).has_value());
    EXPECT_FALSE(unprotect(std::vector<std::uint8_t>(blob.begin(), blob.begin() + 10)).has_value());
    EXPECT_FALSE(unprotect(bytes_of("not a blob at all, just text")).has_value());

    // Another user's settings carry blobs made under another key.
    fs::remove(protect_key_path());
    // Sealing something makes a new key. Without it unprotect would fail for want of a key, not
    // because the key is another one.
    ASSERT_TRUE(protect(bytes_of("new key")).has_value());
    const auto foreign = unprotect(blob);
    ASSERT_FALSE(foreign.has_value());
    EXPECT_EQ(foreign.error(), "The data was protected for another user or key");
}

TEST_F(ProtectTest, KeyFileOthersCanReadIsRefused) {
    const auto blob = protect(bytes_of("secret")).value();
    ASSERT_EQ(chmod(protect_key_path().c_str(), 0644), 0);
    const auto refused = unprotect(blob);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("is not a private file of this user"), std::string::npos);
    // Sealing must fail too and not replace the key, since blobs made under the old one could then
    // no longer be opened.
    EXPECT_FALSE(protect(bytes_of("other")).has_value());
}

// A key made at this point could not open a blob that already exists, so none may be left behind.
TEST_F(ProtectTest, UnprotectWithoutAKeyMakesNone) {
    const auto missing = unprotect(std::vector<std::uint8_t>(64, 'Z'));
    EXPECT_FALSE(missing.has_value());
    EXPECT_FALSE(fs::exists(protect_key_path()));
}
