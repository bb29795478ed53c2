// The corner or centre of the frame that text, pictures and name cards are
// placed from. The order is the stored variant index.
#pragma once

namespace zevo {

enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight, Center };

} // namespace zevo
