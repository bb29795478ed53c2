// Key looks: which tone, badge, dot and title each action shows for a state,
// the offline look, the dial, and that only changes are sent.
#include "plugin_fixture.hpp"
#include "zevo-core/base64.hpp"
#include "zevo-streamdeck/key_image.hpp"

namespace zevo::plugin {
namespace {

using Fixture = testing::PluginFixture;

// The SVG inside a setImage or setFeedback message.
std::string image_of(const json::JsonValue& message) {
    const json::JsonValue& payload = message["payload"];
    // A key's message carries its picture under "image", the dial's under "icon". If neither is a
    // string, the pointer is null and the result is an empty text.
    const std::string* url =
        payload["image"].as_string() ? payload["image"].as_string() : payload["icon"].as_string();
    if (url == nullptr)
        return {};
    const std::string_view prefix = "data:image/svg+xml;base64,";
    EXPECT_TRUE(url->starts_with(prefix));
    // What follows the prefix is base64; decoding it gives back the SVG markup, so the tests can
    // search for colours and text.
    const auto bytes = base64::decode(std::string_view(*url).substr(prefix.size()));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool has(const std::string& svg, std::string_view part) {
    return svg.find(part) != std::string::npos;
}

constexpr std::string_view red_tile = R"(fill="#3A1A24" stroke="#FF4D64")";
// Idle and unavailable keys share this tile, so finding it does not tell whether a key is dimmed.
// The icon's ink does that.
constexpr std::string_view idle_tile = R"(fill="#151821" stroke="#2A2C35")";
constexpr std::string_view violet_tile = R"(fill="#262440" stroke="#9C90FF")";
// The fill="none" part ties this to the icon group, since the tile has a real fill colour.
constexpr std::string_view dim_ink = R"(fill="none" stroke="#5A5E6B")";
// The circle at the right is the on-air dot. The badge has its own centre and radius, so a red
// badge does not match.
constexpr std::string_view red_dot = R"(<circle cx="118" cy="26" r="6" fill="#FF4D64"/>)";

class Looks : public Fixture {
protected:
    // The image and title of one key for a state.
    struct Shown {
        std::string svg;
        std::string title;
    };
    // Draws one key from scratch. The state is applied while there are no keys, so the messages
    // taken afterwards are those of the appearance. The title may be one of title_of's markers
    // instead of real text.
    Shown look(const std::string& action, std::string_view settings, std::string_view document) {
        // The old entry must go, because it remembers what was last sent and an equal look would
        // then send nothing.
        plugin_.keys.clear();
        plugin_.last_state.reset();
        state(document);
        appear("k", action, settings);
        const auto sent = take_sent();
        const auto images = of(sent, "setImage");
        return {images.empty() ? std::string() : image_of(images.back()), title_of(sent, "k")};
    }
};

TEST_F(Looks, TwoRedrawsOfTheSameLookSendOnce) {
    state(R"({"live":true,"liveSecs":42})");
    appear("k", "live");
    const auto first = take_sent();
    EXPECT_EQ(of(first, "setImage").size(), 1u);
    EXPECT_EQ(of(first, "setTitle").size(), 1u);
    // The look has not changed since it was sent, so drawing again gives neither image nor title.
    render_key(plugin_, "k");
    EXPECT_TRUE(take_sent().empty());
    // An action without a look and a context without an entry are both passed over without a
    // message.
    appear("n", "nosuchaction");
    render_key(plugin_, "missing");
    EXPECT_TRUE(take_sent().empty());
}

TEST_F(Looks, LiveKeyCountsTheTimeOnAir) {
    auto shown = look("live", "{}", R"({"live":true,"liveSecs":42})");
    EXPECT_EQ(shown.title, "LIVE\n00:42");
    EXPECT_TRUE(has(shown.svg, red_tile));
    EXPECT_TRUE(has(shown.svg, red_dot));
    // 3725 seconds are 3600 + 120 + 5, so one hour, two minutes and five seconds. Below an hour
    // the title has no hour part.
    EXPECT_EQ(look("live", "{}", R"({"live":true,"liveSecs":3725})").title, "LIVE\n1:02:05");
    // The seconds are still in the state, but the title uses them only while live is true.
    shown = look("live", "{}", R"({"live":false,"liveSecs":3725})");
    EXPECT_EQ(shown.title, "Go live");
    EXPECT_TRUE(has(shown.svg, idle_tile));
    EXPECT_FALSE(has(shown.svg, red_dot));
}

TEST_F(Looks, TitlesOfTheOnlineTable) {
    struct Case {
        std::string_view action, settings, state, title;
    };
    // "<unsent>" means that no title message went out, which differs from the empty title of the
    // idle status key. On the status key, flags such as FRZ or REC take the place of the time, and
    // off air it shows the scene name. A running countdown replaces the break key's minutes, which
    // default to 5. A set that the state lacks still shows its configured name, while a missing
    // scene shows a dash, written here as its UTF-8 bytes.
    const Case cases[] = {
        {"stream", "{}", R"({"streaming":true,"streamSecs":61})", "STREAM\n01:01"},
        {"stream", "{}", "{}", "Stream"},
        {"record", "{}", R"({"recording":true,"record":5})", "00:05"},
        {"record", "{}", "{}", "<unsent>"},
        {"countdown", "{}", R"({"counting":true,"countdown":90})", "01:30"},
        {"break", "{}", R"({"counting":true,"countdown":90})", "01:30"},
        {"break", R"({"minutes":15})", "{}", "Break\n15 min"},
        {"break", "{}", "{}", "Break\n5 min"},
        {"layer", R"({"layer":"Logo"})", R"({"layers":[{"name":" logo ","on":true}]})", "Logo"},
        {"layer", "{}", "{}", "Layer"},
        {"status", "{}", R"({"live":true,"frozen":true,"muted":true,"liveSecs":9})", "ON AIR\nFRZ MUTE"},
        {"status", "{}", R"({"live":true,"blanked":true,"recording":true})", "ON AIR\nBLK REC"},
        {"status", "{}", R"({"live":true,"liveSecs":9})", "ON AIR\n00:09"},
        {"status", "{}", R"({"scenes":[{"name":"Main stage"}],"scene":0})", "Main stage"},
        {"status", "{}", "{}", ""},
        {"nextset", "{}", R"({"sets":[{"name":"A","active":true},{"name":"Second set"}]})", "Second set"},
        {"nextset", "{}", R"({"sets":[{"name":"A","active":true}]})", "Next set"},
        {"prevset", "{}", R"({"sets":[{"name":"A","active":true}]})", "Previous\nset"},
        {"set", R"({"set":"A"})", R"({"sets":[{"name":"A","active":true}]})", "A"},
        {"set", R"({"set":"Z"})", R"({"sets":[{"name":"A","active":true}]})", "Z"},
        {"set", "{}", "{}", "Choose\na set"},
        {"scene", R"({"scene":2})", R"({"scenes":[{"name":"A"}]})", "\xE2\x80\x94"},
        {"show", "{}", "{}", "<unsent>"},
        {"mute", "{}", R"({"muted":true})", "<unsent>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(look(std::string(c.action), c.settings, c.state).title, c.title)
            << c.action << " " << c.settings << " " << c.state;
}

TEST_F(Looks, TonesOfToggles) {
    struct Case {
        std::string_view action, state, tile;
    };
    // Red marks the states that cut or record the output or count down, violet the other toggles.
    // A flag must be the JSON value true: preview set to 1 leaves the key idle.
    const Case cases[] = {
        {"mute", R"({"muted":true})", red_tile},         {"mute", "{}", idle_tile},
        {"blank", R"({"blanked":true})", red_tile},      {"freeze", R"({"frozen":true})", red_tile},
        {"flip", R"({"flip":true})", violet_tile},       {"annotate", R"({"annotate":true})", violet_tile},
        {"preview", R"({"preview":true})", violet_tile}, {"preview", R"({"preview":1})", idle_tile},
        {"countdown", R"({"counting":true})", red_tile}, {"record", R"({"recording":true})", red_tile},
    };
    for (const Case& c : cases) {
        const auto svg = look(std::string(c.action), "{}", c.state).svg;
        EXPECT_TRUE(has(svg, c.tile)) << c.action << " " << c.state;
        // The dot is kept for keys such as live, scene and set; a toggle that is on shows it by
        // its tile alone.
        EXPECT_FALSE(has(svg, red_dot)) << c.action;
    }
}

TEST_F(Looks, LayerKeyFollowsTheLayer) {
    // The state has " logo " and the setting "Logo"; they match because layer names are compared
    // trimmed and without case.
    EXPECT_TRUE(has(look("layer", R"({"layer":"Logo"})", R"({"layers":[{"name":" logo ","on":true}]})").svg,
                    violet_tile));
    // A layer that exists but is off has the normal ink. In the next check the layer is missing
    // from the state, and the key is dimmed.
    EXPECT_TRUE(has(look("layer", R"({"layer":"Logo"})", R"({"layers":[{"name":"Logo","on":false}]})").svg,
                    R"(fill="none" stroke="#E6E8EF")"));
    EXPECT_TRUE(has(look("layer", R"({"layer":"Logo"})", R"({"layers":[]})").svg, dim_ink));
}

TEST_F(Looks, StatusKeyShowsFrameRateOrOffAir) {
    auto shown = look("status", "{}", R"({"live":true,"fps":30})");
    EXPECT_TRUE(has(shown.svg, R"(fill="#143126" stroke="#1FD08A")"));
    EXPECT_TRUE(has(shown.svg, ">30 fps</text>"));
    // The rate is read as a whole number. 29.97 is not one, so it is shown as 0 and not rounded to
    // 30.
    EXPECT_TRUE(has(look("status", "{}", R"({"live":true,"fps":29.97})").svg, ">0 fps</text>"));
    EXPECT_TRUE(has(look("status", "{}", "{}").svg, ">off air</text>"));
}

TEST_F(Looks, SceneKeyBadgeAndOnAir) {
    // The state counts scenes from 0, the settings from 1, so "scene":1 is the key set to scene 2,
    // named B.
    const std::string two = R"({"scenes":[{"name":"A"},{"name":"B"}],"scene":1})";
    auto shown = look("scene", R"({"scene":2})", two);
    EXPECT_EQ(shown.title, "B");
    EXPECT_TRUE(has(shown.svg, red_tile));
    EXPECT_TRUE(has(shown.svg, ">2</text>"));
    EXPECT_TRUE(has(shown.svg, red_dot));
    shown = look("scene", R"({"scene":2})", R"({"scenes":[{"name":"A"},{"name":"B"}],"scene":0})");
    EXPECT_TRUE(has(shown.svg, idle_tile));
    EXPECT_FALSE(has(shown.svg, red_dot));
    // The state says that index 1 is on air, but the list has just one name. The key is dimmed and
    // shows a dash, and it keeps its badge so that the chosen number stays readable.
    shown = look("scene", R"({"scene":2})", R"({"scenes":[{"name":"A"}],"scene":1})");
    EXPECT_EQ(shown.title, "\xE2\x80\x94");
    EXPECT_TRUE(has(shown.svg, dim_ink));
    EXPECT_TRUE(has(shown.svg, ">2</text>"));

    // With a set, on air needs the set to be the active one.
    const std::string sets = R"({"sets":[{"name":"A","active":true,"scenes":["x","y"]},
                                         {"name":"B","scenes":["p","q"]}],"scene":1})";
    EXPECT_TRUE(has(look("scene", R"({"scene":2,"set":"A"})", sets).svg, red_dot));
    // The number fits the scene on air, but set B is not the active one. The key shows B's second
    // scene, q, without the dot.
    shown = look("scene", R"({"scene":2,"set":"B"})", sets);
    EXPECT_EQ(shown.title, "q");
    EXPECT_FALSE(has(shown.svg, red_dot));
}

TEST_F(Looks, SetKeyLightsTheActiveSet) {
    const std::string sets = R"({"sets":[{"name":"A","active":true},{"name":"B","active":false}]})";
    auto shown = look("set", R"({"set":"A"})", sets);
    EXPECT_TRUE(has(shown.svg, violet_tile));
    EXPECT_TRUE(has(shown.svg, red_dot));
    shown = look("set", R"({"set":"B"})", sets);
    EXPECT_TRUE(has(shown.svg, idle_tile));
    EXPECT_FALSE(has(shown.svg, red_dot));
    // Set names are compared with regard to case, unlike layer names: "a" finds no set and the key
    // is dimmed.
    EXPECT_TRUE(has(look("set", R"({"set":"a"})", sets).svg, dim_ink));
}

// The last state is kept after the error and still says live, muted and recording. The expected
// titles and colours show that the offline look takes precedence over it.
TEST_F(Looks, LinkErrorDimsEveryKeyAndTheDial) {
    state(
        R"({"live":true,"liveSecs":5,"scenes":[{"name":"A"},{"name":"B"},{"name":"C"}],"muted":true,"recording":true,"record":3})");
    appear("live", "live");
    appear("status", "status");
    appear("scene", "scene", R"({"scene":3})");
    appear("rec", "record");
    appear("mute", "mute");
    appear("dial", "scenedial");
    take_sent();
    apply_poller_event(plugin_, poller_event::LinkError{"Zevo Studio is not reachable"});
    const auto sent = take_sent();
    // The title falls back to the one used off air, without the time.
    EXPECT_EQ(title_of(sent, "live"), "Go live");
    EXPECT_EQ(title_of(sent, "status"), "No link");
    EXPECT_EQ(title_of(sent, "scene"), "\xE2\x80\x94");
    EXPECT_EQ(title_of(sent, "rec"), "<none>");    // its timer title is removed
    EXPECT_EQ(title_of(sent, "mute"), "<unsent>"); // it had none
    // The four other keys and the mute key are redrawn through setImage; the dial answers with
    // setFeedback and is checked further down.
    for (const auto& m : of(sent, "setImage")) {
        EXPECT_TRUE(has(image_of(m), dim_ink)) << *m["context"].as_string();
        // The scene key keeps its number badge without a link, since the number comes from its
        // settings and not from the state.
        if (*m["context"].as_string() == "scene")
            EXPECT_TRUE(has(image_of(m), ">3</text>"));
    }
    const auto feedback = of(sent, "setFeedback");
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0]["payload"]["title"], json::JsonValue("Zevo"));
    EXPECT_EQ(feedback[0]["payload"]["value"], json::JsonValue("no link"));
    // Offline the dial shows its own icon without badge or dot; with a link it shows the scene
    // icon.
    EXPECT_EQ(
        image_of(feedback[0]),
        key_image::key_svg(KeyLook{*key_image::icon_svg("scenedial"), KeyTone::Unavailable, {}, false}));
}

TEST_F(Looks, DialShowsTheSceneOnAir) {
    state(R"({"live":true,"scene":0,"scenes":[{"name":"Main stage"}]})");
    appear("d", "scenedial");
    auto sent = of(take_sent(), "setFeedback");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["payload"]["title"], json::JsonValue("Scene"));
    // The number is the state's index plus one, so index 0 is shown as 1, followed by the scene's
    // name.
    EXPECT_EQ(sent[0]["payload"]["value"], json::JsonValue("1 Main stage"));
    // While live, the dial's picture equals that of a scene key on air, with the same badge, tone
    // and dot.
    EXPECT_EQ(image_of(sent[0]),
              key_image::key_svg(KeyLook{*key_image::icon_svg("scene"), KeyTone::Active, 1u, true}));

    // Index 4 has no scene in the empty list. The number 5 is still shown, and the space before
    // the missing name stays.
    state(R"({"live":false,"scene":4,"scenes":[]})");
    sent = of(take_sent(), "setFeedback");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["payload"]["value"], json::JsonValue("5 "));
    // The extra member makes this a different state, so a redraw takes place, but the dial's look
    // comes out the same and is not sent again.
    state(R"({"live":false,"scene":4,"scenes":[],"other":1})");
    EXPECT_TRUE(of(take_sent(), "setFeedback").empty()); // same signature
}

// An empty title is sent as text. It must not be treated like a missing title, for which no
// message would go out.
TEST_F(Looks, EmptyTitleIsATitle) {
    state("{}");
    appear("k", "status");
    const auto titles = of(take_sent(), "setTitle");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]["payload"]["title"], json::JsonValue(""));
}

// The raw text is compared, not the parsed value, so this pins the missing spaces, the
// alphabetical order of the members, and the image going out before the title.
TEST_F(Looks, MessagesAreCompactWithSortedKeys) {
    state(R"({"live":false})");
    appear("k", "live");
    const auto raw = take_raw();
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_TRUE(raw[0].starts_with(
        R"({"context":"k","event":"setImage","payload":{"image":"data:image/svg+xml;base64,)"));
    EXPECT_TRUE(raw[0].ends_with(R"(","target":0}})"));
    EXPECT_EQ(raw[1], R"({"context":"k","event":"setTitle","payload":{"target":0,"title":"Go live"}})");
}

} // namespace
} // namespace zevo::plugin
