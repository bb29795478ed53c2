// zevo-ui-shot on the Layers panel and the Border card.
#include "tools/tests/ui_shot_fixture.hpp"
