// The preview picture in the central area.
#pragma once

namespace zevo::canvas {} // namespace zevo::canvas
