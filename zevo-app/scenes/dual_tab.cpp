#include "zevo-app/scenes/dual_tab.hpp"
