#include "zevo-app/scenes/strip_menu.hpp"
