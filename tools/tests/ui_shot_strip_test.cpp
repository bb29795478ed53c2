// zevo-ui-shot on the strip surface.
#include "tools/tests/ui_shot_fixture.hpp"
