/*
 * Saves, lists, reads and deletes preset files, and converts between a preset and the live
 * settings. Ids in a preset have meaning only beside its own libraries, so packaging one scene and
 * merging a preset both copy the scene, visit its source references and replace each id with the
 * one the target library gives. Reading goes through parse_scene_file, which accepts looser forms
 * than a full preset. merge_into_config is the way back into the settings; it carries sources and
 * cards over, settles names and the active scene, then reports what was added and which files are
 * missing.
 */
#include "zevo-core/config/presets.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/next_ids.hpp"
#include "zevo-core/config/preset_json.hpp"
#include "zevo-core/config/scene_files.hpp"
#include "zevo-core/config/scene_names.hpp"
#include "zevo-core/config/text_file.hpp"
#include "zevo-core/config/time_stamp.hpp"
#include "zevo-core/settings_folder.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/version.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zevo {

std::string Preset::serialize() const {
    return json::pretty(*this);
}

Result<void> Preset::write_file(const std::filesystem::path& path) const {
    const std::string text = serialize();
    // A bare file name has no folder part, so there is nothing to create. Folders that already
    // exist are not an error for create_directories.
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            return fail(ec.message());
    }
    return config::write_text_file(path, text);
}

namespace presets {
namespace {

// Where one scene's references to the source library are: its main
// picture, its split screen's boxes and its source layers (enabled or not).
template <typename Visit> void for_each_source_ref(Profile& scene, Visit&& visit) {
    visit(scene.source_id);
    if (scene.dual)
        for (auto& slot : scene.dual->slots)
            visit(slot.source_id);
    for (auto& layer : scene.layers)
        if (auto* source = std::get_if<SourceLayer>(&layer.kind))
            visit(source->source_id);
}

// Copies the entry into `to` (matched by an equal source or added) and
// carries its treatment over; the id in `to`.
std::uint64_t carry_source(const NamedSource& entry, SourceLibrary& to) {
    // An entry already in `to` with an equal source is reused, and its flips, letterbox and
    // rotation are overwritten by those of the carried entry. The second lookup is needed because
    // find_or_add returns only the id.
    const std::uint64_t id = to.find_or_add(entry.source, entry.name);
    if (auto* target = SourceLibrary::find(to.sources, id)) {
        target->flip_h = entry.flip_h;
        target->flip_v = entry.flip_v;
        target->letterbox = entry.letterbox;
        target->rotate = entry.rotate;
    }
    return id;
}

// Clamps an index to the last element: index 7 of 3 gives 2. The empty case comes first because
// count - 1 would wrap around at zero.
std::uint64_t last_index(std::uint64_t index, std::size_t count) {
    return count == 0 ? 0 : std::min<std::uint64_t>(index, count - 1);
}

bool is_blank(std::string_view s) {
    return text::trim(s).empty();
}

} // namespace

std::filesystem::path presets_dir() {
    return config::config_dir() / "presets";
}

std::string default_preset_name() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so the fields 125, 0 and 9 give "Setup
    // 2025-01-09".
    return fmt::format("Setup {:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string age_label(std::uint64_t saved_at) {
    return age_label(saved_at, config::time_stamp());
}

std::string age_label(std::uint64_t saved_at, std::uint64_t now) {
    // An unknown stamp, a stamp ahead of the clock and the first 90 seconds share one label.
    // Ruling out saved_at > now here also keeps the unsigned subtraction below from wrapping.
    if (saved_at == 0 || saved_at > now || now - saved_at <= 90)
        return "just now";
    // The divisions round down: 91 seconds give "1 min ago" and 7199 seconds give "1h ago".
    const std::uint64_t elapsed = now - saved_at;
    if (elapsed < 3600)
        return fmt::format("{} min ago", elapsed / 60);
    if (elapsed < 86400)
        return fmt::format("{}h ago", elapsed / 3600);
    if (elapsed < 2592000)
        return fmt::format("{} days ago", elapsed / 86400);
    // A month counts as 30 days, so 100 days (8640000 seconds) give "3 months ago".
    return fmt::format("{} months ago", elapsed / 2592000);
}

std::vector<std::pair<std::filesystem::path, Preset>> list_presets() {
    std::vector<std::pair<std::filesystem::path, Preset>> out;
    for (auto& path : config::list_json_files(presets_dir())) {
        // Uses the lenient reader, so a scene array lying in the folder is listed too, as
        // "Imported" and stamped with the time of this reading, which affects its place in the
        // order.
        auto preset = read_scene_file(path);
        if (preset)
            out.emplace_back(std::move(path), std::move(*preset));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second.saved_at > b.second.saved_at; });
    return out;
}

// Replaces each character other than an ASCII letter or digit by "-", trims those at both ends,
// lowers the case and cuts the length. "My Scène #2" becomes "my-sc-ne--2": runs inside the name
// are kept. Slashes and dots are replaced as well, so a name cannot point to another folder.
std::string file_stem(std::string_view name) {
    const std::string_view trimmed = text::trim(name);
    std::string stem;
    for (std::size_t i = 0; i < trimmed.size();) {
        // Taken as unsigned, because with a signed char the bytes above 127 would be negative and
        // the width tests below would fail.
        const unsigned char c = static_cast<unsigned char>(trimmed[i]);
        const bool ascii_alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        stem += ascii_alnum ? static_cast<char>(c) : '-';
        // One "-" per character: skip the continuation bytes of a UTF-8 character.
        std::size_t width = 1;
        if (c >= 0xF0)
            width = 4;
        else if (c >= 0xE0)
            width = 3;
        else if (c >= 0xC0)
            width = 2;
        // A character cut off at the end of the text claims more bytes than remain; the cap stops
        // exactly at the end.
        i += std::min(width, trimmed.size() - i);
    }
    const auto first = stem.find_first_not_of('-');
    if (first == std::string::npos)
        return "preset";
    stem = stem.substr(first, stem.find_last_not_of('-') - first + 1);
    for (auto& c : stem)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Only ASCII remains by now, so cutting at 60 bytes cannot split a character.
    return stem.substr(0, 60);
}

Result<std::filesystem::path> save_preset(const Preset& preset) {
    // Names with the same stem share one file: saving "show-1" replaces a saved "Show 1".
    auto path = presets_dir() / (file_stem(preset.name) + ".json");
    if (auto written = preset.write_file(path); !written)
        return std::unexpected(written.error());
    return path;
}

Result<Preset> read_scene_file(const std::filesystem::path& path) {
    auto text = config::read_text_file(path);
    if (!text)
        return std::unexpected(text.error());
    return parse_scene_file(*text);
}

Result<Preset> parse_scene_file(std::string_view text) {
    // Since only `name` is required, an object can read as a preset and still hold no scenes; such
    // a text goes on to the second reading. If that fails too, the caller gets its error and not
    // the one from the preset reading.
    if (auto preset = json::from_str<Preset>(text); preset && !preset->scenes.empty())
        return std::move(*preset);
    auto scenes = parse_scenes_json(text);
    if (!scenes)
        return std::unexpected(scenes.error());
    if (scenes->empty())
        return fail("no scenes found in that file");
    Preset out;
    out.name = "Imported";
    out.saved_at = config::time_stamp();
    out.scenes = std::move(*scenes);
    return out;
}

Result<void> delete_preset(const std::filesystem::path& path) {
    // A file that is already gone counts as a failure too. errno has to be read before another
    // call can change it.
    if (::unlink(path.c_str()) != 0)
        return fail(std::strerror(errno));
    return {};
}

Preset config_to_preset(const AppConfig& config, std::string_view name) {
    Preset out;
    out.name = std::string(text::trim(name));
    out.saved_at = config::time_stamp();
    out.app_version = std::string(version_text);
    out.scenes = config.profiles;
    out.sources = config.sources;
    out.lower_thirds = config.lower_thirds;
    out.hotkeys = config.hotkeys;
    out.device_name = config.device_name;
    out.active_scene = last_index(config.active_profile, config.profiles.size());
    return out;
}

std::optional<Preset> scene_to_preset(const AppConfig& config, std::size_t index) {
    if (index >= config.profiles.size())
        return std::nullopt;
    // Works on a copy, since the ids are rewritten below and the live scene must keep its own. A
    // source used twice, say by the main picture and a layer, ends up as one entry in the new
    // library.
    Profile scene = config.profiles[index];
    SourceLibrary sources;
    LowerThirdLibrary cards;
    for_each_source_ref(scene, [&](std::optional<std::uint64_t>& ref) {
        if (const auto* entry = SourceLibrary::find(config.sources.sources, ref))
            ref = carry_source(*entry, sources);
        // An id the library lacks stays: the package keeps what it was given.
    });
    if (scene.lower_third_id) {
        // Unlike a source id, a card id that the library lacks is dropped.
        if (const auto* card = LowerThirdLibrary::find(config.lower_thirds.cards, scene.lower_third_id))
            scene.lower_third_id = cards.find_or_add(card->card, card->name);
        else
            scene.lower_third_id.reset();
    }
    Preset out;
    out.name = scene.name;
    out.saved_at = config::time_stamp();
    out.app_version = std::string(version_text);
    out.scenes.push_back(std::move(scene));
    out.sources = std::move(sources);
    out.lower_thirds = std::move(cards);
    out.device_name = config.device_name;
    out.hotkeys = config.hotkeys;
    out.active_scene = 0;
    return out;
}

MergeReport merge_into_config(const Preset& preset, AppConfig& config, bool append, bool take_hotkeys,
                              bool take_device_name) {
    // Replacing clears only scenes, sources and cards; hotkeys and device name change solely
    // through their own flags.
    if (!append) {
        config.profiles.clear();
        config.sources = SourceLibrary{};
        config.lower_thirds = LowerThirdLibrary{};
    }
    // Counted after the clearing, and compared with the sizes at the end, because an entry
    // matching an existing one adds nothing: three cards of which one is already present count as
    // two.
    const std::size_t sources_before = config.sources.sources.size();
    const std::size_t cards_before = config.lower_thirds.cards.size();

    MergeReport report;
    for (const auto& original : preset.scenes) {
        Profile scene = original;
        // Ids are looked up in the preset's library, not the live one. An id missing there is
        // reset, because the same number could name an unrelated source in the live library.
        for_each_source_ref(scene, [&](std::optional<std::uint64_t>& ref) {
            if (!ref)
                return;
            if (const auto* entry = SourceLibrary::find(preset.sources.sources, ref))
                ref = carry_source(*entry, config.sources);
            else
                ref.reset();
        });
        if (scene.lower_third_id) {
            if (const auto* card = LowerThirdLibrary::find(preset.lower_thirds.cards, scene.lower_third_id))
                scene.lower_third_id = config.lower_thirds.find_or_add(card->card, card->name);
            else
                scene.lower_third_id.reset();
        }
        // Has to run before the push: the check covers the scenes already in place, including
        // those added by earlier rounds, so two scenes of the same name within the preset are told
        // apart as well.
        scene.name = config::unique_scene_name(scene.name, config.profiles);
        config.profiles.push_back(std::move(scene));
        ++report.scenes_added;
    }
    // Cards that no scene uses come along too, whereas sources are carried only when a scene
    // refers to them.
    for (const auto& card : preset.lower_thirds.cards)
        config.lower_thirds.find_or_add(card.card, card.name);

    if (take_hotkeys)
        config.hotkeys = preset.hotkeys;
    if (take_device_name && !is_blank(preset.device_name))
        config.device_name = preset.device_name;
    // The settings keep at least one scene, even after replacing with an empty preset.
    if (config.profiles.empty())
        config.profiles.push_back(Profile::make("Default"));
    if (!append)
        config.active_profile = preset.active_scene;
    // The preset's index may be out of range, so 5 with two scenes becomes 1. After an append the
    // live selection stays as it was.
    config.active_profile = last_index(config.active_profile, config.profiles.size());
    config::repair_next_id(config.sources);
    config::repair_next_id(config.lower_thirds);

    report.sources_added = config.sources.sources.size() - sources_before;
    report.lower_thirds_added = config.lower_thirds.cards.size() - cards_before;
    // Looks at the preset alone, so files missing from scenes that were already live are not
    // reported.
    report.missing_files = missing_files(preset);
    return report;
}

std::vector<std::string> missing_files(const Preset& preset) {
    std::vector<std::string> paths;
    auto collect = [&](const std::optional<std::string>& path) {
        if (path)
            paths.push_back(*path);
    };
    for (const auto& scene : preset.scenes) {
        for (auto& path : scene.media_paths())
            paths.push_back(std::move(path));
        // media_paths() gives the logo only for stinger transitions; here it counts for the other
        // kinds too. Duplicates go at the end.
        collect(scene.transition.stinger_logo_path);
        // Fonts are collected from disabled layers as well, unlike the media paths above.
        for (const auto& layer : scene.layers) {
            std::visit(
                [&](const auto& kind) {
                    // Decided at compile time for each layer kind, so kinds without a style font
                    // compile to nothing here.
                    if constexpr (requires { kind.style.font_path; })
                        collect(kind.style.font_path);
                },
                layer.kind);
        }
    }
    for (const auto& card : preset.lower_thirds.cards) {
        collect(card.card.font_path);
        collect(card.card.subtitle_font_path);
    }
    for (const auto& entry : preset.sources.sources)
        if (const auto* image = std::get_if<ImageSource>(&entry.source))
            collect(image->path);

    std::vector<std::string> missing;
    for (const auto& path : paths) {
        const std::string trimmed(text::trim(path));
        if (trimmed.empty())
            continue;
        struct stat info {};
        // stat follows links, so a link to a removed file is missing. Other failures, such as a
        // folder that may not be searched, count as missing too.
        if (::stat(trimmed.c_str(), &info) != 0)
            missing.push_back(trimmed);
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

} // namespace presets
} // namespace zevo
