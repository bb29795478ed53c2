// The settings load at start-up and the repairs every loaded document gets.
#include "zevo-core/config/app_config.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/migrate.hpp"
#include "zevo-core/config/mojibake.hpp"
#include "zevo-core/config/next_ids.hpp"
#include "zevo-core/config/text_file.hpp"
#include "zevo-core/config/time_stamp.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/settings_folder.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace zevo {
namespace {

std::filesystem::path kept_copy(std::string_view kind) {
    return config::config_dir() /
           ("config." + std::string(kind) + "-" + std::to_string(config::time_stamp()) + ".json");
}

// A config.json that is there but cannot be read as text would be replaced
// by the first save of the fresh document: move it aside first.
void protect_unreadable_file(const std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(config::config_path(), ec)))
        return;
    const auto aside = kept_copy("unreadable");
    if (std::rename(config::config_path().c_str(), aside.c_str()) == 0)
        log::write("config", "config.json could not be read (" + error + "); moved to " + aside.string());
    else
        log::write("config", "config.json could not be read (" + error + ") and could not be moved aside");
}

// Repairs of a document the current reader accepted.
void repair_current(AppConfig& config) {
    if (config.profiles.empty())
        config.profiles.push_back(Profile::make("Default"));
    config.active_profile = std::min<std::uint64_t>(config.active_profile, config.profiles.size() - 1);
    config.version = 3;
    config::repair_next_id(config.sources);
    config::repair_next_id(config.lower_thirds);
    for (auto& scene : config.profiles) {
        auto legacy = std::move(scene.legacy_lower_third);
        scene.legacy_lower_third.reset();
        if (legacy && !scene.lower_third_id)
            scene.lower_third_id = config.lower_thirds.add(std::move(*legacy), scene.name);
    }
    for (auto& scene : config.profiles)
        if (scene.dual)
            scene.dual->normalize();
}

// A deck used to be a scene's main picture; it is now shown as a layer.
void move_decks_into_layers(AppConfig& config) {
    for (auto& scene : config.profiles) {
        const NamedSource* entry = SourceLibrary::find(config.sources.sources, scene.source_id);
        if (entry == nullptr || !std::holds_alternative<PowerPointSource>(entry->source))
            continue;
        scene.source_id.reset();
        Layer layer = Layer::make_of_kind(NewLayerKind::Source, scene.next_layer_id());
        layer.name = entry->name;
        if (auto* payload = std::get_if<SourceLayer>(&layer.kind)) {
            payload->source_id = entry->id;
            payload->media.rect = LayerRect{0.35f, 0.35f, 0.3f, 0.3f};
        }
        scene.layers.push_back(std::move(layer));
    }
}

bool repair_degree_signs(AppConfig& config) {
    bool changed = false;
    auto fix = [&](std::string& text) {
        if (config::find_mojibake_degree(text)) {
            text = config::repair_mojibake(text);
            changed = true;
        }
    };
    for (auto& scene : config.profiles)
        for (auto& layer : scene.layers)
            if (auto* temperature = std::get_if<TemperatureLayer>(&layer.kind)) {
                fix(temperature->format);
                fix(temperature->placeholder);
                fix(temperature->location_label);
            }
    return changed;
}

bool is_retired_server_url(std::string_view url) {
    while (url.ends_with('/'))
        url.remove_suffix(1);
    return url == config::retired_server_url();
}

void repair_every_document(AppConfig& config) {
    bool changed = false;
    move_decks_into_layers(config);
    if (config.background_edge_trim == 0) {
        config.background_edge_trim = 1;
        changed = true;
    }
    changed = repair_degree_signs(config) || changed;
    SceneSets::normalize(config);
    if (is_retired_server_url(config.server_url)) {
        config.server_url = config::default_server_url();
        changed = true;
    }
    const std::string_view device = text::trim(config.device_name);
    if (device.empty() || device == "Virtual Cam") {
        config.device_name = "Zevo.Studio";
        changed = true;
    }
    if (changed) {
        if (auto saved = config.save(); !saved)
            log::write("config", "saving the repaired settings failed: " + saved.error());
    }
}

// Some editors start a UTF-8 file with a byte-order mark; the document is
// what follows it.
std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (text.starts_with(mark))
        text.remove_prefix(mark.size());
    return text;
}

std::pair<AppConfig, LoadStatus> read_document(const std::string& file_text) {
    const std::string text(without_byte_order_mark(file_text));
    auto value = json::value_from_str(text);
    const std::uint32_t version = value ? config::declared_version(*value) : 1;
    if (version < 3) {
        auto migrated = config::migrate(text, version);
        // Text that is no JSON at all declares no version either: it went
        // this way, and nothing was migrated.
        if (const auto* unreadable = std::get_if<load_status::Unreadable>(&migrated.second))
            log::write("config", "config.json is not JSON (" + unreadable->error + "); kept as " +
                                     unreadable->backup + ", the settings start from the defaults");
        else
            log::write("config", "settings of version " + std::to_string(version) + " migrated");
        return migrated;
    }
    auto config = AppConfig::from_json_str(text);
    if (!config) {
        (void)config::ensure_config_dir();
        const auto copy = kept_copy("corrupt");
        // The text read is the file's bytes: the copy is the file as it is.
        const bool kept = config::write_private_file(copy, file_text).has_value();
        std::string backup = kept ? copy.string() : std::string(load_status::no_backup);
        log::write("config",
                   "config.json is unreadable (" + config.error().to_string() + "); kept as " + backup);
        return {AppConfig{}, load_status::Unreadable{std::move(backup), config.error().to_string()}};
    }
    repair_current(*config);
    return {std::move(*config), load_status::Loaded{}};
}

} // namespace

std::pair<AppConfig, LoadStatus> AppConfig::load() {
    // What saves of the settings and of the remote link killed half-way left.
    constexpr std::string_view saved_files[] = {"config.json", "remote.json"};
    config::remove_stale_temporaries(config::config_dir(), saved_files);
    std::pair<AppConfig, LoadStatus> out{AppConfig{}, load_status::Fresh{}};
    if (auto text = config::read_text_file(config::config_path()))
        out = read_document(*text);
    else
        protect_unreadable_file(text.error());
    repair_every_document(out.first);
    return out;
}

} // namespace zevo
