#include "zevo-app/canvas/overlay.hpp"
