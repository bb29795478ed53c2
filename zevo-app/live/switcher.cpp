#include "zevo-app/live/switcher.hpp"
