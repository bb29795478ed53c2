// What a press of each of the 23 actions asks the studio to do: the value
// of the "a" query member of /api/do.
#include "zevo-streamdeck/plugin.hpp"
#include "zevo-streamdeck/settings.hpp"

#include <string>

namespace zevo::plugin {

namespace {

// With no state received yet, or the key absent, the answer is false, so a press is then treated
// as if the feature were off.
bool flag(const Plugin& plugin, std::string_view key) {
    if (!plugin.last_state)
        return false;
    const json::JsonValue* v = plugin.last_state->find(key);
    return v && v->as_bool() == true;
}

} // namespace

// The result may carry further query members after the command itself. No value means the press
// sends nothing.
std::optional<std::string> action_command(const Plugin& plugin, std::string_view action,
                                          const json::JsonValue& settings, bool long_press) {
    if (action == "live") {
        // On air a short press does nothing, so a brief touch cannot end the broadcast. Off air,
        // long and short presses both go live.
        if (flag(plugin, "live"))
            return long_press ? std::optional<std::string>("stoplive") : std::nullopt;
        return "live";
    }
    if (action == "stream") {
        // The same command is sent whether or not a stream is running, so the short press has to
        // be held back while streaming.
        if (flag(plugin, "streaming") && !long_press)
            return std::nullopt;
        return "stream";
    }
    if (action == "namecard")
        return long_press ? "lowerthird_hide" : "lowerthird";
    if (action == "show" || action == "status")
        return "show";
    if (action == "nextscene")
        return "next";
    if (action == "prevscene")
        return "prev";
    // Actions whose command is their own name.
    for (std::string_view same : {"mute", "flip", "blank", "freeze", "record", "annotate", "snapshot",
                                  "preview", "nextset", "prevset", "countdown"})
        if (action == same)
            return std::string(action);
    if (action == "break") {
        // A running countdown gets the plain command, and the minutes in the settings are not
        // used.
        if (flag(plugin, "counting"))
            return "countdown";
        // A setting of 5 minutes gives "countdown_for&secs=300".
        return "countdown_for&secs=" + std::to_string(setting_minutes(settings) * 60u);
    }
    if (action == "scene") {
        const std::string set = setting_set(settings);
        const std::string index = std::to_string(setting_scene_index(settings));
        // Without a set the index goes alone. Set "Main" with index 2 gives
        // "setscene&name=Main&i=2"; encoding keeps an ampersand in a name from starting a new
        // query member.
        if (set.empty())
            return "scene&i=" + index;
        return "setscene&name=" + url_encode(set) + "&i=" + index;
    }
    if (action == "set") {
        const std::string set = setting_set(settings);
        if (set.empty())
            return std::nullopt;
        return "set&name=" + url_encode(set);
    }
    if (action == "layer") {
        const std::string name = setting_layer(settings);
        if (name.empty())
            return std::nullopt;
        return "layer&name=" + url_encode(name);
    }
    return std::nullopt; // "scenedial" and unknown names
}

} // namespace zevo::plugin
