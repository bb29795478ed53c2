#include "zevo-base/json/hash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

// Values of an independent SipHash-1-3 (keys 0) over the text and 0xFF;
// the 16-byte text fills two whole blocks before the final one.
TEST(SettingsHash, SipHashOneThreeOfTheTextAndTheEndMarker) {
    const struct {
        std::string_view text;
        std::uint64_t hash;
    } cases[] = {{"", 0x30406ea523c53defULL},
                 {"{}", 0x5477a4babbc26733ULL},
                 {R"({"a":1})", 0xce95b977d32344d8ULL},
                 {"0123456789abcdef", 0x3cdd3ee8e7c8d0cbULL}};
    for (const auto& c : cases)
        EXPECT_EQ(zevo::json::settings_hash(c.text), c.hash) << c.text;
}

} // namespace
