// The remote API's two records: the studio state the application publishes
// every UI frame (written out by /api/state) and the commands that /api/do
// queues for the application to carry out on its own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo {

struct RemoteSceneEntry {
    std::string name;
    std::optional<std::string> key; // hotkey label
    bool active = false;
};

struct RemoteSetEntry {
    std::string name;
    std::vector<std::string> scenes;
    bool active = false;
};

struct RemoteLayerEntry {
    std::string name;
    bool on = false;
};

// One destination of the running stream.
struct RemoteStreamDestination {
    std::string name;
    // "connecting", "live", "retrying" (it failed; another attempt follows),
    // "refused" or "stopped".
    std::string state;
    std::optional<std::string> error; // why it is retrying or was refused
};

// Fields in the order of the state document.
struct RemoteSnapshot {
    std::vector<RemoteSceneEntry> scenes;
    bool live = false;
    float fps = 0.0f;
    bool frozen = false;
    bool blanked = false;
    bool muted = false;
    bool counting = false;
    std::uint64_t countdown = 0;
    bool recording = false;
    std::uint64_t record = 0;
    std::uint64_t live_secs = 0;
    std::uint64_t scene = 0;
    bool annotate = false;
    bool flip = false;
    bool streaming = false;
    std::uint64_t stream_secs = 0;
    std::vector<RemoteSetEntry> sets;
    bool preview = false;
    std::vector<RemoteLayerEntry> layers;
    // Every destination of the running stream, in order; empty without one.
    std::vector<RemoteStreamDestination> stream_destinations;
};

namespace remote_command {
struct Scene {
    std::size_t index = 0;
};
struct Freeze {};
struct Blank {};
struct Mute {};
struct Countdown {};
struct LowerThird {};
struct Record {};
struct Next {};
struct Prev {};
struct Live {};
struct StopLive {};
struct LowerThirdHide {};
struct CountdownFor {
    std::uint32_t seconds = 0; // 1 to 36,000
};
struct Annotate {};
struct Flip {};
struct Stream {};
struct Set {
    std::string name;
};
struct SetScene {
    std::string name;
    std::size_t index = 0;
};
struct NextSet {};
struct PrevSet {};
struct Layer {
    std::string name;
    std::optional<bool> on; // absent: toggle
};
struct Preview {};
struct Snapshot {};
struct Show {};
} // namespace remote_command

// The variant index is the command's tag (0 to 23).
using RemoteCommand =
    std::variant<remote_command::Scene, remote_command::Freeze, remote_command::Blank, remote_command::Mute,
                 remote_command::Countdown, remote_command::LowerThird, remote_command::Record,
                 remote_command::Next, remote_command::Prev, remote_command::Live, remote_command::StopLive,
                 remote_command::LowerThirdHide, remote_command::CountdownFor, remote_command::Annotate,
                 remote_command::Flip, remote_command::Stream, remote_command::Set, remote_command::SetScene,
                 remote_command::NextSet, remote_command::PrevSet, remote_command::Layer,
                 remote_command::Preview, remote_command::Snapshot, remote_command::Show>;

namespace remote {

// Most commands waiting for the application; later ones are dropped.
inline constexpr std::size_t command_queue_limit = 64;

std::string scene_json(const RemoteSceneEntry& e);
std::string set_json(const RemoteSetEntry& e);
std::string layer_json(const RemoteLayerEntry& e);
// The state document: one object without white space, keys in field order.
std::string state_json(const RemoteSnapshot& s);

// The command named by the query key "a" with its parameters; nothing when
// the action is unknown or a parameter is missing or invalid.
std::optional<RemoteCommand> parse_command(std::string_view query);
RemoteCommand parse_layer_command(std::string_view query, std::string name);

// The action name of a command ("scene", "freeze", ...).
std::string_view action_name(const RemoteCommand& c);

} // namespace remote
} // namespace zevo
