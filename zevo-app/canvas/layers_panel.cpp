#include "zevo-app/canvas/layers_panel.hpp"
