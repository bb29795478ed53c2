// zevo-ui-shot on the scene source surface.
#include "tools/tests/ui_shot_fixture.hpp"
