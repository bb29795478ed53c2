#include "zevo-app/ui2/music_row.hpp"
