// What a drawn frame shows that does not fit: a text cut by the box that
// holds it or by the window's edge, a text or a control outside the
// window, texts drawn over each other, progress marks over a text, and
// controls on top of each other. What a scroll area cuts is scrolled out of
// view and not counted.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/paint_log.hpp"

#include <string>
#include <vector>

namespace zevo::ui_shot_testing {

// One line per fault: what is wrong, then the text or the control's label
// in quotes ("cut: \"Zurück\"", "outside the window: button \"Cancel\"").
std::vector<std::string> fit_faults(const ui::PaintLog& paint, const std::vector<ui::TreeNode>& tree,
                                    ui::Vec2 window_size);

} // namespace zevo::ui_shot_testing
