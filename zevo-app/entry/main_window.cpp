#include "zevo-app/entry/main_window.hpp"

#include "zevo-app/ui/icon.hpp"
#include "zevo-app/window/pass.hpp"

namespace zevo::app {

ui::MainWindowSetup main_window_setup() {
    ui::MainWindowSetup setup;
    setup.title = app_name;
    setup.inner_size = {1600, 1000};
    setup.min_size = {1010, 656};
    // The program draws its own title bar and handles moving and resizing.
    setup.decorated = false;
    setup.icon = draw_icon();
    return setup;
}

void app_frame(App& app, ui::Ctx& ctx) {
    window::update(app, ctx);
}

} // namespace zevo::app
