#include "zevo-app/settings/support.hpp"
