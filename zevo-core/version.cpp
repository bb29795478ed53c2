#include "zevo-core/version.hpp"

// The library's one compiled unit until its first module lands; keeps the
// generated header compiled in every build.
namespace zevo {
static_assert(!version_text.empty());
}
