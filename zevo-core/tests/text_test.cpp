/*
 * Tests trimming, the white space check and word splitting on UTF-8 text. They are held to Unicode
 * white space rather than to ASCII blanks, so a no-break space is trimmed and splits words, while
 * U+200B, the zero width space, is kept. A stray byte that isn't valid UTF-8 counts as ordinary
 * text.
 */
#include "zevo-core/text.hpp"

#include <gtest/gtest.h>

using namespace zevo;

TEST(TextTrim, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
    // Each row gives the results of trim, trim_start and trim_end, in that order.
    const struct {
        std::string_view in, both, start, end;
    } cases[] = {
        {"", "", "", ""},
        {"Just me", "Just me", "Just me", "Just me"},
        {"  Just me \t\n", "Just me", "Just me \t\n", "  Just me"},
        {"\xc2\xa0Name\xe3\x80\x80", "Name", "Name\xe3\x80\x80",
         "\xc2\xa0Name"}, // no-break and ideographic space
        {"\xe2\x80\x83x\xe2\x80\xa8", "x", "x\xe2\x80\xa8", "\xe2\x80\x83x"}, // em space, line separator
        {" \r\n\v\f ", "", "", ""},
        {"\xe2\x80\x8bZero width\xe2\x80\x8b", "\xe2\x80\x8bZero width\xe2\x80\x8b",
         "\xe2\x80\x8bZero width\xe2\x80\x8b",
         "\xe2\x80\x8bZero width\xe2\x80\x8b"}, // U+200B is not white space
        {" caf\xc3\xa9 ", "caf\xc3\xa9", "caf\xc3\xa9 ", " caf\xc3\xa9"},
        {" \xa0", "\xa0", "\xa0", " \xa0"}, // a stray continuation byte is kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::trim(c.in), c.both) << c.in;
        EXPECT_EQ(text::trim_start(c.in), c.start) << c.in;
        EXPECT_EQ(text::trim_end(c.in), c.end) << c.in;
    }
}

TEST(TextTrim, WhiteSpaceSetMatchesTheUnicodeProperty) {
    for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029,
                       0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(text::is_white_space(c)) << static_cast<unsigned>(c);
    }
    // 0x08 and 0x0E sit just outside the run 0x09 to 0x0D, and 0x200B just after 0x200A, so a
    // range that is off by one fails here.
    for (char32_t c : {0x00, 0x08, 0x0E, 0x1F, 0x41, 0x180E, 0x200B, 0x2060, 0xFEFF})
        EXPECT_FALSE(text::is_white_space(c)) << static_cast<unsigned>(c);
}

TEST(TextSplitWords, WordsAreTheRunsBetweenUnicodeWhiteSpace) {
    // The literal with a, b and c is split because a hex escape takes in every hex digit that
    // follows: \xa0 directly before b would be read as one longer escape.
    const struct {
        std::string_view in;
        std::vector<std::string_view> words;
    } cases[] = {
        {"", {}},
        {" \t\xe3\x80\x80 ", {}},
        {"blank", {"blank"}},
        {"  blank   music ", {"blank", "music"}},
        {"a\xc2\xa0"
         "b\xe2\x80\xa8"
         "c",
         {"a", "b", "c"}},                          // no-break space, line separator
        {"x\xa0y z", {"x\xa0y", "z"}},              // a stray byte stays in its word
        {"\xe2\x80\x8bzero", {"\xe2\x80\x8bzero"}}, // U+200B is not white space
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::split_words(c.in), c.words) << c.in;
}
