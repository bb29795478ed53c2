// The one way the inspector's edits become undo steps: before the editors
// draw, a copy of the whole settings (the last cycle's copy serves again
// while the settings still equal it, so that frames whose input changes
// nothing make no copy); after them, when they changed
// something and the selection is still the element drawn, that copy goes
// onto the undo stack as "palette-edit" (quick edits of the same element
// merge into one step, of two elements stay two) and the scene is
// published, which saves. The editors themselves never push, publish or
// save.
#pragma once

#include "zevo-app/app/item.hpp"

#include <functional>
#include <string>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo

namespace zevo::palette {

// What a "palette-edit" step is about, so that two elements never merge.
std::string edit_key(CanvasItem item);

// Runs `draw` (true when it changed the settings) inside one edit cycle for
// `drawn`; returns whether a step was recorded. A frame without input
// cannot edit, so `had_input` false skips the copy, which costs more than
// the frame over large settings; should an editor still report a change,
// it is published and saved without an undo step rather than lost.
bool edit_cycle(App& app, CanvasItem drawn, const std::function<bool()>& draw, bool had_input = true);

// For an editor whose change shows only after it was made (a field that
// reports at Enter what was typed frames before): puts `fix` to the copy
// the running edit cycle took, so that its undo step brings back what was
// there before the typing. Outside a cycle, or in one without a copy, it
// does nothing.
void amend_before(const std::function<void(AppConfig&)>& fix);

} // namespace zevo::palette
