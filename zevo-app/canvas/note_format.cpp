#include "zevo-app/canvas/note_format.hpp"
