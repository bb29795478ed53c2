// The stage: the live picture as an editing surface.
#pragma once

namespace zevo::canvas {} // namespace zevo::canvas
