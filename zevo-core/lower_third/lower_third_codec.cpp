// The reader and writer of name cards and their library, compiled once for every user.
#include "zevo-core/lower_third/library_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<LowerThird>;
template struct CompiledCodec<NamedLowerThird>;
template struct CompiledCodec<LowerThirdLibrary>;

} // namespace zevo::json
