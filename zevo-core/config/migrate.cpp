/*
 * Converts an old settings text in one pass: keep a copy, parse, take over the top-level keys,
 * convert the scenes one by one, then repair what the scenes depend on. Scenes of version 0 or 1
 * are read as ProfileV1 and rebuilt by Profile::from_v1; later ones go through the current scene
 * reader, with their source read separately. Both ways add to the one source library of the
 * document being built, so its next id is repaired only after the last scene. Values that are
 * absent or of the wrong type leave the default standing.
 */
#include "zevo-core/config/migrate.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/legacy_v1_json.hpp"
#include "zevo-core/config/next_ids.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/config/time_stamp.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/settings_folder.hpp"

#include <algorithm>
#include <string>

namespace zevo {

namespace {

// The anchor and offsets are copied here although text_placement also hands them to the layer's
// Placement, so the two agree after a migration.
TextStyle style_from_v1(const TextStyleV1& old) {
    TextStyle style;
    style.font_path = old.font_path;
    style.size_px = old.size_px;
    style.color = old.color;
    style.anchor = old.anchor;
    style.offset_x = old.offset_x;
    style.offset_y = old.offset_y;
    style.background = old.background;
    style.background_color = old.background_color;
    style.background_opacity = old.background_opacity;
    style.padding = old.padding;
    // The old style had neither alignment nor line height. Both are written out so that migrated
    // text does not follow later changes to TextStyle's initialisers.
    style.align = TextAlign::Left;
    style.line_height = 1.15f;
    return style;
}

// The text overlays sit where their style put them, mirrored with the scene.
Placement text_placement(const TextStyleV1& style, const FlipV1& flip) {
    return Placement{style.anchor, style.offset_x, style.offset_y, flip.horizontal, flip.vertical, 0};
}

// Name and kind are taken by value and moved on, so a caller can hand over a layer body it has
// just built without a copy.
Layer make_layer(std::uint64_t id, std::string name, bool enabled, Visibility visibility, Placement placement,
                 LayerKind kind) {
    Layer layer;
    layer.id = id;
    layer.name = std::move(name);
    layer.enabled = enabled;
    layer.visibility = visibility;
    layer.placement = placement;
    layer.kind = std::move(kind);
    return layer;
}

} // namespace

// Makes all four overlays into layers, even those switched off, so their settings survive and can
// be switched on again. The ids 1 to 4 are fixed, which relies on Profile::make adding no layers
// with these ids.
Profile Profile::from_v1(const ProfileV1& old) {
    Profile scene = Profile::make(old.name);

    // Two mirrors cancel out: with flip_h and the scene's horizontal flip both true, the placement
    // gets false; with just one of them true, it gets true.
    ImageLayer watermark;
    watermark.path = old.watermark_path;
    watermark.media.scale = old.watermark.scale;
    watermark.media.opacity = old.watermark.opacity;
    // The watermark had its own mirror flags on top of the scene's.
    const Placement watermark_place{old.watermark.anchor,
                                    old.watermark.offset_x,
                                    old.watermark.offset_y,
                                    old.watermark.flip_h != old.flip.horizontal,
                                    old.watermark.flip_v != old.flip.vertical,
                                    0};
    // Enabled is read from the old record, not from `watermark`, which is moved from in the same
    // call. The Visibility values stand for normal picture, blank and countdown, in that order.
    scene.layers.push_back(
        make_layer(1, "Watermark", old.watermark_path.has_value(),
                   Visibility{true, old.blank.show_watermark, old.countdown.show_watermark}, watermark_place,
                   std::move(watermark)));

    scene.layers.push_back(make_layer(
        2, "Clock", old.clock.enabled, Visibility{true, old.clock.show_when_blank, old.countdown.show_clock},
        text_placement(old.clock.style, old.flip),
        ClockLayer{old.clock.format, std::nullopt, style_from_v1(old.clock.style)}));

    scene.layers.push_back(
        make_layer(3, "Elapsed time", old.elapsed.enabled,
                   Visibility{true, old.elapsed.show_when_blank, old.countdown.show_elapsed},
                   text_placement(old.elapsed.style, old.flip),
                   ElapsedLayer{old.elapsed.format, style_from_v1(old.elapsed.style)}));

    // Visible during a countdown only. The old record had no switch for it, so the layer is
    // enabled outright.
    scene.layers.push_back(make_layer(
        4, "Countdown", true, Visibility{false, false, true}, text_placement(old.countdown.style, old.flip),
        CountdownLayer{old.countdown.format, style_from_v1(old.countdown.style)}));

    // The show_watermark, show_clock and show_elapsed flags are not copied here, as they already
    // live in the layers' Visibility.
    scene.countdown.duration_secs = old.countdown.duration_secs;
    scene.countdown.backdrop = old.countdown.backdrop;
    scene.countdown.use_blank_backdrop = old.countdown.use_blank_backdrop;
    scene.countdown.mute_mic = old.countdown.mute_mic;
    scene.countdown.unmute_on_stop = old.countdown.unmute_on_stop;
    scene.countdown.music = old.countdown.music;

    scene.blank.mode = old.blank.mode;
    scene.blank.color = old.blank.color;
    scene.blank.image_path = old.blank.image_path;
    scene.blank.music = old.blank.music;
    scene.blank.unmute_on_stop = old.blank.unmute_on_stop;

    scene.border = old.border;
    scene.mute_with_blank = old.mute_with_blank;
    return scene;
}

namespace config {
namespace {

// A missing name or one that is no string gives the fallback; an empty string is kept as it is.
std::string element_name(const json::JsonValue& element, std::string_view fallback) {
    const auto* name = element["name"].as_string();
    return name ? *name : std::string(fallback);
}

// A scene that cannot be read is replaced, not skipped: dropping it would shift the later scenes
// and make active_profile point at the wrong one.
Profile unreadable_scene(const json::JsonValue& element, const json::JsonError& error) {
    Profile scene = Profile::make(element_name(element, "Recovered"));
    log::write("scene", "migrated scene \"" + scene.name + "\" could not be read (" + error.to_string() +
                            "); an empty scene takes its place");
    return scene;
}

// Reads a top-level key when it holds the expected JSON type.
struct Keys {
    // Held by reference, so the parsed value must outlive this object.
    const json::JsonValue& root;

    const json::JsonValue* get(std::string_view key) const { return root.find(key); }
    // Leaves `out` untouched unless the key holds a string. With allow_empty false, an empty
    // string counts as absent too.
    void text(std::string_view key, std::string& out, bool allow_empty = true) const {
        if (const auto* v = get(key); v && v->as_string() && (allow_empty || !v->as_string()->empty()))
            out = *v->as_string();
    }
    void flag(std::string_view key, bool& out) const {
        if (const auto* v = get(key); v && v->as_bool())
            out = *v->as_bool();
    }
    // Does no range check; callers narrow or test the number themselves.
    std::optional<std::uint64_t> whole(std::string_view key) const {
        if (const auto* v = get(key))
            return v->as_u64();
        return std::nullopt;
    }
};

std::string status_backup(const Result<void>& written, const std::filesystem::path& path) {
    return written ? path.string() : std::string(load_status::no_backup);
}

} // namespace

// The cast keeps the low 32 bits, so 4294967298 is taken as version 2.
std::uint32_t declared_version(const json::JsonValue& value) {
    if (const auto* version = value.find("version"))
        if (auto n = version->as_u64())
            return static_cast<std::uint32_t>(*n);
    return 1;
}

Profile profile_from_v1(const json::JsonValue& element, std::uint32_t version, SourceLibrary& sources) {
    if (version <= 1) {
        auto legacy = json::from_value<ProfileV1>(element);
        // Returns before the library is touched, so an unreadable early scene adds no camera
        // entry.
        if (!legacy)
            return unreadable_scene(element, legacy.error());
        Profile scene = Profile::from_v1(*legacy);
        // Every early scene showed the one camera: they share one entry.
        scene.source_id = sources.find_or_add(CameraSource{}, "Camera");
        return scene;
    }
    auto read = json::from_value<Profile>(element);
    // Unlike the early versions, an unreadable scene goes on from here and still gets its source,
    // which is read from the element on its own.
    Profile scene = read ? std::move(*read) : unreadable_scene(element, read.error());
    // The camera stands in when `source` is absent or cannot be read.
    Source source = CameraSource{};
    if (const auto* stored = element.find("source"))
        if (auto parsed = json::from_value<Source>(*stored))
            source = std::move(*parsed);
    // Taken before the call below, which moves `source` away; argument order would not guarantee
    // that within one call.
    const std::string name = source::describe(source);
    scene.source_id = sources.find_or_add(std::move(source), name);
    return scene;
}

std::pair<AppConfig, LoadStatus> migrate(std::string_view text, std::uint32_t version) {
    (void)ensure_config_dir();
    // Written before parsing, so a text that is no JSON is kept as well. A failed write does not
    // stop the migration; the status then carries no_backup.
    const auto copy =
        config_dir() / ("config.v" + std::to_string(version) + "-" + std::to_string(time_stamp()) + ".json");
    // The old text holds the same secrets as the settings: private like them.
    const std::string backup = status_backup(write_private_file(copy, text), copy);

    auto value = json::value_from_str(text);
    if (!value)
        return {AppConfig{}, load_status::Unreadable{backup, value.error().to_string()}};

    AppConfig config;
    // Fields the old files did not have: the values a migrated document
    // starts with (the user has been through the first-run setup).
    config.profiles.clear();
    config.setup_dismissed = true;
    config.remote_enabled = true;

    const Keys keys{*value};
    keys.text("device_name", config.device_name);
    if (auto n = keys.whole("source_camera_index"))
        config.source_camera_index = static_cast<std::uint32_t>(*n);
    // Read as one record: if that fails, the default hotkeys stay as a whole.
    if (const auto* hotkeys = keys.get("hotkeys"))
        if (auto read = json::from_value<Hotkeys>(*hotkeys))
            config.hotkeys = *read;
    // Scenes are appended in file order, which keeps the stored active_profile index meaningful.
    if (const auto* profiles = keys.get("profiles"); profiles && profiles->as_array())
        for (const auto& element : *profiles->as_array())
            config.profiles.push_back(profile_from_v1(element, version, config.sources));
    if (auto n = keys.whole("active_profile"))
        config.active_profile = *n;
    keys.flag("camera_running", config.camera_running);
    // The range is tested before narrowing to 16 bits; 65536 would otherwise turn into port 0.
    if (auto n = keys.whole("remote_port"); n && *n >= 1 && *n <= 65535)
        config.remote_port = static_cast<std::uint16_t>(*n);
    // An empty address keeps the default server.
    keys.text("server_url", config.server_url, false);
    keys.flag("check_updates", config.check_updates);
    if (auto n = keys.whole("web_view_cache"))
        config.web_view_cache = static_cast<std::uint32_t>(*n);
    keys.flag("annotate_on", config.annotate_on);
    keys.flag("flip_output", config.flip_output);
    keys.flag("switcher_show_keys", config.switcher_show_keys);
    keys.flag("switcher_show_monitor", config.switcher_show_monitor);
    keys.text("language", config.language);
    keys.flag("switcher_open", config.switcher_open);
    keys.text("sketchpad_base_url", config.sketchpad_base_url);
    keys.text("sketchpad_room", config.sketchpad_room);
    keys.text("annotate_token", config.annotate_token);
    keys.flag("web_annotation_control", config.web_annotation_control);
    keys.text("instance_name", config.instance_name);
    // Replaces the true set above only when the file has this key.
    keys.flag("remote_enabled", config.remote_enabled);

    // Must come before the clamp: with no scenes, size() - 1 would wrap to the largest number and
    // let any index through.
    if (config.profiles.empty())
        config.profiles.push_back(Profile::make("Default"));
    // With three scenes, a stored index of 7 becomes 2.
    config.active_profile = std::min<std::uint64_t>(config.active_profile, config.profiles.size() - 1);
    repair_next_id(config.sources);
    return {std::move(config), load_status::Migrated{backup, version}};
}

// Goes through migrate, so it also writes a copy into the settings folder; the status is dropped,
// and a text that is no JSON gives the default document.
AppConfig migrate_text(std::string_view text) {
    std::uint32_t version = 1;
    if (auto value = json::value_from_str(text))
        version = declared_version(*value);
    return migrate(text, version).first;
}

} // namespace config
} // namespace zevo
