// The reader and writer of presets, compiled once for every user.
#include "zevo-core/config/preset_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<Preset>;

} // namespace zevo::json
