// The first-use tips.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
