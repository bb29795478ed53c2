#include "zevo-app/scenes/tabs.hpp"
