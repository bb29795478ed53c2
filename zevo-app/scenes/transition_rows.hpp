// The rows of the Transition card.
#pragma once

namespace zevo::tabs {} // namespace zevo::tabs
