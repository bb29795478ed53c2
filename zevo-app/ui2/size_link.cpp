#include "zevo-app/ui2/size_link.hpp"
