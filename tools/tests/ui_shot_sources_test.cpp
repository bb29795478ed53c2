// zevo-ui-shot on the sources surface.
#include "tools/tests/ui_shot_fixture.hpp"
