// Files that only their owner can read, written in one step.
#pragma once

namespace zevo {} // namespace zevo
