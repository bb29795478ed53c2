#include "zevo-app/ui5/nav_row.hpp"
