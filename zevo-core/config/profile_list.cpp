/*
 * Reads the elements of a `profiles` array one by one, consuming each; at the first failure the
 * scenes read so far are discarded and only the error is returned.
 */
#include "zevo-core/config/profile.hpp"

#include "zevo-base/json/json.hpp"
#include "zevo-core/config/profile_json.hpp"

namespace zevo {

json::Expected<std::vector<Profile>> Profile::vec_from_value_app(std::vector<json::JsonValue> elements) {
    std::vector<Profile> out;
    out.reserve(elements.size());
    for (auto& element : elements) {
        auto scene = json::from_value<Profile>(std::move(element));
        if (!scene)
            return std::unexpected(std::move(scene.error()));
        out.push_back(std::move(*scene));
    }
    return out;
}

} // namespace zevo
