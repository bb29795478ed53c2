// The event loop's handlers: events of the Stream Deck application and of
// the poller applied to the plugin state.
#include "plugin_fixture.hpp"

namespace zevo::plugin {
namespace {

using Fixture = testing::PluginFixture;
using namespace std::chrono_literals;

// Picks the requests of one variant alternative, in the order they were made. Requests of other
// kinds are dropped silently, so a test that must see no request at all checks take_requests()
// itself.
template <typename T> std::vector<T> only(const std::vector<PollerRequest>& all) {
    std::vector<T> out;
    for (const auto& r : all)
        if (auto* p = std::get_if<T>(&r))
            out.push_back(*p);
    return out;
}

std::vector<std::string> commands(const std::vector<PollerRequest>& all) {
    std::vector<std::string> out;
    for (const auto& c : only<poller_request::Command>(all))
        out.push_back(c.command);
    return out;
}

// Visibility is reported when the number of keys leaves zero or returns to it. The second key
// therefore adds no request, and removing k1 sends nothing because k2 is still there.
TEST_F(Fixture, FirstKeyStartsPollingAndLastKeyStopsIt) {
    appear("k1", "mute");
    appear("k2", "blank");
    auto visible = only<poller_request::Visible>(take_requests());
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_TRUE(visible[0].visible);

    deck(R"({"event":"willDisappear","context":"k1"})");
    EXPECT_TRUE(take_requests().empty());
    deck(R"({"event":"willDisappear","context":"k2"})");
    visible = only<poller_request::Visible>(take_requests());
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_FALSE(visible[0].visible);
}

TEST_F(Fixture, AppearingTwiceReplacesTheEntry) {
    state(R"({"live":true})");
    appear("k", "live");
    // Empties the messages of the first appearance, so that the ones counted below come from the
    // second.
    take_sent();
    const auto t0 = Clock::now();
    deck(R"({"event":"keyDown","context":"k","action":"com.meridune.zevo.live"})", t0);
    appear("k", "live");
    // A fresh entry: image and title are sent again and the press is gone.
    const auto sent = take_sent();
    EXPECT_EQ(of(sent, "setImage").size(), 1u);
    EXPECT_EQ(title_of(sent, "k"), "LIVE\n00:00");
    // The requests have not been taken since the start of the test, so this counts one visibility
    // request for each of the two appearances.
    EXPECT_EQ(only<poller_request::Visible>(take_requests()).size(), 2u);
    // Five seconds after keyDown would be a long press and would stop the broadcast. The new entry
    // has forgotten that keyDown, so the release counts as short.
    deck(R"({"event":"keyUp","context":"k","action":"com.meridune.zevo.live"})", t0 + 5s);
    EXPECT_TRUE(commands(take_requests()).empty()); // a short press while live
    EXPECT_EQ(title_of(take_sent(), "k"), "Hold to\nstop");
}

// The press length is the difference between the time points handed to the two events, so the test
// needs no waiting. The limit is inclusive: 799 ms is still short, 800 ms is long.
TEST_F(Fixture, HoldKeysActOnReleaseWithThePressLength) {
    state(R"({"live":true})");
    appear("k", "live");
    take_sent();
    take_requests();
    const std::string down = R"({"event":"keyDown","context":"k","action":"com.meridune.zevo.live"})";
    const std::string up = R"({"event":"keyUp","context":"k","action":"com.meridune.zevo.live"})";
    const auto t0 = Clock::now();

    deck(down, t0);
    EXPECT_TRUE(take_requests().empty()); // nothing on the press itself
    deck(up, t0 + 799ms);
    EXPECT_TRUE(commands(take_requests()).empty());
    const auto sent = take_sent();
    // A short press while live is not silent: the key explains itself in its title and shows an
    // alert.
    EXPECT_EQ(title_of(sent, "k"), "Hold to\nstop");
    EXPECT_EQ(of(sent, "showAlert").size(), 1u);

    // Starting again from t0 shows that the earlier release ended its press and that the new one
    // is measured by itself.
    deck(down, t0);
    deck(up, t0 + 800ms);
    EXPECT_EQ(commands(take_requests()), std::vector<std::string>{"stoplive"});

    // A release without a press (or for an unknown key) is a short press.
    deck(up, t0 + 10s);
    // The press was used up by the release before, so these ten seconds are not counted from t0
    // and no second stoplive is sent.
    EXPECT_TRUE(commands(take_requests()).empty());
    // This key has no entry, so the command comes from the action named in the event. A long press
    // would have given lowerthird_hide.
    deck(R"({"event":"keyUp","context":"never","action":"com.meridune.zevo.namecard"})", t0 + 10s);
    EXPECT_EQ(commands(take_requests()), std::vector<std::string>{"lowerthird"});
}

// The stored setting is scene 1, which would give i=0. The event carries scene 4, and i=3 shows
// that the event's settings win. The single command also shows that keyUp adds none for an action
// that is not a hold key.
TEST_F(Fixture, OtherKeysActOnPressWithTheEventsOwnSettings) {
    appear("k", "scene", R"({"scene":1})");
    take_requests();
    deck(
        R"({"event":"keyDown","context":"k","action":"com.meridune.zevo.scene","payload":{"settings":{"scene":4}}})");
    deck(
        R"({"event":"keyUp","context":"k","action":"com.meridune.zevo.scene","payload":{"settings":{"scene":4}}})");
    EXPECT_EQ(commands(take_requests()), std::vector<std::string>{"scene&i=3"});
    // The entry for k is a scene key, but the event names the dial's action, which has no command
    // for a press.
    deck(R"({"event":"keyDown","context":"k","action":"com.meridune.zevo.scenedial"})");
    EXPECT_TRUE(take_requests().empty());
}

// The sign of the ticks gives the direction and their number does not matter: 3 ticks send one
// next, -2 one prev. Zero, a fraction, a missing member and 18446744073709551615, which does not
// fit a signed 64-bit integer, send nothing.
TEST_F(Fixture, DialTicksAndTouches) {
    appear("d", "scenedial");
    take_requests();
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {R"("ticks":3)", {"next"}}, {R"("ticks":-2)", {"prev"}}, {R"("ticks":0)", {}},
        {R"("ticks":1.5)", {}},     {R"("other":1)", {}},        {R"("ticks":18446744073709551615)", {}}};
    for (const auto& [payload, expected] : cases) {
        // The event names the mute action, yet the ticks still change the scene, so a rotation
        // does not depend on that name.
        deck(R"({"event":"dialRotate","context":"d","action":"com.meridune.zevo.mute","payload":{)" +
             std::string(payload) + "}}");
        EXPECT_EQ(commands(take_requests()), expected) << payload;
    }
    deck(R"({"event":"dialDown","context":"d"})");
    deck(R"({"event":"touchTap","context":"d"})");
    EXPECT_EQ(commands(take_requests()), (std::vector<std::string>{"show", "show"}));
}

// The plugin remembers one key for answers, the one of the latest command. With two commands under
// way, the first answer shows on b although a was pressed first, and it clears the memory. The
// second answer then has no key to show on.
TEST_F(Fixture, AnswersLandOnTheLastCommandsKey) {
    appear("a", "mute");
    appear("b", "blank");
    take_sent();
    deck(R"({"event":"keyDown","context":"a","action":"com.meridune.zevo.mute"})");
    deck(R"({"event":"keyDown","context":"b","action":"com.meridune.zevo.blank"})");
    apply_poller_event(plugin_, poller_event::CommandDone{true});
    apply_poller_event(plugin_, poller_event::CommandDone{false});
    EXPECT_EQ(take_raw(), std::vector<std::string>{R"({"context":"b","event":"showOk"})"});
    // A new command sets the remembered key again, so a failed answer now reaches a.
    deck(R"({"event":"keyDown","context":"a","action":"com.meridune.zevo.mute"})");
    apply_poller_event(plugin_, poller_event::CommandDone{false});
    EXPECT_EQ(take_raw(), std::vector<std::string>{R"({"context":"a","event":"showAlert"})"});
}

// After a link error a press gets its alert at once and no command is queued for the poller. The
// refused key is still remembered as the latest one, which decides where the next answer lands.
TEST_F(Fixture, CommandWhileTheLinkIsBrokenIsRefusedAtOnce) {
    appear("a", "mute");
    appear("b", "blank");
    deck(R"({"event":"keyDown","context":"a","action":"com.meridune.zevo.mute"})");
    apply_poller_event(plugin_, poller_event::LinkError{"Zevo Studio is not reachable"});
    // Drops the redraws caused by the error and the mute command sent before it, so that the
    // checks below see the refused press alone.
    take_sent();
    take_requests();
    deck(R"({"event":"keyDown","context":"b","action":"com.meridune.zevo.blank"})");
    EXPECT_EQ(take_raw(), std::vector<std::string>{R"({"context":"b","event":"showAlert"})"});
    EXPECT_TRUE(take_requests().empty());
    // The earlier command's answer now shows on the refused key.
    apply_poller_event(plugin_, poller_event::CommandDone{true});
    EXPECT_EQ(take_raw(), std::vector<std::string>{R"({"context":"b","event":"showOk"})"});
}

TEST_F(Fixture, GlobalLinkIsTrimmedAndSentOnlyWhenItChanges) {
    // The link is pasted into the event as raw JSON, so callers pass the quotes themselves and can
    // also pass a value of another type.
    auto settings = [&](std::string_view link) {
        deck(R"({"event":"didReceiveGlobalSettings","payload":{"settings":{"remoteLink":)" +
             std::string(link) + "}}}");
        return only<poller_request::Link>(take_requests());
    };
    EXPECT_TRUE(settings(R"("   ")").empty()); // spaces only: still no link
    auto links = settings(R"(" http://h/?t=x ")");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].link, "http://h/?t=x");
    // Trimmed, this equals the link already stored, so it is no change.
    EXPECT_TRUE(settings(R"("http://h/?t=x")").empty());
    // A number counts as no link. Since a link was stored before, this is a change and goes out as
    // an empty optional.
    links = settings("5");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_FALSE(links[0].link);
    EXPECT_TRUE(take_sent().empty()); // keys wait for the poller's answer

    // The helper has already taken the request for this link, so the two counted below come from
    // the wake-up and the application launch. Both send the link again although it has not
    // changed.
    settings(R"("http://h/?t=y")");
    deck(R"({"event":"systemDidWakeUp"})");
    deck(R"({"event":"applicationDidLaunch"})");
    links = only<poller_request::Link>(take_requests());
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].link, "http://h/?t=y");
}

TEST_F(Fixture, SameStateRedrawsNothing) {
    appear("k", "live");
    // Set directly, without the event that announces an inspector. The status message to the
    // inspector then serves as the sign that a redraw took place, even when the key's own look
    // stays the same.
    plugin_.inspector_context = "k";
    state(R"({"live":false})");
    EXPECT_FALSE(take_sent().empty());
    state(R"({"live":false})");
    EXPECT_TRUE(take_sent().empty());
    // A different endpoint counts as a change, even with the same state.
    state(R"({"live":false})", {"http://h", "tok", "link"});
    EXPECT_EQ(of(take_sent(), "sendToPropertyInspector").size(), 1u);
    // A cleared error redraws even when the state is unchanged.
    apply_poller_event(plugin_, poller_event::LinkError{"x"});
    // The same error a second time is no change, so the two events together give one status
    // message.
    apply_poller_event(plugin_, poller_event::LinkError{"x"});
    EXPECT_EQ(of(take_sent(), "sendToPropertyInspector").size(), 1u);
    state(R"({"live":false})", {"http://h", "tok", "link"});
    EXPECT_EQ(of(take_sent(), "sendToPropertyInspector").size(), 1u);
}

TEST_F(Fixture, SettingsChangeRedrawsTheKey) {
    state(R"({"scenes":[{"name":"One"},{"name":"Two"}],"scene":0})");
    appear("k", "scene", R"({"scene":1})");
    EXPECT_EQ(title_of(take_sent(), "k"), "One");
    deck(R"({"event":"didReceiveSettings","context":"k","payload":{"settings":{"scene":2}}})");
    EXPECT_EQ(title_of(take_sent(), "k"), "Two");
    // The key is unknown, so its settings are ignored and no entry is drawn.
    deck(R"({"event":"didReceiveSettings","context":"gone","payload":{"settings":{"scene":2}}})");
    EXPECT_TRUE(take_sent().empty());
}

TEST_F(Fixture, GarbageAndUnknownEventsAreIgnored) {
    deck(R"({"event":"somethingNew","context":"k"})");
    deck(R"({"context":"k"})");
    deck(R"([1,2,3])");
    // Event names are compared exactly: the trailing space keeps this from being a status request.
    deck(R"({"event":"sendToPlugin","context":"k","payload":{"event":"getStatus "}})");
    EXPECT_TRUE(take_sent().empty());
    EXPECT_TRUE(take_requests().empty());
}

TEST_F(Fixture, InspectorStatusBeforeAndAfterPolls) {
    deck(R"({"event":"propertyInspectorDidAppear","context":"k"})");
    // Before any poll the status is still complete, with empty lists and texts. No key k exists
    // yet, so the action is the bare prefix without a name.
    EXPECT_EQ(take_raw(),
              std::vector<std::string>{
                  R"({"action":"com.meridune.zevo.","context":"k","event":"sendToPropertyInspector",)"
                  R"("payload":{"connected":false,"event":"status","layers":[],"link":"","reason":"",)"
                  R"("scenes":[],"setScenes":{},"sets":[],"source":""}})"});
    appear("k", "scene");
    deck(R"({"event":"didReceiveGlobalSettings","payload":{"settings":{"remoteLink":"http://h/?t=x"}}})");
    take_sent();
    state(R"({"scenes":[{"name":"A"},{},{"name":"C"}],
              "sets":[{"name":"S","scenes":["A","C"]},{"name":"T"},{"name":"S","scenes":["C"]},{"scenes":[]}],
              "layers":[{"name":"Logo","on":true},{"on":true}]})",
          {"http://h", "x", "link"});
    take_sent();
    deck(R"({"event":"sendToPlugin","context":"k","payload":{"event":"getStatus"}})");
    // A scene without a name keeps its place as an empty text, so positions still match the scene
    // numbers, while nameless sets and layers are left out. The doubled set S is listed twice, but
    // setScenes holds one entry for it, taken from the later one. T has no scenes and so no entry.
    EXPECT_EQ(take_raw(),
              std::vector<std::string>{
                  R"({"action":"com.meridune.zevo.scene","context":"k","event":"sendToPropertyInspector",)"
                  R"("payload":{"connected":true,"event":"status","layers":["Logo"],"link":"http://h/?t=x",)"
                  R"("reason":"","scenes":["A","","C"],"setScenes":{"S":["C"]},"sets":["S","T","S"],)"
                  R"("source":"link"}})"});
    apply_poller_event(plugin_, poller_event::LinkError{"Turn on Remote Control in Zevo Studio"});
    const auto sent = of(take_sent(), "sendToPropertyInspector");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["payload"]["connected"], json::JsonValue(false));
    EXPECT_EQ(sent[0]["payload"]["reason"], json::JsonValue("Turn on Remote Control in Zevo Studio"));
    EXPECT_EQ(sent[0]["payload"]["sets"].size(), 3u); // the last good state stays

    deck(R"({"event":"propertyInspectorDidDisappear","context":"k"})");
    // This reason differs from the one before, so the silence comes from the closed inspector and
    // not from a repeated error.
    apply_poller_event(plugin_, poller_event::LinkError{"Zevo Studio is not reachable"});
    EXPECT_TRUE(of(take_sent(), "sendToPropertyInspector").empty());
}

} // namespace
} // namespace zevo::plugin
