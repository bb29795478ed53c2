// The numbering that keeps an added scene's name apart from the scenes
// already there: "Intro", then "Intro (2)", "Intro (3)", ...
#pragma once

#include "zevo-core/config/profile.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::config {

// The name itself when no scene of `scenes` has it (exact comparison),
// else "{name} ({n})" with the first free n from 2 up. The scene at
// `renamed`, when given, is left out: a renamed scene never clashes with
// its own old name.
std::string unique_scene_name(std::string_view name, const std::vector<Profile>& scenes,
                              std::optional<std::size_t> renamed = std::nullopt);

} // namespace zevo::config
