#include "zevo-app/scenes/tips.hpp"
