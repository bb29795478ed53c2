// zevo-ui-shot on the stage surface.
#include "tools/tests/ui_shot_fixture.hpp"
