// Clicks the widget of the last frame with a label, whatever its role.
#pragma once

#include "zevo-app/ui/testing/harness.hpp"

#include <string>
#include <string_view>

namespace zevo::palette_testing {

// A control inside a row answers to "caption: label" too.
inline bool tap(ui::testing::Harness& h, std::string_view label) {
    const ui::TreeNode* node = h.find(label);
    const std::string own = ": " + std::string(label);
    for (const ui::TreeNode& n : h.tree())
        if (!node && n.info && n.info->label.ends_with(own))
            node = &n;
    if (!node)
        return false;
    h.click_at(node->rect.center());
    return true;
}

} // namespace zevo::palette_testing
