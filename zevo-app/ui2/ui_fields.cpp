#include "zevo-app/ui2/ui_fields.hpp"
