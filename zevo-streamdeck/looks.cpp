// How one key or the dial mirrors the studio: icon, colour scheme, badge,
// dot and title from the last state, sent only when they changed.
#include "zevo-base/json/json.hpp"
#include "zevo-streamdeck/key_image.hpp"
#include "zevo-streamdeck/plugin.hpp"
#include "zevo-streamdeck/settings.hpp"
#include "zevo-streamdeck/state_read.hpp"

#include <algorithm>

namespace zevo::plugin {

namespace {

// The dash is spelled as its UTF-8 bytes. It is the title of a scene key that has no scene name to
// show, online or offline.
constexpr std::string_view em_dash = "\xE2\x80\x94";

// Holds only for a member that is JSON true. A missing member gives false, and so does one of
// another type, because its empty as_bool() never equals true.
bool flag(const json::JsonValue& state, std::string_view key) {
    const json::JsonValue* v = state.find(key);
    return v && v->as_bool() == true;
}

// A missing or unusable count reads as 0 and shows as "00:00".
std::string time_of(const json::JsonValue& state, std::string_view key) {
    return format_mmss(state_u64(state, key));
}

// What the online look of a key shows.
struct Look {
    KeyTone tone = KeyTone::Idle;
    std::optional<std::uint32_t> badge;
    bool dot = false;
    // When set, render_key draws the tile through key_svg_with_text, which takes no badge and no
    // dot, so those two fields then have no effect.
    std::optional<std::string> image_text;
    // No value and an empty text differ: set_title leaves the "title" member out for the first and
    // sends "" for the second.
    std::optional<std::string> title;
};

// Turns an index counted from 0 into the number people see. The limit is applied while the value
// is still 64 bits wide: index 4294967296 gives 4294967295, where a bare cast would wrap to 1.
std::uint32_t badge_of(std::uint64_t index) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(index + 1, UINT32_MAX));
}

// The look of a plain on/off key: the state shows in the tone alone, and there is no title.
Look toggle(bool on, KeyTone on_tone) {
    return Look{on ? on_tone : KeyTone::Idle, std::nullopt, false, std::nullopt, std::nullopt};
}

// Works out the look from the key's settings and the state alone and sends nothing. A branch
// either returns a finished Look or fills in the idle default, so an action without a branch ends
// up as an idle tile with no title.
Look online_look(const KeyEntry& key, const json::JsonValue& state) {
    const std::string& a = key.action;
    Look look;
    if (a == "live") {
        // The running time is in the title, not in the picture. As the seconds advance, set_title
        // sends a new text while set_image drops the unchanged tile. With liveSecs at 75 the title
        // is "LIVE" over "01:15".
        if (flag(state, "live"))
            return Look{KeyTone::Active, std::nullopt, true, std::nullopt,
                        "LIVE\n" + time_of(state, "liveSecs")};
        look.title = "Go live";
    } else if (a == "stream") {
        if (flag(state, "streaming"))
            return Look{KeyTone::Active, std::nullopt, true, std::nullopt,
                        "STREAM\n" + time_of(state, "streamSecs")};
        look.title = "Stream";
    } else if (a == "record") {
        // "recording" is the switch and "record" holds the seconds. When not recording, the key
        // keeps the idle look without a title.
        if (flag(state, "recording"))
            return Look{KeyTone::Active, std::nullopt, false, std::nullopt, time_of(state, "record")};
    } else if (a == "countdown" || a == "break") {
        // Both actions show the same running countdown. Only when none runs do they differ: a
        // break key names its own length, "Break" over "5 min" by default.
        if (flag(state, "counting"))
            return Look{KeyTone::Active, std::nullopt, false, std::nullopt, time_of(state, "countdown")};
        if (a == "break")
            look.title = "Break\n" + std::to_string(setting_minutes(key.settings)) + " min";
    } else if (a == "mute") {
        return toggle(flag(state, "muted"), KeyTone::Active);
    } else if (a == "blank") {
        return toggle(flag(state, "blanked"), KeyTone::Active);
    } else if (a == "freeze") {
        return toggle(flag(state, "frozen"), KeyTone::Active);
    } else if (a == "flip") {
        return toggle(flag(state, "flip"), KeyTone::Toggled);
    } else if (a == "annotate") {
        return toggle(flag(state, "annotate"), KeyTone::Toggled);
    } else if (a == "preview") {
        return toggle(flag(state, "preview"), KeyTone::Toggled);
    } else if (a == "layer") {
        const std::string name = setting_layer(key.settings);
        // Three answers are possible: no value when the layer is not found or its "on" is not a
        // boolean, which greys the key out as Unavailable, and otherwise on or off.
        const std::optional<bool> on = layer_on(state, name);
        look.tone = !on ? KeyTone::Unavailable : *on ? KeyTone::Toggled : KeyTone::Idle;
        look.title = name.empty() ? std::string("Layer") : wrap_title(name);
    } else if (a == "status") {
        if (flag(state, "live")) {
            std::string tags;
            // The tags keep this fixed order whatever was switched first. Frozen and muted
            // together give "FRZ MUTE"; with no tag the second title line shows the time on air
            // instead.
            for (auto [key_name, tag] : {std::pair{"frozen", "FRZ"}, std::pair{"blanked", "BLK"},
                                         std::pair{"muted", "MUTE"}, std::pair{"recording", "REC"}}) {
                if (flag(state, key_name)) {
                    if (!tags.empty())
                        tags += ' ';
                    tags += tag;
                }
            }
            look.tone = KeyTone::OnAir;
            look.image_text = std::to_string(state_u64(state, "fps")) + " fps";
            look.title = "ON AIR\n" + (tags.empty() ? time_of(state, "liveSecs") : tags);
        } else {
            // Off air the tile stays idle and the title names the current scene, or is an empty
            // text when that scene has no readable name.
            look.image_text = "off air";
            const auto name = scene_name_at(state, state_u64(state, "scene"));
            look.title = name ? wrap_title(*name) : std::string();
        }
    } else if (a == "nextset" || a == "prevset") {
        // There is no neighbour when fewer than two sets exist, none is active or the neighbour
        // has no name; the key then shows a fixed label.
        const auto neighbour = neighbour_set_name(state, a == "nextset" ? 1 : -1);
        if (neighbour) {
            look.title = wrap_title(*neighbour);
        } else {
            look.tone = KeyTone::Unavailable;
            look.title = a == "nextset" ? "Next set" : "Previous\nset";
        }
    } else if (a == "set") {
        const std::string set = setting_set(key.settings);
        if (const json::JsonValue* found = find_set(state, set)) {
            const bool active = flag(*found, "active");
            look.tone = active ? KeyTone::Toggled : KeyTone::Idle;
            look.dot = active;
            look.title = wrap_title(set);
        } else {
            // A set that is configured but absent from the state keeps its name on the key, so the
            // user can see which one is missing. Only a key without a set asks for a choice.
            look.tone = KeyTone::Unavailable;
            look.title = set.empty() ? std::string("Choose\na set") : wrap_title(set);
        }
    } else if (a == "scene") {
        const std::uint64_t index = setting_scene_index(key.settings);
        const std::string set = setting_set(key.settings);
        std::optional<std::string> name;
        bool on_air = false;
        // Without a set the index counts in the state's own scene list. With one it counts in that
        // set, and the same index in another set is another scene, so being on air also needs the
        // set to be active. A key for scene 2 of set B is not lit while scene 2 of set A runs.
        if (set.empty()) {
            name = scene_name_at(state, index);
            on_air = index == state_u64(state, "scene");
        } else {
            name = set_scene_at(state, set, index);
            on_air = active_set(state) == set && index == state_u64(state, "scene");
        }
        // Set before the name is looked at, so that a key whose scene does not exist still shows
        // its number.
        look.badge = badge_of(index);
        if (name) {
            look.tone = on_air ? KeyTone::Active : KeyTone::Idle;
            look.dot = on_air;
            look.title = wrap_title(*name);
        } else {
            look.tone = KeyTone::Unavailable;
            look.title = std::string(em_dash);
        }
    }
    // "show", "snapshot", "namecard", "nextscene", "prevscene": the plain tile.
    return look;
}

// Draws from the key's settings alone, because there may be no state yet. The dial takes its
// picture and texts in one feedback message; other keys get a picture and a title, where no value
// means no title.
void draw_offline(Plugin& plugin, const std::string& context, const KeyEntry& key, const std::string& icon) {
    if (key.action == "scenedial") {
        const std::string svg = key_image::key_svg(KeyLook{icon, KeyTone::Unavailable, std::nullopt, false});
        set_feedback(plugin, context, svg, "Zevo", "no link");
        return;
    }
    KeyLook look{icon, KeyTone::Unavailable, std::nullopt, false};
    std::optional<std::string> title;
    if (key.action == "scene") {
        // The number comes from the settings, so it is the same badge the key carries online.
        look.badge = badge_of(setting_scene_index(key.settings));
        title = std::string(em_dash);
    } else if (key.action == "live") {
        title = "Go live";
    } else if (key.action == "status") {
        title = "No link";
    }
    set_image(plugin, context, key_image::key_svg(look));
    set_title(plugin, context, title);
}

// The dial follows the studio's current scene and reads no settings of its own.
void draw_dial(Plugin& plugin, const std::string& context, const json::JsonValue& state) {
    const std::uint64_t index = state_u64(state, "scene");
    const std::string name = scene_name_at(state, index).value_or("");
    const bool live = flag(state, "live");
    const std::string svg =
        key_image::key_svg(KeyLook{key_image::icon_svg("scene").value_or(""),
                                   live ? KeyTone::Active : KeyTone::Idle, badge_of(index), live});
    // wrap_title is used here for its length limit; the line break it puts in becomes a space
    // again. For scene index 0 named "Opening Titles Long" the value reads "1 Opening Titles
    // Long".
    std::string wrapped = wrap_title(name);
    std::replace(wrapped.begin(), wrapped.end(), '\n', ' ');
    set_feedback(plugin, context, svg, "Scene", std::to_string(index + 1) + " " + wrapped);
}

} // namespace

// Without a socket, or when the value cannot be written as JSON, the message is dropped silently.
void send_json(Plugin& plugin, const json::JsonValue& message) {
    if (!plugin.socket)
        return;
    if (auto text = json::to_compact(message))
        plugin.socket->send_text(std::move(*text));
}

// The prefix test comes first, so the cut starts within the text. An id that is just the prefix
// also gives an empty name.
std::string action_name(const json::JsonValue& action) {
    const std::string* id = action.as_string();
    if (id == nullptr || !id->starts_with(action_prefix))
        return {};
    return id->substr(action_prefix.size());
}

// Draws one key from scratch out of the present state. It may be called as often as wanted, since
// the setters drop what has not changed. An unknown context or an action without an icon draws
// nothing.
void render_key(Plugin& plugin, const std::string& context) {
    const auto it = plugin.keys.find(context);
    if (it == plugin.keys.end())
        return;
    // A copy: the senders below look the entry up again.
    const KeyEntry key = it->second;
    const std::optional<std::string> icon = key_image::icon_svg(key.action);
    if (!icon)
        return;
    // A link error outranks the last state: an old state that is still stored is not drawn while
    // the error stands.
    if (!plugin.last_state || plugin.link_error) {
        draw_offline(plugin, context, key, *icon);
        return;
    }
    const json::JsonValue& state = *plugin.last_state;
    if (key.action == "scenedial") {
        draw_dial(plugin, context, state);
        return;
    }
    const Look look = online_look(key, state);
    const std::string svg = look.image_text
                                ? key_image::key_svg_with_text(*icon, look.tone, *look.image_text)
                                : key_image::key_svg(KeyLook{*icon, look.tone, look.badge, look.dot});
    set_image(plugin, context, svg);
    set_title(plugin, context, look.title);
}

// Goes over a copy of the contexts, not the map, because render_key gets the plugin for writing. A
// context that has left the map by its turn is skipped there.
void render_all_keys(Plugin& plugin) {
    std::vector<std::string> contexts;
    contexts.reserve(plugin.keys.size());
    for (const auto& [context, key] : plugin.keys)
        contexts.push_back(context);
    for (const std::string& context : contexts)
        render_key(plugin, context);
}

// Sends the picture only when it differs from the last one. It is recorded before the send, so
// last_image means handed on, not confirmed.
void set_image(Plugin& plugin, const std::string& context, const std::string& svg) {
    const auto it = plugin.keys.find(context);
    if (it == plugin.keys.end() || it->second.last_image == svg)
        return;
    it->second.last_image = svg;
    json::JsonValue payload = json::JsonValue::object();
    payload.set("image", key_image::svg_data_url(svg));
    payload.set("target", 0);
    json::JsonValue message = json::JsonValue::object();
    message.set("context", context);
    message.set("event", "setImage");
    message.set("payload", std::move(payload));
    send_json(plugin, message);
}

void set_title(Plugin& plugin, const std::string& context, const std::optional<std::string>& title) {
    const auto it = plugin.keys.find(context);
    // last_title starts without a value, so a new key that needs no title causes no message at
    // all.
    if (it == plugin.keys.end() || it->second.last_title == title)
        return;
    it->second.last_title = title;
    json::JsonValue payload = json::JsonValue::object();
    payload.set("target", 0);
    if (title)
        payload.set("title", *title);
    json::JsonValue message = json::JsonValue::object();
    message.set("context", context);
    message.set("event", "setTitle");
    message.set("payload", std::move(payload));
    send_json(plugin, message);
}

void set_feedback(Plugin& plugin, const std::string& context, const std::string& svg,
                  const std::string& title, const std::string& value) {
    const auto it = plugin.keys.find(context);
    if (it == plugin.keys.end())
        return;
    // Picture, title and value travel in one message, so one joined text decides whether any of
    // them changed. It is kept in last_image, which for the dial holds this signature instead of a
    // plain SVG.
    std::string signature = svg + "|" + title + "|" + value;
    if (it->second.last_image == signature)
        return;
    it->second.last_image = std::move(signature);
    json::JsonValue payload = json::JsonValue::object();
    payload.set("icon", key_image::svg_data_url(svg));
    payload.set("title", title);
    payload.set("value", value);
    json::JsonValue message = json::JsonValue::object();
    message.set("context", context);
    message.set("event", "setFeedback");
    message.set("payload", std::move(payload));
    send_json(plugin, message);
}

// The poller's CommandDone carries only success or failure, so the key that asked is noted here
// first, on both paths. There is room for one context: the latest.
void send_command(Plugin& plugin, const std::string& context, const std::string& command) {
    plugin.pending_context = context;
    // With the link known to be down, the key shows its alert at once and the poller gets no
    // command.
    if (plugin.link_error) {
        json::JsonValue message = json::JsonValue::object();
        message.set("context", context);
        message.set("event", "showAlert");
        send_json(plugin, message);
        return;
    }
    plugin.to_poller.try_send(poller_request::Command{command});
}

} // namespace zevo::plugin
