#include "zevo-app/scenes/lower_thirds_place.hpp"
