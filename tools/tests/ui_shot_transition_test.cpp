// zevo-ui-shot on the Transition card.
#include "tools/tests/ui_shot_fixture.hpp"
