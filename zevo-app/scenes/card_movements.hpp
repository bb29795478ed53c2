// The ways a name card comes in and goes out, as the editors list them.
#pragma once

namespace zevo::lower_thirds_tab {} // namespace zevo::lower_thirds_tab
