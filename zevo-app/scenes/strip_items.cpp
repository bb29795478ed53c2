#include "zevo-app/scenes/strip_items.hpp"
