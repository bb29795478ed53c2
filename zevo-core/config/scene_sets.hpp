// The scene sets: the active set's content is the settings document's own
// scenes and libraries; every other set is parked here whole. The
// operations take the whole document, since switching swaps that content;
// they never touch files (callers save afterwards).
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/config/preset.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

struct AppConfig;

struct SceneSets {
    std::string active;             // as stored; blank stands for "My scenes"
    std::vector<Preset> parked;     // every inactive set; its name is the preset's
    std::vector<std::string> order; // set names in the user's order

    // Makes the sets consistent: a non-blank active name; parked names
    // trimmed, not blank, each set with a scene; no name twice (a parked
    // set whose name is taken is kept under a numbered name); `order` holds
    // every name once.
    static void normalize(AppConfig& config);

    // Queries; they do not normalise.
    static std::string active_name(const AppConfig& config);
    static std::vector<std::string> ordered_names(const AppConfig& config);
    // The trimmed base ("Scene set" when blank), else "{base} ({n})" from 2.
    static std::string unique_name(const AppConfig& config, std::string_view base);
    static std::optional<std::size_t> scene_count(const AppConfig& config, std::string_view name);
    static std::vector<Profile> scenes_of(const AppConfig& config, std::string_view name);
    // The same set's scene names only, without copying the scenes.
    static std::vector<std::string> scene_names_of(const AppConfig& config, std::string_view name);
    static Result<Preset> set_contents(const AppConfig& config, std::string_view name);
    static Preset active_as_preset(const AppConfig& config);

    // The changing operations; their error texts are the user's.
    static Result<void> switch_to(AppConfig& config, std::string name);
    static std::string create_set(AppConfig& config, std::string_view name, bool copy_current);
    static Result<std::string> rename_set(AppConfig& config, std::string old_name, std::string_view new_name);
    static Result<std::string> duplicate_set(AppConfig& config, std::string name);
    static Result<void> delete_set(AppConfig& config, std::string name);
    static std::string import_set(AppConfig& config, Preset preset);
    static Result<std::string> move_scene(AppConfig& config, std::size_t index, std::string target);
    static void reorder(AppConfig& config, std::size_t from, std::size_t to);

    bool operator==(const SceneSets&) const = default;
};

} // namespace zevo
