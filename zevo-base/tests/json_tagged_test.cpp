// The tag stage of internally tagged records and the dispatch to the
// variant's payload, on the text and value paths.
#include "zevo-base/json/json.hpp"
#include "zevo-base/json/probe_types.hpp"

#include <gtest/gtest.h>

using namespace zevo::json;
using probe::Feed;

namespace {
// Folds both outcomes into one string, so a table row can expect either the compact output or the
// error with its position.
std::string text_result(const std::string& text) {
    auto v = from_str<Feed>(text);
    return v ? compact(*v) : v.error().to_string();
}
// The text becomes a generic value before the record is read, so errors from the record carry no
// line or column. The parse result is dereferenced without a check, so a text passed here must be
// valid JSON.
std::string value_result(const std::string& text) {
    auto v = from_value<Feed>(*value_from_str(text));
    return v ? compact(*v) : v.error().to_string();
}
} // namespace

TEST(JsonTagged, TextPath) {
    struct Case {
        std::string text, result;
    };
    // Errors about the tag point at the token that caused them, errors in the payload at the end
    // of the whole record. The repeated `type` is reported at column 21, where the second key ends
    // and before its value; the repeated `url` at column 35, the closing brace. In the array form
    // the tag is not counted, so `["Picture"]` has length 0. Entries the variant does not know,
    // before or after the tag, are skipped.
    const Case cases[] = {
        {R"({"type":"Page","url":"u"})", R"({"type":"Page","url":"u","zoom":"In","note":null})"},
        {R"({"url":"u","zoom":"Out","type":"Page"})",
         R"({"type":"Page","url":"u","zoom":"Out","note":null})"},
        {R"({"url":"u","other":[1,{"x":2}],"type":"Page"})",
         R"({"type":"Page","url":"u","zoom":"In","note":null})"},
        {R"({"type":"Page","url":"u","zoom":{"Out":{}}})",
         R"({"type":"Page","url":"u","zoom":"Out","note":null})"},
        {R"(["Picture","p"])", R"({"type":"Picture","path":"p"})"},
        {R"(["Plain"])", R"({"type":"Plain"})"},
        {R"({"type":"Plain","x":1})", R"({"type":"Plain"})"},
        {"{}", "missing field `type` at line 1 column 2"},
        {"[]", "missing field `type` at line 1 column 2"},
        {R"({"type":5})", "invalid type: integer `5`, expected variant identifier at line 1 column 9"},
        {R"({"type":"page"})",
         "unknown variant `page`, expected one of `Picture`, `Page`, `Plain` at line 1 column 14"},
        {R"({"type":"Page","type":"Page"})", "duplicate field `type` at line 1 column 21"},
        {R"("Page")",
         "invalid type: string \"Page\", expected internally tagged enum Feed at line 1 column 6"},
        {"null", "invalid type: null, expected internally tagged enum Feed at line 1 column 4"},
        {R"({"type":"Page","url":"a","url":"b"})", "duplicate field `url` at line 1 column 35"},
        {R"({"type":"Page","url":5,"zoom":7})",
         "invalid type: integer `5`, expected a string at line 1 column 32"},
        {R"(["Picture"])",
         "invalid length 0, expected struct variant Feed::Picture with 1 element at line 1 column 11"},
        {R"(["Picture","a","b"])", "invalid length 2, expected 1 element in sequence at line 1 column 19"},
        {R"({"type":"Page","url":"u","zoom":{}})",
         "invalid value: map, expected map with a single key at line 1 column 35"},
        {R"({"type":"Page","url":"u","zoom":{"In":1}})",
         "invalid type: integer `1`, expected unit at line 1 column 41"},
        {R"({"type":"Page","url":"u",)", "EOF while parsing a value at line 1 column 25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_result(c.text), c.result) << c.text;
}

// The inner record closes at column 57 in both texts and the error names column 58, the byte after
// it. Here that byte is the brace of the outer record.
TEST(JsonTagged, PayloadErrorsPointWhereTheHoldingRecordGaveUp) {
    auto last = from_str<probe::Panel>(R"({"name":"n","level":1,"scale":1,"feed":{"type":"Picture"}})");
    ASSERT_FALSE(last);
    EXPECT_EQ(last.error().to_string(), "missing field `path` at line 1 column 58");
    // With more input behind the payload, column 58 is the space after the inner brace. The
    // position is neither the comma at column 59 nor the end of the document.
    auto middle =
        from_str<probe::Panel>(R"({"name":"n","level":1,"scale":1,"feed":{"type":"Picture"} , "gap":1})");
    ASSERT_FALSE(middle);
    EXPECT_EQ(middle.error().to_string(), "missing field `path` at line 1 column 58");
}

TEST(JsonTagged, ValuePath) {
    struct Case {
        std::string text, result;
    };
    // A generic object has one entry for a key and the last one wins. So `Page` followed by
    // `Picture` reads as a Picture and the second `url` replaces the first, where the text path
    // reports a duplicate field.
    const Case cases[] = {
        {R"({"url":"u","type":"Page"})", R"({"type":"Page","url":"u","zoom":"In","note":null})"},
        {R"({"type":"Page","type":"Picture","path":"p"})", R"({"type":"Picture","path":"p"})"},
        {R"({"type":"Page","url":"a","url":"b"})", R"({"type":"Page","url":"b","zoom":"In","note":null})"},
        {R"({"type":"Page","url":5,"zoom":7})", "invalid type: integer `5`, expected a string"},
        {R"({"type":"Page","url":"u","zoom":7})", "invalid type: integer `7`, expected string or map"},
        {R"({"type":3})", "invalid type: integer `3`, expected variant identifier"},
        {R"({"type":"picture"})", "unknown variant `picture`, expected one of `Picture`, `Page`, `Plain`"},
        {"{}", "missing field `type`"},
        {"[]", "missing field `type`"},
        {"null", "invalid type: null, expected internally tagged enum Feed"},
        {R"(["Picture","p"])", R"({"type":"Picture","path":"p"})"},
        {R"(["Picture","p",1])", "invalid length 2, expected 1 element in sequence"},
        {R"({"type":"Page","url":"u","zoom":{"Out":{}}})",
         R"({"type":"Page","url":"u","zoom":"Out","note":null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value_result(c.text), c.result) << c.text;
}

TEST(JsonTagged, BufferedEntriesSpendNestingBudget) {
    // The record takes one nesting level and the brackets 127 more, so the last opening bracket is
    // level 128 and fails. The text before the brackets is 20 bytes long, which puts that bracket
    // at column 147. `Plain` has no use for `x`, yet its nesting still counts.
    std::string deep = R"({"type":"Plain","x":)" + std::string(127, '[') + std::string(127, ']') + "}";
    EXPECT_EQ(text_result(deep), "recursion limit exceeded at line 1 column 147");
}
