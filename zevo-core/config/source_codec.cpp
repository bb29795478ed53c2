// The reader and writer of sources and the source library, compiled once for every user.
#include "zevo-core/config/source_json.hpp"

#include "zevo-base/json/compiled_definitions.hpp"

namespace zevo::json {

template struct CompiledCodec<Source>;
template struct CompiledCodec<NamedSource>;
template struct CompiledCodec<SourceLibrary>;

} // namespace zevo::json
