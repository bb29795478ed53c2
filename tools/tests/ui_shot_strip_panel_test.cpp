// zevo-ui-shot on the scene strip.
#include "tools/tests/ui_shot_fixture.hpp"
