#include "zevo-app/ui5/interact_frame.hpp"
