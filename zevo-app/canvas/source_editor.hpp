// The source editor under the Sources panel.
#pragma once

namespace zevo::sources_panel {} // namespace zevo::sources_panel
