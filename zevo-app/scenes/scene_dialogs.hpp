// Scene commands the strip starts: duplicating a scene.
#pragma once

namespace zevo::scene_dialogs {} // namespace zevo::scene_dialogs
