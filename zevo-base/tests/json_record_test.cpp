// Records read through their descriptions on the three paths: text (with
// positions), parsed value and buffered content, and the places where the
// paths differ.
#include "zevo-base/json/json.hpp"
#include "zevo-base/json/probe_types.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

using namespace zevo::json;
using probe::Chord;
using probe::Panel;

namespace {

// Reads straight from the text, so the message ends with a line and column.
template <typename T> std::string text_error(const std::string& text) {
    auto v = from_str<T>(text);
    return v ? "accepted" : v.error().to_string();
}

// Parses the whole text into a value first and reads the record from that. The prefix keeps a
// syntax error of the first step apart from an error of the record reader, which has no position
// to give.
template <typename T> std::string value_error(const std::string& text) {
    auto parsed = value_from_str(text);
    if (!parsed)
        return "unparsable: " + parsed.error().to_string();
    auto v = from_value<T>(std::move(*parsed));
    return v ? "accepted" : v.error().to_string();
}

// Reads from the buffered form, which still holds repeated keys that a parsed value has already
// merged into one.
template <typename T> std::string content_error(const std::string& text) {
    TextReader r(text);
    auto buffered = parse_buffered(r);
    if (!buffered)
        return "unparsable: " + buffered.error().to_string();
    auto v = from_content<T>(std::move(*buffered));
    return v ? "accepted" : v.error().to_string();
}

// A Panel with its required keys and the given entries; an entry for a
// required key takes that key's place.
std::string panel_with(const std::string& entries) {
    // The entries go first and the missing required keys after them: "level":300 gives
    // {"level":300,"name":"n","scale":1}. The entries must not be empty, or the object would start
    // with a comma.
    std::string text = "{" + entries;
    for (const char* key : {"\"name\":\"n\"", "\"level\":1", "\"scale\":1"}) {
        std::string k(key);
        // Compares the quoted key up to its colon, here "level": for example. This is a plain text
        // search, so a key of the same name nested inside an entry would also keep the required
        // one out.
        if (entries.find(k.substr(0, k.find(':') + 1)) == std::string::npos)
            text += "," + k;
    }
    return text + "}";
}

} // namespace

TEST(JsonRecordText, ChordErrors) {
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {R"({"ctrl":true,"alt":false,"shift":true,"vk":65})", "accepted"},
        {R"({"ctrl":true})", "missing field `alt` at line 1 column 13"},
        {R"({"ctrl":1})", "invalid type: integer `1`, expected a boolean at line 1 column 9"},
        {R"({"vk":65,"vk":66})", "duplicate field `vk` at line 1 column 13"},
        {R"({"vk":65,"vk" :66})", "duplicate field `vk` at line 1 column 14"},
        {"[true,true]", "invalid length 2, expected struct Chord with 4 elements at line 1 column 11"},
        {"[true,true,false,65,1]", "trailing characters at line 1 column 21"},
        {"[true,true,false,65,]", "trailing comma at line 1 column 21"},
        {"[true,true,false,65]", "accepted"},
        {R"({"ctrl":true,"alt":true,"shift":true,"\u0076k":1})", "accepted"},
        {R"({"ctrl":true,"alt":true,"shift":true,"VK":1})", "missing field `vk` at line 1 column 44"},
        {"null", "invalid type: null, expected struct Chord at line 1 column 4"},
        {"\"x\"", "invalid type: string \"x\", expected struct Chord at line 1 column 3"},
        {"5", "invalid type: integer `5`, expected struct Chord at line 1 column 1"},
        {"x", "expected value at line 1 column 1"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\"ctrl\":true,\"alt\":true,\"shift\":true,\"vk\":1}\n", "accepted"},
        {"{\"ctrl\":true,\"alt\":true,\"shift\":true,\"vk\":1}\nx", "trailing characters at line 2 column 1"},
        {"\xEF\xBB\xBF[true,true,true,1]", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_error<Chord>(c.text), c.error) << c.text;
}

// An integer outside the field's range is an invalid value, while a number of another kind is an
// invalid type even when it is whole, as with 1.0 or 1e2. The stamp 18446744073709551616 is one
// past the largest u64, so it is already a floating point number when the field sees it.
TEST(JsonRecordText, FieldTypeErrors) {
    struct Case {
        std::string entry, error;
    };
    const Case cases[] = {
        {R"("owner":null)", "accepted"},
        {R"("level":300)", "invalid value: integer `300`, expected u8"},
        {R"("level":-1)", "invalid value: integer `-1`, expected u8"},
        {R"("level":1.0)", "invalid type: floating point `1.0`, expected u8"},
        {R"("level":-0)", "invalid type: floating point `-0.0`, expected u8"},
        {R"("level":"5")", "invalid type: string \"5\", expected u8"},
        {R"("port":65536)", "invalid value: integer `65536`, expected u16"},
        {R"("stamp":18446744073709551616)",
         "invalid type: floating point `1.8446744073709552e19`, expected u64"},
        {R"("stamp":1e2)", "invalid type: floating point `100.0`, expected u64"},
        {R"("scale":1e400)", "number out of range"},
        {R"("scale":"1")", "invalid type: string \"1\", expected f32"},
        {R"("ratio":true)", "invalid type: boolean `true`, expected f64"},
        {R"("label":5)", "invalid type: integer `5`, expected a string"},
        {R"("colour":null)", "invalid type: null, expected struct Swatch"},
        {R"("colour":[1,2])", "invalid length 2, expected struct Swatch with 3 elements"},
        {R"("key":null)", "accepted"},
        {R"("order":null)", "invalid type: null, expected a sequence"},
        {R"("order":{})", "invalid type: map, expected a sequence"},
        {R"("order":["a",1])", "invalid type: integer `1`, expected a string"},
        {R"("order":["a" "b"])", "expected `,` or `]`"},
        {R"("pos":[1])", "invalid length 1, expected a tuple of size 2"},
        {R"("pos":[1,2,3])", "trailing characters"},
        {R"("pos":{})", "invalid type: map, expected a tuple of size 2"},
        {R"("open":[])", "invalid type: sequence, expected a map"},
        {R"("open":{"a":1})", "invalid type: integer `1`, expected a boolean"},
        {R"("fit":{})", "expected value"},
        {R"("fit":{"Fill":1})", "invalid type: integer `1`, expected unit"},
        {R"("fit":{"Fill":{}})", "invalid type: map, expected unit"},
        {R"("fit":{"Fill":null,"Stretch":null})", "expected value"},
        {R"("fit":"fill")", "unknown variant `fill`, expected one of `Fill`, `Contain`, `Stretch`"},
        {R"("fit":"")", "unknown variant ``, expected one of `Fill`, `Contain`, `Stretch`"},
        {R"("fit":1)", "expected value"},
        {R"("fit":{1:null})", "key must be a string"},
        {R"("fit":{"Fill" null})", "expected `:`"},
        {R"("fit":{"Fill":nul})", "expected ident"},
        {R"("unknown":[[[{"deep":[1e400,"\uDC00"]}]]])", "accepted"},
        {R"("unknown":[1,])", "expected value"},
        {R"("unknown":{"a":1,})", "key must be a string"},
        {R"("unknown":"\q")", "invalid escape"},
    };
    for (const auto& c : cases) {
        // Drops the position, which the next test covers. Without a position find gives npos and
        // substr keeps the whole string, so "accepted" stays as it is.
        std::string got = text_error<Panel>(panel_with(c.entry));
        EXPECT_EQ(got.substr(0, got.find(" at line ")), c.error) << c.entry;
    }
}

TEST(JsonRecordText, ErrorPositionsOfFieldValues) {
    // Errors about a value point just after it (before a bracket); errors
    // of a nested record just after its closing bracket.
    EXPECT_EQ(text_error<Panel>(R"({"name":"n","level":1,"scale":1,"colour":{"r":1}})"),
              "missing field `g` at line 1 column 48");
    // The brackets stand at columns 42 and 43. The length is known only once the closing one has
    // been read, so the error points there.
    EXPECT_EQ(text_error<Panel>(R"({"name":"n","level":1,"scale":1,"colour":[]})"),
              "invalid length 0, expected struct Swatch with 3 elements at line 1 column 43");
    // A wrong type is noticed before the bracket is taken, so the column is that of the colon, 40,
    // and not of the bracket at 41.
    EXPECT_EQ(text_error<Panel>(R"({"name":"n","level":1,"scale":1,"label":[]})"),
              "invalid type: sequence, expected a string at line 1 column 40");
    EXPECT_EQ(text_error<Panel>("{\"name\":\"n\",\n\"level\":1,\n\"scale\":true}"),
              "invalid type: boolean `true`, expected f32 at line 3 column 12");
}

TEST(JsonRecordText, DefaultsOptionalsAndArrayForm) {
    // Only the required keys are given, so the other values checked here come from the defaults of
    // the description, and label, an optional, stays empty.
    auto p = from_str<Panel>(R"({"name":"n","level":1,"scale":2})");
    ASSERT_TRUE(p) << p.error().to_string();
    EXPECT_EQ(p->port, 8080);
    EXPECT_EQ(p->colour, (probe::Swatch{0, 177, 64}));
    EXPECT_FALSE(p->label);
    EXPECT_EQ(p->gap, 4.0f);
    EXPECT_EQ(p->scale, 2.0f);

    // Array form: defaulted keys may be left off the end, an optional one
    // without a default may not; the length names the missing key's place.
    EXPECT_EQ(text_error<Panel>(R"(["n",1])"),
              "invalid length 4, expected struct Panel with 17 elements at line 1 column 7");
    // Five elements are given. The sixth key has a default, so the first gap that matters is the
    // seventh key, with six places before it.
    EXPECT_EQ(text_error<Panel>(R"(["n",1,9,9,2])"),
              "invalid length 6, expected struct Panel with 17 elements at line 1 column 13");
    // Eleven elements reach past the last key that needs one; the remaining six may be left out.
    EXPECT_EQ(text_error<Panel>(R"(["n",1,9,9,2,0.5,null,null,"Fill",[0,0,0],null])"), "accepted");

    // 1e39 fits a double but not a float, whose limit is about 3.4e38, so it narrows to infinity
    // instead of failing as 1e400 does. The sign of -0 survives, and a whole number is accepted
    // for a float field.
    auto floats = from_str<Panel>(R"({"name":"n","level":1,"scale":1e39,"ratio":-0,"gap":7})");
    ASSERT_TRUE(floats);
    EXPECT_TRUE(std::isinf(floats->scale));
    EXPECT_TRUE(std::signbit(floats->ratio));
    EXPECT_EQ(floats->gap, 7.0f);

    // Keys of a map are data and not fields, so a repeated one is no duplicate error: the later
    // value stays.
    auto map = from_str<Panel>(panel_with(R"("open":{"a":true,"a":false})"));
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->open.at("a"));
}

TEST(JsonRecordText, UnknownKeyNestedAThousandDeepIsSkipped) {
    // Far deeper than the 127 levels the generic value allows, so skipping an unknown key must not
    // draw on that budget.
    std::string deep = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_EQ(text_error<Panel>(panel_with("\"skip\":" + deep)), "accepted");
}

TEST(JsonRecordValue, FieldErrors) {
    struct Case {
        std::string text, error;
    };
    // A parsed value gives up its keys in sorted order, so with r at 300 and b at -1 the error is
    // about b. Four elements are too many and two too few, and each has its own wording. A string
    // quoted in a message is escaped again, as the tab shows.
    const Case cases[] = {
        {R"({"r":255,"g":0,"b":0})", "accepted"},
        {R"({"r":256,"g":0,"b":0})", "invalid value: integer `256`, expected u8"},
        {R"({"r":255.0,"g":0,"b":0})", "invalid type: floating point `255.0`, expected u8"},
        {R"({"r":300,"g":0,"b":-1})", "invalid value: integer `-1`, expected u8"},
        {R"({"R":1,"G":2,"B":3})", "missing field `r`"},
        {"[1,2,3,4]", "invalid length 4, expected fewer elements in array"},
        {"[1,2]", "invalid length 2, expected struct Swatch with 3 elements"},
        {"[]", "invalid length 0, expected struct Swatch with 3 elements"},
        {"null", "invalid type: null, expected struct Swatch"},
        {"true", "invalid type: boolean `true`, expected struct Swatch"},
        {"\"a\\tb\"", "invalid type: string \"a\\tb\", expected struct Swatch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value_error<probe::Swatch>(c.text), c.error) << c.text;
}

TEST(JsonRecordValue, PanelFields) {
    struct Case {
        std::string entry, error;
    };
    // Here the number of entries in fit is checked before their names: two unknown names give the
    // single key message and not an unknown variant. Numbers keep their kind from parsing, so 2.0
    // is refused for port, while 1e300 is accepted for scale although no float can hold it.
    const Case cases[] = {
        {R"("stamp":4294967296)", "accepted"},
        {R"("port":2.0)", "invalid type: floating point `2.0`, expected u16"},
        {R"("scale":1e300)", "accepted"},
        {R"("label":null)", "accepted"},
        {R"("label":5)", "invalid type: integer `5`, expected a string"},
        {R"("order":{})", "invalid type: map, expected a sequence"},
        {R"("fit":"Fill")", "accepted"},
        {R"("fit":{"Fill":null})", "accepted"},
        {R"("fit":{"Fill":{}})", "invalid type: map, expected unit"},
        {R"("fit":{"Fill":0})", "invalid type: integer `0`, expected unit"},
        {R"("fit":{})", "invalid value: map, expected map with a single key"},
        {R"("fit":{"Fill":null,"Stretch":null})", "invalid value: map, expected map with a single key"},
        {R"("fit":{"x":null,"y":null})", "invalid value: map, expected map with a single key"},
        {R"("fit":2)", "invalid type: integer `2`, expected string or map"},
        {R"("fit":null)", "invalid type: null, expected string or map"},
        {R"("fit":["Fill"])", "invalid type: sequence, expected string or map"},
        {R"("fit":"fill")", "unknown variant `fill`, expected one of `Fill`, `Contain`, `Stretch`"},
        {R"("pos":[1,2,3])", "invalid length 3, expected fewer elements in array"},
        {R"("key":[true,true,true,1,2])", "invalid length 5, expected fewer elements in array"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value_error<Panel>(panel_with(c.entry)), c.error) << c.entry;
}

TEST(JsonRecordValue, EntriesComeInKeyOrder) {
    // Text order reports the first bad entry of the text, the value path the
    // one whose key sorts first.
    std::string text = panel_with(R"("scale":"x","fit":5)");
    // The expected message is 38 characters long, so the cut removes just the position behind it.
    EXPECT_EQ(text_error<Panel>(text).substr(0, 38), "invalid type: string \"x\", expected f32");
    EXPECT_EQ(value_error<Panel>(text), "invalid type: integer `5`, expected string or map");
}

TEST(JsonRecordContent, PathDifferences) {
    // An empty object as a unit variant's payload, extra elements, repeated
    // keys: the three paths differ exactly here.
    EXPECT_EQ(content_error<Panel>(panel_with(R"("fit":{"Fill":{}})")), "accepted");
    // Only an empty object passes as a unit payload; a single entry is enough to have it refused.
    EXPECT_EQ(content_error<Panel>(panel_with(R"("fit":{"Fill":{"a":1}})")),
              "invalid type: map, expected unit");
    // The count of wanted elements is named here, where the value path speaks of fewer elements in
    // array.
    EXPECT_EQ(content_error<probe::Swatch>("[1,2,3,4]"), "invalid length 4, expected 3 elements in sequence");
    EXPECT_EQ(content_error<Panel>(panel_with(R"("pos":[1,2,3])")),
              "invalid length 3, expected 2 elements in sequence");
    EXPECT_EQ(content_error<probe::Swatch>(R"({"r":1,"g":2,"b":3,"r":4})"), "duplicate field `r`");
    // Parsing has already let the later r replace the first, so the record reader meets three
    // different keys.
    EXPECT_EQ(value_error<probe::Swatch>(R"({"r":1,"g":2,"b":3,"r":4})"), "accepted");
    EXPECT_EQ(text_error<probe::Swatch>(R"({"r":1,"g":2,"b":3,"r":4})"),
              "duplicate field `r` at line 1 column 22");
    EXPECT_EQ(content_error<probe::Swatch>("[1,2]"),
              "invalid length 2, expected struct Swatch with 3 elements");
    EXPECT_EQ(content_error<Panel>(panel_with(R"("ratio":"x")")), "invalid type: string \"x\", expected f64");
}

TEST(JsonRecordValue, DeepValuesFromOtherProducersAreRefused) {
    // A value built by code may nest deeper than the parser allows; the
    // readers refuse it instead of recursing without bound.
    JsonValue v = JsonValue::array();
    // Each turn makes the old value the only element of a new array, so v ends up 201 levels deep,
    // past the 127 that the parser accepts.
    for (int i = 0; i < 200; ++i) {
        JsonValue outer = JsonValue::array();
        outer.push(std::move(v));
        v = std::move(outer);
    }
    JsonValue panel = JsonValue::object();
    // Here v is passed without a move because it is needed twice more below. The field wants
    // strings, so the first inner array is refused by its type and the levels under it are not
    // entered.
    panel.set("name", "n").set("level", 1).set("scale", 1.0).set("order", v);
    auto r = from_value<Panel>(panel);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "invalid type: sequence, expected a string");
    JsonValue bars = JsonValue::object();
    // For this field only the refusal counts, not its wording.
    bars.set("name", "n").set("level", 1).set("scale", 1.0).set("bars", v);
    EXPECT_FALSE(from_value<Panel>(bars));
    // Writing has the same guard: no compact text comes out for a value this deep.
    EXPECT_FALSE(to_compact(v));
}

namespace {
// A count that the stored form calls a machine word.
struct Deck {
    // An ordinary 64-bit number in memory; the codec in the description changes what the error
    // messages call it.
    std::uint64_t slide = 0;
    bool operator==(const Deck&) const = default;
};
} // namespace

// A specialization has to stand in a namespace that encloses zevo::json, so it cannot go into the
// unnamed one with Deck. It also has to come before the first reader or writer call for Deck.
template <>
inline constexpr auto zevo::json::description<Deck> =
    record("Deck", with_codec<UsizeCodec>(defaulted("slide", &Deck::slide)));

TEST(JsonRecordFieldCodec, AFieldCanNameItsNumbersDifferently) {
    // The message says usize where a plain field of this type would say u64; the value and content
    // paths below have to agree.
    EXPECT_EQ(text_error<Deck>(R"({"slide":-1})"),
              "invalid value: integer `-1`, expected usize at line 1 column 11");
    EXPECT_EQ(value_error<Deck>(R"({"slide":2.5})"), "invalid type: floating point `2.5`, expected usize");
    EXPECT_EQ(content_error<Deck>(R"(["2"])"), "invalid type: string \"2\", expected usize");
    // The largest u64 must come back digit for digit. A detour through a double would round it up
    // to 18446744073709551616.
    auto big = from_str<Deck>(R"({"slide":18446744073709551615})");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->slide, 18446744073709551615u);
    EXPECT_EQ(compact(*big), R"({"slide":18446744073709551615})");
    // The only field has a default, so an empty array is a whole Deck with slide 0.
    EXPECT_EQ(*from_str<Deck>("[]"), Deck{});
}

namespace {

// A record with a key of an earlier file form: read on every path like a
// defaulted key, never written.
struct Legacy {
    std::uint32_t now = 0;
    // Optional, so that a file without the old key stays apart from one that gives it as 0.
    std::optional<std::uint32_t> before;
    bool operator==(const Legacy&) const = default;
};

} // namespace

namespace zevo::json {
// The order of the fields here is also the order of the array form: [3,4] sets now to 3 and before
// to 4.
template <>
inline constexpr auto description<Legacy> =
    record("Legacy", defaulted("now", &Legacy::now), read_only("before", &Legacy::before));
} // namespace zevo::json

TEST(JsonRecordReadOnly, ReadOnEveryPathButNeverWritten) {
    const Legacy both{3, 4};
    // Both spellings describe the same record, so the object form and the array form are compared
    // with one expected value.
    for (const char* text : {R"({"now":3,"before":4})", "[3,4]"}) {
        auto t = from_str<Legacy>(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(*t, both);
        auto parsed = value_from_str(text);
        ASSERT_TRUE(parsed);
        auto v = from_value<Legacy>(std::move(*parsed));
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(*v, both);
    }
    // A read-only key may be left off the end of an array as a defaulted one may; before is then
    // empty.
    auto short_array = from_str<Legacy>("[3]");
    ASSERT_TRUE(short_array);
    EXPECT_EQ(*short_array, (Legacy{3, std::nullopt}));
    // Being read-only does not exempt the key from the duplicate check; column 20 is the closing
    // quote of its second name.
    EXPECT_EQ(text_error<Legacy>(R"({"before":1,"before":2})"),
              "duplicate field `before` at line 1 column 20");
    // Though before holds 4 in this record, neither layout writes it, so reading a file and
    // writing it again drops the old key.
    EXPECT_EQ(compact(both), R"({"now":3})");
    EXPECT_EQ(pretty(both), "{\n  \"now\": 3\n}");
}

// Maps keyed by text hold any field type, maps among them, on every path.
TEST(JsonMap, MapsOfMapsOnEveryPath) {
    using Store = std::map<std::string, std::map<std::string, std::string>>;
    const Store want{{"a", {{"", "x"}, {"y", "z"}}}, {"b", {}}};
    // The keys are out of order, y comes twice and one key is empty. Each path has to sort them,
    // keep the later z and treat the empty key like any other.
    const std::string text = R"({"b":{},"a":{"y":"0","":"x","y":"z"}})";
    auto t = from_str<Store>(text);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, want) << "a repeated key keeps its later value";
    auto parsed = value_from_str(text);
    ASSERT_TRUE(parsed);
    auto v = from_value<Store>(std::move(*parsed));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, want);
    // The third path starts again from the text, because the parsed value has already merged the
    // repeated y.
    TextReader r(text);
    auto buffered = parse_buffered(r);
    ASSERT_TRUE(buffered);
    auto c = from_content<Store>(std::move(*buffered));
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, want);
    // std::map decides the order of the output: a before b, and the empty key before y.
    EXPECT_EQ(compact(want), R"({"a":{"":"x","y":"z"},"b":{}})");

    // The error comes from the inner map and points at the number itself, column 11.
    EXPECT_EQ(text_error<Store>(R"({"a":{"x":1}})"),
              "invalid type: integer `1`, expected a string at line 1 column 11");
    // As with the fields of a record, the wrong type is reported before its bracket, at the colon
    // in column 5.
    EXPECT_EQ(text_error<Store>(R"({"a":[]})"), "invalid type: sequence, expected a map at line 1 column 5");
    EXPECT_EQ(text_error<Store>(R"({"a":{"x":"y",}})"), "trailing comma at line 1 column 15");
    // The same fault as in the first text case above, with the same words but no position.
    EXPECT_EQ(value_error<Store>(R"({"a":{"x":1}})"), "invalid type: integer `1`, expected a string");
    EXPECT_EQ(content_error<Store>(R"({"a":"x"})"), "invalid type: string \"x\", expected a map");
}
