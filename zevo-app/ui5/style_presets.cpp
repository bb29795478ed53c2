#include "zevo-app/ui5/style_presets.hpp"
