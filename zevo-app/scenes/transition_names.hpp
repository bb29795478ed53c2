// The display names of the scene transitions.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
