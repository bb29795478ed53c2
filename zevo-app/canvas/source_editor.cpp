#include "zevo-app/canvas/source_editor.hpp"
