#include "zevo-core/url_decode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo::url {
namespace {

// The two decoders differ only in what a bare "+" is; an encoded "%2B" is a
// "+" in both.
TEST(UrlDecode, EscapesAndThePlusRule) {
    struct Case {
        std::string in;
        std::string percent;
        std::string query;
    };
    const Case cases[] = {
        {"abc", "abc", "abc"},
        {"%41%62", "Ab", "Ab"},
        {"%e2%82%AC", "\xe2\x82\xac", "\xe2\x82\xac"},
        {"a+b", "a+b", "a b"},
        {"%2B+%2b", "+++", "+ +"},
        {"%", "%", "%"},
        {"50%", "50%", "50%"},
        {"%4", "%4", "%4"},
        {"%4g%zz", "%4g%zz", "%4g%zz"},
        {"%%41", "%A", "%A"},
        {"a%00b", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percent_decoded(c.in), c.percent) << c.in;
        EXPECT_EQ(query_value_decoded(c.in), c.query) << c.in;
    }
}

} // namespace
} // namespace zevo::url
