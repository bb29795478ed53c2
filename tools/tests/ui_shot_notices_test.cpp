// zevo-ui-shot on the notices surface.
#include "tools/tests/ui_shot_fixture.hpp"
