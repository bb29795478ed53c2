// zevo-ui-shot on the support surface.
#include "tools/tests/ui_shot_fixture.hpp"
