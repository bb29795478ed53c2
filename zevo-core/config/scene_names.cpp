#include "zevo-core/config/scene_names.hpp"

#include <algorithm>
#include <cstdint>

namespace zevo::config {

std::string unique_scene_name(std::string_view name, const std::vector<Profile>& scenes) {
    auto taken = [&](std::string_view candidate) {
        return std::any_of(scenes.begin(), scenes.end(),
                           [&](const Profile& p) { return p.name == candidate; });
    };
    if (!taken(name))
        return std::string(name);
    for (std::uint64_t n = 2;; ++n) {
        std::string candidate = std::string(name) + " (" + std::to_string(n) + ")";
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace zevo::config
