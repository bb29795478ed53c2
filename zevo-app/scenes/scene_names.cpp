#include "zevo-app/scenes/scene_names.hpp"
