#include "zevo-app/canvas/stage_geometry.hpp"
