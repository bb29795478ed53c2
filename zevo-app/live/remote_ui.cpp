#include "zevo-app/live/remote_ui.hpp"
