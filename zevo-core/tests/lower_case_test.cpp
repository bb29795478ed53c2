#include "zevo-core/lower_case.hpp"

#include <gtest/gtest.h>

namespace {

using zevo::text::lower_char;
using zevo::text::to_lower;
using zevo::text::to_upper;
using zevo::text::upper_char;

TEST(LowerCase, MapsEveryScriptsCapitals) {
    EXPECT_EQ(to_lower("Hello, WORLD 42"), "hello, world 42");
    EXPECT_EQ(to_lower("ÀÉÎÕÜ Ÿ"), "àéîõü ÿ");
    EXPECT_EQ(to_lower("ŁÓDŹ ČEŠTINA"), "łódź čeština");
    EXPECT_EQ(to_lower("ЖУРНАЛ"), "журнал");
    EXPECT_EQ(to_lower("ԱՐԱՄ"), "արամ");
    EXPECT_EQ(to_lower("ＡＢＣ"), "ａｂｃ");
    EXPECT_EQ(to_lower("\U00010400"), "\U00010428"); // outside the basic plane
    EXPECT_EQ(to_lower("ß ǅ K"), "ß ǆ k");           // Kelvin sign to k
    EXPECT_EQ(lower_char(U'Ω'), U'ω');
    EXPECT_EQ(lower_char(U'7'), U'7');
}

TEST(LowerCase, SpecialMappings) {
    EXPECT_EQ(to_lower("\u0130stanbul"), "i\u0307stanbul");
    // A capital sigma ends a word only after a cased letter and before none.
    EXPECT_EQ(to_lower("\u039f\u0394\u039f\u03a3"), "\u03bf\u03b4\u03bf\u03c2");
    EXPECT_EQ(to_lower("\u039f\u0394\u039f\u03a3 \u03a3\u0391"), "\u03bf\u03b4\u03bf\u03c2 \u03c3\u03b1");
    EXPECT_EQ(to_lower("\u03a3"), "\u03c3");
    EXPECT_EQ(to_lower("\u0391\u03a3'\u0391"), "\u03b1\u03c3'\u03b1"); // the apostrophe is passed over
    EXPECT_EQ(to_lower("\u0391\u03a3."), "\u03b1\u03c2.");
}

TEST(LowerCase, KeepsBytesThatAreNotText) {
    EXPECT_EQ(to_lower(std::string("A\xFF"
                                   "B\xC3",
                                   4)),
              std::string("a\xFF"
                          "b\xC3",
                          4));
    EXPECT_EQ(to_lower(""), "");
}

TEST(UpperCase, FullMappingsOfCaptions) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Tools & app", "TOOLS & APP"},
        {"Comfort", "COMFORT"},
        {"ß", "SS"},
        {"Straße", "STRASSE"},
        {"ŉ", "\u02bcN"}, // one letter, two in capitals
        {"ﬁle", "FILE"},  // a ligature opens up
        {"éçà ǆ", "ÉÇÀ Ǆ"},
        {"журнал", "ЖУРНАЛ"},
        {"ὀδός", "ὈΔΌΣ"},
        {"ı i", "I I"}, // the dotless i and the plain one
        {"ａｂｃ 7", "ＡＢＣ 7"},
        {"\U00010428", "\U00010400"}, // outside the basic plane
        {"日本語", "日本語"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_upper(c.in), c.out) << c.in;
    EXPECT_EQ(upper_char(U'ω'), U'Ω');
    EXPECT_EQ(upper_char(U'ß'), U'ß') << "no single capital: kept";
    EXPECT_EQ(to_upper(std::string("a\xFF"
                                   "b",
                                   3)),
              std::string("A\xFF"
                          "B",
                          3));
}

} // namespace
