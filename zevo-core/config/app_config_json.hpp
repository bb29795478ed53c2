// JSON form of the settings document. Only `device_name` and
// `source_camera_index` are required; every other key takes the new
// document's value. An empty `profiles` array is an empty scene list: the
// default scene is only for a missing key.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/prefs_json.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/recording_json.hpp"
#include "zevo-core/config/scene_sets_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/config/streaming_json.hpp"
#include "zevo-core/lower_third/library_json.hpp"

namespace zevo::json {

// Pairs the key in the file with the member it fills; reading and writing both follow this list. A
// new member of AppConfig needs an entry here, or it is neither saved nor seen by compact_hash,
// although operator== compares it. Changing a key cuts off existing files: a defaulted value
// silently falls back, and a required one is missing. For example, a text with just the two
// required keys gives remote_port 9000, web_view_cache 3 and one scene named "Default".
template <>
inline constexpr auto description<AppConfig> = record(
    "AppConfig", defaulted("version", &AppConfig::version), required("device_name", &AppConfig::device_name),
    required("source_camera_index", &AppConfig::source_camera_index),
    defaulted("hotkeys", &AppConfig::hotkeys), defaulted("profiles", &AppConfig::profiles),
    with_codec<UsizeCodec>(defaulted("active_profile", &AppConfig::active_profile)),
    defaulted("setup_dismissed", &AppConfig::setup_dismissed), defaulted("advanced", &AppConfig::advanced),
    defaulted("explain", &AppConfig::explain), defaulted("recording", &AppConfig::recording),
    defaulted("streaming", &AppConfig::streaming), defaulted("scene_sets", &AppConfig::scene_sets),
    defaulted("lower_thirds", &AppConfig::lower_thirds),
    defaulted("sketchpad_base_url", &AppConfig::sketchpad_base_url),
    defaulted("sources", &AppConfig::sources), defaulted("camera_running", &AppConfig::camera_running),
    defaulted("remote_port", &AppConfig::remote_port), defaulted("server_url", &AppConfig::server_url),
    defaulted("check_updates", &AppConfig::check_updates),
    defaulted("web_view_cache", &AppConfig::web_view_cache),
    defaulted("stable_background_removal", &AppConfig::stable_background_removal),
    defaulted("background_threshold", &AppConfig::background_threshold),
    defaulted("background_edge_trim", &AppConfig::background_edge_trim),
    defaulted("annotate_on", &AppConfig::annotate_on), defaulted("flip_output", &AppConfig::flip_output),
    defaulted("switcher_show_keys", &AppConfig::switcher_show_keys),
    defaulted("switcher_show_monitor", &AppConfig::switcher_show_monitor),
    defaulted("language", &AppConfig::language), defaulted("switcher_open", &AppConfig::switcher_open),
    defaulted("sketchpad_room", &AppConfig::sketchpad_room),
    defaulted("annotate_token", &AppConfig::annotate_token),
    defaulted("web_annotation_control", &AppConfig::web_annotation_control),
    defaulted("instance_name", &AppConfig::instance_name),
    defaulted("remote_enabled", &AppConfig::remote_enabled), defaulted("ui", &AppConfig::ui));
// Routes general json calls on AppConfig to the compiled codec. The specialisation has to be
// visible before anything uses Codec<AppConfig>, so code that reads or writes the document
// includes this header, not just app_config.hpp.
template <> struct Codec<AppConfig> : CompiledCodec<AppConfig> {};
// Keeps including files from instantiating the codec's non-inline members themselves. The single
// explicit instantiation is in app_config_codec.cpp, and without it the program would not link.
extern template struct CompiledCodec<AppConfig>;

} // namespace zevo::json
