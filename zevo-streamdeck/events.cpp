// The events of the Stream Deck application and of the poller, applied to
// the plugin's state on the main thread.
#include "zevo-core/text.hpp"
#include "zevo-streamdeck/plugin.hpp"

namespace zevo::plugin {

namespace {

// A press of exactly this length already counts as long.
constexpr auto long_press_time = std::chrono::milliseconds(800);

// A field that is not a string reads as empty text, so callers need no check of their own.
std::string text_field(const json::JsonValue& message, std::string_view key) {
    const std::string* s = message[key].as_string();
    return s ? *s : std::string();
}

void send_event(Plugin& plugin, const std::string& context, std::string_view event) {
    json::JsonValue message = json::JsonValue::object();
    message.set("context", context);
    message.set("event", event);
    send_json(plugin, message);
}

// These actions send their command on release, because only then is the length of the press known;
// the others send it on key down.
bool is_hold_action(std::string_view action) {
    return action == "live" || action == "stream" || action == "namecard";
}

void on_key_down(Plugin& plugin, const std::string& context, const std::string& action,
                 const json::JsonValue& settings, Clock::time_point now) {
    // Looks the key up without creating it: an extra entry would upset the count of keys that
    // drives the Visible requests.
    if (auto it = plugin.keys.find(context); it != plugin.keys.end())
        it->second.pressed_at = now;
    if (is_hold_action(action))
        return;
    if (auto command = action_command(plugin, action, settings, false))
        send_command(plugin, context, *command);
}

// Measures the press for hold actions and lets action_command decide what it means. For the others
// it just clears the press time.
void on_key_up(Plugin& plugin, const std::string& context, const std::string& action,
               const json::JsonValue& settings, Clock::time_point now) {
    std::optional<Clock::time_point> pressed;
    // Taking the time out clears it, so a second release without a new press counts as short.
    if (auto it = plugin.keys.find(context); it != plugin.keys.end())
        pressed = std::exchange(it->second.pressed_at, std::nullopt);
    if (!is_hold_action(action))
        return;
    // Down at 0 ms and up at 900 ms is long; up at 300 ms, or a release with no recorded press, is
    // short.
    const bool long_press = pressed && now - *pressed >= long_press_time;
    if (auto command = action_command(plugin, action, settings, long_press)) {
        send_command(plugin, context, *command);
    } else {
        // No command came back for this press, so the key shows the hint and an alert instead.
        set_title(plugin, context, std::string("Hold to\nstop"));
        send_event(plugin, context, "showAlert");
    }
}

// Reduces the setting to a trimmed link or none, so blank text and a missing field mean the same,
// and tells the poller only when that value differs from the stored one.
void on_global_settings(Plugin& plugin, const json::JsonValue& message) {
    std::optional<std::string> link;
    if (const std::string* s = message["payload"]["settings"]["remoteLink"].as_string()) {
        const std::string_view trimmed = text::trim(*s);
        if (!trimmed.empty())
            link = std::string(trimmed);
    }
    if (link == plugin.remote_link)
        return;
    // Copied here first, because the next line moves the link away.
    plugin.remote_link = link;
    plugin.to_poller.try_send(poller_request::Link{std::move(link)});
}

} // namespace

// Reads the common fields once and then branches on the event name; names not listed are ignored.
// Fields that an event lacks read as empty text or an empty object.
void handle_message(Plugin& plugin, const json::JsonValue& message, Clock::time_point now) {
    const std::string event = text_field(message, "event");
    const std::string context = text_field(message, "context");
    const std::string action = action_name(message["action"]);
    const json::JsonValue* found_settings = message["payload"].find("settings");
    const json::JsonValue settings = found_settings ? *found_settings : json::JsonValue::object();

    if (event == "willAppear") {
        // Replaces any entry the context already had, which also drops an unfinished press. The
        // entry must be stored before the key is rendered.
        plugin.keys[context] = KeyEntry{action, {}, std::nullopt, std::nullopt, settings};
        // The poller is told when the first key shows up, and below when the last one goes; keys
        // in between change nothing for it.
        if (plugin.keys.size() == 1)
            plugin.to_poller.try_send(poller_request::Visible{true});
        render_key(plugin, context);
    } else if (event == "willDisappear") {
        plugin.keys.erase(context);
        if (plugin.keys.empty())
            plugin.to_poller.try_send(poller_request::Visible{false});
    } else if (event == "keyDown") {
        on_key_down(plugin, context, action, settings, now);
    } else if (event == "keyUp") {
        on_key_up(plugin, context, action, settings, now);
    } else if (event == "dialRotate") {
        const auto ticks = message["payload"]["ticks"].as_i64();
        // Only the direction counts: three ticks in one event still send a single "next", and zero
        // or missing ticks send nothing.
        if (ticks && *ticks != 0)
            send_command(plugin, context, *ticks > 0 ? "next" : "prev");
    } else if (event == "dialDown" || event == "touchTap") {
        send_command(plugin, context, "show");
    } else if (event == "didReceiveSettings") {
        if (auto it = plugin.keys.find(context); it != plugin.keys.end())
            it->second.settings = settings;
        render_key(plugin, context);
    } else if (event == "didReceiveGlobalSettings") {
        on_global_settings(plugin, message);
    } else if (event == "applicationDidLaunch" || event == "systemDidWakeUp") {
        // Sends the stored link again although it has not changed, which on_global_settings would
        // not do.
        plugin.to_poller.try_send(poller_request::Link{plugin.remote_link});
    } else if (event == "sendToPlugin") {
        if (const std::string* e = message["payload"]["event"].as_string(); e && *e == "getStatus") {
            // Set before the call, since send_to_property_inspector does nothing without a context
            // and addresses its message to this one.
            plugin.inspector_context = context;
            send_to_property_inspector(plugin);
        }
    } else if (event == "propertyInspectorDidAppear") {
        plugin.inspector_context = context;
        send_to_property_inspector(plugin);
    } else if (event == "propertyInspectorDidDisappear") {
        plugin.inspector_context.reset();
    }
}

// Stores what the poller reports and redraws only when something visible has changed, so repeated
// equal states cause no traffic to the keys.
void apply_poller_event(Plugin& plugin, PollerEvent event) {
    if (auto* s = std::get_if<poller_event::State>(&event)) {
        const bool had_error = plugin.link_error.has_value();
        plugin.link_error.reset();
        // Must be worked out before the moves below, which overwrite the old values and empty the
        // event's.
        const bool changed =
            !plugin.last_state || !(*plugin.last_state == s->state) || plugin.endpoint != s->endpoint;
        plugin.last_state = std::move(s->state);
        plugin.endpoint = std::move(s->endpoint);
        // After an error the keys are redrawn even if the state is the same as before, because
        // they may still show the error.
        if (changed || had_error) {
            render_all_keys(plugin);
            send_to_property_inspector(plugin);
        }
    } else if (auto* e = std::get_if<poller_event::LinkError>(&event)) {
        // The same error reported again is dropped. A new one leaves last_state in place, so the
        // last known state survives the failure.
        if (plugin.link_error == e->text)
            return;
        plugin.link_error = std::move(e->text);
        render_all_keys(plugin);
        send_to_property_inspector(plugin);
    } else if (auto* d = std::get_if<poller_event::CommandDone>(&event)) {
        // Taking the context out means one command gets one answer; a result with no waiting key
        // is dropped.
        if (auto context = std::exchange(plugin.pending_context, std::nullopt))
            send_event(plugin, *context, d->ok ? "showOk" : "showAlert");
    }
}

} // namespace zevo::plugin
