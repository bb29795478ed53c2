#include "zevo-app/scenes/strip.hpp"
