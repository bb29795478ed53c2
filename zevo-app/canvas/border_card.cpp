#include "zevo-app/canvas/border_card.hpp"
