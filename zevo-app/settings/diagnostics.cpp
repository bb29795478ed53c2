#include "zevo-app/settings/diagnostics.hpp"
