#include "zevo-app/scenes/scene_dialogs.hpp"
