/*
 * Picks a free scene name by trying the wanted one and then numbered forms of it, against a list
 * that it only reads.
 */
#include "zevo-core/config/scene_names.hpp"

#include <cstdint>

namespace zevo::config {

std::string unique_scene_name(std::string_view name, const std::vector<Profile>& scenes,
                              std::optional<std::size_t> renamed) {
    auto taken = [&](std::string_view candidate) {
        // Without `renamed` the optional is empty and unequal to every index, so all scenes are
        // compared.
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (i != renamed && scenes[i].name == candidate)
                return true;
        return false;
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
