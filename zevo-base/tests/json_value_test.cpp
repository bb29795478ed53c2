// Read access and the message builder of the generic value.
#include "zevo-base/json/json.hpp"

#include <gtest/gtest.h>

using namespace zevo::json;

TEST(JsonValue, ReadAccess) {
    auto v = value_from_str(R"({"id":7,"neg":-3,"f":2.5,"s":"x","list":[true,{"k":null}]})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["id"].as_u64(), 7u);
    EXPECT_EQ((*v)["neg"].as_i64(), -3);
    // A number converts only where the target can hold it: -3 and 2.5 have no unsigned reading,
    // while the integer 7 also reads as 7.0.
    EXPECT_FALSE((*v)["neg"].as_u64());
    EXPECT_EQ((*v)["id"].as_f64(), 7.0);
    EXPECT_FALSE((*v)["f"].as_u64());
    EXPECT_EQ(*(*v)["s"].as_string(), "x");
    EXPECT_EQ((*v)["list"][0].as_bool(), true);
    EXPECT_TRUE((*v)["list"][1]["k"].is_null());
    // Indexing past a missing key yields null again, so this chain needs no checks; find answers
    // with a null pointer instead.
    EXPECT_TRUE((*v)["missing"]["deeper"][3].is_null());
    EXPECT_EQ(v->find("missing"), nullptr);
    EXPECT_EQ((*v)["list"].size(), 2u);
}

TEST(JsonValue, BuilderKeepsKeysSortedAndKindsAsTheParser) {
    JsonValue msg;
    msg.set("z", 1).set("a", "x").set("m", JsonValue::array().push(-1).push(2.0).push(nullptr));
    // Setting a key again replaces its value, even by one of another kind, so `a` is written once.
    msg.set("a", false);
    EXPECT_EQ(*to_compact(msg), R"({"a":false,"m":[-1,2.0,null],"z":1})");
    // Both arguments are plain ints; the sign picks the kind.
    EXPECT_EQ(JsonValue(5).kind(), Kind::Unsigned);
    EXPECT_EQ(JsonValue(-5).kind(), Kind::Signed);
    EXPECT_EQ(*value_from_str(*to_compact(msg)), msg);
}

TEST(JsonValue, BufferedValuesKeepOrderAndRepeatedKeys) {
    TextReader r(R"({"b":1,"a":2,"b":3})");
    auto b = parse_buffered(r);
    ASSERT_TRUE(b);
    const auto& obj = *b->as_object();
    ASSERT_EQ(obj.size(), 3u);
    EXPECT_EQ(obj[0].first, "b");
    EXPECT_EQ(obj[2].second.as_u64(), 3u);
    // The generic value has already sorted its keys, so `a` comes first although the text began
    // with `b`.
    auto converted = to_buffered(*value_from_str(R"({"b":1,"a":2})"));
    EXPECT_EQ(converted.as_object()->front().first, "a");
}
