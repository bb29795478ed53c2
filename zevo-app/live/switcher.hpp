// The switcher's controls and the live picture.
#pragma once

namespace zevo::switcher {} // namespace zevo::switcher
