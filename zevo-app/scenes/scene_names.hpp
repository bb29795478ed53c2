// Unique names for new scenes.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
