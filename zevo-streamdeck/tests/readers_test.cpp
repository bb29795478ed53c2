// The pure readers of the plugin: link and remote.json resolution, the
// query encoder, state-document readers, action settings and title texts.
#include "zevo-base/json/json.hpp"
#include "zevo-streamdeck/endpoint.hpp"
#include "zevo-streamdeck/settings.hpp"
#include "zevo-streamdeck/state_read.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace zevo::plugin {
namespace {

// A failed parse is recorded as a non-fatal test failure with the offending text, and a default
// value is returned, so the caller goes on without dereferencing an empty result.
json::JsonValue parse(std::string_view text) {
    auto v = json::value_from_str(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : json::JsonValue();
}

TEST(LinkResolution, TakesSchemeHostAndFirstTokenMember) {
    // Surrounding whitespace is dropped and the path is not kept, so only scheme, host and port
    // reach the endpoint.
    EXPECT_EQ(endpoint_from_link("  http://127.0.0.1:9000/?t=abc \n"),
              (Endpoint{"http://127.0.0.1:9000", "abc", "link"}));
    // Other query members are skipped, and of two t members the first wins.
    EXPECT_EQ(endpoint_from_link("http://10.0.0.2:9000/api/state?x=1&t=first&t=second"),
              (Endpoint{"http://10.0.0.2:9000", "first", "link"}));
    EXPECT_EQ(endpoint_from_link("https://127.0.0.1:9000/?t=k"),
              (Endpoint{"https://127.0.0.1:9000", "k", "link"}));
    // The slash before the query is optional, and an empty token still counts as a token. Only a
    // missing t member refuses the link.
    EXPECT_EQ(endpoint_from_link("http://host?t="), (Endpoint{"http://host", "", "link"}));
    EXPECT_EQ(endpoint_from_link("http:///?t=k"), (Endpoint{"http://", "k", "link"}));
}

TEST(LinkResolution, RefusesForeignLinks) {
    // The key must be exactly t and the scheme lower case. The last two entries are shorter than
    // the full scheme prefix, so they also cover the length edge of that comparison.
    for (std::string_view link :
         {"http://127.0.0.1:9000/", "http://127.0.0.1:9000/?token=abc", "HTTP://127.0.0.1:9000/?t=abc",
          "127.0.0.1:9000/?t=abc", "ftp://x/?t=a", "", "http:/", "https:/"})
        EXPECT_FALSE(endpoint_from_link(link)) << link;
}

TEST(LinkResolution, TokenIsKeptAsTheServerReadsIt) {
    // Requests encode the token again, so an encoded link token reaches the
    // server unchanged.
    EXPECT_EQ(endpoint_from_link("http://h/?t=a%26b+c")->token, "a&b c");
    // Escapes that are cut short or not hexadecimal stay as literal text instead of failing the
    // decode.
    EXPECT_EQ(query_decode("100%"), "100%");
    EXPECT_EQ(query_decode("%zz%4"), "%zz%4");
    EXPECT_EQ(url_encode(query_decode("a%26b")), "a%26b");
}

TEST(LinkResolution, UrlEncodeKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(url_encode("Scene-1_a.b~c"), "Scene-1_a.b~c");
    EXPECT_EQ(url_encode("a&b=c"), "a%26b%3Dc");
    EXPECT_EQ(url_encode("50%"), "50%25");
    EXPECT_EQ(url_encode("Main stage"), "Main%20stage");
    // Encoding works byte by byte: the two UTF-8 bytes of the accented letter become two escapes,
    // with upper-case hex digits.
    EXPECT_EQ(url_encode("Caf\xC3\xA9"), "Caf%C3%A9");
}

class RemoteJson : public ::testing::Test {
protected:
    // Runs before each test, so every case starts with the folder in place but no remote.json. The
    // folder must be created here because an output stream does not create directories.
    void SetUp() override {
        env_.set("APPDATA", dir_.path().string());
        std::filesystem::create_directories(dir_.path() / "Zevox2");
    }
    // Opening truncates, so each call replaces the previous document. The temporary stream closes
    // at the end of the statement, which puts the text on disk before the next resolve reads it.
    // Binary mode keeps newlines and invalid bytes exactly as given.
    void write(std::string_view text) {
        std::ofstream(dir_.path() / "Zevox2" / "remote.json", std::ios::binary) << text;
    }
    // Members are destroyed in reverse order, so env_ goes first, while the directory object it
    // points into still exists.
    testing::TempDir dir_;
    testing::ScopedEnv env_;
};

TEST_F(RemoteJson, PortAndTokenGiveTheLocalEndpoint) {
    write(R"({"port":9000,"token":"abc","other":1})");
    EXPECT_EQ(resolve_endpoint(std::nullopt), (Endpoint{"http://127.0.0.1:9000", "abc", "this machine"}));
    write(" {\"token\":\"\",\"port\":70000}\n");
    EXPECT_EQ(resolve_endpoint(std::nullopt), (Endpoint{"http://127.0.0.1:70000", "", "this machine"}));
}

TEST_F(RemoteJson, BadDocumentsGiveNoEndpoint) {
    EXPECT_FALSE(resolve_endpoint(std::nullopt)); // no file yet
    // The port must be written as a plain integer: 9000.0 and 9e3 are refused although their value
    // is whole. The token must be present and a string. Trailing data, a root that is no object,
    // an invalid UTF-8 byte and an empty file also give no endpoint.
    for (std::string_view text :
         {R"({"port":"9000","token":"a"})", R"({"port":9000.0,"token":"a"})", R"({"port":-1,"token":"a"})",
          R"({"port":9e3,"token":"a"})", R"({"port":9000})", R"({"port":9000,"token":5})",
          R"({"port":9000,"token":"a"} {})", R"([9000,"a"])", "{\"port\":9000,\"token\":\"\xFF\"}", ""}) {
        write(text);
        EXPECT_FALSE(resolve_endpoint(std::nullopt)) << text;
    }
}

TEST_F(RemoteJson, NoAppDataMeansNoEndpointAndALinkWins) {
    write(R"({"port":9000,"token":"abc"})");
    // The label shows which source was used, as remote.json is valid here too.
    EXPECT_EQ(resolve_endpoint(std::string("http://h:1/?t=x"))->label, "link");
    // A link that cannot be read does not fall back to remote.json.
    EXPECT_FALSE(resolve_endpoint(std::string("nope")));
    // The file is still on disk, so the missing endpoint comes from the variable alone.
    env_.set("APPDATA", std::nullopt);
    EXPECT_FALSE(resolve_endpoint(std::nullopt));
}

// Shared by the state reader tests and never modified. The gaps are deliberate: a scene and a
// layer without a name, a number among the scenes of A, a set without scenes and a layer whose
// "on" is text. Changing an entry shifts the expected indexes below.
const json::JsonValue studio = parse(R"({
    "scenes": [{"name": "Main stage"}, {"key": "F2"}, {"name": "Close-up"}],
    "sets": [{"name": "A", "active": true, "scenes": ["One", 2, "Three"]},
             {"name": "B", "active": false, "scenes": []}, {"name": "C"}],
    "layers": [{"name": " Lower Third ", "on": true}, {"name": "logo", "on": "yes"}, {"on": false}],
    "live": true, "scene": 2, "fps": 30, "neg": -1, "frac": 3.5, "digits": "12"})");

TEST(StateReaders, ScenesSetsAndLayers) {
    EXPECT_EQ(scene_name_at(studio, 0), "Main stage");
    EXPECT_FALSE(scene_name_at(studio, 1)); // no name
    EXPECT_FALSE(scene_name_at(studio, 3));
    EXPECT_EQ(active_set(studio), "A");
    EXPECT_EQ(neighbour_set_name(studio, 1), "B");
    // Steps wrap around the three sets from the active one at index 0: -1 lands on index 2, and 3
    // is a full turn back to A.
    EXPECT_EQ(neighbour_set_name(studio, -1), "C");
    EXPECT_EQ(neighbour_set_name(studio, 3), "A");
    // The extreme step must act like its remainder, -2, which leads to B. Negating INT64_MIN would
    // overflow.
    EXPECT_EQ(neighbour_set_name(studio, INT64_MIN), neighbour_set_name(studio, INT64_MIN % 3));
    EXPECT_TRUE(find_set(studio, "B"));
    EXPECT_FALSE(find_set(studio, "b"));
    // Indexes count positions in the raw array, so the number at 1 still takes up a place.
    EXPECT_EQ(set_scene_at(studio, "A", 2), "Three");
    EXPECT_FALSE(set_scene_at(studio, "A", 1)); // not a string
    EXPECT_FALSE(set_scene_at(studio, "C", 0));
    // Layer names match after trimming and without regard to case, unlike set names above.
    EXPECT_EQ(layer_on(studio, "lower third"), true);
    EXPECT_FALSE(layer_on(studio, "LOGO")); // found, but "on" is no boolean
    EXPECT_FALSE(layer_on(studio, "missing"));
    EXPECT_EQ(collect_names(studio["sets"]), (std::vector<std::string>{"A", "B", "C"}));
    // Names are collected untrimmed, and the nameless third layer is skipped.
    EXPECT_EQ(collect_names(studio["layers"]), (std::vector<std::string>{" Lower Third ", "logo"}));
    EXPECT_TRUE(collect_names(studio["live"]).empty());
}

TEST(StateReaders, NeighbourNeedsTwoSetsAndAnActiveOne) {
    EXPECT_FALSE(neighbour_set_name(parse(R"({"sets":[{"name":"A","active":true}]})"), 1));
    EXPECT_FALSE(neighbour_set_name(parse(R"({"sets":[{"name":"A"},{"name":"B"}]})"), 1));
    // The first active set decides: it has no name, and the search does not move on to B.
    EXPECT_FALSE(active_set(parse(R"({"sets":[{"active":true},{"name":"B","active":true}]})")));
}

// Anything unusable reads as 0, so callers cannot tell it from a stored zero.
TEST(StateReaders, NumbersAreNonNegativeIntegersOnly) {
    EXPECT_EQ(state_u64(studio, "scene"), 2u);
    EXPECT_EQ(state_u64(studio, "fps"), 30u);
    for (std::string_view key : {"neg", "frac", "digits", "live", "missing"})
        EXPECT_EQ(state_u64(studio, key), 0u) << key;
    EXPECT_EQ(state_u64(parse("[]"), "scene"), 0u);
}

TEST(Titles, MinutesAndSeconds) {
    // Hours appear only from 3600 seconds on and are not padded: 3723 is one hour plus 123
    // seconds, giving 1:02:03.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "00:00"},      {9, "00:09"},      {65, "01:05"},      {3599, "59:59"},
        {3600, "1:00:00"}, {3723, "1:02:03"}, {36000, "10:00:00"}};
    for (const auto& [secs, text] : cases)
        EXPECT_EQ(format_mmss(secs), text) << secs;
}

// Words are packed greedily: "one two three" would take 13 characters, so "three" opens the second
// line, and what no longer fits there is dropped. A word longer than a line is cut at 11.
TEST(Titles, WrapPacksTwoLinesOfElevenCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"abcd efghi", "abcd efghi"},
        {"abcdefgh abcde abcd", "abcdefgh\nabcde abcd"},
        {"abcdefghijklmno", "abcdefghijk"},
        {"one two three four five six", "one two\nthree four"},
        {"   \t ", ""},
        {"", ""},
        {"  Main   stage ", "Main stage"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, // characters,
                                                                                               // not bytes
        {"abc abcdefghijklmnop", "abc\nabcdefghijk"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(wrap_title(in), out) << in;
}

// The setting is one-based and the result zero-based, so 3 gives 2. Zero stays 0 rather than
// wrapping below it, and unusable values, including text too large for 64 bits, also give the
// first scene.
TEST(ActionSettings, SceneIndexCountsFromOne) {
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {R"({"scene":3})", 2},
        {R"({"scene":"3"})", 2},
        {R"({"scene":"+2"})", 1},
        {R"({"scene":0})", 0},
        {R"({"scene":"0"})", 0},
        {R"({"scene":-1})", 0},
        {R"({"scene":"-1"})", 0},
        {R"({"scene":2.5})", 0},
        {R"({"scene":""})", 0},
        {R"({"scene":"+"})", 0},
        {R"({"scene":" 3"})", 0},
        {R"({})", 0},
        {R"({"scene":"99999999999999999999"})", 0},
        {R"({"scene":18446744073709551615})", 18446744073709551614u},
        {R"([3])", 0}};
    for (const auto& [settings, index] : cases)
        EXPECT_EQ(setting_scene_index(parse(settings)), index) << settings;
}

// Readable values are clamped to 1 through 600, while unreadable ones give 5. A negative number
// counts as unreadable, so -5 gives 5 and not 1, and overflowing text gives 5 and not 600.
TEST(ActionSettings, MinutesAreClampedAndDefaultToFive) {
    const std::pair<std::string_view, std::uint32_t> cases[] = {{R"({"minutes":0})", 1},
                                                                {R"({"minutes":1000})", 600},
                                                                {R"({"minutes":"1000"})", 600},
                                                                {R"({"minutes":"15"})", 15},
                                                                {R"({"minutes":"+15"})", 15},
                                                                {R"({"minutes":" 15"})", 5},
                                                                {R"({"minutes":"15.0"})", 5},
                                                                {R"({"minutes":-5})", 5},
                                                                {R"({"minutes":2.5})", 5},
                                                                {R"({"minutes":true})", 5},
                                                                {R"({})", 5},
                                                                {R"({"minutes":"99999999999999999999"})", 5},
                                                                {R"("15")", 5}};
    for (const auto& [settings, minutes] : cases)
        EXPECT_EQ(setting_minutes(parse(settings)), minutes) << settings;
}

// Only the ends are trimmed, so the inner space of "Show A" stays. A value that is no string, or
// settings that are no object, give an empty name.
TEST(ActionSettings, NamesAreTrimmedTexts) {
    EXPECT_EQ(setting_layer(parse(R"({"layer":"  Logo \t"})")), "Logo");
    EXPECT_EQ(setting_layer(parse(R"({"layer":5})")), "");
    EXPECT_EQ(setting_set(parse(R"({"set":" Show A "})")), "Show A");
    EXPECT_EQ(setting_set(parse(R"({"set":null})")), "");
    EXPECT_EQ(setting_set(parse(R"("set")")), "");
}

} // namespace
} // namespace zevo::plugin
