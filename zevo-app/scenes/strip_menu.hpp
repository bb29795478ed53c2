// The scene menu and its submenus.
#pragma once

namespace zevo::strip {} // namespace zevo::strip
