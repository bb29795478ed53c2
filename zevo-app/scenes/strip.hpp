// The scene strip under the title bar.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
