#include "zevo-app/ui5/toolbars.hpp"
