#include "zevo-app/ui2/font_combo.hpp"
