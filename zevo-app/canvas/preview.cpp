#include "zevo-app/canvas/preview.hpp"
