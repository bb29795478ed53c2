// zevo-ui-shot on the Live streaming window.
#include "tools/tests/ui_shot_fixture.hpp"
