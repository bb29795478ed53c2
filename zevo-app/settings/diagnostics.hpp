// The diagnostics report.
#pragma once

namespace zevo::support {} // namespace zevo::support
