// The writer core: float and integer texts, the string escaper, the pretty
// and compact layouts, records written from their descriptions, the round
// trip of a document that held a non-finite float, and the text handed to a
// sink in pieces.
#include "zevo-base/json/float_text.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-base/json/probe_types.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using namespace zevo::json;

namespace {
// Keeps the argument a 32-bit float, because the digits depend on the width: 0.1f widened to
// double would need 0.10000000149011612 to read back unchanged.
std::string f32_text(float v) {
    std::string s;
    append_float_text(s, v);
    return s;
}
std::string f64_text(double v) {
    std::string s;
    append_float_text(s, v);
    return s;
}
} // namespace

TEST(JsonWriter, FloatTexts) {
    struct F32 {
        float v;
        const char* text;
    };
    // Among these rows the plain layout holds from 0.000001 up to 1e12, and the exponent form
    // appears at 1e-7 and 1e13. Whole numbers keep their `.0` and negative zero its sign.
    const F32 f32_cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f, "1.0"},
        {1500.0f, "1500.0"},
        {1.5f, "1.5"},
        {12.25f, "12.25"},
        {0.5f, "0.5"},
        {0.05f, "0.05"},
        {0.1f, "0.1"},
        {2.0f / 3.0f, "0.6666667"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e+13"},
        {0.000001f, "0.000001"},
        {0.0000001f, "1e-7"},
        {1.5e-7f, "1.5e-7"},
        {FLT_MAX, "3.4028235e+38"},
        {-2.5f, "-2.5"},
    };
    for (const auto& c : f32_cases)
        EXPECT_EQ(f32_text(c.v), c.text) << c.text;
    struct F64 {
        double v;
        const char* text;
    };
    // The limits differ from the 32-bit ones: plain from 0.00001 up to 1e15, exponent at 1e-6 and
    // 1e16. The same 0.000001 is therefore plain as a float and `1e-6` as a double.
    const F64 f64_cases[] = {
        {1e15, "1000000000000000.0"}, {1e16, "1e+16"},    {0.00001, "0.00001"},
        {0.000001, "1e-6"},           {1.5e-7, "1.5e-7"}, {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},           {0.1, "0.1"},       {-0.0, "-0.0"},
    };
    for (const auto& c : f64_cases)
        EXPECT_EQ(f64_text(c.v), c.text) << c.text;

    // The description layout of error texts differs in its exponent form.
    EXPECT_EQ(describe_float_text(1e16), "1e16");
    // The value is 2^64, one more than the largest unsigned 64-bit integer. A positive exponent
    // has no plus sign in this layout.
    EXPECT_EQ(describe_float_text(18446744073709551616.0), "1.8446744073709552e19");
    EXPECT_EQ(describe_float_text(1.5e-7), "1.5e-7");
    EXPECT_EQ(describe_float_text(100.0), "100.0");
    EXPECT_EQ(describe_float_text(0.00001), "0.00001");
}

TEST(JsonWriter, StringEscapes) {
    std::string out;
    // The slash, 0x7F and the two bytes of a UTF-8 letter pass unchanged. Quote, backslash and the
    // control characters are escaped, in the short form where JSON has one and otherwise as four
    // lowercase hex digits.
    write_quoted_str(out, "\t\n\x0b\"\\/\x7f\xC3\xA9\b\f\r\x1f");
    EXPECT_EQ(out, "\"\\t\\n\\u000b\\\"\\\\/\x7f\xC3\xA9\\b\\f\\r\\u001f\"");
    out.clear();
    // The explicit length keeps the zero byte and the `b` after it; built from the bare literal,
    // the string would end after `a`.
    write_quoted_str(out, std::string("a\0b", 3));
    EXPECT_EQ(out, "\"a\\u0000b\"");
}

TEST(JsonWriter, HexEscapesWriteBackspaceAndFormFeedLikeTheOtherControls) {
    std::string out;
    // Compared with the default escapes only backspace and form feed change; tab, newline and
    // carriage return keep their short forms.
    write_quoted_str(out, "\t\n\x0b\"\\/\x7f\xC3\xA9\b\f\r\x1f", Escapes::Hex);
    EXPECT_EQ(out, "\"\\t\\n\\u000b\\\"\\\\/\x7f\xC3\xA9\\u0008\\u000c\\r\\u001f\"");
    // The parser turns `\b` and `\f` into single bytes, so the value does not remember how they
    // were spelled and the writer's setting alone decides the output.
    auto v = value_from_str("{\"k\\b\":[\"\\f\",\"\\t\"]}");
    ASSERT_TRUE(v);
    Writer w(Layout::Compact, Escapes::Hex);
    ASSERT_TRUE(write_value(w, *v));
    EXPECT_EQ(w.text(), "{\"k\\u0008\":[\"\\u000c\",\"\\t\"]}") << "keys and values alike";
    EXPECT_EQ(*to_compact(*v), "{\"k\\b\":[\"\\f\",\"\\t\"]}");
}

TEST(JsonWriter, PrettyAndCompactLayouts) {
    auto v = value_from_str(R"({"b":[],"a":{"x":[1,{}],"y":"s"},"c":[null,-1,2.5]})");
    ASSERT_TRUE(v);
    // Keys come out sorted although the text starts with `b`, and empty arrays and objects stay on
    // one line at any depth shown here.
    EXPECT_EQ(*to_pretty(*v), "{\n"
                              "  \"a\": {\n"
                              "    \"x\": [\n"
                              "      1,\n"
                              "      {}\n"
                              "    ],\n"
                              "    \"y\": \"s\"\n"
                              "  },\n"
                              "  \"b\": [],\n"
                              "  \"c\": [\n"
                              "    null,\n"
                              "    -1,\n"
                              "    2.5\n"
                              "  ]\n"
                              "}");
    EXPECT_EQ(*to_compact(*v), R"({"a":{"x":[1,{}],"y":"s"},"b":[],"c":[null,-1,2.5]})");
    EXPECT_EQ(*to_pretty(JsonValue::array()), "[]");
    EXPECT_EQ(*to_pretty(JsonValue::object()), "{}");
}

TEST(JsonWriter, RecordsWriteEveryFieldInDeclarationOrder) {
    probe::Panel p;
    p.name = "n";
    p.label = "tab\t";
    p.key = probe::Chord{true, false, true, 65};
    p.order = {"a"};
    // Given as `z` then `b` but expected as `b` then `z`: the entries of this field are written in
    // key order, while the record's own fields follow their declaration.
    p.open = {{"z", true}, {"b", false}};
    p.pos = std::pair{1.0f, -0.0f};
    p.feed = probe::Picture{"x.png"};
    // Fields not set above are written as well, with their defaults, such as 0.5 for `ratio` and
    // null for `owner`.
    EXPECT_EQ(compact(p), R"({"name":"n","level":0,"port":0,"stamp":0,"scale":1.0,"ratio":0.5,)"
                          R"("label":"tab\t","owner":null,"fit":"Fill","colour":{"r":0,"g":177,"b":64},)"
                          R"("key":{"ctrl":true,"alt":false,"shift":true,"vk":65},"order":["a"],)"
                          R"("pos":[1.0,-0.0],"open":{"b":false,"z":true},"bars":[],)"
                          R"("feed":{"type":"Picture","path":"x.png"},"gap":4.0})");
    std::string text = pretty(p);
    EXPECT_EQ(text.substr(0, 16), "{\n  \"name\": \"n\",");
    EXPECT_NE(text.find("\n  \"order\": [\n    \"a\"\n  ],\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"bars\": [],\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n}");
    auto back = from_str<probe::Panel>(text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, p);
}

TEST(JsonWriter, NonFiniteFloatsNeverReachADocument) {
    // 1e39 read into a 32-bit field is infinite; written as null it would
    // make the next read of the whole document fail. The writer puts the
    // field's default in its place.
    auto p = from_str<probe::Panel>(R"({"name":"n","level":1,"scale":1e39,"gap":1e39,"pos":[1e39,2]})");
    ASSERT_TRUE(p);
    // Without an infinite value in the record the checks below would prove nothing, so the test
    // stops here if the read did not produce one.
    ASSERT_TRUE(std::isinf(p->scale));
    // JSON has no literal for NaN, so it is put into the record directly.
    p->ratio = std::numeric_limits<double>::quiet_NaN();
    std::string text = pretty(*p);
    EXPECT_EQ(text.find("\"scale\": null"), std::string::npos);
    auto back = from_str<probe::Panel>(text);
    ASSERT_TRUE(back) << back.error().to_string() << "\n" << text;
    // Each field falls back to its own default, not to a common zero: 1 for `scale`, 4 for `gap`,
    // 0.5 for `ratio`.
    EXPECT_EQ(back->scale, 1.0f);
    EXPECT_EQ(back->gap, 4.0f);
    EXPECT_EQ(back->ratio, 0.5);
    // Only the infinite half of the pair is replaced, by 0; the finite 2 stays.
    EXPECT_EQ(back->pos, (std::pair{0.0f, 2.0f}));
}

// A writer with a sink hands over its text in pieces of a few kilobytes that
// together are the text a writer without one makes, and keeps no more.
TEST(JsonWriter, ASinkTakesTheWholeTextInPieces) {
    // Joins the pieces for comparison with the whole text, and records their number and largest
    // size to show that it came in bounded parts.
    struct Pieces : TextSink {
        std::string text;
        std::size_t count = 0;
        std::size_t largest = 0;
        void take(std::string_view piece) override {
            text += piece;
            ++count;
            largest = std::max(largest, piece.size());
        }
    };
    // The quotes and the newline in each name are lengthened by escaping. In the compact layout
    // the names alone take over 34,000 bytes, so pieces below 4160 bytes must number at least
    // nine, well above the five checked below.
    const auto write = [](Writer& w) {
        w.begin_object();
        w.key("names");
        w.begin_array();
        for (int i = 0; i < 2000; ++i)
            w.string("name \"" + std::to_string(i) + "\"\n");
        w.end_array();
        w.key("end");
        w.boolean(true);
        w.end_object();
    };
    for (const Layout layout : {Layout::Compact, Layout::Pretty}) {
        Writer whole(layout);
        write(whole);
        // Declared before the writer that hands text to it, so that it outlives that writer.
        Pieces pieces;
        Writer w(layout, Escapes::Short, pieces);
        write(w);
        EXPECT_LT(w.text().size(), 4096u + 64);
        // The end of the text may still be waiting in the writer; without this call the sink could
        // miss it and the comparison below would fail.
        w.flush();
        EXPECT_TRUE(w.text().empty());
        EXPECT_EQ(pieces.text, whole.text());
        EXPECT_GT(pieces.count, 5u);
        EXPECT_LT(pieces.largest, 4096u + 64);
    }
}
