// The reader and writer of first-form scenes, compiled once for every user.
#include "zevo-core/config/legacy_v1_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<ProfileV1>;

} // namespace zevo::json
