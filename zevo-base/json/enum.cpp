/*
 * Finds a variant name by exact, case-sensitive comparison; the first match wins, and a miss
 * becomes an error.
 */
#include "zevo-base/json/enum.hpp"

namespace zevo::json {

Expected<std::size_t> match_variant(std::string_view name, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return std::unexpected(unknown_variant(name, names));
}

} // namespace zevo::json
