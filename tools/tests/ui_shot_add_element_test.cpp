// zevo-ui-shot on adding elements on the stage.
#include "tools/tests/ui_shot_fixture.hpp"
