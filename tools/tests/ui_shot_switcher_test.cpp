// zevo-ui-shot on the switcher.
#include "tools/tests/ui_shot_fixture.hpp"
