// The reader and writer of layers, compiled once for every user.
#include "zevo-core/config/layer_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<LayerKind>;
template struct CompiledCodec<Layer>;

} // namespace zevo::json
