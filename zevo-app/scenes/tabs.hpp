// The scene's Transition card.
#pragma once

namespace zevo::tabs {} // namespace zevo::tabs
