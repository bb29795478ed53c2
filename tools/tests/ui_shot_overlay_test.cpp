// zevo-ui-shot on the stage's overlays.
#include "tools/tests/ui_shot_fixture.hpp"
