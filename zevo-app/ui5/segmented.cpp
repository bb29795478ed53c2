#include "zevo-app/ui5/segmented.hpp"
