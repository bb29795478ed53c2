#include "zevo-app/settings/capture_chord.hpp"
