#include "zevo-app/canvas/layer_commands.hpp"
