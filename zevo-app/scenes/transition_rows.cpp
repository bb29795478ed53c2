#include "zevo-app/scenes/transition_rows.hpp"
