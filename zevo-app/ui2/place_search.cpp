#include "zevo-app/ui2/place_search.hpp"
