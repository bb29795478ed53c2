/*
 * Checks two things: how an action name, its settings, the last state and the press length turn
 * into a command string, and how an action's name is cut out of its full identifier. The first
 * test runs one table and builds a new plugin for each row, so no state carries over from one row
 * to the next. The second test calls action_name directly and needs no plugin.
 */
#include "plugin_fixture.hpp"

namespace zevo::plugin {
namespace {

using testing::parse;

struct Case {
    // The members are views of string literals, so a row owns no text. An empty command means that
    // the press must send nothing.
    std::string_view action;
    std::string_view settings;
    std::string_view state; // empty: no state yet
    bool long_press;
    std::optional<std::string_view> command;
};

// Scene settings count from 1 and commands from 0: 3 gives i=2, while 0, text and a missing value
// give i=0. Break minutes become seconds kept between 60 and 36000: "+15" gives 900, and 1000
// would be 60000 but gives 36000. Values such as -3, true and " 15" fall back to 5 minutes, 300
// seconds. Names are trimmed, then percent-encoded.
TEST(ActionCommand, TableOfPresses) {
    const Case cases[] = {
        {"live", "{}", R"({"live":false})", false, "live"},
        {"live", "{}", R"({"live":false})", true, "live"},
        {"live", "{}", R"({"live":true})", true, "stoplive"},
        {"live", "{}", R"({"live":true})", false, std::nullopt},
        {"live", "{}", "", false, "live"},
        {"live", "{}", R"({"live":"true"})", false, "live"},
        {"stream", "{}", R"({"streaming":true})", false, std::nullopt},
        {"stream", "{}", R"({"streaming":true})", true, "stream"},
        {"stream", "{}", R"({"streaming":false})", false, "stream"},
        {"namecard", "{}", "", false, "lowerthird"},
        {"namecard", "{}", "", true, "lowerthird_hide"},
        {"show", "{}", "", false, "show"},
        {"status", "{}", "", false, "show"},
        {"nextscene", "{}", "", false, "next"},
        {"prevscene", "{}", "", false, "prev"},
        {"nextset", "{}", "", false, "nextset"},
        {"prevset", "{}", "", false, "prevset"},
        {"mute", "{}", "", false, "mute"},
        {"flip", "{}", "", false, "flip"},
        {"blank", "{}", "", false, "blank"},
        {"freeze", "{}", "", false, "freeze"},
        {"record", "{}", "", false, "record"},
        {"annotate", "{}", "", false, "annotate"},
        {"snapshot", "{}", "", false, "snapshot"},
        {"preview", "{}", "", false, "preview"},
        {"countdown", "{}", "", false, "countdown"},
        {"break", "{}", "", false, "countdown_for&secs=300"},
        {"break", R"({"minutes":0})", "", false, "countdown_for&secs=60"},
        {"break", R"({"minutes":1000})", "", false, "countdown_for&secs=36000"},
        {"break", R"({"minutes":"1000"})", "", false, "countdown_for&secs=36000"},
        {"break", R"({"minutes":"+15"})", "", false, "countdown_for&secs=900"},
        {"break", R"({"minutes":" 15"})", "", false, "countdown_for&secs=300"},
        {"break", R"({"minutes":-3})", "", false, "countdown_for&secs=300"},
        {"break", R"({"minutes":true})", "", false, "countdown_for&secs=300"},
        {"break", R"({"minutes":15})", R"({"counting":true})", false, "countdown"},
        {"scene", R"({"scene":3})", "", false, "scene&i=2"},
        {"scene", R"({"scene":0})", "", false, "scene&i=0"},
        {"scene", R"({"scene":"x"})", "", false, "scene&i=0"},
        {"scene", "{}", "", false, "scene&i=0"},
        {"scene", R"({"scene":3,"set":"  Show A "})", "", false, "setscene&name=Show%20A&i=2"},
        {"set", R"({"set":"   "})", "", false, std::nullopt},
        {"set", R"({"set":"Q&A"})", "", false, "set&name=Q%26A"},
        {"layer", R"({"layer":"Lower third"})", "", false, "layer&name=Lower%20third"},
        {"layer", "{}", "", false, std::nullopt},
        {"scenedial", "{}", "", false, std::nullopt},
        {"Live", "{}", "", false, std::nullopt},
        {"", "{}", "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        Plugin plugin;
        // Without a state text last_state keeps its initial value, as it is before the first poll.
        if (!c.state.empty())
            plugin.last_state = parse(c.state);
        const auto got = action_command(plugin, c.action, parse(c.settings), c.long_press);
        // The expected view is copied into a string so that both sides are optionals of the same
        // type.
        EXPECT_EQ(got, c.command ? std::optional<std::string>(*c.command) : std::nullopt)
            << c.action << " " << c.settings << " " << c.state << " long=" << c.long_press;
    }
}

// The final dot belongs to the prefix. The bare prefix, a foreign identifier and a value that is
// not a string all give the empty name, for which the table above expects no command.
TEST(ActionCommand, ActionNameNeedsTheWholePrefix) {
    EXPECT_EQ(action_name(json::JsonValue("com.meridune.zevo.live")), "live");
    EXPECT_EQ(action_name(json::JsonValue("com.meridune.zevo.")), "");
    EXPECT_EQ(action_name(json::JsonValue("com.meridune.zev")), "");
    EXPECT_EQ(action_name(json::JsonValue("org.other.live")), "");
    EXPECT_EQ(action_name(json::JsonValue(5)), "");
}

} // namespace
} // namespace zevo::plugin
