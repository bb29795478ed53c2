// Scene commands the strip's menu starts: duplicating a scene.
#pragma once

#include <cstddef>

namespace zevo {
class App;
}

namespace zevo::scene_dialogs {

// A full copy of scene `index` (its own key and tab colour included) under
// a name no other scene has, appended and made active without a
// transition; one undo step brings the scene list and the earlier active
// scene back. An index past the scene list does nothing.
void duplicate_scene(App& app, std::size_t index);

} // namespace zevo::scene_dialogs
