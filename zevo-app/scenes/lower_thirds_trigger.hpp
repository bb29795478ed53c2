// The name card's trigger and timing editors.
#pragma once

namespace zevo::lower_thirds_tab {} // namespace zevo::lower_thirds_tab
