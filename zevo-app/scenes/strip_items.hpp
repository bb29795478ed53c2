// The scene strip's items: cards, pills and the New buttons.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
