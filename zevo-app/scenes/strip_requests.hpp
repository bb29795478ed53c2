// What the scene strip's items asked for in one frame.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
