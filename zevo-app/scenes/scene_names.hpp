// Names for scenes added beside others: a copy of "Talk" among "Talk" and
// "Talk 2" becomes "Talk 3". Scenes restored from a saved settings file are
// named by the same rule. (Merged and renamed scenes use the "Name (2)"
// numbering of config::unique_scene_name instead.)
#pragma once

#include "zevo-core/config/profile.hpp"

#include <span>
#include <string>
#include <string_view>

namespace zevo::strip {

// The name trimmed ("Scene" when blank) when no scene has it; else its
// base (the name without a trailing " N", N an unsigned 32-bit number with
// an optional "+") followed by " 2" up to " 999", the first that no scene
// has; the trimmed name again when all of those are taken. Names compare
// byte for byte.
std::string unique_scene_name(std::span<const Profile> scenes, std::string_view name);

} // namespace zevo::strip
