// The scene sets: the active set's content is the settings document's own
// scenes and libraries; every other set is parked here whole.
#pragma once

#include "zevo-core/config/preset.hpp"

#include <string>
#include <vector>

namespace zevo {

struct SceneSets {
    std::string active;             // as stored; blank stands for "My scenes"
    std::vector<Preset> parked;     // every inactive set; its name is the preset's
    std::vector<std::string> order; // set names in the user's order

    bool operator==(const SceneSets&) const = default;
};

} // namespace zevo
