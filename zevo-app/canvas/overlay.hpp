// The stage's editing aids, drawn over the picture only.
#pragma once

namespace zevo::canvas {} // namespace zevo::canvas
