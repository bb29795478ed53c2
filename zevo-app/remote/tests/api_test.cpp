/*
 * Checks both directions of the remote's text interface: snapshots written out as JSON and query
 * strings read in as commands. The JSON tests compare exact text, so key order, spacing and the
 * form of each escape count as much as the values. The command tests go through an optional
 * variant, which is empty when a query is rejected and otherwise holds the action with its decoded
 * parameters. The tests share no state and can run in any order.
 */
#include "zevo-app/remote/api.hpp"

#include "zevo-base/json/json.hpp"

#include <gtest/gtest.h>

namespace zevo::remote {
namespace {

using namespace remote_command;

// A default snapshot still writes every key: empty lists become [] and unset values false or 0, so
// no key is dropped for lack of data.
TEST(RemoteState, EmptyDocument) {
    EXPECT_EQ(state_json({}),
              R"({"scenes":[],"live":false,"fps":0,"frozen":false,"blanked":false,"muted":false,)"
              R"("counting":false,"countdown":0,"recording":false,"record":0,"liveSecs":0,"scene":0,)"
              R"("annotate":false,"flip":false,"streaming":false,"streamSecs":0,"sets":[],"preview":false,)"
              R"("layers":[],"streamDestinations":[]})");
}

TEST(RemoteState, FilledDocumentIsValidJsonInOrder) {
    RemoteSnapshot s;
    // The first name mixes quotes, a backslash, a tab and a two-byte UTF-8 character, which must
    // pass through unescaped. The second has a control character with no short escape, and its
    // missing key must become null.
    s.scenes = {{"Say \"hi\" \\ \t\xc3\xa9", "F1", true}, {"B\x01", std::nullopt, false}};
    s.live = true;
    s.fps = 29.97f;
    s.countdown = 75;
    s.record = 5;
    s.scene = 1;
    s.sets = {{"Main", {"A", "B"}, true}};
    s.layers = {{"Logo", true}};
    s.streaming = true;
    s.stream_destinations = {{"YouTube", "live", std::nullopt},
                             {"Custom RTMP", "retrying", "the upload stalled"}};
    const std::string doc = state_json(s);
    // The expected text is in three pieces because a raw literal would keep \xc3\xa9 as typed
    // characters instead of the two bytes.
    EXPECT_NE(doc.find(R"({"name":"Say \"hi\" \\ \t)"
                       "\xc3\xa9"
                       R"(","active":true,"key":"F1"})"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find(R"({"name":"B\u0001","active":false,"key":null})"), std::string::npos) << doc;
    EXPECT_NE(doc.find(R"("fps":30,)"), std::string::npos);
    EXPECT_NE(doc.find(R"("sets":[{"name":"Main","active":true,"scenes":["A","B"]}])"), std::string::npos);
    EXPECT_NE(doc.find(R"("layers":[{"name":"Logo","on":true}])"), std::string::npos);
    // Matching the end of the document also fixes streamDestinations as its last key and keeps the
    // destinations in the order given.
    EXPECT_TRUE(doc.ends_with(R"("streamDestinations":[{"name":"YouTube","state":"live","error":null},)"
                              R"({"name":"Custom RTMP","state":"retrying","error":"the upload stalled"}]})"))
        << doc;
    // The checks above see only fragments; parsing shows that the whole is well formed.
    auto parsed = json::value_from_str(doc);
    ASSERT_TRUE(parsed.has_value());
}

TEST(RemoteState, ElementTextsKeepTheQuotingOfJsonQuote) {
    EXPECT_EQ(scene_json({"a\bb\fc", "\x01", false}),
              R"({"name":"a\u0008b\u000cc","active":false,"key":"\u0001"})");
    EXPECT_EQ(scene_json({"n", std::nullopt, true}), R"({"name":"n","active":true,"key":null})");
    EXPECT_EQ(set_json({"s\b", {"t\f", "\x1f"}, false}),
              R"({"name":"s\u0008","active":false,"scenes":["t\u000c","\u001f"]})");
    EXPECT_EQ(layer_json({"l\n", true}), R"({"name":"l\n","on":true})");
}

// Ties go to the even neighbour, so 0.5 gives 0 but 1.5 and 2.5 both give 2. A negative rate is
// written as 0.
TEST(RemoteState, FpsRoundsHalfToEven) {
    const std::pair<float, const char*> cases[] = {{29.6f, "30"}, {0.5f, "0"},  {1.5f, "2"},  {2.5f, "2"},
                                                   {0.0f, "0"},   {-3.0f, "0"}, {60.2f, "60"}};
    for (auto [fps, text] : cases) {
        RemoteSnapshot s;
        s.fps = fps;
        // The closing comma stops an expected 2 from matching the start of a longer number such as
        // 29.
        EXPECT_NE(state_json(s).find(std::string("\"fps\":") + text + ","), std::string::npos) << fps;
    }
}

TEST(RemoteCommands, EveryPlainAction) {
    const char* names[] = {"freeze",          "blank",    "mute",     "countdown", "lowerthird",
                           "record",          "next",     "prev",     "live",      "stoplive",
                           "lowerthird_hide", "annotate", "flip",     "stream",    "nextset",
                           "prevset",         "preview",  "snapshot", "show"};
    for (const char* name : names) {
        // The extra parameter must be ignored, and action_name must give back the name that was
        // parsed.
        auto c = parse_command(std::string("a=") + name + "&extra=1");
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(action_name(*c), name);
    }
    // These fix the order of the variant's alternatives, counted from zero; it is not the order of
    // the list above, where next is at 6.
    EXPECT_EQ(parse_command("a=next")->index(), 7u);
    EXPECT_EQ(parse_command("a=show")->index(), 23u);
}

TEST(RemoteCommands, Parameters) {
    auto scene = parse_command("a=scene&i=7");
    ASSERT_TRUE(scene);
    EXPECT_EQ(std::get<Scene>(*scene).index, 7u);
    // %2B decodes to a plus sign, which the number may start with; a bare + would decode to a
    // space.
    EXPECT_EQ(std::get<Scene>(*parse_command("a=scene&i=%2B3")).index, 3u);
    EXPECT_EQ(std::get<CountdownFor>(*parse_command("a=countdown_for&secs=36000")).seconds, 36000u);
    EXPECT_EQ(std::get<CountdownFor>(*parse_command("a=countdown_for&secs=%2B30")).seconds, 30u);
    EXPECT_EQ(std::get<CountdownFor>(*parse_command("a=countdown_for&secs=1")).seconds, 1u);
    // The leading space from + is kept: names are not trimmed.
    EXPECT_EQ(std::get<Set>(*parse_command("a=set&name=+Main")).name, " Main");
    auto ss = parse_command("a=setscene&name=Talk&i=2");
    ASSERT_TRUE(ss);
    EXPECT_EQ(std::get<SetScene>(*ss).name, "Talk");
    EXPECT_EQ(std::get<SetScene>(*ss).index, 2u);
    // An unrecognised or missing on value leaves the field empty without rejecting the command.
    // Only 1, true, 0 and false count, in lower case, so True is empty as well.
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo&on=yes")).on, std::nullopt);
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo")).on, std::nullopt);
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo&on=1")).on, true);
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo&on=true")).on, true);
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo&on=0")).on, false);
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo&on=false")).on, false);
    EXPECT_EQ(std::get<Layer>(*parse_command("a=layer&name=Logo&on=True")).on, std::nullopt);
}

TEST(RemoteCommands, Rejected) {
    // Names are judged after decoding, so ++ and %20 are blank and rejected. Seconds must lie in 1
    // to 36000, and an index too large for 64 bits is rejected rather than wrapped.
    const char* bad[] = {"",
                         "a=",
                         "a=Next",
                         "a=jump",
                         "a=scene",
                         "a=scene&i=",
                         "a=scene&i=-1",
                         "a=scene&i=1x",
                         "a=scene&i=99999999999999999999999",
                         "a=countdown_for",
                         "a=countdown_for&secs=0",
                         "a=countdown_for&secs=36001",
                         "a=countdown_for&secs=-5",
                         "a=countdown_for&secs=ten",
                         "a=countdown_for&secs=%2B",
                         "a=set",
                         "a=set&name=",
                         "a=set&name=++",
                         "a=setscene&name=Talk",
                         "a=setscene&i=1",
                         "a=setscene&name=+&i=1",
                         "a=layer",
                         "a=layer&name=%20"};
    for (const char* q : bad)
        EXPECT_FALSE(parse_command(q)) << q;
}

} // namespace
} // namespace zevo::remote
