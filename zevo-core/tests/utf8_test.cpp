#include "zevo-core/utf8.hpp"

#include <gtest/gtest.h>

TEST(Utf8, AcceptsWellFormedAndRefusesMalformedBytes) {
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"caf\xc3\xa9", true},
        {"\xe2\x82\xac", true},          // U+20AC
        {"\xf0\x9f\x8e\xa5", true},      // U+1F3A5
        {"\xf4\x8f\xbf\xbf", true},      // U+10FFFF
        {"\xc3", false},                 // cut short
        {"\xe2\x82", false},             // cut short
        {"\x80", false},                 // lone continuation
        {"\xc0\xaf", false},             // overlong
        {"\xe0\x80\xaf", false},         // overlong
        {"\xed\xa0\x80", false},         // surrogate U+D800
        {"\xf4\x90\x80\x80", false},     // above U+10FFFF
        {"\xf8\x88\x80\x80\x80", false}, // five-byte form
        {"ok\xc3\x28", false},           // bad continuation
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(zevo::utf8::is_valid(bytes), valid) << ::testing::PrintToString(std::string(bytes));
}

TEST(Utf8, LossyTextReplacesEachIllFormedSequenceOnce) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a\xe2\x82z", "a\xef\xbf\xbdz"},                         // a cut-short character is one replacement
        {"\xf0\x9f\x8e", "\xef\xbf\xbd"},                         // also at the end
        {"\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd"},                 // every lone continuation byte
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a surrogate never started one
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                 // nor does an overlong lead
        {"ok\xc3\x28", "ok\xef\xbf\xbd("},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(zevo::utf8::to_valid_lossy(bytes), text) << ::testing::PrintToString(std::string(bytes));
}

TEST(Utf8, FirstCharsCountsCharactersNotBytes) {
    const struct {
        std::string_view text;
        std::size_t count;
        std::string_view head;
    } cases[] = {
        {"Scenes", 3, "Sce"},
        {"Scenes", 6, "Scenes"},
        {"Scenes", 40, "Scenes"},
        {"", 2, ""},
        {"\xc3\xa9t\xc3\xa9", 2, "\xc3\xa9t"},        // two-byte letters stay whole
        {"\xf0\x9f\x8e\xa5x", 1, "\xf0\x9f\x8e\xa5"}, // so does a four-byte one
        {"\x80\x80z", 2, "\x80\x80"},                 // a stray byte is one character
        {"ab\xe2\x82", 3, "ab\xe2"},                  // a cut-short character is one per byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(zevo::utf8::first_chars(c.text, c.count), c.head)
            << ::testing::PrintToString(std::string(c.text)) << " " << c.count;
}
