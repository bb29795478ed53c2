#include "zevo-app/canvas/guides.hpp"
