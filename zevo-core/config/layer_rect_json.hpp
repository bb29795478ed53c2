// JSON forms of a box on the frame ({"x","y","w","h"}, all required) and of
// the fit names.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/config/layer.hpp"

namespace zevo::json {

template <>
inline constexpr auto description<LayerRect> =
    record("LayerRect", required("x", &LayerRect::x), required("y", &LayerRect::y),
           required("w", &LayerRect::w), required("h", &LayerRect::h));

template <> inline constexpr auto enum_names<Fit> = names("Fill", "Contain", "Stretch");

} // namespace zevo::json
