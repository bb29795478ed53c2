// The reader and writer of the settings document, compiled once for every user.
#include "zevo-core/config/app_config_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<AppConfig>;

} // namespace zevo::json
