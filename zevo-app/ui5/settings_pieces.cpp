#include "zevo-app/ui5/settings_pieces.hpp"
