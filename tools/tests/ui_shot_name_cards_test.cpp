// zevo-ui-shot on the name cards surface.
#include "tools/tests/ui_shot_fixture.hpp"
