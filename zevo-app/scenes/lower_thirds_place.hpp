// The name card's place and style sections.
#pragma once

namespace zevo::lower_thirds_tab {} // namespace zevo::lower_thirds_tab
