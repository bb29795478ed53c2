#include "zevo-core/version.hpp"

// The camera library's entry points land here; until then the library only
// carries the shared version text.
namespace zevo::mf {
[[maybe_unused]] constexpr auto library_version = version_text;
}
