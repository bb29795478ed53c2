#include "zevo-app/canvas/add_element.hpp"
