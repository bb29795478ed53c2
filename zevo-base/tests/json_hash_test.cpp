#include "zevo-base/json/hash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// The hash of a text handed over in pieces is the hash of the whole text,
// wherever the pieces end: within a block, on its edge, one byte at a time.
TEST(SettingsHash, PiecesHashAsTheWholeText) {
    std::string text;
    for (int i = 0; i < 70; ++i)
        text.push_back(static_cast<char>('!' + i * 7 % 90));
    const std::uint64_t whole = zevo::json::settings_hash(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        for (std::size_t second = cut; second <= text.size(); second += 5) {
            zevo::json::SettingsHasher hasher;
            hasher.take(std::string_view(text).substr(0, cut));
            hasher.take(std::string_view(text).substr(cut, second - cut));
            hasher.take(std::string_view(text).substr(second));
            ASSERT_EQ(hasher.finish(), whole) << cut << " " << second;
        }
    }
    zevo::json::SettingsHasher bytes;
    for (char c : text)
        bytes.take(std::string_view(&c, 1));
    EXPECT_EQ(bytes.finish(), whole);
}

} // namespace
