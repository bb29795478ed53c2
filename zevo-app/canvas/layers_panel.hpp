// The Layers panel: the active scene's layers, back to front.
#pragma once

namespace zevo::layers_panel {} // namespace zevo::layers_panel
