// The status message that feeds the property inspector page: connection
// state, the reason of a failure, the link, where the state came from, and
// the names of the studio's scenes, layers and sets.
#include "zevo-streamdeck/plugin.hpp"
#include "zevo-streamdeck/state_read.hpp"

namespace zevo::plugin {

namespace {

// Turns the names into a JSON array in the same order; no names give an empty array, not null.
json::JsonValue text_list(const std::vector<std::string>& names) {
    json::JsonValue list = json::JsonValue::array();
    for (const std::string& n : names)
        list.push(n);
    return list;
}

} // namespace

json::JsonValue inspector_status(const Plugin& plugin) {
    // Before the first state arrives this is JSON null, and the lists below come out empty.
    const json::JsonValue& state = plugin.last_state ? *plugin.last_state : json::JsonValue::null_value();
    json::JsonValue scenes = json::JsonValue::array();
    if (const auto* list = state["scenes"].as_array()) {
        for (const json::JsonValue& scene : *list) {
            const std::string* name = scene["name"].as_string();
            // A scene without a name still takes a place as empty text, so positions in this list
            // match those in the state.
            scenes.push(name ? *name : std::string());
        }
    }
    json::JsonValue set_scenes = json::JsonValue::object();
    if (const auto* list = state["sets"].as_array()) {
        for (const json::JsonValue& set : *list) {
            const std::string* name = set["name"].as_string();
            const json::JsonValue* members = set.find("scenes");
            // A set needs both its name, used as the key here, and its member list, which is
            // passed on as it stands.
            if (name && members)
                set_scenes.set(*name, *members);
        }
    }
    json::JsonValue status = json::JsonValue::object();
    // Both conditions are needed: the last state is kept after a link error, so its presence alone
    // does not prove a working connection.
    status.set("connected", plugin.last_state.has_value() && !plugin.link_error.has_value());
    status.set("event", "status");
    status.set("layers", text_list(collect_names(state["layers"])));
    status.set("link", plugin.remote_link.value_or(""));
    status.set("reason", plugin.link_error.value_or(""));
    status.set("scenes", std::move(scenes));
    status.set("setScenes", std::move(set_scenes));
    status.set("sets", text_list(collect_names(state["sets"])));
    status.set("source", plugin.endpoint ? plugin.endpoint->label : std::string());
    return status;
}

void send_to_property_inspector(Plugin& plugin) {
    // With no inspector page open there is nobody to address, so callers may call this after any
    // change without checking first.
    if (!plugin.inspector_context)
        return;
    const std::string& context = *plugin.inspector_context;
    // The stored action is the short name, so the prefix is put back to form the full identifier.
    std::string action(action_prefix);
    if (auto it = plugin.keys.find(context); it != plugin.keys.end())
        action += it->second.action;
    json::JsonValue message = json::JsonValue::object();
    message.set("action", action);
    message.set("context", context);
    message.set("event", "sendToPropertyInspector");
    message.set("payload", inspector_status(plugin));
    send_json(plugin, message);
}

} // namespace zevo::plugin
