// What the Layers panel asks of a scene's layers.
#pragma once

namespace zevo::layers_panel {} // namespace zevo::layers_panel
