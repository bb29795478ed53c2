#include "zevo-app/scenes/lower_thirds_trigger.hpp"
