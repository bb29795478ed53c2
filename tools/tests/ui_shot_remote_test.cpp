// zevo-ui-shot on the Remote Control window.
#include "tools/tests/ui_shot_fixture.hpp"
