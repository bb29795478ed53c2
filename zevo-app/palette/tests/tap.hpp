// Clicks the widget of the last frame with a label, whatever its role.
#pragma once

#include "zevo-app/ui/testing/harness.hpp"

#include <string_view>

namespace zevo::palette_testing {

inline bool tap(ui::testing::Harness& h, std::string_view label) {
    const ui::TreeNode* node = h.find(label);
    if (!node)
        return false;
    h.click_at(node->rect.center());
    return true;
}

} // namespace zevo::palette_testing
