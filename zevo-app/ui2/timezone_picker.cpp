#include "zevo-app/ui2/timezone_picker.hpp"
