// The reader and writer of scenes, compiled once for every user.
#include "zevo-core/config/profile_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<Profile>;

} // namespace zevo::json
