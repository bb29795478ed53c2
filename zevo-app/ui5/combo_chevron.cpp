#include "zevo-app/ui5/combo_chevron.hpp"
