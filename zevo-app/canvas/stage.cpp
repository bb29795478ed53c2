#include "zevo-app/canvas/stage.hpp"
