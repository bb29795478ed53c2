#include "zevo-app/scenes/card_movements.hpp"
