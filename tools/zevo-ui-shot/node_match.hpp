// Finding the node a script line names in the last frame's nodes.
#pragma once

#include "tools/zevo-ui-shot/shot_tree.hpp"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui_shot {

// The one node labelled exactly `label` among the interactive nodes or,
// only when none is, among the label and text nodes. The error lists up to
// ten candidates, one a line, with role, id and rect.
std::expected<const ShotNode*, std::string> node_by_label(const std::vector<ShotNode>& nodes,
                                                          std::string_view label);

// The one node whose id is `id` or ends in "/" + `id`.
std::expected<const ShotNode*, std::string> node_by_id(const std::vector<ShotNode>& nodes,
                                                       std::string_view id);

} // namespace zevo::ui_shot
