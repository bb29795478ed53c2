// The support window: a problem report to the support service.
#pragma once

namespace zevo::support {} // namespace zevo::support
