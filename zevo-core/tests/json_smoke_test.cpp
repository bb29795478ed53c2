/*
 * Reads a raw JSON value and two probe types from text, covering a written form, an error with its
 * position and a successful read.
 */
#include "zevo-core/json/json.hpp"
#include "zevo-core/json/probe_types.hpp"

#include <gtest/gtest.h>

using namespace zevo::json;

TEST(JsonSmoke, Basic) {
    auto v = value_from_str(R"({"b":1,"a":[true,null,-2,1.5,"x"]})");
    ASSERT_TRUE(v) << v.error().to_string();
    // The keys come out sorted, with a before b, whatever their order in the text.
    EXPECT_EQ(*to_compact(*v), R"({"a":[true,null,-2,1.5,"x"],"b":1})");
    auto c = from_str<probe::Chord>(R"({"ctrl":true})");
    ASSERT_FALSE(c);
    // Column 13 is the closing brace, where the absence is known.
    EXPECT_EQ(c.error().to_string(), "missing field `alt` at line 1 column 13");
    auto p = from_str<probe::Panel>(R"({"name":"a","level":3,"scale":2,"feed":{"url":"u","type":"Page"}})");
    ASSERT_TRUE(p) << p.error().to_string();
    std::cout << pretty(*p) << "\n";
}
