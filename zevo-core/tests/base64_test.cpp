/*
 * Checks base64 encoding and decoding against each other's expected text on short inputs, then
 * checks that the decoder refuses text that is not in the one canonical spelling.
 */
#include "zevo-core/base64.hpp"

#include <gtest/gtest.h>

using namespace zevo;

namespace {
std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    // The last pair holds the bytes 0xfb 0xff, whose six-bit groups 62, 63 and 60 become +, / and
    // 8.
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(base64::encode(bytes_of(plain)), text) << plain;
        const auto decoded = base64::decode(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(*decoded, bytes_of(plain)) << text;
    }
}

TEST(Base64, DecoderTakesOnlyCanonicalText) {
    // Zh== has the same length and padding as Zg==, but h stands for 33, binary 100001, and its
    // low four bits belong to no byte. The decoder must refuse such leftover bits unless they are
    // zero.
    for (const std::string_view text : {"Zg", "Zg=", "Zh==", "Zm9=", "Zg=a", "====", "Z===", "Zg==Zg==",
                                        "Zm9v Zg==", "Zm9v\nZg==", "Zm-v", "Zm_v", "Zm9vY\xc3\xa9="}) {
        EXPECT_FALSE(base64::decode(text).has_value()) << text;
    }
}
