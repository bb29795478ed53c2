#include "zevo-app/ui2/hotkey_row.hpp"
