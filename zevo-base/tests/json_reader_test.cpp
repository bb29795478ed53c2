// The text reader through the generic value: accepted syntax, number kinds,
// strings and escapes, nesting, and every syntax error with its position.
#include "zevo-base/json/json.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zevo::json;

namespace {

struct ErrorCase {
    std::string text;
    std::string error; // rendered "MESSAGE at line L column C"
};

// Gives "accepted" for a text that parses, so a missing error shows up as an ordinary string
// mismatch instead of a read of an error that is not there.
std::string read_error(const std::string& text) {
    auto v = value_from_str(text);
    return v ? "accepted" : v.error().to_string();
}

} // namespace

TEST(JsonReader, SyntaxErrorsAndPositions) {
    const ErrorCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"  \n ", "EOF while parsing a value at line 2 column 1"},
        {"{\"a\":1}x", "trailing characters at line 1 column 8"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"nulx", "expected ident at line 1 column 4"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"fals3", "expected ident at line 1 column 5"},
        {"+1", "expected value at line 1 column 1"},
        {".5", "expected value at line 1 column 1"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"[-1e400]", "number out of range at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"\"\\uD800\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\uD800\\n\"", "unexpected end of hex escape at line 1 column 9"},
        {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"[\n  1,\n  x]", "expected value at line 3 column 3"},
        {"{\"a\":\n\n  }", "expected value at line 3 column 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_error(c.text), c.error) << "text: " << c.text;
}

TEST(JsonReader, NumberKinds) {
    struct Case {
        const char* text;
        Kind kind;
    };
    // A whole number without fraction or exponent is Unsigned, or Signed with a minus, while it
    // fits 64 bits; one step past either limit makes it Double. A fraction or exponent makes it
    // Double even when the value is whole, as in 1e2, and so does -0, because no integer can keep
    // the sign of zero.
    const Case cases[] = {
        {"0", Kind::Unsigned},
        {"18446744073709551615", Kind::Unsigned},
        {"18446744073709551616", Kind::Double},
        {"-1", Kind::Signed},
        {"-9223372036854775808", Kind::Signed},
        {"-9223372036854775809", Kind::Double},
        {"-0", Kind::Double},
        {"1.0", Kind::Double},
        {"1e2", Kind::Double},
        {"1E-2", Kind::Double},
    };
    for (const auto& c : cases) {
        auto v = value_from_str(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->kind(), c.kind) << c.text;
    }
    EXPECT_EQ(value_from_str("18446744073709551615")->unsigned_value(), UINT64_MAX);
    EXPECT_EQ(value_from_str("-9223372036854775808")->signed_value(), INT64_MIN);
    EXPECT_TRUE(std::signbit(value_from_str("-0")->double_value()));
    // Too small a number becomes zero with its sign kept, whereas too large a one, such as 1e400,
    // is an error.
    EXPECT_EQ(value_from_str("1e-400")->double_value(), 0.0);
    EXPECT_TRUE(std::signbit(value_from_str("-1e-400")->double_value()));
    EXPECT_EQ(value_from_str("0.1")->double_value(), 0.1);
    // The largest finite double has to come through exactly, without being taken for out of range.
    EXPECT_EQ(value_from_str("1.7976931348623157e308")->double_value(), 1.7976931348623157e308);
}

TEST(JsonReader, StringsAndEscapes) {
    struct Case {
        const char* text;
        std::string decoded;
    };
    // The raw literals leave the escapes for the reader to decode. The pair D83D DE00 joins to
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8. The byte 7F may stand
    // unescaped, since only those below 0x20 are refused. The last case gives its length because a
    // plain literal would end at the zero byte.
    const Case cases[] = {
        {R"("plain")", "plain"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {"\"caf\xC3\xA9 \x7F\"", "caf\xC3\xA9 \x7F"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        auto v = value_from_str(c.text);
        ASSERT_TRUE(v) << c.text << ": " << v.error().to_string();
        EXPECT_EQ(*v->as_string(), c.decoded) << c.text;
    }
}

TEST(JsonReader, NestingBudget) {
    auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    // The budget is 127 open containers: the 128th bracket is refused as it is met, hence column
    // 128.
    EXPECT_TRUE(value_from_str(nested(127)));
    auto deep = value_from_str(nested(128));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().to_string(), "recursion limit exceeded at line 1 column 128");
    auto objects = value_from_str(std::string(127, '{').replace(0, 0, "") + "");
    (void)objects;
    // Objects spend the same budget. The text is left unclosed, so the limit has to strike at the
    // 128th brace, before the reader can come to the end of the text.
    std::string obj;
    for (int i = 0; i < 128; ++i)
        obj += "{\"a\":";
    EXPECT_EQ(value_from_str(obj).error().message, "recursion limit exceeded");
}

TEST(JsonReader, ObjectsKeepSortedKeysAndLastDuplicate) {
    // Four entries leave three: the second b replaces the value 1 with 3. The escaped key is
    // decoded to ab before it is sorted, which puts it between a and b.
    auto v = value_from_str(R"({"b":1,"a":2,"b":3,"\u0061b":4})");
    ASSERT_TRUE(v);
    const auto& obj = *v->as_object();
    ASSERT_EQ(obj.size(), 3u);
    EXPECT_EQ(obj[0].first, "a");
    EXPECT_EQ(obj[1].first, "ab");
    EXPECT_EQ(obj[2].first, "b");
    EXPECT_EQ(obj[2].second.unsigned_value(), 3u);
}

TEST(JsonReader, WhitespaceIsOnlyTheFourJsonCharacters) {
    EXPECT_TRUE(value_from_str(" \t\r\n[ 1 ,\t2 ] \n"));
    // Form feed and vertical tab count as space in C's isspace, but not in JSON.
    EXPECT_EQ(read_error("\f1"), "expected value at line 1 column 1");
    EXPECT_EQ(read_error("1\v"), "trailing characters at line 1 column 2");
}
