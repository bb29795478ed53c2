// A piece of a panel: what the check reads of it.
#include "zevo-app/shell/i18n.hpp"

void header(bool live, int scenes) {
    show(i18n::tr(live ? "Stop" : "Go live"));
    show(i18n::tr_fill("{} scenes", std::to_string(scenes)));
    show(i18n::tr(title_of(scenes)));
}
