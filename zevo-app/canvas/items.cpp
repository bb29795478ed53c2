#include "zevo-app/canvas/items.hpp"
