/*
 * Manages named scene sets, of which one is active and spread over the config's own fields while
 * the others wait whole in `parked`. Switching moves a parked set's content into those fields and
 * parks what was there. The changing operations run normalize first, because name lookups and the
 * search for free names rely on `order` listing every set. Those that add, remove, rename or swap
 * sets run it again at the end. Names are the only link between `active`, `parked` and `order`,
 * and they are compared exactly.
 */
#include "zevo-core/config/scene_sets.hpp"

#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/next_ids.hpp"
#include "zevo-core/config/presets.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/version.hpp"

#include <algorithm>
#include <cstdint>

namespace zevo {
namespace {

constexpr std::string_view default_set_name = "My scenes";

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Counts up until a name is free, which must happen because `taken` is finite. With "Show" and
// "Show (2)" taken, "Show" gives "Show (3)".
std::string numbered(std::string_view base, const std::vector<std::string>& taken) {
    if (!contains(taken, base))
        return std::string(base);
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = std::string(base) + " (" + std::to_string(n) + ")";
        if (!contains(taken, candidate))
            return candidate;
    }
}

std::unexpected<std::string> no_such_set(std::string_view name) {
    return fail("There is no set called \u201c" + std::string(name) + "\u201d.");
}

Preset* find_parked(AppConfig& config, std::string_view name) {
    auto& parked = config.scene_sets.parked;
    auto it = std::find_if(parked.begin(), parked.end(), [&](const Preset& p) { return p.name == name; });
    return it == parked.end() ? nullptr : &*it;
}

// Borrows the lookup above, which writes nothing, and hands its result out as const again.
const Preset* find_parked(const AppConfig& config, std::string_view name) {
    return find_parked(const_cast<AppConfig&>(config), name);
}

// Keeps a scene index within its list: 5 of 3 scenes becomes 2. The zero case comes first because
// count - 1 would wrap around there.
std::uint64_t clamp_index(std::uint64_t index, std::size_t count) {
    return count == 0 ? 0 : std::min<std::uint64_t>(index, count - 1);
}

// The form in which normalize stores a parked set's name. It is a function of its own so that
// names further down the list can be compared in their final form before they are rewritten.
std::string parked_name(std::string_view stored) {
    const std::string_view trimmed = text::trim(stored);
    return trimmed.empty() ? std::string("Scene set") : std::string(trimmed);
}

} // namespace

// Works from the active name outward: that name is claimed first, so a parked set with the same
// name is the one that gets renamed. Running it on a consistent document changes nothing, which
// lets every operation call it freely.
void SceneSets::normalize(AppConfig& config) {
    auto& sets = config.scene_sets;
    if (text::trim(sets.active).empty())
        sets.active = std::string(default_set_name);
    std::vector<std::string> taken{sets.active};
    for (std::size_t i = 0; i < sets.parked.size(); ++i) {
        Preset& set = sets.parked[i];
        set.name = parked_name(set.name);
        if (set.scenes.empty())
            set.scenes.push_back(Profile::make("Default"));
        if (contains(taken, set.name)) {
            // Its content would be lost with it: keep it under a free name,
            // one that no later parked set is about to claim either.
            std::vector<std::string> avoid = taken;
            // Example: with "A" active and "B", "B", "B (2)" parked, the second "B" becomes "B
            // (3)", since "B (2)" belongs to the set after it.
            for (std::size_t j = i + 1; j < sets.parked.size(); ++j)
                avoid.push_back(parked_name(sets.parked[j].name));
            std::string renamed = numbered(set.name, avoid);
            log::write("sets", "scene set \"" + set.name + "\" appeared twice; the second one is kept as \"" +
                                   renamed + "\"");
            set.name = std::move(renamed);
        }
        taken.push_back(set.name);
    }
    // Known names keep the place of their first appearance, unknown and repeated ones drop out,
    // and sets not yet listed follow at the end, the active one before the parked ones.
    std::vector<std::string> order;
    for (const auto& name : sets.order)
        if (contains(taken, name) && !contains(order, name))
            order.push_back(name);
    for (const auto& name : taken)
        if (!contains(order, name))
            order.push_back(name);
    sets.order = std::move(order);
}

// Gives the default name for a blank one without storing it, so queries also work on a document
// that has not been normalised.
std::string SceneSets::active_name(const AppConfig& config) {
    const auto& active = config.scene_sets.active;
    return text::trim(active).empty() ? std::string(default_set_name) : active;
}

// An empty `order` yields the active set alone; parked sets show up here only after normalize has
// listed them.
std::vector<std::string> SceneSets::ordered_names(const AppConfig& config) {
    if (config.scene_sets.order.empty())
        return {active_name(config)};
    return config.scene_sets.order;
}

// Checks against the ordered names only, so the changing operations normalise first; otherwise a
// parked set missing from `order` could have its name handed out again.
std::string SceneSets::unique_name(const AppConfig& config, std::string_view base) {
    const std::string_view trimmed = text::trim(base);
    return numbered(trimmed.empty() ? std::string_view("Scene set") : trimmed, ordered_names(config));
}

// The active set is counted from the document itself, as it has no entry in `parked`. An unknown
// name gives no value rather than 0.
std::optional<std::size_t> SceneSets::scene_count(const AppConfig& config, std::string_view name) {
    if (name == active_name(config))
        return config.profiles.size();
    if (const auto* set = find_parked(config, name))
        return set->scenes.size();
    return std::nullopt;
}

// Returns copies, and an empty list for an unknown name; scene_count tells the two cases apart.
std::vector<Profile> SceneSets::scenes_of(const AppConfig& config, std::string_view name) {
    if (name == active_name(config))
        return config.profiles;
    if (const auto* set = find_parked(config, name))
        return set->scenes;
    return {};
}

std::vector<std::string> SceneSets::scene_names_of(const AppConfig& config, std::string_view name) {
    const std::vector<Profile>* scenes = nullptr;
    if (name == active_name(config))
        scenes = &config.profiles;
    else if (const auto* set = find_parked(config, name))
        scenes = &set->scenes;
    std::vector<std::string> names;
    if (scenes)
        for (const Profile& scene : *scenes)
            names.push_back(scene.name);
    return names;
}

Preset SceneSets::active_as_preset(const AppConfig& config) {
    Preset preset = presets::config_to_preset(config, "");
    preset.name = active_name(config); // as stored, not trimmed
    return preset;
}

// The result is a copy in either case, so a caller may rename it or move from it without touching
// the set.
Result<Preset> SceneSets::set_contents(const AppConfig& config, std::string_view name) {
    if (name == active_name(config))
        return active_as_preset(config);
    if (const auto* set = find_parked(config, name))
        return *set;
    return no_such_set(name);
}

// `name` is taken by value, so it stays intact even if the caller passed a string held in the set
// list that normalize rewrites. For an unknown name the content stays where it is.
Result<void> SceneSets::switch_to(AppConfig& config, std::string name) {
    normalize(config);
    if (name == active_name(config))
        return {};
    auto& parked = config.scene_sets.parked;
    auto it = std::find_if(parked.begin(), parked.end(), [&](const Preset& p) { return p.name == name; });
    if (it == parked.end())
        return no_such_set(name);
    // The target is moved out before its slot is erased, as the erase invalidates `it`.
    Preset target = std::move(*it);
    parked.erase(it);

    // This snapshot must come before the assignments below, which overwrite the scenes and
    // libraries, and before `active` changes, since the preset takes its name from there.
    Preset current = active_as_preset(config);
    config.profiles = std::move(target.scenes);
    config.sources = std::move(target.sources);
    config.lower_thirds = std::move(target.lower_thirds);
    if (config.profiles.empty())
        config.profiles.push_back(Profile::make("Default"));
    // The stored index may not fit the scenes that arrived; the check above guarantees at least
    // one scene to clamp to.
    config.active_profile = clamp_index(target.active_scene, config.profiles.size());
    config::repair_next_id(config.sources);
    config::repair_next_id(config.lower_thirds);
    config.scene_sets.parked.push_back(std::move(current));
    config.scene_sets.active = std::move(target.name);
    normalize(config);
    return {};
}

// Adds a parked set and leaves the active one in place. The returned name is already trimmed and
// free, so the closing normalize does not alter it.
std::string SceneSets::create_set(AppConfig& config, std::string_view name, bool copy_current) {
    normalize(config);
    std::string new_name = unique_name(config, name);
    Preset content;
    if (copy_current) {
        content = active_as_preset(config);
    } else {
        content.scenes.push_back(Profile::make("Default"));
        content.app_version = std::string(version_text);
    }
    content.name = new_name;
    config.scene_sets.parked.push_back(std::move(content));
    config.scene_sets.order.push_back(new_name);
    normalize(config);
    return new_name;
}

Result<std::string> SceneSets::rename_set(AppConfig& config, std::string old_name,
                                          std::string_view new_name) {
    normalize(config);
    const std::string trimmed(text::trim(new_name));
    if (trimmed.empty())
        return fail("A set needs a name.");
    if (trimmed == old_name)
        return old_name;
    // This also covers the active set, whose name is in the same list. The comparison is exact, so
    // a change of capitals alone is accepted.
    if (contains(ordered_names(config), trimmed))
        return fail("There is already a set called \u201c" + trimmed + "\u201d.");
    if (old_name == active_name(config))
        config.scene_sets.active = trimmed;
    else if (auto* set = find_parked(config, old_name))
        set->name = trimmed;
    else
        return no_such_set(old_name);
    // The entry is replaced in place before normalize runs. Left to normalize, the old name would
    // be dropped and the new one added at the end, and the set would lose its position.
    for (auto& entry : config.scene_sets.order)
        if (entry == old_name)
            entry = trimmed;
    normalize(config);
    return trimmed;
}

Result<std::string> SceneSets::duplicate_set(AppConfig& config, std::string name) {
    normalize(config);
    auto contents = set_contents(config, name);
    if (!contents)
        return std::unexpected(contents.error());
    // Duplicating "Show" gives "Show copy", and doing it again gives "Show copy (2)".
    std::string copy_name = unique_name(config, name + " copy");
    contents->name = copy_name;
    config.scene_sets.parked.push_back(std::move(*contents));
    config.scene_sets.order.push_back(copy_name);
    normalize(config);
    return copy_name;
}

Result<void> SceneSets::delete_set(AppConfig& config, std::string name) {
    normalize(config);
    // A copy of the list, so `at` and `neighbour` stay valid while switch_to rebuilds the order.
    const auto names = ordered_names(config);
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end())
        return no_such_set(name);
    if (names.size() == 1)
        return fail("That is your only set, so it cannot be deleted.");
    // The active set's content lives in the document itself, so another set has to take its place
    // first. The next in order is chosen, or the previous one for the last: of A, B, C, deleting B
    // activates C and deleting C activates B. The size check above ensures that a neighbour
    // exists.
    if (name == active_name(config)) {
        const auto index = static_cast<std::size_t>(at - names.begin());
        const std::string& neighbour = index + 1 < names.size() ? names[index + 1] : names[index - 1];
        if (auto switched = switch_to(config, neighbour); !switched)
            return switched;
    }
    std::erase_if(config.scene_sets.parked, [&](const Preset& p) { return p.name == name; });
    std::erase(config.scene_sets.order, name);
    normalize(config);
    return {};
}

std::string SceneSets::import_set(AppConfig& config, Preset preset) {
    normalize(config);
    const bool blank = text::trim(preset.name).empty();
    std::string name = unique_name(config, blank ? std::string_view("Imported set") : preset.name);
    preset.name = name;
    // The scene is added before the index is clamped, so there is always one to point at.
    if (preset.scenes.empty())
        preset.scenes.push_back(Profile::make("Default"));
    preset.active_scene = clamp_index(preset.active_scene, preset.scenes.size());
    config::repair_next_id(preset.sources);
    config::repair_next_id(preset.lower_thirds);
    config.scene_sets.parked.push_back(std::move(preset));
    config.scene_sets.order.push_back(name);
    normalize(config);
    return name;
}

// Moves a scene by packing it, removing it, making the target set active, merging it in there and
// switching back. The checks come before the first removal, so a refused move leaves the scenes as
// they were.
Result<std::string> SceneSets::move_scene(AppConfig& config, std::size_t index, std::string target) {
    normalize(config);
    const std::string original = active_name(config);
    if (target == original)
        return fail("That scene is already in that set.");
    if (find_parked(config, target) == nullptr)
        return no_such_set(target);
    if (index >= config.profiles.size())
        return fail("There is no such scene.");
    if (config.profiles.size() < 2)
        return fail("A set needs at least one scene, so its last one cannot be moved out.");
    // Packed while the scene and the libraries of its own set are still in the document; after the
    // switch they are those of the target.
    auto package = presets::scene_to_preset(config, index);
    if (!package)
        return fail("There is no such scene.");
    const std::string scene_name = config.profiles[index].name;

    config.profiles.erase(config.profiles.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing a scene before the active one shifts it down: active 2 with index 1 removed becomes
    // 1. If the active scene itself leaves, the index stays and means the following scene, or the
    // new last one after the clamp.
    if (config.active_profile > index)
        --config.active_profile;
    config.active_profile = clamp_index(config.active_profile, config.profiles.size());

    if (auto switched = switch_to(config, target); !switched)
        return std::unexpected(switched.error());
    // Remembered so that the target set keeps its own active scene whatever the merge selects.
    const std::uint64_t target_active = config.active_profile;
    presets::merge_into_config(*package, config, true, false, false);
    config.active_profile = clamp_index(target_active, config.profiles.size());
    if (auto back = switch_to(config, original); !back)
        return std::unexpected(back.error());
    return scene_name;
}

// `to` is the position the name has afterwards: in A, B, C, D, moving 0 to 2 gives B, C, A, D.
// Indexes out of range are ignored. The names stay the same, so no second normalize is needed.
void SceneSets::reorder(AppConfig& config, std::size_t from, std::size_t to) {
    normalize(config);
    auto& order = config.scene_sets.order;
    if (from >= order.size() || to >= order.size() || from == to)
        return;
    std::string name = std::move(order[from]);
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), std::move(name));
}

} // namespace zevo
