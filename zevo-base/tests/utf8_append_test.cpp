/*
 * Checks the UTF-8 encoder against byte sequences written out by hand, from one to four bytes
 * long.
 */
#include "zevo-base/utf8_append.hpp"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

using namespace std::literals;

TEST(Utf8Append, EachLengthUpToItsLastCodePoint) {
    // Includes both sides of each change in length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF and
    // 0x10000.
    const std::pair<char32_t, std::string_view> cases[] = {
        {U'\0', "\0"sv},
        {U'A', "A"sv},
        {0x7F, "\x7F"sv},
        {0x80, "\xC2\x80"sv},
        {U'\u00E9', "\xC3\xA9"sv},
        {0x7FF, "\xDF\xBF"sv},
        {0x800, "\xE0\xA0\x80"sv},
        {0xFFFD, "\xEF\xBF\xBD"sv},
        {0xFFFF, "\xEF\xBF\xBF"sv},
        {0x10000, "\xF0\x90\x80\x80"sv},
        {U'\U0001F600', "\xF0\x9F\x98\x80"sv},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"sv},
    };
    for (const auto& [c, bytes] : cases) {
        // The leading letter shows that existing text is kept.
        std::string out = "x";
        zevo::utf8::append(out, c);
        EXPECT_EQ(out, "x"s + std::string(bytes)) << static_cast<std::uint32_t>(c);
    }
}
