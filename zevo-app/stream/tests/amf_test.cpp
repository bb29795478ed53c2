/*
 * Pins the AMF0 encoder and decoder to literal bytes, because a round trip alone would still pass
 * if both sides shared a mistake. Encoding tests go through encoded(), which starts from an empty
 * buffer. Decoding tests hand bytes to decode_command, which yields a list of values, or to
 * decode_value with a Reader whose position shows how much was consumed. Malformed or too deeply
 * nested input must come back as an error value.
 */
#include "zevo-app/stream/amf.hpp"

#include <gtest/gtest.h>

namespace zevo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes encoded(const Amf0Value& v) {
    Bytes out;
    amf::encode_value(out, v);
    return out;
}

TEST(Amf0, EncodesEachKindByteForByte) {
    // After the marker comes the IEEE double, high byte first: 1.0 is 3F F0 and six zero bytes.
    EXPECT_EQ(encoded(amf::number(1.0)), (Bytes{0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encoded(amf::string_value("live")), (Bytes{0x02, 0x00, 0x04, 'l', 'i', 'v', 'e'}));
    EXPECT_EQ(encoded(amf::object({})), (Bytes{0x03, 0x00, 0x00, 0x09}));
    EXPECT_EQ(encoded(amf::null()), (Bytes{0x05}));
    EXPECT_EQ(encoded(amf::boolean(true)), (Bytes{0x01, 0x01}));
    EXPECT_EQ(encoded(amf::object({{"a", amf::boolean(false)}})),
              (Bytes{0x03, 0x00, 0x01, 'a', 0x01, 0x00, 0x00, 0x00, 0x09}));
    Bytes ecma;
    // The marker is followed by a four-byte count, here 1, and then by the pairs and the 00 00 09
    // end mark that an object has too.
    amf::encode_ecma_array(ecma, {{"w", amf::null()}});
    EXPECT_EQ(ecma, (Bytes{0x08, 0, 0, 0, 1, 0x00, 0x01, 'w', 0x05, 0x00, 0x00, 0x09}));
}

TEST(Amf0, LongStringIsCutTo65535Bytes) {
    auto out = encoded(amf::string_value(std::string(70000, 'x')));
    // Three bytes go to the marker and the 16-bit length. 70000 does not fit that length, so text
    // and length both stop at 65535, FF FF.
    ASSERT_EQ(out.size(), 3u + 65535u);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0xFF);
}

TEST(Amf0, RoundTripsACommand) {
    // 1 and -2.5 have exact binary forms, so comparing the decoded doubles for equality is sound.
    std::vector<Amf0Value> values{
        amf::string_value("connect"), amf::number(1),
        amf::object({{"app", amf::string_value("live")}, {"inner", amf::object({{"n", amf::number(-2.5)}})}}),
        amf::null(), amf::boolean(true)};
    auto decoded = amf::decode_command(amf::encode_command(values));
    ASSERT_TRUE(decoded) << decoded.error().text;
    EXPECT_EQ(*decoded, values);
}

struct DecodeCase {
    const char* name;
    Bytes bytes;
    std::string error; // empty: must succeed
};

TEST(Amf0, DecodeErrorsAndFoldedKinds) {
    // In the first case the length says 5 and two bytes follow. In the third an empty key is
    // followed by 0x07 where 0x09 must stand.
    const std::vector<DecodeCase> cases{
        {"short string", {0x02, 0x00, 0x05, 'a', 'b'}, "malformed AMF0: truncated"},
        {"short number", {0x00, 0x3F}, "malformed AMF0: truncated"},
        {"object without end", {0x03, 0x00, 0x00, 0x07}, "malformed AMF0: missing object end"},
        {"object cut off", {0x03, 0x00, 0x01, 'a'}, "malformed AMF0: truncated"},
        {"unknown 0x11", {0x11}, "malformed AMF0: unknown type 0x11"},
        {"unknown 0x0b", {0x0B}, "malformed AMF0: unknown type 0xb"},
        {"ecma without count", {0x08, 0x00}, "malformed AMF0: truncated"},
        {"strict array short", {0x0A, 0, 0, 0, 3, 0x05}, "malformed AMF0: truncated"},
        {"undefined", {0x06}, ""},
    };
    for (const auto& c : cases) {
        auto r = amf::decode_command(c.bytes);
        if (c.error.empty()) {
            EXPECT_TRUE(r) << c.name;
        } else {
            ASSERT_FALSE(r) << c.name;
            EXPECT_EQ(r.error().text, c.error) << c.name;
            EXPECT_EQ(r.error().kind, IoErrorKind::InvalidData) << c.name;
        }
    }
}

TEST(Amf0, EcmaArrayBecomesObjectAndStrictArrayNull) {
    auto ecma = amf::decode_command(Bytes{0x08, 0, 0, 0, 1, 0x00, 0x01, 'a', 0x05, 0x00, 0x00, 0x09});
    ASSERT_TRUE(ecma);
    ASSERT_EQ(ecma->size(), 1u);
    EXPECT_EQ((*ecma)[0], amf::object({{"a", amf::null()}}));

    Bytes strict{0x0A, 0, 0, 0, 2, 0x05, 0x05};
    amf::Reader reader{strict, 0};
    auto v = amf::decode_value(reader);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->is_null());
    // Marker 1 + count 4 + two nulls 2 = 7: the elements are consumed although the result is null,
    // so a following value would be read from the right place.
    EXPECT_EQ(reader.pos, 7u);
}

TEST(Amf0, InvalidUtf8BecomesReplacementCharacter) {
    auto r = amf::decode_command(Bytes{0x02, 0x00, 0x03, 'a', 0xFF, 'b'});
    ASSERT_TRUE(r);
    // 0xFF cannot occur in UTF-8 and turns into U+FFFD, EF BF BD. The literal is split because a b
    // straight after \xBD would be read as one more hex digit.
    EXPECT_EQ(*(*r)[0].string(), "a\xEF\xBF\xBD"
                                 "b");
}

TEST(Amf0, DeepNestingIsRefusedNotRecursedWithoutBound) {
    // Each round opens an object whose key "a" has the next object as its value. The input also
    // ends unfinished, so the error text proves that the depth limit was met before the end of the
    // data.
    Bytes deep;
    for (int i = 0; i < 100000; ++i)
        deep.insert(deep.end(), {0x03, 0x00, 0x01, 'a'});
    auto r = amf::decode_command(deep);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, "malformed AMF0: nesting too deep");

    Bytes strict; // strict arrays nest too
    for (int i = 0; i < 100000; ++i)
        strict.insert(strict.end(), {0x0A, 0, 0, 0, 1});
    EXPECT_FALSE(amf::decode_command(strict));
}

} // namespace
} // namespace zevo
