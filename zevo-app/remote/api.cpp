#include "zevo-app/remote/api.hpp"

#include "zevo-app/remote/http.hpp"
#include "zevo-app/remote/link.hpp"
#include "zevo-core/text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace zevo::remote {

namespace {

const char* flag(bool v) {
    return v ? "true" : "false";
}

template <typename T, typename F> void append_list(std::string& out, const std::vector<T>& items, F each) {
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out += each(items[i]);
    }
    out.push_back(']');
}

void pair(std::string& out, std::string_view key, std::string_view value, bool first = false) {
    if (!first)
        out.push_back(',');
    out.push_back('"');
    out += key;
    out += "\":";
    out += value;
}

// Unsigned decimal digits, a leading '+' allowed, that fit `T`.
template <typename T> std::optional<T> parse_unsigned(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::optional<std::string> name_param(std::string_view query) {
    auto name = query_param(query, "name");
    if (!name || text::trim(*name).empty())
        return std::nullopt;
    return name;
}

std::optional<std::size_t> index_param(std::string_view query) {
    auto i = query_param(query, "i");
    if (!i)
        return std::nullopt;
    return parse_unsigned<std::size_t>(*i);
}

using namespace remote_command;

constexpr std::array<std::string_view, std::variant_size_v<RemoteCommand>> action_names = {
    "scene",         "freeze",   "blank", "mute",    "countdown", "lowerthird",
    "record",        "next",     "prev",  "live",    "stoplive",  "lowerthird_hide",
    "countdown_for", "annotate", "flip",  "stream",  "set",       "setscene",
    "nextset",       "prevset",  "layer", "preview", "snapshot",  "show"};

// A command without parameters, built from its tag.
template <std::size_t... I> RemoteCommand plain_command(std::size_t tag, std::index_sequence<I...>) {
    RemoteCommand out;
    ((tag == I ? (out = RemoteCommand(std::in_place_index<I>), 0) : 0), ...);
    return out;
}

} // namespace

std::string scene_json(const RemoteSceneEntry& e) {
    std::string out = "{";
    pair(out, "name", json_quote(e.name), true);
    pair(out, "active", flag(e.active));
    pair(out, "key", e.key ? json_quote(*e.key) : std::string("null"));
    out.push_back('}');
    return out;
}

std::string set_json(const RemoteSetEntry& e) {
    std::string out = "{";
    pair(out, "name", json_quote(e.name), true);
    pair(out, "active", flag(e.active));
    std::string scenes;
    append_list(scenes, e.scenes, [](const std::string& n) { return json_quote(n); });
    pair(out, "scenes", scenes);
    out.push_back('}');
    return out;
}

std::string layer_json(const RemoteLayerEntry& e) {
    std::string out = "{";
    pair(out, "name", json_quote(e.name), true);
    pair(out, "on", flag(e.on));
    out.push_back('}');
    return out;
}

std::string state_json(const RemoteSnapshot& s) {
    std::string out = "{";
    std::string list;
    append_list(list, s.scenes, scene_json);
    pair(out, "scenes", list, true);
    pair(out, "live", flag(s.live));
    // Ties to even, as the default floating-point rounding mode does.
    const double fps = std::nearbyint(static_cast<double>(s.fps));
    const bool fps_ok = std::isfinite(fps) && fps >= 0.0 && fps < 1e18;
    pair(out, "fps", std::to_string(fps_ok ? static_cast<std::uint64_t>(fps) : 0));
    pair(out, "frozen", flag(s.frozen));
    pair(out, "blanked", flag(s.blanked));
    pair(out, "muted", flag(s.muted));
    pair(out, "counting", flag(s.counting));
    pair(out, "countdown", std::to_string(s.countdown));
    pair(out, "recording", flag(s.recording));
    pair(out, "record", std::to_string(s.record));
    pair(out, "liveSecs", std::to_string(s.live_secs));
    pair(out, "scene", std::to_string(s.scene));
    pair(out, "annotate", flag(s.annotate));
    pair(out, "flip", flag(s.flip));
    pair(out, "streaming", flag(s.streaming));
    pair(out, "streamSecs", std::to_string(s.stream_secs));
    list.clear();
    append_list(list, s.sets, set_json);
    pair(out, "sets", list);
    pair(out, "preview", flag(s.preview));
    list.clear();
    append_list(list, s.layers, layer_json);
    pair(out, "layers", list);
    out.push_back('}');
    return out;
}

RemoteCommand parse_layer_command(std::string_view query, std::string name) {
    std::optional<bool> on;
    if (auto v = query_param(query, "on")) {
        if (*v == "true" || *v == "1")
            on = true;
        else if (*v == "false" || *v == "0")
            on = false;
    }
    return Layer{std::move(name), on};
}

std::optional<RemoteCommand> parse_command(std::string_view query) {
    const auto action = query_param(query, "a");
    if (!action)
        return std::nullopt;
    std::size_t tag = 0;
    while (tag < action_names.size() && action_names[tag] != *action)
        ++tag;
    switch (tag) {
    case 0: {
        auto i = index_param(query);
        if (!i)
            return std::nullopt;
        return Scene{*i};
    }
    case 12: {
        auto secs = query_param(query, "secs");
        auto v = secs ? parse_unsigned<std::uint32_t>(*secs) : std::nullopt;
        if (!v || *v < 1 || *v > 36000)
            return std::nullopt;
        return CountdownFor{*v};
    }
    case 16: {
        auto name = name_param(query);
        if (!name)
            return std::nullopt;
        return Set{std::move(*name)};
    }
    case 17: {
        auto name = name_param(query);
        auto i = index_param(query);
        if (!name || !i)
            return std::nullopt;
        return SetScene{std::move(*name), *i};
    }
    case 20: {
        auto name = name_param(query);
        if (!name)
            return std::nullopt;
        return parse_layer_command(query, std::move(*name));
    }
    default:
        if (tag >= action_names.size())
            return std::nullopt;
        return plain_command(tag, std::make_index_sequence<std::variant_size_v<RemoteCommand>>{});
    }
}

std::string_view action_name(const RemoteCommand& c) {
    return action_names[c.index()];
}

} // namespace zevo::remote
