#include "zevo-app/scenes/transition_names.hpp"
