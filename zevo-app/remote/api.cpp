/*
 * Turns the studio state into JSON and query strings into commands. For output, each record has a
 * compile-time description that pairs JSON keys with fields, and the *_json functions hand the
 * record to the compact writer, which follows that description. For input, parse_command looks the
 * action name up in a table whose positions are the indices of the RemoteCommand variant, then
 * reads the parameters that this command needs. The table, the variant and the case numbers in the
 * switch therefore have to change together.
 */
#include "zevo-app/remote/api.hpp"

#include "zevo-app/remote/http.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zevo {
namespace json {

// The frame rate as a whole number of frames, rounded half to even as the
// default rounding mode does; what is no such number (negative, not finite,
// too large) is 0.
struct WholeFps {
    static void write(Writer& w, float fps, const float*) {
        // Ties go to the even neighbour: 59.5 and 60.5 both become 60, while 29.97 becomes 30.
        const double rounded = std::nearbyint(static_cast<double>(fps));
        // The upper bound lies well below the largest 64-bit value, so the cast is always defined;
        // NaN and infinity already fail isfinite.
        const bool whole = std::isfinite(rounded) && rounded >= 0.0 && rounded < 1e18;
        w.u64(whole ? static_cast<std::uint64_t>(rounded) : 0);
    }
};

// The documents of /api/state, written compactly with the remote control's
// escapes (those of json_quote). The keys stand in the documents' order,
// which is not always the order of the records' fields.
template <>
inline constexpr auto description<RemoteSceneEntry> =
    record("RemoteSceneEntry", required("name", &RemoteSceneEntry::name),
           required("active", &RemoteSceneEntry::active), optional("key", &RemoteSceneEntry::key));
// "active" is written before "scenes", although the struct declares them the other way round.
template <>
inline constexpr auto description<RemoteSetEntry> =
    record("RemoteSetEntry", required("name", &RemoteSetEntry::name),
           required("active", &RemoteSetEntry::active), required("scenes", &RemoteSetEntry::scenes));
template <>
inline constexpr auto description<RemoteLayerEntry> = record(
    "RemoteLayerEntry", required("name", &RemoteLayerEntry::name), required("on", &RemoteLayerEntry::on));
template <>
inline constexpr auto description<RemoteStreamDestination> =
    record("RemoteStreamDestination", required("name", &RemoteStreamDestination::name),
           required("state", &RemoteStreamDestination::state),
           optional("error", &RemoteStreamDestination::error));
// The keys are literals, so renaming a C++ field leaves the document unchanged, while changing a
// key changes what clients read. The frame rate alone goes through a codec of its own, WholeFps.
template <>
inline constexpr auto description<RemoteSnapshot> = record(
    "RemoteSnapshot", required("scenes", &RemoteSnapshot::scenes), required("live", &RemoteSnapshot::live),
    with_codec<WholeFps>(required("fps", &RemoteSnapshot::fps)), required("frozen", &RemoteSnapshot::frozen),
    required("blanked", &RemoteSnapshot::blanked), required("muted", &RemoteSnapshot::muted),
    required("counting", &RemoteSnapshot::counting), required("countdown", &RemoteSnapshot::countdown),
    required("recording", &RemoteSnapshot::recording), required("record", &RemoteSnapshot::record),
    required("liveSecs", &RemoteSnapshot::live_secs), required("scene", &RemoteSnapshot::scene),
    required("annotate", &RemoteSnapshot::annotate), required("flip", &RemoteSnapshot::flip),
    required("streaming", &RemoteSnapshot::streaming), required("streamSecs", &RemoteSnapshot::stream_secs),
    required("sets", &RemoteSnapshot::sets), required("preview", &RemoteSnapshot::preview),
    required("layers", &RemoteSnapshot::layers),
    required("streamDestinations", &RemoteSnapshot::stream_destinations));

} // namespace json

namespace remote {

namespace {

// Unsigned decimal digits, a leading '+' allowed, that fit `T`.
template <typename T> std::optional<T> parse_unsigned(std::string_view s) {
    // One sign is removed at most: "+12" gives 12, while "+", "++1" and "+-1" fail the digit test
    // that follows.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must have been used, so "12x" is refused, and so is a number too large for T,
    // such as 4294967296 for 32 bits.
    if (ec != std::errc{} || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Trimming only serves to refuse a blank name; the name is returned with its outer spaces, as it
// was given.
std::optional<std::string> name_param(std::string_view query) {
    auto name = query_param(query, "name");
    if (!name || text::trim(*name).empty())
        return std::nullopt;
    return name;
}

// Checks the form of the number only. Whether a scene with that index exists is not known here.
std::optional<std::size_t> index_param(std::string_view query) {
    auto i = query_param(query, "i");
    if (!i)
        return std::nullopt;
    return parse_unsigned<std::size_t>(*i);
}

using namespace remote_command;

// The position of a name is the variant index of its command: "mute" is at 3, as Mute is. A name
// too many does not compile, but a missing one does and leaves an empty name at the end.
constexpr std::array<std::string_view, std::variant_size_v<RemoteCommand>> action_names = {
    "scene",         "freeze",   "blank", "mute",    "countdown", "lowerthird",
    "record",        "next",     "prev",  "live",    "stoplive",  "lowerthird_hide",
    "countdown_for", "annotate", "flip",  "stream",  "set",       "setscene",
    "nextset",       "prevset",  "layer", "preview", "snapshot",  "show"};

// A command without parameters, built from its tag.
template <std::size_t... I> RemoteCommand plain_command(std::size_t tag, std::index_sequence<I...>) {
    // The fold compares the run-time tag with every compile-time index, and the one that matches
    // builds its alternative: tag 3 gives Mute. A tag that matched none would leave the default,
    // Scene with index 0, so the caller checks the range first. Every alternative must be
    // default-constructible, even those with parameters.
    RemoteCommand out;
    ((tag == I ? (out = RemoteCommand(std::in_place_index<I>), 0) : 0), ...);
    return out;
}

} // namespace

std::string scene_json(const RemoteSceneEntry& e) {
    return json::compact(e, json::Escapes::Hex);
}

std::string set_json(const RemoteSetEntry& e) {
    return json::compact(e, json::Escapes::Hex);
}

std::string layer_json(const RemoteLayerEntry& e) {
    return json::compact(e, json::Escapes::Hex);
}

std::string state_json(const RemoteSnapshot& s) {
    return json::compact(s, json::Escapes::Hex);
}

// Recognises "true", "1", "false" and "0". Without the parameter `on` stays empty, which stands
// for toggle.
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
    // An unknown action leaves the tag at the size of the table, which the default case turns into
    // nothing.
    std::size_t tag = 0;
    while (tag < action_names.size() && action_names[tag] != *action)
        ++tag;
    // The numbered cases are the commands with parameters. A new one without its own case would
    // reach the default and be built with default values.
    switch (tag) {
    case 0: {
        auto i = index_param(query);
        if (!i)
            return std::nullopt;
        return Scene{*i};
    }
    // Accepts 1 to 36000 seconds, which is ten hours; 0 and 36001 are refused rather than clamped.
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

// The reverse of the lookup in parse_command, through the same table.
std::string_view action_name(const RemoteCommand& c) {
    return action_names[c.index()];
}

} // namespace remote
} // namespace zevo
